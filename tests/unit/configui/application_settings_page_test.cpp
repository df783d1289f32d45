/*
 * Tests the application settings page through fakes. The fixture declares every control the page
 * uses, Create builds the page from its template and attaches the fake controls so that clicks and
 * typing reach it. Settings live in the fake window host's MemorySettings, and the host's calls
 * list records each request the page makes of the application as a string. Tests preset settings
 * before Create because the page reads them when it is made.
 */
#include "configui/pages/application_settings_page.h"

#include <gtest/gtest.h>

#include "configui/configui_ids.h"
#include "configui/pages/page_factory.h"
#include "tests/support/fake_config_window.h"
#include "tests/support/fake_page_controls.h"

namespace pvex {
namespace {

using Kind = testing::FakePageControls::Kind;
using Strings = std::vector<std::string>;

class ApplicationSettingsPageTest : public ::testing::Test {
 protected:
  // Each control the page touches is declared with its kind before any test creates the page.
  ApplicationSettingsPageTest() {
    controls_.DeclareAll(Kind::kCheckBox, IDC_AUTO_CHECK, IDC_AUTO_MATCH, IDC_LOAD_DEFAULT);
    controls_.Declare(IDC_DEFAULT_FILE, Kind::kEdit);
    controls_.DeclareAll(Kind::kButton, IDC_BROWSE_DEFAULT_FILE, IDC_REFRESH_BUTTON, IDC_UPDATES_BUTTON,
                         IDC_HELP_FILE_BUTTON, IDC_VISIT_MAKER_BUTTON);
  }

  // The page as the window makes it, from its template.
  void Create() {
    page_ = MakePage(IDD_APPLICATION_SETTINGS_PAGE, PageSetId::kApplicationSettings, controls_, w_.window);
    // Attaching comes after MakePage, because the controls need the finished page to deliver
    // events to.
    controls_.Attach(page_.get());
  }
  testing::MemorySettings& settings() { return w_.host.settingsStore; }
  const Strings& calls() { return w_.host.calls; }

  testing::FakeWindow w_;
  testing::FakePageControls controls_;
  std::unique_ptr<Page> page_;
};

// With nothing stored, auto check and auto match start ticked and load default unticked. The file
// edit and browse button are disabled because load default is off, and the silent check starts
// because auto check defaults to on.
TEST_F(ApplicationSettingsPageTest, AnEmptyRegistryShowsTheDefaultsAndStartsTheSilentCheck) {
  Create();
  EXPECT_TRUE(controls_.IsChecked(IDC_AUTO_CHECK));
  EXPECT_TRUE(controls_.IsChecked(IDC_AUTO_MATCH));
  EXPECT_FALSE(controls_.IsChecked(IDC_LOAD_DEFAULT));
  EXPECT_EQ(controls_.Text(IDC_DEFAULT_FILE), "");
  EXPECT_FALSE(controls_.IsEnabled(IDC_DEFAULT_FILE));
  EXPECT_FALSE(controls_.IsEnabled(IDC_BROWSE_DEFAULT_FILE));
  EXPECT_EQ(calls(), Strings{"silent version check"});
  EXPECT_TRUE(settings().writes.empty()) << "showing the defaults stores nothing";
  EXPECT_EQ(controls_.icons.size(), 4u);
}

// A stored AutoCheck of 0 is why no silent check appears in calls here.
TEST_F(ApplicationSettingsPageTest, StoredValuesAreShown) {
  settings().Set("AutoCheck", 0u);
  settings().Set("AutoMatch", 0u);
  settings().Set("LoadDefault", 1u);
  settings().Set("DefaultFile", std::string("C:\\FS\\Modules\\cockpit.fsc"));
  Create();
  EXPECT_FALSE(controls_.IsChecked(IDC_AUTO_CHECK));
  EXPECT_FALSE(controls_.IsChecked(IDC_AUTO_MATCH));
  EXPECT_TRUE(controls_.IsChecked(IDC_LOAD_DEFAULT));
  EXPECT_EQ(controls_.Text(IDC_DEFAULT_FILE), "C:\\FS\\Modules\\cockpit.fsc");
  EXPECT_TRUE(controls_.IsEnabled(IDC_DEFAULT_FILE));
  EXPECT_TRUE(controls_.IsEnabled(IDC_BROWSE_DEFAULT_FILE));
  EXPECT_TRUE(calls().empty()) << "no silent check";
  EXPECT_TRUE(settings().writes.empty());
}

// Each click flips its box and writes the new state straight away. For AutoCheck, ticked by
// default, the first click writes 0 and the second writes 1.
TEST_F(ApplicationSettingsPageTest, EachClickWritesItsBoxAtOnce) {
  struct Case {
    int id;
    const char* name;
  } const cases[] = {{IDC_AUTO_CHECK, "AutoCheck"}, {IDC_AUTO_MATCH, "AutoMatch"}, {IDC_LOAD_DEFAULT, "LoadDefault"}};
  Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool before = controls_.IsChecked(c.id);
    controls_.Click(c.id);
    EXPECT_EQ(settings().Get(c.name), testing::MemorySettings::Value(before ? 0u : 1u));
    controls_.Click(c.id);
    EXPECT_EQ(settings().Get(c.name), testing::MemorySettings::Value(before ? 1u : 0u));
  }
  EXPECT_EQ(calls(), Strings{"silent version check"}) << "ticking the box starts no check";
}

// Unticking only disables the file controls: DefaultFile keeps its stored path, and LoadDefault is
// the only name written.
TEST_F(ApplicationSettingsPageTest, UntickingLoadDefaultDisablesTheFileAndKeepsIt) {
  settings().Set("LoadDefault", 1u);
  settings().Set("DefaultFile", std::string("C:\\FS\\Modules\\orla.fsc"));
  Create();
  controls_.Click(IDC_LOAD_DEFAULT);
  EXPECT_FALSE(controls_.IsEnabled(IDC_DEFAULT_FILE));
  EXPECT_FALSE(controls_.IsEnabled(IDC_BROWSE_DEFAULT_FILE));
  EXPECT_EQ(settings().Get("LoadDefault"), testing::MemorySettings::Value(0u));
  EXPECT_EQ(settings().Get("DefaultFile"), testing::MemorySettings::Value(std::string("C:\\FS\\Modules\\orla.fsc")));
  EXPECT_EQ(settings().writes, Strings{"LoadDefault"});
  controls_.Click(IDC_LOAD_DEFAULT);
  EXPECT_TRUE(controls_.IsEnabled(IDC_DEFAULT_FILE));
  EXPECT_TRUE(controls_.IsEnabled(IDC_BROWSE_DEFAULT_FILE));
}

// Every change to the edit is written, not only the last one, so the partial path "C:\a" is stored
// first.
TEST_F(ApplicationSettingsPageTest, TheDefaultFileIsWrittenAtEachChangeAndByBrowse) {
  settings().Set("LoadDefault", 1u);
  Create();
  controls_.Type(IDC_DEFAULT_FILE, "C:\\a");
  EXPECT_EQ(settings().Get("DefaultFile"), testing::MemorySettings::Value(std::string("C:\\a")));
  controls_.Type(IDC_DEFAULT_FILE, "C:\\a.fsc");
  EXPECT_EQ(settings().Get("DefaultFile"), testing::MemorySettings::Value(std::string("C:\\a.fsc")));

  // Browse, cancelled: nothing changes.
  controls_.Click(IDC_BROWSE_DEFAULT_FILE);
  EXPECT_EQ(controls_.Text(IDC_DEFAULT_FILE), "C:\\a.fsc");
  // The filter is a single string of description and pattern pairs separated by bars, and it ends
  // in a double bar.
  ASSERT_EQ(w_.files.filters.size(), 1u);
  EXPECT_EQ(w_.files.filters[0], "FSC Files (*.fsc)|*.fsc|All Files (*.*)|*.*||");
  EXPECT_EQ(w_.files.extensions[0], ".fsc");

  // Browse, chosen: the path in the edit and in the registry, written once.
  settings().writes.clear();
  w_.files.answer = "D:\\Cockpit\\main.fsc";
  controls_.Click(IDC_BROWSE_DEFAULT_FILE);
  EXPECT_EQ(controls_.Text(IDC_DEFAULT_FILE), "D:\\Cockpit\\main.fsc");
  EXPECT_EQ(settings().Get("DefaultFile"), testing::MemorySettings::Value(std::string("D:\\Cockpit\\main.fsc")));
  EXPECT_EQ(settings().writes, Strings{"DefaultFile"});
}

// AutoCheck is off so that showing the page starts no check. Clearing calls after OnShown leaves
// only the buttons' requests, which must arrive in click order.
TEST_F(ApplicationSettingsPageTest, TheServiceButtonsReachTheApplication) {
  settings().Set("AutoCheck", 0u);
  Create();
  w_.window.OnShown();
  w_.host.calls.clear();
  controls_.Click(IDC_UPDATES_BUTTON);
  controls_.Click(IDC_HELP_FILE_BUTTON);
  controls_.Click(IDC_VISIT_MAKER_BUTTON);
  controls_.Click(IDC_REFRESH_BUTTON);
  EXPECT_EQ(calls(), (Strings{"version check", "help", "web https://www.tarvo.example/", "refresh"}));
}

}  // namespace
}  // namespace pvex
