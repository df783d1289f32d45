/*
 * Maps a dialog template id to the page object that drives that template's controls, giving each
 * page the controls and context it works through. Pages whose template serves more than one kind
 * of item also get the page set, so they can find the right record. An id with no case gets a
 * PlaceholderPage, so a caller receives a page for every template.
 */
#include "configui/pages/page_factory.h"

#include "configui/configui_ids.h"
#include "configui/pages/application_settings_page.h"
#include "configui/pages/displays_page.h"
#include "configui/pages/fs_keys_page.h"
#include "configui/pages/input_conditions_page.h"
#include "configui/pages/notes_page.h"
#include "configui/pages/offset_output_page.h"
#include "configui/pages/offsets_page.h"
#include "configui/pages/output_conditions_page.h"
#include "configui/pages/placeholder_page.h"
#include "configui/pages/send_keys_page.h"
#include "configui/pages/token_output_page.h"

namespace pvex {

std::unique_ptr<Page> MakePage(int templateId, PageSetId set, PageControls& controls, PageContext& context) {
  switch (templateId) {
    case IDD_APPLICATION_SETTINGS_PAGE:
      return std::make_unique<ApplicationSettingsPage>(controls, context);
    // Notes, output conditions, token output and offset output take the set because one template
    // serves several item kinds; the other pages are built for one set only.
    case IDD_NOTES_PAGE:
      return std::make_unique<NotesPage>(set, controls, context);
    case IDD_INPUT_CONDITIONS_PAGE:
      return std::make_unique<InputConditionsPage>(controls, context);
    case IDD_FS_KEYS_PAGE:
      return std::make_unique<FsKeysPage>(controls, context);
    case IDD_OFFSETS_PAGE:
      return std::make_unique<OffsetsPage>(controls, context);
    case IDD_SEND_KEYS_PAGE:
      return std::make_unique<SendKeysPage>(controls, context);
    case IDD_OUTPUT_CONDITIONS_PAGE:
      return std::make_unique<OutputConditionsPage>(set, controls, context);
    case IDD_TOKEN_OUTPUT_PAGE:
      return std::make_unique<TokenOutputPage>(set, controls, context);
    case IDD_OFFSET_OUTPUT_PAGE:
      return std::make_unique<OffsetOutputPage>(set, controls, context);
    case IDD_DISPLAYS_PAGE:
      return std::make_unique<DisplaysPage>(controls, context);
    // A template with no case still opens, but its page shows nothing and stores nothing.
    default:
      return std::make_unique<PlaceholderPage>();
  }
}

}  // namespace pvex
