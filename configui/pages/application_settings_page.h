#pragma once

// The Application Settings page (template 148): the module's three start options with the
// default configuration file, and four service buttons. It is made once, with the window (in
// module_init), and edits no device: it reads its settings when made and writes each change at
// once. Made with "Check for new version on startup." ticked, it starts the silent version
// check, which answers later on its own.

#include "configui/page.h"
#include "configui/page_context.h"

namespace pvex {

// The maker's web site ("Visit Tarvo").
inline constexpr char kMakerSiteAddress[] = "https://www.tarvo.example/";
inline constexpr char kDefaultFileFilter[] = "FSC Files (*.fsc)|*.fsc|All Files (*.*)|*.*||";
inline constexpr char kDefaultFileExtension[] = ".fsc";

class ApplicationSettingsPage final : public Page {
 public:
  ApplicationSettingsPage(PageControls& controls, PageContext& context);

  // The page shows the settings it loaded when made; only it changes them.
  void ShowItem() override {}
  void RefreshStatus() override {}
  void OnControlEvent(int id, ControlEvent event) override;

 private:
  void Load();
  void EnableDefaultFile();
  void WriteCheckBox(int id, const char* name);
  void BrowseDefaultFile();

  PageControls& controls_;
  PageContext& context_;
  bool loading_ = false;  // the page sets its edit's text itself and writes it, if at all, itself
};

}  // namespace pvex
