#pragma once

// The catalogue pickers of the window's pages: template 2137 as a modal dialog owned by the
// window, a thin view over the picker's logic (configui/pages/catalogue_picker.h). Both
// pickers share one selected index. Main thread only.

#include <windows.h>

#include <memory>

#include "configui/page_context.h"

namespace pvex {

std::unique_ptr<Pickers> MakePickers(HWND owner);

}  // namespace pvex
