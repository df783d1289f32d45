#pragma once

// The window's own things for its logic (configui/ui_ports.h): the timer, the two buttons,
// hiding, the status bar, the "Device Tools" popup, the "Transfer Settings" dialog, the file
// dialogs, the menu bar's check marks and enabling. Main thread only.

#include <windows.h>

#include "configui/page_context.h"
#include "configui/ui_ports.h"
#include "widgets/win32/status_bar.h"

namespace pvex {

constexpr UINT_PTR kLiveViewTimer = 1;

class WindowFrameWin final : public WindowFrame, public MenuBar, public FileChooser {
 public:
  void Attach(HWND dialog, StatusBar* statusBar) {
    dialog_ = dialog;
    statusBar_ = statusBar;
  }

  // WindowFrame.
  void StartTimer(uint32_t milliseconds) override;
  void StopTimer() override;
  void Hide() override;
  bool IsShown() override;
  void EnableCloseButtons(bool enabled) override;
  void SetStatusText(const std::string& text) override;
  void SetHintText(const std::string& text) override;
  uint32_t TrackDeviceTools(const DeviceToolsMenuState& state) override;
  std::optional<size_t> ChooseTransferTarget(const std::vector<std::string>& names) override;
  std::optional<std::string> AskOpenPath() override;
  std::optional<std::string> AskSavePath() override;
  void ShowAbout() override;
  void Beep() override;

  // MenuBar.
  void SetChecked(uint32_t command, bool checked) override;
  void EnableTopLevel(bool enabled) override;

  // FileChooser.
  std::optional<std::string> ChooseFileToOpen(const std::string& filter, const std::string& defaultExtension) override;

 private:
  HWND dialog_ = nullptr;
  StatusBar* statusBar_ = nullptr;
};

}  // namespace pvex
