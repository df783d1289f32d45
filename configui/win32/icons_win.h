#pragma once

// The window's icons, drawn here with GDI so that they can be read and changed as code: the
// tree's image list (17 by 17, in TreeIcon order) and the tabs' image list (16 by 16, a pair
// per page template: drawn in colour while the page's record is set, in grey while it is not).

#include <windows.h>
#include <commctrl.h>

namespace pvex {

HIMAGELIST CreateTreeImageList();
HIMAGELIST CreateTabImageList();
// The tab image of a page template; -1 for a template without one.
int TabImageIndex(int templateId, bool recordIsSet);

}  // namespace pvex
