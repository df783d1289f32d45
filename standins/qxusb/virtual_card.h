#pragma once

// The control procedures of the virtual card driver, beside the seven driver procedures. The
// stand-in host loads the driver by the module's own name ("qxmodules\qxusb"), so it gets the
// same library and shares its cards with the module. Plain C calls, exported undecorated.

#include <cstdint>

namespace pvex::standins {

// (Re)loads the card file at path; returns the number of cards, -1 when the file can't be read.
using VirtualCardLoadFunction = int (*)(const char* path);
// The number of cards presented.
using VirtualCardCountFunction = int (*)();
// Sets the state (0 off, 1 on) of an input line; 0 for a card or line out of range.
using VirtualCardSetInputFunction = int (*)(int card, int line, int state);
// Makes the next `calls` calls of a procedure ("ReadInputData", "WriteDirectOutput", ...) for the
// card (-1: every card) return `result` instead of doing their work; calls -1 is for good, 0
// clears. DetectHID and CloseDevices ignore the card. Returns 0 for an unknown procedure.
using VirtualCardSetResultFunction = int (*)(const char* procedure, int card, int result, int calls);
// The number of ReadInputData calls the card has had.
using VirtualCardReadCountFunction = int (*)(int card);
// Moves the oldest recorded call into buffer (zero-terminated, cut to size); 0 when none is left.
using VirtualCardNextRecordFunction = int (*)(char* buffer, int size);

#define PVEX_VIRTUAL_CARD_PROCEDURES(X)            \
  X(VirtualCard_Load, VirtualCardLoadFunction)     \
  X(VirtualCard_Count, VirtualCardCountFunction)   \
  X(VirtualCard_SetInput, VirtualCardSetInputFunction) \
  X(VirtualCard_SetResult, VirtualCardSetResultFunction) \
  X(VirtualCard_ReadCount, VirtualCardReadCountFunction) \
  X(VirtualCard_NextRecord, VirtualCardNextRecordFunction)

// The environment variable that names the card file; without it the driver reads cards.txt
// next to itself.
constexpr const char* kCardFileVariable = "PVEX_VIRTUAL_CARDS";

}  // namespace pvex::standins
