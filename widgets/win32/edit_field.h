#pragma once

// An edit field: a standard edit whose typed characters and pasted text pass a portable filter
// (widgets/edit_filter.h) or are refused with a beep, and whose colours the filter chooses. The
// numeric, hex and slider fields are edits with their filters (numeric_rules.h, hex_text.h,
// digits.h). It subclasses the edit; the parent forwards WM_CTLCOLOREDIT to OnColour. Main
// thread only.

#include <windows.h>

#include <memory>
#include <optional>

#include "widgets/edit_filter.h"

namespace pvex {

class EditField {
 public:
  struct CreateArgs {
    HWND edit = nullptr;
    std::shared_ptr<const EditFilter> filter;
  };
  // Null when there is no such edit.
  static std::unique_ptr<EditField> Attach(const CreateArgs& args);
  ~EditField();
  EditField(const EditField&) = delete;
  EditField& operator=(const EditField&) = delete;

  void SetFilter(std::shared_ptr<const EditFilter> filter);
  // WM_CTLCOLOREDIT for this edit: sets the colours into `dc` and returns the background
  // brush, or null to leave the system's colours.
  HBRUSH OnColour(HDC dc);

 private:
  explicit EditField(const CreateArgs& args) : edit_(args.edit), filter_(args.filter) {}
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR self);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // Whether `inserted` may replace the selection; beeps when it may not.
  bool MayInsert(const std::string& inserted);
  void Paste();
  // Repaints the whole edit when its text now takes other colours.
  void FollowColours();

  HWND edit_;
  std::shared_ptr<const EditFilter> filter_;
  std::optional<FieldColours> painted_;
  HBRUSH brush_ = nullptr;
  Rgb brushColour_;
};

}  // namespace pvex
