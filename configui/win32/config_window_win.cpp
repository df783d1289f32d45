#include <windows.h>

#include "configui/configui_ids.h"
#include "module/platform_module_ports.h"
#include "module/version_check.h"
#include "module/win32/module_instance_win.h"
#include "platform/system_error.h"

namespace pvex {
namespace {

// Keeps the two buttons at the bottom right corner when the window is resized.
void PlaceButtons(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const int ids[] = {IDCANCEL, IDOK};
  int right = client.right - 8;
  for (const int id : ids) {
    HWND button = GetDlgItem(window, id);
    RECT bounds{};
    GetWindowRect(button, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    SetWindowPos(button, nullptr, right - width, client.bottom - 8 - height, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    right -= width + 6;
  }
}

INT_PTR CALLBACK ConfigWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      PlaceButtons(window);
      return TRUE;
    case WM_SIZE:
      PlaceButtons(window);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        ShowWindow(window, SW_HIDE);
        return TRUE;
      }
      if (LOWORD(wParam) == ID_SOFTWARE_VERSION_CHECK) {
        RunOnDemandVersionCheck();
        return TRUE;
      }
      break;
    case WM_CLOSE:
      ShowWindow(window, SW_HIDE);
      return TRUE;
    default:
      break;
  }
  return FALSE;
}

class Win32ConfigWindow final : public ConfigWindow {
 public:
  ~Win32ConfigWindow() override { Destroy(); }

  bool Create(std::string* errorText) override {
    if (window_ != nullptr) return true;
    window_ = CreateDialogParamA(ModuleInstance(), MAKEINTRESOURCEA(IDD_CONFIG_WINDOW), nullptr, ConfigWindowProc, 0);
    if (window_ == nullptr) {
      if (errorText != nullptr) *errorText = ErrorMessageText(GetLastError());
      return false;
    }
    return true;
  }

  bool Exists() override { return window_ != nullptr && IsWindow(window_); }

  void Show() override {
    if (!Exists()) return;
    ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }

  void Destroy() override {
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
  }

 private:
  HWND window_ = nullptr;
};

}  // namespace

std::unique_ptr<ConfigWindow> CreatePlatformConfigWindow() { return std::make_unique<Win32ConfigWindow>(); }

}  // namespace pvex
