#include "configui/pages/page_factory.h"

#include "configui/configui_ids.h"
#include "configui/pages/application_settings_page.h"
#include "configui/pages/placeholder_page.h"

namespace pvex {

std::unique_ptr<Page> MakePage(int templateId, PageSetId /*set*/, PageControls& controls, PageContext& context) {
  switch (templateId) {
    case IDD_APPLICATION_SETTINGS_PAGE:
      return std::make_unique<ApplicationSettingsPage>(controls, context);
    default:
      return std::make_unique<PlaceholderPage>();
  }
}

}  // namespace pvex
