#pragma once

// The catalogue pickers of the window's pages, as modal dialogs owned by the window.

#include <windows.h>

#include <memory>

#include "configui/page_context.h"

namespace pvex {

std::unique_ptr<Pickers> MakePickers(HWND owner);

}  // namespace pvex
