#pragma once

// Registers a control's window class for windows made with `instance`, once: when the class is
// there already, nothing is done. True when the class is registered afterwards.

#include <windows.h>

namespace pvex {

inline bool RegisterControlClass(HINSTANCE instance, const char* name, WNDPROC procedure, UINT style = 0,
                                 int extraBytes = 0) {
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(instance, name, &existing) != FALSE) return true;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = style;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = extraBytes;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = name;
  return RegisterClassExA(&windowClass) != 0;
}

}  // namespace pvex
