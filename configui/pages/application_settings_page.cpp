/*
 * Backs the Application Settings page. The constructor loads three check boxes and the default
 * file from the user's settings. Each click on a check box, and each typed change to the file
 * path, is written straight back. The loading_ flag stops the page's own SetText, which raises
 * kTextChanged, from writing the setting again. The remaining buttons run window menu commands or
 * open the maker's web address.
 */
#include "configui/pages/application_settings_page.h"

#include <optional>
#include <string>

#include "configui/configui_ids.h"
#include "module/app_settings.h"

namespace pvex {

ApplicationSettingsPage::ApplicationSettingsPage(PageControls& controls, PageContext& context)
    : controls_(controls), context_(context) {
  controls_.SetButtonIcon(IDC_REFRESH_BUTTON, ButtonIcon::kRefresh);
  controls_.SetButtonIcon(IDC_UPDATES_BUTTON, ButtonIcon::kUpdates);
  controls_.SetButtonIcon(IDC_HELP_FILE_BUTTON, ButtonIcon::kHelpFile);
  controls_.SetButtonIcon(IDC_VISIT_MAKER_BUTTON, ButtonIcon::kWebSite);
  Load();
  // This runs after Load, so the check reads the stored AutoCheck value. The silent version check
  // starts only here, once per page.
  if (controls_.IsChecked(IDC_AUTO_CHECK)) context_.application().StartSilentVersionCheck();
  // Sets the file controls to match the loaded LoadDefault state.
  EnableDefaultFile();
}

void ApplicationSettingsPage::Load() {
  SettingsStore& settings = context_.application().settings();
  // Any nonzero stored value shows as checked.
  controls_.SetCheck(IDC_AUTO_CHECK, ReadSetting(settings, "AutoCheck", SettingsReader::kSettingsPage) != 0);
  controls_.SetCheck(IDC_AUTO_MATCH, ReadSetting(settings, "AutoMatch", SettingsReader::kSettingsPage) != 0);
  controls_.SetCheck(IDC_LOAD_DEFAULT, ReadSetting(settings, "LoadDefault", SettingsReader::kSettingsPage) != 0);
  // Setting the single-line edit raises kTextChanged, and loading_ makes OnControlEvent ignore
  // that event.
  loading_ = true;
  controls_.SetText(IDC_DEFAULT_FILE, ReadDefaultFile(settings));
  loading_ = false;
}

void ApplicationSettingsPage::EnableDefaultFile() {
  const bool enabled = controls_.IsChecked(IDC_LOAD_DEFAULT);
  controls_.Enable(IDC_DEFAULT_FILE, enabled);
  controls_.Enable(IDC_BROWSE_DEFAULT_FILE, enabled);
}

void ApplicationSettingsPage::WriteCheckBox(int id, const char* name) {
  // A checked box is stored as 1 and a cleared box as 0.
  WriteSetting(context_.application().settings(), name, controls_.IsChecked(id) ? 1 : 0);
}

void ApplicationSettingsPage::BrowseDefaultFile() {
  const std::optional<std::string> path = context_.files().ChooseFileToOpen(kDefaultFileFilter, kDefaultFileExtension);
  // If the user cancels, the text and the setting stay unchanged.
  if (!path) return;
  // The guard keeps SetText from writing the setting, so the chosen path is written once, below.
  loading_ = true;
  controls_.SetText(IDC_DEFAULT_FILE, *path);
  loading_ = false;
  WriteDefaultFile(context_.application().settings(), *path);
}

void ApplicationSettingsPage::OnControlEvent(int id, ControlEvent event) {
  if (event == ControlEvent::kTextChanged) {
    if (id == IDC_DEFAULT_FILE && !loading_) {
      // A typed path is stored after every change, with no confirm step.
      WriteDefaultFile(context_.application().settings(), controls_.Text(IDC_DEFAULT_FILE));
    }
    return;
  }
  // Every other event, such as focus loss, is ignored.
  if (event != ControlEvent::kClicked) return;
  ApplicationActions& application = context_.application();
  switch (id) {
    case IDC_AUTO_CHECK:
      WriteCheckBox(id, "AutoCheck");
      return;
    case IDC_AUTO_MATCH:
      WriteCheckBox(id, "AutoMatch");
      return;
    case IDC_LOAD_DEFAULT:
      WriteCheckBox(id, "LoadDefault");
      // The file controls follow the box only after its new state is saved.
      EnableDefaultFile();
      return;
    case IDC_BROWSE_DEFAULT_FILE:
      BrowseDefaultFile();
      return;
    case IDC_REFRESH_BUTTON:
      application.RunCommand(ID_REFRESH_DEVICE_LIST);
      return;
    case IDC_UPDATES_BUTTON:
      application.RunCommand(ID_SOFTWARE_VERSION_CHECK);
      return;
    case IDC_HELP_FILE_BUTTON:
      application.RunCommand(ID_HELP_TOPICS);
      return;
    case IDC_VISIT_MAKER_BUTTON:
      application.OpenWebPage(kMakerSiteAddress);
      return;
    default:
      return;
  }
}

}  // namespace pvex
