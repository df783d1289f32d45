#pragma once

// The per-item settings records of a device. Each is a small value class with its defaults as
// member initialisers, Reset() back to them, and IsSet(): the test that decides whether the
// record is written to a configuration file (a record that fails it is stored empty and comes
// back with its defaults). Serialisation lives with the configuration file code.
//
// Threads: the workers read these while the configuration window may change single fields.

#include <cstdint>
#include <string>

#include "devices/device_records.h"

namespace pvex {

constexpr size_t kMacroSteps = 8;

// executeTabs bits of an input's conditions.
constexpr uint32_t kInputTabOffsets = 0x02;
constexpr uint32_t kInputTabFsKeys = 0x08;
constexpr uint32_t kInputTabSendKeys = 0x10;

// executeTabs values of an output's conditions (the evaluation uses them as a selector).
constexpr uint32_t kOutputTabToken = 0x01;
constexpr uint32_t kOutputTabOffset = 0x02;

// Notes of an input, an output or a port.
struct ItemNotes {
  std::string description;  // shown in the item's tree label "%d : %s"
  std::string notes;

  void Reset() { *this = ItemNotes(); }
  bool IsSet() const { return !description.empty() || !notes.empty(); }
};
using InputNotes = ItemNotes;
using OutputNotes = ItemNotes;

struct InputConditions {
  uint32_t executeTabs = 0;  // kInputTab* bits
  std::string notes;
  uint8_t fastRotaryThreshold = 100;  // milliseconds
  uint8_t multiplier = 1;             // 1, 2, 4 or 8

  void Reset() { *this = InputConditions(); }
  bool IsSet() const;
};

struct FsKeysSettings {
  std::string pressEventName;
  std::string releaseEventName;
  uint32_t pressEventId = 0;
  uint32_t releaseEventId = 0;
  int32_t pressParameter = 0;
  int32_t releaseParameter = 0;
  std::string pressFile;    // program or sound opened after the press events
  std::string releaseFile;  // likewise after the release event
  std::string notes;
  uint32_t repeatRate = 50;  // milliseconds
  uint32_t repeatEnabled = 0;
  uint32_t lastRepeatTime = 0;  // runtime only, never stored

  void Reset() { *this = FsKeysSettings(); }
  bool IsSet() const;
};

struct MacroStep {
  uint8_t key = 0;  // virtual-key code; 0 is an empty step
  // The key code of the modifier or lock when it is part of the step, else 0.
  uint8_t alt = 0;
  uint8_t ctrl = 0;
  uint8_t shift = 0;
  uint8_t capsLock = 0;
  uint8_t numLock = 0;
  uint8_t scrollLock = 0;
  int32_t holdDelay = 0;   // milliseconds
  int32_t macroDelay = 0;  // milliseconds
  std::string text;        // the step's display text
};

struct SendKeysSettings {
  MacroStep pressMacro[kMacroSteps];
  MacroStep releaseMacro[kMacroSteps];
  uint32_t repeatWhileOn = 0;
  uint32_t forceKeysUp = 1;
  std::string notes;

  void Reset() { *this = SendKeysSettings(); }
  bool IsSet() const;
};

// Offset actions of an input: one press side and one release side.
struct OffsetSettings {
  std::string notes;
  uint32_t pressOffset = 0;
  uint32_t releaseOffset = 0;
  uint32_t pressAddress = 0;
  uint32_t releaseAddress = 0;
  uint8_t pressSize = 1;  // 1, 2, 4 or 8 bytes
  uint8_t releaseSize = 1;
  uint32_t pressMask = 0;
  uint32_t releaseMask = 0;
  uint8_t pressMaskOp = 0;  // 0 AND, 1 OR
  uint8_t releaseMaskOp = 0;
  uint8_t pressAction = 0;  // 0 bit mask, 1 set value, 2 increment, 3 decrement
  uint8_t releaseAction = 0;
  double pressSetValue = 0;
  double releaseSetValue = 0;
  uint32_t pressIncrement = 0;
  uint32_t pressDecrement = 0;
  uint32_t releaseIncrement = 0;
  uint32_t releaseDecrement = 0;

  void Reset() { *this = OffsetSettings(); }
  bool IsSet() const;
};

// Conditions of a direct or multiplexed output, or of a port.
struct OutputConditions {
  uint8_t overrideSegments = 0;  // ports: drive 7-segment displays
  uint8_t appliedOverride = 0;   // runtime only: overrideSegments as the output worker last took it
  uint32_t executeTabs = 0;      // kOutputTab* bits
  uint8_t level = 10;            // 0 to 10
  uint8_t lampTest = 0;
  uint8_t invert = 0;
  std::string notes;

  void Reset() { *this = OutputConditions(); }
  bool IsSet() const;
};

struct TokenOutputSettings {
  std::string notes;
  uint8_t mode = 0;  // 0 bit mask, 1 comparison
  uint32_t tokenId = 0;
  std::string tokenName;
  uint8_t maskOp = 0;  // 0 AND, 1 XOR
  uint32_t mask = 0;
  uint8_t compareOp = 0;  // 0 >, 1 >=, 2 <, 3 <=, 4 =, 5 !=
  double compareValue = 0;

  void Reset() { *this = TokenOutputSettings(); }
  bool IsSet() const;
};

struct OffsetOutputSettings {
  std::string notes;
  uint32_t offset = 0;
  uint32_t address = 0;
  uint8_t size = 1;
  uint8_t mode = 0;
  uint8_t maskOp = 0;
  uint32_t mask = 0;
  uint8_t compareOp = 0;
  double compareValue = 0;

  void Reset() { *this = OffsetOutputSettings(); }
  bool IsSet() const;
};

struct DisplayValue {
  uint32_t tokenId = 0;  // 0: read `offset` instead
  std::string sourceName;
  uint32_t offset = 0;
  double factor = 1.0;
  double constant = 0;
  uint8_t bcd = 0;
  uint8_t comms = 0;
  uint8_t leadingZero = 0;
  uint8_t integerDigits = 0;
  uint8_t decimalDigits = 0;
  double minimum = 0;
  double maximum = 0;
};

// The 7-segment display values of one port.
struct DisplaySettings {
  std::string notes;
  DisplayValue values[kDisplayValuesPerPort];

  void Reset() { *this = DisplaySettings(); }
  bool IsSet() const;
};

}  // namespace pvex
