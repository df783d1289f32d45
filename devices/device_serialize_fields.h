#pragma once

// The layout of a configuration file, as one field list per record that both directions walk:
// the archive reader and writer (device_serialize.cpp) and the readable form of the fscjson
// tool. A list names each field (the readable form's key) and how it reads best (hex, event or
// token id); the binary form ignores both.
//
// File: device records one after another, no header, count or trailer; at most 128 are read.
// Encoding of u8/u16/u32/f64/text: archive.h.
//
// Device record, current layout:
//   u32 schema 512, then DeviceHeader, then inputCount input entries, directOutputCount and
//   muxOutputCount output entries, portCount port entries (counts from the header; a record
//   with a count above 512 inputs, 512 direct outputs, 2000 multiplexed outputs or 24 ports is
//   refused before its entries).
//   Input entry:  u32 hardwareEnabled, u32 itemDisabled, records InputNotes, InputConditions,
//                 FsKeysSettings, SendKeysSettings, OffsetSettings.
//   Output entry: u32 hardwareEnabled, u32 itemDisabled, records OutputNotes, OutputConditions,
//                 TokenOutputSettings, OffsetOutputSettings.
//   Port entry:   records OutputNotes, OutputConditions, DisplaySettings.
//   Record: u32 presence word; the writer writes 1 and the fields when the record's IsSet()
//   passes, else a lone 0; the reader resets the record on 0 and reads the fields otherwise.
//   Not in the file: OffsetSettings.releaseAction (loads as 0), OutputConditions.appliedOverride,
//   FsKeysSettings.lastRepeatTime and every runtime member of the device.
//
// Example: a device "Pnl", serial "A01", one input whose press sends event 0x10220 with 5:
//   00 02 00 00  01 00 00 00  00  03 50 6E 6C  00 00 00 00      schema, settingsEnabled,
//                                                               infoByte2, deviceName + word
//   00  00 00 00 00  00  00 00 00 00                            modelName, auxiliaryText + words
//   01 00  00 00  00 00  (00 00 x5)  00 00  (00 00 x3)  00 00   counts 1, 0, 0, words 1-5,
//                                                               mux 0, words 6-8, modelCode
//   41 30 31  03 00 00 00  00 00  00 00                         serial, infoLong1, type, word 9
//   01 00 00 00  00 00 00 00                                    input 0: enabled, not disabled
//   00 00 00 00                                                 InputNotes not set
//   01 00 00 00  08 00 00 00  01  64  00                        InputConditions: tabs 0x08
//   01 00 00 00  20 02 01 00  00  05 00 00 00  00               FsKeys: press 0x10220, "", 5, "",
//   00 00 00 00  32 00 00 00  00 00 00 00  00  00 00 00 00      repeat 0, 50, release 0, "", 0,
//   00  00                                                      "", notes ""
//   00 00 00 00  00 00 00 00                                    SendKeys, Offsets not set
//
// The obsolete layout (schema 256, read only) is in device_serialize.cpp.

#include <cstddef>
#include <cstdint>
#include <string>

#include "devices/device.h"

namespace pvex {

// How a number reads best in the readable form.
enum class Shown { kDecimal, kHex, kEventId, kTokenId };

// An Io has: U8, U16, U32, I32 (stored as u32), F64 and Text (name, field[, Shown]);
// FixedText (name, char field[capacity], capacity) for the identity's texts; Chars (name,
// chars, count) for raw characters; List (name, T (&)[N]) for a fixed run of sub-records;
// Record (name, record) for a settings record behind its presence word. Each calls
// Fields(io, x) for what it contains.

template <class Io>
void Fields(Io& io, ItemNotes& r) {
  io.Text("description", r.description);
  io.Text("notes", r.notes);
}

template <class Io>
void Fields(Io& io, InputConditions& r) {
  io.U32("executeTabs", r.executeTabs, Shown::kHex);
  io.U8("multiplier", r.multiplier);
  io.U8("fastRotaryThreshold", r.fastRotaryThreshold);
  io.Text("notes", r.notes);
}

template <class Io>
void Fields(Io& io, FsKeysSettings& r) {
  io.U32("pressEventId", r.pressEventId, Shown::kEventId);
  io.Text("pressEventName", r.pressEventName);
  io.I32("pressParameter", r.pressParameter);
  io.Text("pressFile", r.pressFile);
  io.U32("repeatEnabled", r.repeatEnabled);
  io.U32("repeatRate", r.repeatRate);
  io.U32("releaseEventId", r.releaseEventId, Shown::kEventId);
  io.Text("releaseEventName", r.releaseEventName);
  io.I32("releaseParameter", r.releaseParameter);
  io.Text("releaseFile", r.releaseFile);
  io.Text("notes", r.notes);
}

template <class Io>
void Fields(Io& io, MacroStep& s) {
  io.U8("alt", s.alt, Shown::kHex);
  io.U8("shift", s.shift, Shown::kHex);
  io.U8("ctrl", s.ctrl, Shown::kHex);
  io.I32("holdDelay", s.holdDelay);
  io.U8("numLock", s.numLock, Shown::kHex);
  io.U8("capsLock", s.capsLock, Shown::kHex);
  io.U8("scrollLock", s.scrollLock, Shown::kHex);
  io.I32("macroDelay", s.macroDelay);
  io.U8("key", s.key, Shown::kHex);
  io.Text("text", s.text);
}

template <class Io>
void Fields(Io& io, SendKeysSettings& r) {
  io.List("pressMacro", r.pressMacro);
  io.List("releaseMacro", r.releaseMacro);
  io.U32("forceKeysUp", r.forceKeysUp);
  io.U32("repeatWhileOn", r.repeatWhileOn);
  io.Text("notes", r.notes);
}

template <class Io>
void Fields(Io& io, OffsetSettings& r) {
  io.U32("pressOffset", r.pressOffset, Shown::kHex);
  io.U32("pressAddress", r.pressAddress, Shown::kHex);
  io.U8("pressSize", r.pressSize);
  io.U8("pressAction", r.pressAction);
  io.U8("pressMaskOp", r.pressMaskOp);
  io.U32("pressMask", r.pressMask, Shown::kHex);
  io.F64("pressSetValue", r.pressSetValue);
  io.U32("pressIncrement", r.pressIncrement);
  io.U32("pressDecrement", r.pressDecrement);
  io.U32("releaseOffset", r.releaseOffset, Shown::kHex);
  io.U32("releaseAddress", r.releaseAddress, Shown::kHex);
  io.U8("releaseSize", r.releaseSize);
  io.U8("releaseMaskOp", r.releaseMaskOp);
  io.U32("releaseMask", r.releaseMask, Shown::kHex);
  io.F64("releaseSetValue", r.releaseSetValue);
  io.U32("releaseIncrement", r.releaseIncrement);
  io.U32("releaseDecrement", r.releaseDecrement);
  io.Text("notes", r.notes);
}

template <class Io>
void Fields(Io& io, OutputConditions& r) {
  io.U8("overrideSegments", r.overrideSegments);
  io.U32("executeTabs", r.executeTabs, Shown::kHex);
  io.U8("level", r.level);
  io.U8("lampTest", r.lampTest);
  io.U8("invert", r.invert);
  io.Text("notes", r.notes);
}

template <class Io>
void Fields(Io& io, TokenOutputSettings& r) {
  io.Text("notes", r.notes);
  io.U8("mode", r.mode);
  io.U32("tokenId", r.tokenId, Shown::kTokenId);
  io.Text("tokenName", r.tokenName);
  io.U8("maskOp", r.maskOp);
  io.U8("compareOp", r.compareOp);
  io.U32("mask", r.mask, Shown::kHex);
  io.F64("compareValue", r.compareValue);
}

template <class Io>
void Fields(Io& io, OffsetOutputSettings& r) {
  io.Text("notes", r.notes);
  io.U32("offset", r.offset, Shown::kHex);
  io.U32("address", r.address, Shown::kHex);
  io.U8("size", r.size);
  io.U8("mode", r.mode);
  io.U8("maskOp", r.maskOp);
  io.U8("compareOp", r.compareOp);
  io.U32("mask", r.mask, Shown::kHex);
  io.F64("compareValue", r.compareValue);
}

template <class Io>
void Fields(Io& io, DisplayValue& v) {
  io.U32("tokenId", v.tokenId, Shown::kTokenId);
  io.Text("sourceName", v.sourceName);
  io.U32("offset", v.offset, Shown::kHex);
  io.F64("factor", v.factor);
  io.F64("constant", v.constant);
  io.U8("bcd", v.bcd);
  io.U8("comms", v.comms);
  io.U8("leadingZero", v.leadingZero);
  io.U8("integerDigits", v.integerDigits);
  io.U8("decimalDigits", v.decimalDigits);
  io.F64("minimum", v.minimum);
  io.F64("maximum", v.maximum);
}

template <class Io>
void Fields(Io& io, DisplaySettings& r) {
  io.List("values", r.values);
  io.Text("notes", r.notes);
}

// The header of the current layout, after the schema number.
template <class Io>
void DeviceHeader(Io& io, CDevice& d) {
  DeviceIdentity& id = d.identity;
  io.U32("settingsEnabled", d.settingsEnabled);
  io.U8("infoByte2", id.infoByte2);
  io.FixedText("deviceName", id.deviceName, sizeof id.deviceName);
  io.U32("deviceNameInfo", id.deviceNameInfo);
  io.FixedText("modelName", id.modelName, sizeof id.modelName);
  io.U32("modelNameInfo", id.modelNameInfo);
  io.FixedText("auxiliaryText", id.auxiliaryText, sizeof id.auxiliaryText);
  io.U32("auxiliaryInfo", id.auxiliaryInfo);
  io.U16("inputCount", id.inputCount);
  io.U16("directOutputCount", id.directOutputCount);
  io.U16("portCount", id.portCount);
  io.U16("infoWord1", id.infoWord1);
  io.U16("infoWord2", id.infoWord2);
  io.U16("infoWord3", id.infoWord3);
  io.U16("infoWord4", id.infoWord4);
  io.U16("infoWord5", id.infoWord5);
  io.U16("muxOutputCount", id.muxOutputCount);
  io.U16("infoWord6", id.infoWord6);
  io.U16("infoWord7", id.infoWord7);
  io.U16("infoWord8", id.infoWord8);
  io.U16("modelCode", id.modelCode, Shown::kHex);
  io.Chars("serialNumber", id.serialNumber, 3);
  io.U32("infoLong1", id.infoLong1);
  io.U16("typeCode", id.typeCode, Shown::kHex);
  io.U16("infoWord9", id.infoWord9);
}

template <class Io>
void InputEntry(Io& io, CDevice& d, size_t i) {
  io.U32("hardwareEnabled", d.inputHardwareEnabled[i]);
  io.U32("itemDisabled", d.inputItemDisabled[i]);
  io.Record("notes", d.inputNotes[i]);
  io.Record("conditions", d.inputConditions[i]);
  io.Record("fsKeys", d.inputFsKeys[i]);
  io.Record("sendKeys", d.inputSendKeys[i]);
  io.Record("offsets", d.inputOffsets[i]);
}

// Direct and multiplexed outputs alike.
template <class Io>
void OutputEntry(Io& io, uint32_t& hardwareEnabled, uint32_t& itemDisabled, OutputNotes& notes,
                 OutputConditions& conditions, TokenOutputSettings& token, OffsetOutputSettings& offset) {
  io.U32("hardwareEnabled", hardwareEnabled);
  io.U32("itemDisabled", itemDisabled);
  io.Record("notes", notes);
  io.Record("conditions", conditions);
  io.Record("token", token);
  io.Record("offset", offset);
}

template <class Io>
void DirectOutputEntry(Io& io, CDevice& d, size_t i) {
  OutputEntry(io, d.directOutputHardwareEnabled[i], d.directOutputItemDisabled[i], d.directOutputNotes[i],
              d.directOutputConditions[i], d.directOutputTokens[i], d.directOutputOffsets[i]);
}

template <class Io>
void MuxOutputEntry(Io& io, CDevice& d, size_t i) {
  OutputEntry(io, d.muxOutputHardwareEnabled[i], d.muxOutputItemDisabled[i], d.muxOutputNotes[i],
              d.muxOutputConditions[i], d.muxOutputTokens[i], d.muxOutputOffsets[i]);
}

template <class Io>
void PortEntry(Io& io, CDevice& d, size_t p) {
  io.Record("notes", d.portNotes[p]);
  io.Record("conditions", d.portConditions[p]);
  io.Record("display", d.portDisplays[p]);
}

}  // namespace pvex
