/*
 * Enables or disables a list of dialog controls together. The hidden group check box's own enabled
 * state serves as the group's state.
 */
#include "widgets/win32/control_group.h"

namespace pvex {

ControlGroup::ControlGroup(const CreateArgs& args)
    : dialog_(args.dialog), groupId_(args.groupId), members_(args.members) {
  if (HWND box = GetDlgItem(dialog_, groupId_)) ShowWindow(box, SW_HIDE);
}

void ControlGroup::Enable(bool enabled) {
  // The box follows too, so IsEnabled can read the state back from it.
  if (HWND box = GetDlgItem(dialog_, groupId_)) EnableWindow(box, enabled ? TRUE : FALSE);
  for (int id : members_) {
    // Ids with no control in the dialog are skipped.
    if (HWND control = GetDlgItem(dialog_, id)) EnableWindow(control, enabled ? TRUE : FALSE);
  }
}

bool ControlGroup::IsEnabled() const {
  HWND box = GetDlgItem(dialog_, groupId_);
  // A dialog without the box reads as disabled.
  return box != nullptr && IsWindowEnabled(box) != FALSE;
}

}  // namespace pvex
