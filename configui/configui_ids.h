#pragma once

// Resource numbers of the configuration window.
#define IDD_CONFIG_WINDOW 106
// The menu entry "&Software version check" (Tools).
#define ID_SOFTWARE_VERSION_CHECK 32778
