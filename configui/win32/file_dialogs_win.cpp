/*
 * Wraps the common open and save dialogs. DialogFilter turns the '|'-separated filter text into
 * the zero-separated list the dialog needs, and Ask fills one OPENFILENAMEA for either kind and
 * returns the chosen path. A cancel or any failure of the dialog call gives nullopt.
 */
#include "configui/win32/file_dialogs_win.h"

#include <commdlg.h>

#include <vector>

namespace pvex {
namespace {

// "A|*.a|B|*.b||" as the dialog wants it: zero-separated, ending in two zeros.
std::vector<char> DialogFilter(const std::string& filter) {
  std::vector<char> result(filter.begin(), filter.end());
  for (char& c : result) {
    if (c == '|') c = '\0';
  }
  // Two zeros are added, so the list ends in a double zero even without the trailing "||":
  // "Text|*.txt" becomes Text, zero, *.txt, zero, zero.
  result.push_back('\0');
  result.push_back('\0');
  return result;
}

std::optional<std::string> Ask(HWND owner, const std::string& filter, const std::string& defaultExtension, bool save) {
  std::vector<char> filterText = DialogFilter(filter);
  char path[MAX_PATH] = {};
  // The default extension is given without its dot.
  const std::string extension = !defaultExtension.empty() && defaultExtension[0] == '.' ? defaultExtension.substr(1)
                                                                                        : defaultExtension;
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filterText.data();
  // nFilterIndex counts from 1, so the first filter pair is selected.
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path;
  // nMaxFile counts chars, and for a char array sizeof is its length.
  dialog.nMaxFile = sizeof path;
  // An empty extension is passed as null, so nothing is appended to a typed name.
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  if (save) {
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    if (GetSaveFileNameA(&dialog) == 0) return std::nullopt;
  } else {
    dialog.Flags |= OFN_FILEMUSTEXIST;
    if (GetOpenFileNameA(&dialog) == 0) return std::nullopt;
  }
  return std::string(path);
}

}  // namespace

std::optional<std::string> AskFileToOpen(HWND owner, const std::string& filter, const std::string& defaultExtension) {
  return Ask(owner, filter, defaultExtension, false);
}

std::optional<std::string> AskFileToSave(HWND owner, const std::string& filter, const std::string& defaultExtension) {
  return Ask(owner, filter, defaultExtension, true);
}

}  // namespace pvex
