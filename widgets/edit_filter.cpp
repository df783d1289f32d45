/*
 * Splices the inserted text over a clamped selection.
 */
#include "widgets/edit_filter.h"

#include <algorithm>

namespace pvex {

std::string ReplaceSelection(std::string_view text, size_t start, size_t end, std::string_view inserted) {
  start = std::min(start, text.size());
  // An end before start is raised to start, so nothing is deleted.
  end = std::clamp(end, start, text.size());
  std::string result(text.substr(0, start));
  result += inserted;
  result += text.substr(end);
  return result;
}

}  // namespace pvex
