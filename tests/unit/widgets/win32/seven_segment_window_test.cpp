// The 7-segment window under Wine: it keeps its text as its window text, lights as many
// segments as the text asks for, and leaves a screenshot, screenshots/seven_segment.png.

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "standins/host/transcript.h"
#include "standins/host/ui_driver.h"
#include "widgets/win32/seven_segment_view.h"

namespace pvex {
namespace {

constexpr int kWidth = 280;
constexpr int kHeight = 60;

class SevenSegmentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(RegisterSevenSegmentClass(instance));
    // An empty dialog template: the screenshot step takes a picture of the topmost dialog.
    alignas(4) static WORD dialogTemplate[16] = {};
    auto* header = reinterpret_cast<DLGTEMPLATE*>(dialogTemplate);
    header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog_ = CreateDialogIndirectParamA(instance, header, nullptr, DialogProcedure, 0);
    ASSERT_NE(dialog_, nullptr);
    SetWindowTextA(dialog_, "Seven segment test");
    SetWindowPos(dialog_, HWND_TOP, 20, 20, kWidth + 40, kHeight + 60, SWP_NOACTIVATE);
    window_ = CreateWindowExA(0, kSevenSegmentClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, kWidth, kHeight,
                              dialog_, nullptr, instance, nullptr);
    ASSERT_NE(window_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
  }
  void TearDown() override {
    if (dialog_ != nullptr) DestroyWindow(dialog_);
  }

  static INT_PTR CALLBACK DialogProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

  // The pixels of the lit colour when the window draws `text`.
  int LitPixels(const char* text) {
    SetWindowTextA(window_, text);
    HDC screen = GetDC(window_);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(window_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) lit += GetPixel(memory, x, y) == kLitSegmentColour ? 1 : 0;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window_, screen);
    return lit;
  }

  HWND dialog_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(SevenSegmentWindowTest, LightsWhatItsTextAsksFor) {
  const int dark = LitPixels("");
  const int ones = LitPixels("1111111");
  const int eights = LitPixels("8888888");
  const int eightsWithPoints = LitPixels("8.8.8.8.8.8.8.");
  EXPECT_EQ(dark, 0);
  EXPECT_GT(ones, 0);
  EXPECT_GT(eights, 3 * ones);  // seven segments against two
  EXPECT_GT(eightsWithPoints, eights);
  EXPECT_EQ(LitPixels("1111111"), ones);  // a redraw draws the same
}

TEST_F(SevenSegmentWindowTest, AnswersItsTextAndLeavesAScreenshot) {
  SetWindowTextA(window_, " 123.45");
  char text[32] = {};
  GetWindowTextA(window_, text, sizeof text);
  EXPECT_STREQ(text, " 123.45");
  UpdateWindow(window_);
  standins::Transcript transcript;
  transcript.OpenFile("SevenSegmentScreenshot.txt");
  std::unique_ptr<standins::UiDriver> ui = standins::UiDriver::Create(transcript);
  int phase = 0;
  ui->Run("screenshot seven_segment.png", phase, 0);
  EXPECT_EQ(transcript.problems(), 0);
  EXPECT_GE(transcript.Find("ui: screenshot seven_segment.png", 0), 0);
}

}  // namespace
}  // namespace pvex
