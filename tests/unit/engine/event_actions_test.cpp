#include "engine/event_actions.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/sound_player.h"
#include "tests/support/recording_host.h"
#include "tests/support/recording_media.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_folder.h"

namespace pvex {
namespace {

using Event = testing::RecordingHost::SentEvent;

class EventActionsTest : public ::testing::Test {
 protected:
  EventActionsTest() : sounds_(&media_, &shell_) {
    program_ = folder_.File("checklist.txt");
    shell_.onOpen = [this] { eventsAtOpen_.push_back(host_.events().size()); };
    keys_.pressEventId = 0x10100;
    keys_.pressParameter = 1;
    keys_.releaseEventId = 0x10100;  // a two-position switch: one event, two parameters
    keys_.releaseParameter = 0;
    keys_.pressFile = program_;
    keys_.releaseFile = program_;
    keys_.repeatRate = 200;
  }

  testing::TempFolder folder_{"pvex_events"};
  std::string program_;
  testing::RecordingHost host_;
  testing::RecordingMedia media_;
  testing::RecordingShell shell_;
  SoundPlayer sounds_;
  FsKeysSettings keys_;
  std::vector<size_t> eventsAtOpen_;
};

TEST_F(EventActionsTest, PressAndReleaseSendTheirEventsThenOpenTheirFile) {
  EventPressAction(&host_, &sounds_, keys_, /*count=*/4, /*now=*/5000);
  EXPECT_EQ(host_.events(), std::vector<Event>(4, Event{0x10100, 1}));
  EXPECT_EQ(eventsAtOpen_, (std::vector<size_t>{4}));  // opened once, after the four events
  EXPECT_EQ(keys_.lastRepeatTime, 0u);                 // repeats not wanted

  EventReleaseAction(&host_, &sounds_, keys_);
  EXPECT_EQ(host_.events().back(), (Event{0x10100, 0}));
  EXPECT_EQ(host_.events().size(), 5u);
  EXPECT_EQ(eventsAtOpen_, (std::vector<size_t>{4, 5}));
  EXPECT_EQ(shell_.opened().front(), (testing::RecordingShell::Request{program_, "", kShowMinimized}));

  // No file, no host: nothing is opened, nothing sent, nothing breaks.
  keys_.pressFile.clear();
  EventPressAction(nullptr, &sounds_, keys_, 1, 5000);
  EXPECT_EQ(shell_.opened().size(), 2u);
}

TEST_F(EventActionsTest, RepeatsFollowThePressAtTheRate) {
  keys_.repeatEnabled = 1;
  EventPressAction(&host_, &sounds_, keys_, /*count=*/2, /*now=*/1000);
  EXPECT_EQ(keys_.lastRepeatTime, 1000u);
  struct Step {
    uint32_t now;
    size_t events;  // in total after the repeat check
  } const kSteps[] = {{1010, 2}, {1199, 2}, {1200, 3}, {1390, 3}, {1405, 4}};
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.now);
    EventRepeatAction(&host_, keys_, step.now);
    EXPECT_EQ(host_.events().size(), step.events);
  }
  EXPECT_EQ(keys_.lastRepeatTime, 1405u);
  EXPECT_EQ(host_.events().back(), (Event{0x10100, 1}));  // the press event, once per repeat

  // The clock's wrap does not stop the repeats.
  keys_.lastRepeatTime = 0xFFFFFFF0u;
  EventRepeatAction(&host_, keys_, 200);
  EXPECT_EQ(host_.events().size(), 5u);
}

}  // namespace
}  // namespace pvex
