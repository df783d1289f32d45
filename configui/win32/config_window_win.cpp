/*
 * Gives the module a Win32 configuration window that builds its dialog only on demand and forwards
 * the module's calls to it. CreatePlatformConfigWindow returns a Win32ConfigWindow holding a
 * function that yields the application. Create calls that function and builds a ConfigWindowDialog
 * from it. The dialog exists only between a successful Create and Destroy or destruction, so show,
 * stop, refresh and status calls made outside that span do nothing. PreTranslateMessage lets the
 * host's message loop hand the dialog's keyboard messages to IsDialogMessageA.
 */
#include <windows.h>

#include <memory>

#include "configui/win32/config_window_dialog_win.h"
#include "module/module_app.h"
#include "module/platform_module_ports.h"

namespace pvex {
namespace {

// The module's configuration window: the dialog and its logic, made hidden by module_init.
class Win32ConfigWindow final : public ConfigWindow {
 public:
  // The function is only stored here; the application is looked up when Create runs.
  explicit Win32ConfigWindow(CModuleApp* (*app)()) : app_(app) {}
  ~Win32ConfigWindow() override { Destroy(); }

  bool Create(std::string* errorText) override {
    // A second Create keeps the existing dialog and reports success.
    if (dialog_) return true;
    CModuleApp* app = app_ != nullptr ? app_() : nullptr;
    if (app == nullptr) {
      if (errorText != nullptr) *errorText = "The configuration window has no application.";
      return false;
    }
    auto dialog = std::make_unique<ConfigWindowDialog>(*app);
    // dialog_ is set only after the dialog's own Create succeeds, so a failure leaves no half-made
    // dialog and a later Create can try again; errorText is passed through to that call.
    if (!dialog->Create(errorText)) return false;
    dialog_ = std::move(dialog);
    return true;
  }

  bool Exists() override { return dialog_ && IsWindow(dialog_->handle()); }

  void Show() override {
    if (!Exists()) return;
    HWND window = dialog_->handle();
    // A minimised window is restored rather than only shown, then raised to the top of the z-order
    // without being moved or resized, and brought to the foreground.
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
  }

  void Destroy() override { dialog_.reset(); }

  void OnModuleStop() override {
    if (dialog_) dialog_->OnModuleStop();
  }

  void BeforeDeviceRefresh() override {
    if (CConfigWindow* logic = Logic()) logic->BeforeDeviceRefresh();
  }
  void AfterDeviceRefresh() override {
    if (CConfigWindow* logic = Logic()) logic->AfterDeviceRefresh();
  }
  void StopRefreshTimer() override {
    if (CConfigWindow* logic = Logic()) logic->StopRefreshTimer();
  }
  void SetStatusText(const std::string& text) override {
    if (CConfigWindow* logic = Logic()) logic->SetStatusText(text);
  }

  bool PreTranslateMessage(void* message) override {
    if (!Exists()) return false;
    HWND window = dialog_->handle();
    auto* msg = static_cast<MSG*>(message);
    // Only messages for the visible dialog or one of its child controls reach IsDialogMessageA;
    // true tells the message loop the message was consumed by dialog navigation.
    if (!IsWindowVisible(window) || (msg->hwnd != window && !IsChild(window, msg->hwnd))) return false;
    return IsDialogMessageA(window, msg) != FALSE;
  }

 private:
  // Null when there is no dialog, which makes each forwarding method above do nothing.
  CConfigWindow* Logic() { return dialog_ ? dialog_->logic() : nullptr; }

  CModuleApp* (*app_)();
  std::unique_ptr<ConfigWindowDialog> dialog_;
};

}  // namespace

std::unique_ptr<ConfigWindow> CreatePlatformConfigWindow(CModuleApp* (*app)()) {
  return std::make_unique<Win32ConfigWindow>(app);
}

}  // namespace pvex
