#pragma once

// Resource numbers of the configuration window.
#define IDD_CONFIG_WINDOW 106
