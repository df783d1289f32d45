/*
 * Subclasses a standard edit so that an EditFilter can rewrite typed characters, refuse insertions
 * and choose colours. Procedure routes the edit's messages to Handle, where MayInsert tests typed
 * characters and pastes on the text they would produce. Every message that may change the text
 * ends in FollowColours, which repaints when the filter's colours change. OnColour, called from
 * the parent's WM_CTLCOLOREDIT, applies those colours. The caller owns the field, which removes
 * its subclass when it is destroyed, or earlier if the edit is destroyed first.
 */
#include "widgets/win32/edit_field.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "widgets/win32/window_text.h"

namespace pvex {
namespace {

// Identifies this subclass to SetWindowSubclass and to both RemoveWindowSubclass calls, which must
// name the same id and procedure.
constexpr UINT_PTR kSubclassId = 0x45444954;  // "EDIT"

COLORREF ColourOf(const Rgb& rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

// The clipboard's text, or nullopt when the clipboard cannot be opened.
std::optional<std::string> ClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) return std::nullopt;
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* chars = static_cast<const char*>(GlobalLock(data))) {
      // strnlen stops at the end of the block when no terminator lies within it.
      text.assign(chars, strnlen(chars, GlobalSize(data)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  // An empty clipboard, or one without text, still gives an empty string rather than nullopt.
  return text;
}

}  // namespace

std::unique_ptr<EditField> EditField::Attach(const CreateArgs& args) {
  if (args.edit == nullptr) return nullptr;
  std::unique_ptr<EditField> field(new EditField(args));
  // The field's address is the subclass reference data that Procedure casts back, so the field
  // must stay at this address, which the unique_ptr ensures.
  SetWindowSubclass(args.edit, Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(field.get()));
  return field;
}

EditField::~EditField() {
  // Skipped when WM_NCDESTROY has already removed the subclass.
  if (edit_ != nullptr) RemoveWindowSubclass(edit_, Procedure, kSubclassId);
  if (brush_ != nullptr) DeleteObject(brush_);
}

void EditField::SetFilter(std::shared_ptr<const EditFilter> filter) {
  filter_ = std::move(filter);
  FollowColours();
}

LRESULT CALLBACK EditField::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                      DWORD_PTR self) {
  auto* field = reinterpret_cast<EditField*>(self);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, Procedure, kSubclassId);
    // The edit is going away; nulling edit_ keeps the destructor and FollowColours from using it.
    field->edit_ = nullptr;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  try {
    return field->Handle(message, wParam, lParam);
  } catch (...) {  // nothing thrown may cross the window procedure
    return 0;
  }
}

LRESULT EditField::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR: {
      const char typed = static_cast<char>(wParam);
      // Backspace, Ctrl+C and other control characters reach the edit unfiltered.
      if (!filter_ || static_cast<unsigned char>(typed) < 0x20 || typed == 0x7F) break;  // control keys
      const char inserted = filter_->Typed(typed);
      // A refused character is swallowed after the beep, so the edit never sees it.
      if (!MayInsert(std::string(1, inserted))) return 0;
      // The edit inserts the possibly rewritten character, e.g. the hex filter's capital for a
      // typed "a".
      const LRESULT result = DefSubclassProc(edit_, message, static_cast<unsigned char>(inserted), lParam);
      FollowColours();
      return result;
    }
    case WM_PASTE:
      // Without a filter the edit pastes as usual.
      if (!filter_) break;
      Paste();
      return 0;
    case WM_SETTEXT:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    // These messages may change the text without WM_CHAR (WM_KEYDOWN covers Delete), so the
    // colours are checked after the default handling.
    case WM_KEYDOWN: {
      const LRESULT result = DefSubclassProc(edit_, message, wParam, lParam);
      FollowColours();
      return result;
    }
    default:
      break;
  }
  return DefSubclassProc(edit_, message, wParam, lParam);
}

bool EditField::MayInsert(const std::string& inserted) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The filter sees both the insertion and the whole text that results when it replaces the
  // current selection.
  if (filter_->Accepts(inserted, ReplaceSelection(WindowText(edit_), start, end, inserted))) return true;
  MessageBeep(MB_OK);
  return false;
}

void EditField::Paste() {
  const std::optional<std::string> text = ClipboardText(edit_);
  if (!text) {
    MessageBoxA(GetParent(edit_), kClipboardErrorText, kFieldMessageCaption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The clipboard text is tested as one insertion; if it is refused, none of it is pasted.
  if (!MayInsert(*text)) return;
  // EM_REPLACESEL passes back through Handle, which follows the colours; TRUE lets the paste be
  // undone.
  SendMessageA(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text->c_str()));
}

void EditField::FollowColours() {
  if (edit_ == nullptr) return;
  const std::optional<FieldColours> colours = filter_ ? filter_->ColoursFor(WindowText(edit_)) : std::nullopt;
  // Unchanged colours need no repaint, so typing within one state does not redraw the edit each
  // time.
  if (colours == painted_) return;
  painted_ = colours;
  InvalidateRect(edit_, nullptr, TRUE);
}

HBRUSH EditField::OnColour(HDC dc) {
  const std::optional<FieldColours> colours = filter_ ? filter_->ColoursFor(WindowText(edit_)) : std::nullopt;
  painted_ = colours;
  if (!colours) return nullptr;
  SetTextColor(dc, ColourOf(colours->text));
  SetBkColor(dc, ColourOf(colours->background));
  // The brush is cached and replaced only when the background changes; the old one is deleted
  // first.
  if (brush_ == nullptr || !(brushColour_ == colours->background)) {
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = CreateSolidBrush(ColourOf(colours->background));
    brushColour_ = colours->background;
  }
  // The field keeps owning the brush, and the destructor deletes the last one.
  return brush_;
}

}  // namespace pvex
