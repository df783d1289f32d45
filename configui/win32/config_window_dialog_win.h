#pragma once

// The configuration window's dialog (template 106): it creates its views, turns every message
// into a call of the window's logic (configui/config_window.h) and lays its parts out. Main
// thread only; nothing thrown by the work of a message leaves the dialog procedure.

#include <windows.h>

#include <memory>

#include "configui/config_window.h"
#include "configui/win32/keyboard_hook_win.h"
#include "configui/win32/page_area_win.h"
#include "configui/win32/tree_view_win.h"
#include "configui/win32/window_frame_win.h"
#include "configui/win32/window_host_win.h"
#include "widgets/win32/splitter.h"
#include "widgets/win32/status_bar.h"

namespace pvex {

class CModuleApp;

class ConfigWindowDialog {
 public:
  explicit ConfigWindowDialog(CModuleApp& app) : host_(app) {}
  ~ConfigWindowDialog();
  ConfigWindowDialog(const ConfigWindowDialog&) = delete;
  ConfigWindowDialog& operator=(const ConfigWindowDialog&) = delete;

  // Creates the window hidden; false with the platform's error text.
  bool Create(std::string* errorText);
  HWND handle() const { return dialog_; }
  CConfigWindow* logic() const { return logic_.get(); }
  // The module stops: momentary states end, and key recording's hook goes whatever the pages
  // did.
  void OnModuleStop();

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInit();
  INT_PTR OnNotify(const NMHDR* header);
  void OnTreeMouse(UINT code);
  void Layout();
  // The INT_PTR a dialog procedure returns for a notification with a result.
  INT_PTR Result(LRESULT result);

  ModuleWindowHost host_;
  HWND dialog_ = nullptr;
  StatusBar statusBar_;
  Splitter splitter_;
  TreeViewWin tree_;
  PageAreaWin pages_;
  WindowFrameWin frame_;
  std::unique_ptr<Pickers> pickers_;
  KeyboardHookWin keyboardHook_;  // outlives the pages (the logic owns them)
  std::unique_ptr<CConfigWindow> logic_;
  int splitterX_ = 250;
};

}  // namespace pvex
