#pragma once

// The 7-segment window, class "PvexSegments": shows its window text as a card's row of
// 7-segment digits (widgets/seven_segment.h), lit segments on a dark face, and at least seven
// digits so that unused ones show dark. Set the text with SetWindowText or SetDlgItemText;
// GetWindowText answers what it shows. A dialog template makes one with CONTROL "" id,
// "PvexSegments", WS_CHILD | WS_VISIBLE, ...
//
// Main thread only.

#include <windows.h>

namespace pvex {

inline constexpr char kSevenSegmentClassName[] = "PvexSegments";
// The colour of a lit segment or point.
inline constexpr COLORREF kLitSegmentColour = RGB(0xFF, 0x30, 0x20);

// Registers the class for windows made with `instance`; again is harmless.
bool RegisterSevenSegmentClass(HINSTANCE instance);
void UnregisterSevenSegmentClass(HINSTANCE instance);

}  // namespace pvex
