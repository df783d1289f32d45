/*
 * Installs two hooks on the calling thread. The first adds the configuration window's entry
 * whenever a menu is initialised. The second passes WM_COMMAND to the application and lets the
 * configuration window take keyboard messages before the loop dispatches them. Win32Menus adapts
 * the menu calls that AddConfigWindowEntry uses. The hook procedures reach the application only
 * through the g_app accessor, so while it returns null they pass every message on untouched.
 */
#include <windows.h>

#include "module/menu_hook.h"
#include "module/module_app.h"
#include "module/platform_module_ports.h"
#include "module/win32/module_instance_win.h"

namespace pvex {
namespace {

class Win32Menus final : public MenuApi {
 public:
  bool IsMenu(MenuHandle menu) override { return ::IsMenu(static_cast<HMENU>(menu)) != FALSE; }
  MenuHandle SubMenu(MenuHandle menu, int position) override { return GetSubMenu(static_cast<HMENU>(menu), position); }
  int ItemCount(MenuHandle menu) override { return GetMenuItemCount(static_cast<HMENU>(menu)); }
  bool ItemText(MenuHandle menu, int position, std::string* text) override {
    // The first call, without a buffer, only measures; the buffer gets one more character for the
    // terminating zero, which the resize below drops. A separator or an item without text gives
    // false.
    const int length = GetMenuStringA(static_cast<HMENU>(menu), static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
    if (length <= 0) return false;
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetMenuStringA(static_cast<HMENU>(menu), static_cast<UINT>(position), buffer.data(),
                                      length + 1, MF_BYPOSITION);
    if (copied <= 0) return false;
    buffer.resize(static_cast<size_t>(copied));
    *text = buffer;
    return true;
  }
  void AppendSeparator(MenuHandle menu) override { AppendMenuA(static_cast<HMENU>(menu), MF_SEPARATOR, 0, nullptr); }
  void AppendItem(MenuHandle menu, uint32_t command, const std::string& text) override {
    AppendMenuA(static_cast<HMENU>(menu), MF_STRING, command, text.c_str());
  }
};

// The hook procedures have no context argument: they reach the hooks through these globals,
// which exist while the hooks are installed (main thread only).
HHOOK g_menuHook = nullptr;
HHOOK g_commandHook = nullptr;
CModuleApp* (*g_app)() = nullptr;

LRESULT CALLBACK MenuHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && g_app != nullptr) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // A WH_CALLWNDPROC hook receives a CWPSTRUCT, and the wParam of WM_INITMENU is the menu being
    // opened.
    if (message != nullptr && message->message == WM_INITMENU && g_app() != nullptr) {
      Win32Menus menus;
      AddConfigWindowEntry(menus, reinterpret_cast<MenuHandle>(message->wParam));
    }
  }
  // Every message, including those with a negative code, goes on down the hook chain.
  return CallNextHookEx(g_menuHook, code, wParam, lParam);
}

LRESULT CALLBACK CommandHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && g_app != nullptr) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (message != nullptr && message->message == WM_COMMAND) {
      if (CModuleApp* app = g_app()) app->OnCommand(message->wParam);
    }
    // Keyboard navigation of the configuration window: it is a modeless dialog in a loop that
    // does not know it. A message the window took is turned into WM_NULL.
    auto* removed = reinterpret_cast<MSG*>(lParam);
    // Only messages taken off the queue are offered to the window, not ones that were merely
    // peeked at.
    if (removed != nullptr && wParam == PM_REMOVE && removed->message >= WM_KEYFIRST &&
        removed->message <= WM_KEYLAST) {
      CModuleApp* app = g_app();
      if (app != nullptr && app->PreTranslateWindowMessage(removed)) removed->message = WM_NULL;
    }
  }
  return CallNextHookEx(g_commandHook, code, wParam, lParam);
}

class Win32MessageHooks final : public MessageHooks {
 public:
  explicit Win32MessageHooks(CModuleApp* (*app)()) { g_app = app; }
  // The hooks come off before the accessor is cleared, so no hook call can find g_app reset while
  // it is still installed.
  ~Win32MessageHooks() override {
    Remove();
    g_app = nullptr;
  }

  void Install() override {
    const DWORD thread = GetCurrentThreadId();
    // The null checks make a second Install do nothing. Both hooks watch only the current thread,
    // under the module's own instance.
    if (g_menuHook == nullptr) g_menuHook = SetWindowsHookExA(WH_CALLWNDPROC, MenuHook, ModuleInstance(), thread);
    if (g_commandHook == nullptr) {
      g_commandHook = SetWindowsHookExA(WH_GETMESSAGE, CommandHook, ModuleInstance(), thread);
    }
  }

  void Remove() override {
    // Each handle is cleared after unhooking, so calling Remove again, or without Install, does
    // nothing more.
    if (g_menuHook != nullptr) UnhookWindowsHookEx(g_menuHook);
    g_menuHook = nullptr;
    if (g_commandHook != nullptr) UnhookWindowsHookEx(g_commandHook);
    g_commandHook = nullptr;
  }
};

}  // namespace

std::unique_ptr<MessageHooks> CreatePlatformMessageHooks(CModuleApp* (*app)()) {
  return std::make_unique<Win32MessageHooks>(app);
}

}  // namespace pvex
