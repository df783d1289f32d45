#pragma once

// The window's icons, drawn here with GDI so that they can be read and changed as code: the
// tree's image list (17 by 17, in TreeIcon order), the tabs' image list (16 by 16, a pair
// per page template: drawn in colour while the page's record is set, in grey while it is not),
// the pictures of the icon buttons and the About box's banner.

#include <windows.h>
#include <commctrl.h>

#include "configui/page_controls.h"

namespace pvex {

HIMAGELIST CreateTreeImageList();
HIMAGELIST CreateTabImageList();
// The tab image of a page template; -1 for a template without one.
int TabImageIndex(int templateId, bool recordIsSet);

// A button's picture, 32 by 32 (the key macro buttons' 16 by 16); the caller destroys it
// (DestroyIcon).
HICON CreateButtonIcon(ButtonIcon icon);
// The About box's banner at a size in pixels; the caller deletes it (DeleteObject).
HBITMAP CreateAboutBanner(int width, int height);

}  // namespace pvex
