#include "configui/win32/keyboard_hook_win.h"

#include "configui/key_capture.h"
#include "module/win32/module_instance_win.h"

namespace pvex {
namespace {

// The hook procedure has no context argument: it reaches the installed hook through this
// (main thread only).
KeyboardHookWin* g_installed = nullptr;

bool IsToggled(int key) { return (GetKeyState(key) & 1) != 0; }

// The keyboard's name of the key. Keys sent with SendInput may come without a scan code: the
// layout's scan code of the virtual key stands in for it.
std::string KeyName(const KBDLLHOOKSTRUCT& key) {
  UINT scan = key.scanCode & 0xFF;
  bool extended = (key.flags & LLKHF_EXTENDED) != 0;
  if (scan == 0) {
    const UINT mapped = MapVirtualKeyA(key.vkCode, MAPVK_VK_TO_VSC_EX);
    scan = mapped & 0xFF;
    extended = (mapped & 0xFF00) == 0xE000;
  }
  const LONG keyData = static_cast<LONG>((scan << 16) | (extended ? 1u << 24 : 0u));
  char name[kMaxKeyNameLength + 1] = {};
  const int length = GetKeyNameTextA(keyData, name, static_cast<int>(sizeof name));
  return std::string(name, static_cast<size_t>(length > 0 ? length : 0));
}

// The key's character in the keyboard layout; 0 when it has none that prints.
char KeyCharacter(DWORD virtualKey) {
  const UINT character = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_CHAR) & 0x7FFF;  // without the dead-key bit
  return character >= 0x20 && character <= 0xFF && character != 0x7F ? static_cast<char>(character) : 0;
}

}  // namespace

bool KeyboardHookWin::Install(KeyEventSink& sink) {
  if (hook_ != nullptr) {
    sink_ = &sink;
    return true;
  }
  if (g_installed != nullptr) g_installed->Remove();  // one hook at a time
  hook_ = SetWindowsHookExA(WH_KEYBOARD_LL, Procedure, ModuleInstance(), 0);
  if (hook_ == nullptr) return false;
  sink_ = &sink;
  g_installed = this;
  return true;
}

void KeyboardHookWin::Remove() {
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  hook_ = nullptr;
  sink_ = nullptr;
  if (g_installed == this) g_installed = nullptr;
}

LRESULT CALLBACK KeyboardHookWin::Procedure(int code, WPARAM wParam, LPARAM lParam) {
  KeyboardHookWin* self = g_installed;
  const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
  const bool up = wParam == WM_KEYUP || wParam == WM_SYSKEYUP;
  if (code != HC_ACTION || self == nullptr || self->sink_ == nullptr || lParam == 0 || !(down || up)) {
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  bool swallowed = false;
  try {
    KeyEvent event;
    event.key = static_cast<uint8_t>(key->vkCode);
    event.down = down;
    event.capsLockOn = IsToggled(VK_CAPITAL);
    event.numLockOn = IsToggled(VK_NUMLOCK);
    event.scrollLockOn = IsToggled(VK_SCROLL);
    if (down) {
      event.character = KeyCharacter(key->vkCode);
      event.name = KeyName(*key);
    }
    swallowed = self->sink_->OnKeyEvent(event);
  } catch (...) {
    // Whatever failed, the keyboard is not left trapped: the hook goes and the key passes.
    self->Remove();
    swallowed = false;
  }
  return swallowed ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace pvex
