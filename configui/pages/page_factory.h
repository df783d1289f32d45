#pragma once

// Makes the logic of a page from its dialog template. The Win32 page area calls it for every
// page it creates; tests call it with fake controls.

#include <memory>

#include "configui/page.h"
#include "configui/page_context.h"
#include "configui/ui_ports.h"

namespace pvex {

std::unique_ptr<Page> MakePage(int templateId, PageSetId set, PageControls& controls, PageContext& context);

}  // namespace pvex
