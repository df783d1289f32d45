// A module for the integration test of the catalogue pickers, which no page of the window opens
// yet on its own: module_init shows a dialog "Picker Test" whose buttons open the event picker
// (1001) and the token picker (1002) as the pages do, and whose text (1003) shows what came
// back: "chosen INDEX NAME" or "cancelled". Windows only.

#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>

#include "configui/win32/pickers_win.h"
#include "module/win32/module_instance_win.h"
#include "simdata/catalogue.h"
#include "simdata/module_interface.h"
#include "tests/wine/picker_module/picker_module_ids.h"

namespace {

HWND g_dialog = nullptr;
std::unique_ptr<pvex::Pickers> g_pickers;

void PickAndShow(pvex::Catalogue catalogue) {
  const std::optional<size_t> chosen = g_pickers->Pick(catalogue);
  std::string text = "cancelled";
  if (chosen) {
    const char* name =
        catalogue == pvex::Catalogue::kEvents ? pvex::EventAt(*chosen)->name : pvex::TokenAt(*chosen)->name;
    text = "chosen " + std::to_string(*chosen) + " " + name;
  }
  SetDlgItemTextA(g_dialog, IDC_TEST_RESULT, text.c_str());
}

INT_PTR CALLBACK TestProcedure(HWND /*dialog*/, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return message == WM_INITDIALOG ? TRUE : FALSE;
  if (LOWORD(wParam) == IDC_TEST_EVENTS) PickAndShow(pvex::Catalogue::kEvents);
  if (LOWORD(wParam) == IDC_TEST_TOKENS) PickAndShow(pvex::Catalogue::kTokens);
  return TRUE;
}

}  // namespace

extern "C" {
void PVEX_STDCALL module_init();
void PVEX_STDCALL module_deinit();

pvex::ModuleLinkage Linkage = {pvex::kModuleId,
                               reinterpret_cast<pvex::LinkageWord>(&module_init),
                               reinterpret_cast<pvex::LinkageWord>(&module_deinit),
                               0,
                               0,
                               pvex::kSimulatorVersion,
                               0,
                               0};
pvex::ModuleImportTable ImportTable = {{{pvex::kPanelTableImportId, nullptr}, {0, nullptr}}};
}  // extern "C"

extern "C" void PVEX_STDCALL module_init() {
  InitCommonControls();
  g_dialog = CreateDialogParamA(pvex::ModuleInstance(), MAKEINTRESOURCEA(IDD_PICKER_TEST), nullptr, TestProcedure, 0);
  g_pickers = pvex::MakePickers(g_dialog);
  ShowWindow(g_dialog, SW_SHOW);
}

extern "C" void PVEX_STDCALL module_deinit() {
  g_pickers.reset();
  if (g_dialog != nullptr) DestroyWindow(g_dialog);
  g_dialog = nullptr;
}
