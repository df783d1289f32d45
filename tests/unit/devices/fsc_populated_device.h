/*
 * Fills a CDevice in place with values that differ by item index. PopulateDevice first sets the
 * identity with every count at its maximum. It then walks the inputs, direct outputs, multiplexed
 * outputs and ports. Macro steps are filled by Populate, and each output's four records by one
 * shared lambda. Label builds the distinct texts. The multiplexed outputs and ports pass indices
 * starting at 10000 and 20000 to that lambda, so their values stay apart from the direct outputs'.
 * deviceSeed changes the header fields so that several populated devices differ.
 */
#pragma once

// A device with every count at its limit and every settings record of every item set, each
// field holding a value of its own (derived from the item's index), so that a field read into
// the wrong place shows. Used by the round-trip tests, the JSON tests and the benchmarks.

#include <cstdio>
#include <cstring>
#include <string>

#include "devices/device.h"

namespace pvex::testing {

// Formatted rather than concatenated: the 32-bit compiler warns falsely (-Wrestrict) about
// appending to a temporary text.
inline std::string Label(const char* what, size_t index, const char* suffix = "") {
  char text[64];
  // snprintf cuts a result longer than 63 characters, always leaving a terminated text.
  std::snprintf(text, sizeof text, "%s%zu%s", what, index, suffix);
  return std::string(text);
}

// The seed picks exactly one of alt, ctrl and shift by seed % 3, and at most one lock by seed % 5
// (remainders 3 and 4 set none). For example, seed 17 gives key 0x41, shift, scroll lock, hold 17,
// macro delay -17 and text "k17".
inline void Populate(MacroStep& s, uint32_t seed) {
  s.key = static_cast<uint8_t>(0x30 + seed % 40);
  s.alt = static_cast<uint8_t>(seed % 3 == 0 ? 0x12 : 0);
  s.ctrl = static_cast<uint8_t>(seed % 3 == 1 ? 0x11 : 0);
  s.shift = static_cast<uint8_t>(seed % 3 == 2 ? 0x10 : 0);
  s.capsLock = static_cast<uint8_t>(seed % 5 == 0 ? 0x14 : 0);
  s.numLock = static_cast<uint8_t>(seed % 5 == 1 ? 0x90 : 0);
  s.scrollLock = static_cast<uint8_t>(seed % 5 == 2 ? 0x91 : 0);
  s.holdDelay = static_cast<int32_t>(seed % 100);
  s.macroDelay = -static_cast<int32_t>(seed % 77);
  s.text = Label("k", seed);
}

inline void PopulateDevice(CDevice& d, uint32_t deviceSeed = 0) {
  DeviceIdentity& id = d.identity;
  d.settingsEnabled = 1 + deviceSeed;
  id.infoByte2 = static_cast<uint8_t>(0x42 + deviceSeed);
  // Each text is bounded by its array's size, so a large seed cannot overflow the name fields.
  std::snprintf(id.deviceName, sizeof id.deviceName, "Panel %u", deviceSeed);
  id.deviceNameInfo = 0x1001;
  std::snprintf(id.modelName, sizeof id.modelName, "QX-%u", 48 + deviceSeed);
  id.modelNameInfo = 0x1002;
  std::snprintf(id.auxiliaryText, sizeof id.auxiliaryText, "aux %u", deviceSeed);
  id.auxiliaryInfo = 0x1003;
  id.inputCount = kMaxInputs;
  id.directOutputCount = kMaxDirectOutputs;
  id.muxOutputCount = kMaxMuxOutputs;
  id.portCount = kMaxPorts;
  uint16_t* words[] = {&id.infoWord1, &id.infoWord2, &id.infoWord3, &id.infoWord4, &id.infoWord5,
                       &id.infoWord6, &id.infoWord7, &id.infoWord8, &id.infoWord9};
  for (uint16_t i = 0; i < 9; ++i) *words[i] = static_cast<uint16_t>(0x2100 + i);
  id.modelCode = 0x0800;
  std::memcpy(id.serialNumber, "S42", 4);
  // The serial's third character becomes the seed's last digit: seed 0 gives "S40", seed 3 gives
  // "S43".
  id.serialNumber[2] = static_cast<char>('0' + deviceSeed % 10);
  id.infoLong1 = 0x30303;
  id.typeCode = 0x0007;

  for (uint32_t i = 0; i < kMaxInputs; ++i) {
    d.inputHardwareEnabled[i] = i % 2;
    d.inputItemDisabled[i] = i % 3 == 0 ? 1 : 0;
    d.inputNotes[i] = {Label("input ", i), Label("note ", i)};
    InputConditions& c = d.inputConditions[i];
    // The tab bits vary with the index: input 0 gets FS Keys only, input 1 all three tabs, input 2
    // FS Keys and Send Keys, input 3 FS Keys and offsets.
    c.executeTabs = kInputTabFsKeys | (i % 2 ? kInputTabOffsets : 0) | (i % 3 ? kInputTabSendKeys : 0);
    c.notes = Label("c", i);
    c.fastRotaryThreshold = static_cast<uint8_t>(i);
    // The multiplier cycles through 1, 2, 4 and 8.
    c.multiplier = static_cast<uint8_t>(1u << (i % 4));
    FsKeysSettings& k = d.inputFsKeys[i];
    k.pressEventId = 0x10001 + i;
    k.pressEventName = Label("PRESS_", i);
    k.pressParameter = -static_cast<int32_t>(i);
    k.pressFile = Label("press", i, ".wav");
    k.repeatEnabled = i % 2;
    k.repeatRate = 10 + i;
    k.releaseEventId = 0x10400 + i;
    k.releaseEventName = Label("RELEASE_", i);
    k.releaseParameter = static_cast<int32_t>(i * 3);
    k.releaseFile = Label("release", i, ".exe");
    k.notes = Label("fs", i);
    SendKeysSettings& s = d.inputSendKeys[i];
    for (uint32_t step = 0; step < kMacroSteps; ++step) {
      // Press and release steps take different seeds. For input 2, press step 0 uses seed 32 and
      // release step 0 uses seed 40.
      Populate(s.pressMacro[step], i * 16 + step);
      Populate(s.releaseMacro[step], i * 16 + 8 + step);
    }
    s.repeatWhileOn = i % 2;
    s.forceKeysUp = (i + 1) % 2;
    s.notes = Label("sk", i);
    OffsetSettings& o = d.inputOffsets[i];
    o.notes = Label("off", i);
    o.pressOffset = 0x0BDC + i;
    o.releaseOffset = 0x0BE0 + i;
    o.pressAddress = 0x20CE0000 + i;
    o.releaseAddress = 0x20CF0000 + i;
    o.pressSize = 2;
    o.releaseSize = 4;
    o.pressMask = 0xFF00 + i;
    o.releaseMask = 0x00FF + i;
    o.pressMaskOp = 1;
    o.releaseMaskOp = static_cast<uint8_t>(i % 2);
    o.pressAction = static_cast<uint8_t>(i % 4);
    o.releaseAction = 2;  // not in the file: loads as 0
    o.pressSetValue = 0.5 + i;
    o.releaseSetValue = -0.25 - i;
    o.pressIncrement = i + 1;
    o.pressDecrement = i + 2;
    o.releaseIncrement = i + 3;
    o.releaseDecrement = i + 4;
  }

  // Shared by direct outputs, multiplexed outputs and ports, so one change here reaches all three
  // kinds of item.
  auto output = [](uint32_t i, OutputNotes& n, OutputConditions& c, TokenOutputSettings& t, OffsetOutputSettings& o) {
    n = {Label("lamp ", i), Label("lamp note ", i)};
    c.overrideSegments = static_cast<uint8_t>(i % 2);
    c.appliedOverride = 1;  // runtime only
    c.executeTabs = 1 + i % 2;
    c.level = static_cast<uint8_t>(i % 11);
    c.lampTest = static_cast<uint8_t>(i % 2);
    c.invert = static_cast<uint8_t>((i + 1) % 2);
    c.notes = Label("oc", i);
    t.notes = Label("tok", i);
    t.mode = static_cast<uint8_t>(i % 2);
    // The token id stays between 1 and 908.
    t.tokenId = 1 + i % 908;
    t.tokenName = Label("TOKEN_", i);
    t.maskOp = 1;
    t.mask = 0xF0F0 + i;
    t.compareOp = static_cast<uint8_t>(i % 6);
    t.compareValue = 100.5 + i;
    o.notes = Label("ofs", i);
    o.offset = 0x0D0C + i;
    o.address = 0x30000000 + i;
    o.size = 8;
    o.mode = 1;
    o.maskOp = 1;
    o.mask = 0x1000 + i;
    o.compareOp = 3;
    o.compareValue = -7.75 - i;
  };
  for (uint32_t i = 0; i < kMaxDirectOutputs; ++i) {
    d.directOutputHardwareEnabled[i] = i % 2;
    d.directOutputItemDisabled[i] = i % 5 == 0 ? 1 : 0;
    output(i, d.directOutputNotes[i], d.directOutputConditions[i], d.directOutputTokens[i], d.directOutputOffsets[i]);
  }
  for (uint32_t i = 0; i < kMaxMuxOutputs; ++i) {
    d.muxOutputHardwareEnabled[i] = (i + 1) % 2;
    d.muxOutputItemDisabled[i] = i % 7 == 0 ? 1 : 0;
    output(10000 + i, d.muxOutputNotes[i], d.muxOutputConditions[i], d.muxOutputTokens[i], d.muxOutputOffsets[i]);
  }
  for (uint32_t p = 0; p < kMaxPorts; ++p) {
    // Ports have no token or offset record, so the lambda fills these locals, which are then
    // dropped.
    TokenOutputSettings unusedToken;
    OffsetOutputSettings unusedOffset;
    output(20000 + p, d.portNotes[p], d.portConditions[p], unusedToken, unusedOffset);
    DisplaySettings& display = d.portDisplays[p];
    display.notes = Label("display ", p);
    for (uint32_t v = 0; v < kDisplayValuesPerPort; ++v) {
      DisplayValue& value = display.values[v];
      // Odd values get token 0, even values 1 + p * 7 + v. The term p * 7 + v numbers each port's
      // seven values without overlap.
      value.tokenId = v % 2 ? 0 : 1 + p * 7 + v;
      value.sourceName = Label("SOURCE_", p * 7 + v);
      value.offset = 0x0300 + p * 7 + v;
      // The factor rises by 0.1 per value, from 0.1 for value 0.
      value.factor = 0.1 * (v + 1);
      value.constant = -1.0 * p;
      value.bcd = static_cast<uint8_t>(v % 2);
      value.comms = static_cast<uint8_t>((v + 1) % 2);
      value.leadingZero = static_cast<uint8_t>(p % 2);
      value.integerDigits = static_cast<uint8_t>(1 + v % 5);
      value.decimalDigits = static_cast<uint8_t>(v % 3);
      value.minimum = -1000.0 - v;
      value.maximum = 1000.0 + v;
    }
  }
}

}  // namespace pvex::testing
