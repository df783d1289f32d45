/*
 * Tests the FS-keys input page, which binds an input line to a press and a release event, each
 * with a parameter, plus optional sound or program files and a repeat rate. Events are chosen
 * through a picker whose answers the fixture queues before clicking. A parameter is stored only
 * once an event is found, and it is checked against that event's limits. Events are found by their
 * stored name. A "Test" click queues a request that the input worker carries out on its own
 * thread. The last test checks `ScaledParameter`, which truncates an event's factors before
 * scaling a value.
 */
#include "configui/pages/fs_keys_page.h"

#include <gtest/gtest.h>

#include "engine/input_thread.h"
#include "platform/clock.h"
#include "platform/native_thread.h"
#include "tests/support/recording_log.h"
#include "tests/support/thread_noting_host.h"
#include "tests/support/wait_until.h"
#include "tests/unit/configui/item_page_fixture.h"

namespace pvex::testing {
namespace {

constexpr int kPressPick = IDC_FS_KEYS_PRESS_PICK;
constexpr int kReleasePick = IDC_FS_KEYS_RELEASE_PICK;
constexpr int kPressEvent = IDC_FS_KEYS_PRESS_EVENT;
constexpr int kReleaseEvent = IDC_FS_KEYS_RELEASE_EVENT;
constexpr int kPressParameter = IDC_FS_KEYS_PRESS_PARAMETER;
constexpr int kReleaseParameter = IDC_FS_KEYS_RELEASE_PARAMETER;
constexpr int kPressLimits = IDC_FS_KEYS_PRESS_LIMITS;
constexpr int kRepeat = IDC_FS_KEYS_REPEAT;
constexpr int kRepeatSlider = IDC_FS_KEYS_REPEAT_SLIDER;
constexpr int kRepeatRate = IDC_FS_KEYS_REPEAT_RATE;
constexpr int kTest = IDC_FS_KEYS_TEST;

size_t IndexOf(const char* name) { return static_cast<size_t>(EventIndexByName(name)); }

class FsKeysPageTest : public ItemPageTest {
 protected:
  FsKeysPageTest() {
    c_.DeclareAll(Kind::kButton, kPressPick, kReleasePick, IDC_FS_KEYS_PRESS_BROWSE, IDC_FS_KEYS_RELEASE_BROWSE, kTest);
    c_.DeclareAll(Kind::kEdit, IDC_FS_KEYS_PRESS_FILE, IDC_FS_KEYS_RELEASE_FILE);
    c_.Declare(kRepeat, Kind::kCheckBox);
    c_.Declare(kRepeatSlider, Kind::kSlider);
    MakePageOf(IDD_FS_KEYS_PAGE);
  }
  FsKeysSettings& record() { return card_->inputFsKeys[5]; }
  void Pick(int button, size_t index) {
    // The answer is queued first, so the picker the click opens returns it at once.
    w_.pickers.answers.push_back(index);
    c_.Click(button);
  }
};

TEST_F(FsKeysPageTest, ThePickedEventSetsUpItsParameterField) {
  SelectInput(5);
  Pick(kPressPick, IndexOf("HEADING_BUG_SET"));
  EXPECT_EQ(w_.pickers.asked, std::vector<Catalogue>{Catalogue::kEvents});
  EXPECT_EQ(c_.Text(kPressEvent), "HEADING_BUG_SET");
  EXPECT_EQ(record().pressEventId, 0x101FAu);
  EXPECT_EQ(record().pressEventName, "HEADING_BUG_SET");
  // The limits label shows the chosen event's range; the parameter field and the repeat box are
  // enabled because this event takes a parameter.
  EXPECT_EQ(c_.Text(kPressLimits), "Max: 360\nMin: 0");
  EXPECT_TRUE(c_.IsEnabled(kPressParameter));
  EXPECT_TRUE(c_.IsEnabled(kRepeat));
  c_.Type(kPressParameter, "270");
  EXPECT_EQ(record().pressParameter, 270);
  c_.Type(kPressParameter, "-5");  // no sign for this event
  // The field drops the minus sign since this event's minimum is 0.
  EXPECT_EQ(c_.Text(kPressParameter), "5");

  // The release side: an event without a parameter; the repeat box is the press side's.
  c_.Click(kRepeat);
  // Two clicks leave the repeat box as it was before the release pick.
  c_.Click(kRepeat);
  Pick(kReleasePick, IndexOf("AP_MASTER"));
  EXPECT_EQ(c_.Text(kReleaseEvent), "AP_MASTER");
  EXPECT_EQ(record().releaseEventId, 0x1002Cu);
  EXPECT_FALSE(c_.IsEnabled(kReleaseParameter));
  // With no range the limits label keeps its bare "Max:" and "Min:" text.
  EXPECT_EQ(c_.Text(IDC_FS_KEYS_RELEASE_LIMITS), "Max:\nMin:");

  // Cancelled: nothing changes; the empty entry: no event.
  c_.Click(kPressPick);
  EXPECT_EQ(record().pressEventName, "HEADING_BUG_SET");
  Pick(kReleasePick, 0);
  EXPECT_EQ(record().releaseEventId, 0u);
  EXPECT_EQ(record().releaseEventName, "");
  EXPECT_EQ(c_.Text(kReleaseEvent), "");
}

TEST_F(FsKeysPageTest, AParameterOutsideTheEventsRangeIsRefused) {
  SelectInput(5);
  Pick(kPressPick, IndexOf("AILERON_SET"));
  EXPECT_EQ(c_.Text(kPressLimits), "Max: 16383\nMin: -16383");
  // The text is typed one character at a time. The record keeps the last prefix inside ±16383,
  // which is -2000; -20000 shows in the field but is not stored.
  c_.Type(kPressParameter, "-20000");  // -2000 is the last valid value on the way
  EXPECT_EQ(c_.Text(kPressParameter), "-20000");
  EXPECT_EQ(record().pressParameter, -2000);
  c_.SetFocus(0);
  // Leaving the field with an out-of-range text shows a message box and puts the focus back on the
  // field.
  c_.LeaveFocus(kPressParameter);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Please specify a numeric value between -16383 and 16383.");
  EXPECT_EQ(c_.focus, kPressParameter);
  c_.Type(kPressParameter, "123456");  // five digits at most
  // The sixth digit is refused with a beep.
  EXPECT_EQ(c_.Text(kPressParameter), "12345");
  EXPECT_EQ(c_.beeps, 1);
  c_.Type(kPressParameter, "-16383");
  // An in-range value leaves the field with no further message box and is stored.
  c_.LeaveFocus(kPressParameter);
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(record().pressParameter, -16383);
}

TEST_F(FsKeysPageTest, ShowItemFindsStoredEventsByName) {
  struct Case {
    const char* pressName;
    const char* label;
    bool repeatChecked;
  } cases[] = {
      {"HEADING_BUG_SET", "HEADING_BUG_SET", true},
      {"FLAPS_4", "FLAPS_4", true},  // shares its id with FLAPS_DOWN; the name decides
      {"", "", true},                // the empty entry
      {"heading_bug_set", "", false},
      {"NOT_AN_EVENT", "", false},
  };
  SelectInput(5);
  for (const Case& c : cases) {
    // The id is set to some other event's id before each case, and the results show it is ignored.
    record().pressEventId = 0x1002C;  // never used for the lookup
    record().pressEventName = c.pressName;
    record().pressParameter = 90;
    record().repeatEnabled = 1;
    record().repeatRate = 200;
    // When the name is not found, `ShowItem` unchecks and disables repeat and clears
    // `repeatEnabled` in the record. A found name, or the empty entry, keeps repeat as stored.
    page_->ShowItem();
    EXPECT_EQ(c_.Text(kPressEvent), c.label) << c.pressName;
    EXPECT_EQ(c_.IsChecked(kRepeat), c.repeatChecked) << c.pressName;
    EXPECT_EQ(c_.IsEnabled(kRepeat), c.repeatChecked) << c.pressName;
    EXPECT_EQ(c_.IsEnabled(kRepeatSlider), c.repeatChecked) << c.pressName;
    EXPECT_EQ(record().repeatEnabled, c.repeatChecked ? 1u : 0u) << c.pressName;
    // Of these cases only HEADING_BUG_SET enables the parameter field.
    EXPECT_EQ(c_.IsEnabled(kPressParameter), std::string(c.pressName) == "HEADING_BUG_SET") << c.pressName;
    // The rest stays as stored, and shows as stored.
    EXPECT_EQ(record().pressEventId, 0x1002Cu);
    EXPECT_EQ(record().pressEventName, c.pressName);
    EXPECT_EQ(record().pressParameter, 90);
    EXPECT_EQ(c_.Text(kPressParameter), "90");
    EXPECT_EQ(c_.control(kRepeatSlider).position, 200);
    EXPECT_EQ(c_.Text(kRepeatRate), "200 ms");
    EXPECT_EQ(record().repeatRate, 200u);
  }
  // Typing a parameter stores nothing while no event was found.
  c_.Type(kPressParameter, "12");
  EXPECT_EQ(record().pressParameter, 90);
}

TEST_F(FsKeysPageTest, TheRepeatRateIsHeldTo50To500) {
  // An event is stored before selecting, so the repeat box is enabled.
  record().pressEventName = "GEAR_DOWN";
  SelectInput(5);
  c_.Click(kRepeat);
  EXPECT_EQ(record().repeatEnabled, 1u);
  EXPECT_TRUE(c_.IsEnabled(kRepeatRate));
  EXPECT_TRUE(c_.IsEnabled(IDC_FS_KEYS_REPEAT_MAX_LABEL));
  // The slider moves in steps of 50.
  EXPECT_EQ(c_.control(kRepeatSlider).tickStep, 50);
  // Pasted values are held to 50..500: 700 becomes 500 and 20 becomes 50, in the field, the slider
  // and the record alike.
  c_.Paste(kRepeatRate, "700");
  EXPECT_EQ(c_.Text(kRepeatRate), "500");
  EXPECT_EQ(c_.control(kRepeatSlider).position, 500);
  EXPECT_EQ(record().repeatRate, 500u);
  c_.Paste(kRepeatRate, "20");
  EXPECT_EQ(c_.Text(kRepeatRate), "50");
  EXPECT_EQ(record().repeatRate, 50u);
  c_.Slide(kRepeatSlider, 150);
  EXPECT_EQ(c_.Text(kRepeatRate), "150");
  EXPECT_EQ(record().repeatRate, 150u);
  // Unchecking clears `repeatEnabled` and disables the slider and its labels.
  c_.Click(kRepeat);
  EXPECT_EQ(record().repeatEnabled, 0u);
  EXPECT_FALSE(c_.IsEnabled(kRepeatSlider));
  EXPECT_FALSE(c_.IsEnabled(IDC_FS_KEYS_REPEAT_MIN_LABEL));
}

TEST_F(FsKeysPageTest, BrowseFillsTheFileEdit) {
  SelectInput(5);
  w_.files.answer = "C:\\sounds\\click.wav";
  c_.Click(IDC_FS_KEYS_PRESS_BROWSE);
  EXPECT_EQ(c_.Text(IDC_FS_KEYS_PRESS_FILE), "C:\\sounds\\click.wav");
  EXPECT_EQ(record().pressFile, "C:\\sounds\\click.wav");
  // With no answer the file dialog counts as cancelled, and the release file stays empty.
  w_.files.answer.reset();
  c_.Click(IDC_FS_KEYS_RELEASE_BROWSE);
  EXPECT_EQ(record().releaseFile, "");
  c_.Type(IDC_FS_KEYS_RELEASE_FILE, "notepad.exe");
  EXPECT_EQ(record().releaseFile, "notepad.exe");
  // One filter string per browse click, press side first.
  EXPECT_EQ(w_.files.filters,
            (std::vector<std::string>{"Wave Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|Executable Files (*.exe)|*.exe|"
                                      "All Files (*.*)|*.*||",
                                      "Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|Executable Files (*.exe)|*.exe|"
                                      "All Files (*.*)|*.*||"}));
}

TEST_F(FsKeysPageTest, ClearAllEmptiesThePageAndTheRecord) {
  // The record is filled through aggregate initialisation, so it is set before the page shows it.
  record() = FsKeysSettings{"XPNDR_SET", "AP_MASTER", 0x100B3, 0x1002C, 1200, 0, "a.wav", "b.exe", "n", 300, 1, 0};
  // `lastRepeatTime` belongs to the input worker, and Clear All must not touch it.
  record().lastRepeatTime = 1234;
  SelectInput(5);
  EXPECT_TRUE(page_->RecordIsSet());
  c_.Click(IDC_CLEAR_ALL);
  const FsKeysSettings& r = record();
  EXPECT_FALSE(r.IsSet());
  // Clear All puts the repeat rate back at its lower bound of 50 and turns repeat off.
  EXPECT_EQ(r.repeatRate, 50u);
  EXPECT_EQ(r.repeatEnabled, 0u);
  EXPECT_EQ(r.pressEventName + r.releaseEventName + r.pressFile + r.releaseFile + r.notes, "");
  EXPECT_EQ(r.lastRepeatTime, 1234u);  // the input worker's
  for (int id : {kPressEvent, kReleaseEvent, kPressParameter, kReleaseParameter, IDC_FS_KEYS_PRESS_FILE,
                 IDC_FS_KEYS_RELEASE_FILE, IDC_PAGE_NOTES}) {
    EXPECT_EQ(c_.Text(id), "") << id;
  }
  EXPECT_EQ(c_.Text(kPressLimits), "Max:\nMin:");
  EXPECT_EQ(c_.Text(IDC_FS_KEYS_RELEASE_LIMITS), "Max:\nMin:");
  EXPECT_FALSE(c_.IsChecked(kRepeat));
  EXPECT_FALSE(c_.IsEnabled(kRepeat));
  EXPECT_EQ(c_.control(kRepeatSlider).position, 50);
  EXPECT_EQ(c_.Text(kRepeatRate), "50 ms");
  EXPECT_FALSE(c_.IsEnabled(kRepeatRate));
  // No event is chosen any more: a parameter typed now is not stored.
  c_.Type(kPressParameter, "7");
  EXPECT_EQ(r.pressParameter, 0);
}

TEST_F(FsKeysPageTest, WithNothingSelectedTheGroupIsDisabled) {
  Show();
  page_->ShowItem();
  EXPECT_EQ(c_.Text(IDC_PAGE_TITLE), "Input: ");
  for (int id : {kPressPick, kReleasePick, IDC_FS_KEYS_PRESS_FILE, IDC_FS_KEYS_RELEASE_BROWSE, IDC_CLEAR_ALL,
                 IDC_PAGE_NOTES, kRepeat}) {
    EXPECT_FALSE(c_.IsEnabled(id)) << id;
  }
  // An event that arrives all the same changes nothing, and opens no picker.
  w_.pickers.answers.push_back(IndexOf("GEAR_DOWN"));
  page_->OnControlEvent(kPressPick, ControlEvent::kClicked);
  c_.Paste(kRepeatRate, "300");
  EXPECT_TRUE(w_.pickers.asked.empty());
  // No input record on the card was changed.
  for (const FsKeysSettings& keys : card_->inputFsKeys) EXPECT_FALSE(keys.IsSet());
}

// "Test" is enabled while the input has an event or a press file to send, and asks for a test of
// the selected input.
TEST_F(FsKeysPageTest, TestIsEnabledWhileThereIsSomethingToSend) {
  SelectInput(5);
  EXPECT_FALSE(c_.IsEnabled(kTest));
  // A release event alone is enough to enable "Test".
  Pick(kReleasePick, IndexOf("AP_MASTER"));
  EXPECT_TRUE(c_.IsEnabled(kTest));
  c_.Click(IDC_CLEAR_ALL);
  EXPECT_FALSE(c_.IsEnabled(kTest));
  // A release file alone leaves "Test" disabled; a press file enables it.
  c_.Type(IDC_FS_KEYS_RELEASE_FILE, "C:\\sounds\\off.wav");  // opened by a release, not by a test
  EXPECT_FALSE(c_.IsEnabled(kTest));
  c_.Type(IDC_FS_KEYS_PRESS_FILE, "C:\\sounds\\on.wav");
  EXPECT_TRUE(c_.IsEnabled(kTest));
  const std::optional<InputTestRequest> request = ClickTest(kTest);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->slot, 0u);
  EXPECT_EQ(request->device, card_);
  EXPECT_EQ(request->line, 5u);
  EXPECT_EQ(request->kind, InputTestKind::kFsKeys);

  // Another input shows its own state; a full queue beeps.
  card_->inputFsKeys[6].pressEventId = 0x1002C;
  SelectInput(6);
  EXPECT_TRUE(c_.IsEnabled(kTest));
  // One click more than the queue holds: only the overflowing click beeps.
  for (size_t i = 0; i <= WorkerRequests::kCapacity; ++i) c_.Click(kTest);
  EXPECT_EQ(c_.beeps, 1);
  SelectInput(7);
  EXPECT_FALSE(c_.IsEnabled(kTest));
}

// Clicked on the page, a test runs on the input worker's thread: the press event once (the
// line's multiplier does not apply), then the release event.
TEST_F(FsKeysPageTest, ATestsEventsComeFromTheInputWorkersThread) {
  // The worker context reuses the fixture's device table and request queue, so the page's click
  // reaches this worker. `ThreadNotingHost` records the thread each event is sent from.
  ThreadNotingHost host;
  RecordingLog log;
  WorkerContext context;
  context.devices = &w_.host.deviceTable;
  context.host = &host;
  context.clock = &SystemClock();
  context.log = &log;
  context.requests = &w_.host.requests;
  // A multiplier of 4 on the line, yet the press event is sent once.
  card_->inputConditions[5].multiplier = 4;
  card_->inputFsKeys[5].pressEventId = 0x1002C;
  card_->inputFsKeys[5].pressParameter = 1;
  card_->inputFsKeys[5].releaseEventId = 0x1002C;
  SelectInput(5);

  CInputThread input(nullptr, 0, context);
  input.Start();
  input.Run();
  const uint32_t inputThread = input.threadId();
  c_.Click(kTest);
  // `WaitUntil` polls until both events have been sent, since the worker handles the request
  // asynchronously.
  EXPECT_TRUE(WaitUntil([&] { return host.recorded.events().size() >= 2; }));
  uint32_t exitCode = 0;
  EXPECT_TRUE(input.Stop(&exitCode, -1));

  using Event = RecordingHost::SentEvent;
  // The press event carries its parameter 1. The release event carries 0 because no release
  // parameter was set.
  EXPECT_EQ(host.recorded.events(), (std::vector<Event>{{0x1002C, 1}, {0x1002C, 0}}));
  EXPECT_EQ(host.threads(), (std::vector<uint32_t>{inputThread, inputThread}));
  EXPECT_NE(inputThread, CurrentThreadId());
  // An empty log means the worker logged nothing while handling the test.
  EXPECT_TRUE(log.entries().empty());
}

TEST(ScaledParameterTest, TheEventsFactorsAreTruncatedAndTheQuotientTowardZero) {
  struct Case {
    double value;
    double numerator;
    double denominator;
    std::optional<int32_t> parameter;
  } cases[] = {
      {100, 3, 2, 150},          {-100, 3, 2, -150},   {7, 2.9, 1.9, 14},  // 2 x 7 / 1
      {5, 1, 0.5, std::nullopt}, {16383, 1, 1, 16383}, {-16383, 1, 1, -16383},
      {3e9, 1, 1, -1294967296},  // the product keeps its low 32 bits
  };
  for (const Case& c : cases) EXPECT_EQ(ScaledParameter(c.value, c.numerator, c.denominator), c.parameter) << c.value;
}

}  // namespace
}  // namespace pvex::testing
