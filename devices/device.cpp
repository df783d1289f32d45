/*
 * Holds CDevice's copy, reset and per-item settings operations, plus its constructor defaults and
 * the clamping and terminating of what the driver reports. Each settings record goes through
 * AssignSettings, whose overloads leave a record's runtime members alone. Each operation that
 * changes settings ends in MarkSettingsChanged, which stores a fresh NextSettingsVersion value so
 * workers rebuild their views. CopyStatus reads portCount(), so it depends on an identity already
 * taken over by CopyIdentity; Bind in detection calls them in that order.
 */
#include "devices/device.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace pvex {

namespace {

// Runtime members inside the records (lastRepeatTime, appliedOverride) belong to the workers:
// copying or resetting settings never writes them, so a worker's timing and the display/lamp
// switch-over of a port stay consistent with what the card last received.
template <class Record>
void AssignSettings(Record& to, const Record& from) {
  // Records with no runtime members are copied whole; the overloads below take their place for the
  // two records that have them.
  to = from;
}

// Names each member it takes over, so any member not listed here keeps the target's value. A new
// settings member added to FsKeysSettings must be added here, or copy, paste and reset will
// silently skip it.
void AssignSettings(FsKeysSettings& to, const FsKeysSettings& from) {
  to.pressEventName = from.pressEventName;
  to.releaseEventName = from.releaseEventName;
  to.pressEventId = from.pressEventId;
  to.releaseEventId = from.releaseEventId;
  to.pressParameter = from.pressParameter;
  to.releaseParameter = from.releaseParameter;
  to.pressFile = from.pressFile;
  to.releaseFile = from.releaseFile;
  to.notes = from.notes;
  to.repeatRate = from.repeatRate;
  to.repeatEnabled = from.repeatEnabled;
}

// Same rule as the FsKeysSettings overload: only the listed members are copied, so a new settings
// member of OutputConditions needs a line here.
void AssignSettings(OutputConditions& to, const OutputConditions& from) {
  to.overrideSegments = from.overrideSegments;
  to.executeTabs = from.executeTabs;
  to.level = from.level;
  to.lampTest = from.lampTest;
  to.invert = from.invert;
  to.notes = from.notes;
}

// Resetting is assigning a default-constructed record through AssignSettings, which is why a reset
// keeps the runtime members as a copy does.
template <class Record>
void ResetSettings(Record& record) {
  AssignSettings(record, Record());
}

template <class Record, size_t N>
void AssignAll(Record (&to)[N], const Record (&from)[N]) {
  for (size_t i = 0; i < N; ++i) AssignSettings(to[i], from[i]);
}

// One default record is built for the whole array instead of one per element; every element gets
// the same values.
template <class Record, size_t N>
void ResetAll(Record (&records)[N]) {
  const Record defaults;
  for (Record& record : records) AssignSettings(record, defaults);
}

// Stops at the first record whose IsSet is true. It scans the whole fixed array, not just the
// items below the card's counts.
template <class Record, size_t N>
bool AnySet(const Record (&records)[N]) {
  return std::any_of(std::begin(records), std::end(records), [](const Record& r) { return r.IsSet(); });
}

// Copies one fixed text of the driver's identity and terminates it inside its array, whatever
// the driver left in the last byte.
template <size_t N>
void CopyText(char (&to)[N], const char (&from)[N]) {
  // The whole array is copied, then its last byte is forced to zero. A text that fills all N bytes
  // loses its last character but can always be printed.
  std::memcpy(to, from, N);
  to[N - 1] = '\0';
}

// Counts from the driver above `limit` become `limit`, so a count can be used as a loop bound over
// the fixed arrays.
uint16_t Clamp(uint16_t value, size_t limit) {
  return static_cast<uint16_t>(std::min<size_t>(value, limit));
}

}  // namespace

uint32_t NextSettingsVersion() {
  static std::atomic<uint32_t> last{0};
  // fetch_add returns the value before the increment, so the first call gives 1 and 0 is never
  // handed out before wrapping. Relaxed ordering is enough here because only the uniqueness of the
  // number matters; MarkSettingsChanged's release store does the publishing.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

ItemRange ItemsOfPort(size_t itemCount, size_t portCount, size_t port) {
  // With no ports, port 0 gets every item and any other port gets the empty range at itemCount.
  if (portCount == 0) return port == 0 ? ItemRange{0, itemCount} : ItemRange{itemCount, itemCount};
  if (port >= portCount) return {itemCount, itemCount};
  // Integer division drops the remainder. For example, 100 items over 8 ports give 12 per port, so
  // port 2 owns 24..35 and items 96..99 belong to no port.
  const size_t perPort = itemCount / portCount;
  return {port * perPort, port * perPort + perPort};
}

CDevice::CDevice()
    : identity(),
      status(),
      portWritePending(),
      inputState(),
      inputPreviousState(),
      sendKeysPreviousState(),
      inputChangeInterval(),
      inputChangeTime(),
      inputTreeItems(),
      inputFolderItems(),
      inputHardwareEnabled(),
      inputItemDisabled(),
      directOutputStates(),
      directOutputValues(),
      directOutputSent(),
      directOutputTreeItems(),
      directOutputHardwareEnabled(),
      directOutputItemDisabled(),
      muxOutputStates(),
      muxOutputValues(),
      muxOutputSent(),
      muxOutputTreeItems(),
      muxOutputHardwareEnabled(),
      muxOutputItemDisabled(),
      displayAttribute(),
      portDisplayTreeItems(),
      portIsMultiplexed() {
  // Defaults for a device that has no card yet. Every port counts as an input, is marked
  // multiplexed and has a write pending, and every item is hardware-enabled. The arrays not set
  // here were zeroed by the initialiser list.
  identity.infoLong1 = 3;
  std::fill(std::begin(status.portIsInput), std::end(status.portIsInput), uint8_t{1});
  std::fill(std::begin(portWritePending), std::end(portWritePending), 1u);
  std::fill(std::begin(portIsMultiplexed), std::end(portIsMultiplexed), 1u);
  std::fill(std::begin(inputHardwareEnabled), std::end(inputHardwareEnabled), 1u);
  std::fill(std::begin(directOutputHardwareEnabled), std::end(directOutputHardwareEnabled), 1u);
  std::fill(std::begin(muxOutputHardwareEnabled), std::end(muxOutputHardwareEnabled), 1u);
}

CDevice::~CDevice() = default;

void CDevice::CopyIdentity(const DeviceIdentity& source) {
  // Every field but the word at offset 16 and the two padding bytes. Counts and texts come from
  // the driver and are made safe to index and print here, once.
  identity.driverHandle = source.driverHandle;
  // Clamped at the point of copy, so every later use of identity counts by this device stays
  // inside its arrays.
  identity.inputCount = Clamp(source.inputCount, kMaxInputs);
  identity.directOutputCount = Clamp(source.directOutputCount, kMaxDirectOutputs);
  identity.portCount = Clamp(source.portCount, kMaxPorts);
  identity.infoWord1 = source.infoWord1;
  identity.infoWord2 = source.infoWord2;
  identity.infoWord3 = source.infoWord3;
  identity.infoWord4 = source.infoWord4;
  identity.infoWord5 = source.infoWord5;
  identity.muxOutputCount = Clamp(source.muxOutputCount, kMaxMuxOutputs);
  identity.infoWord6 = source.infoWord6;
  identity.infoWord7 = source.infoWord7;
  identity.infoWord8 = source.infoWord8;
  identity.typeCode = source.typeCode;
  identity.modelCode = source.modelCode;
  identity.infoWord9 = source.infoWord9;
  identity.infoWord10 = source.infoWord10;
  identity.infoByte1 = source.infoByte1;
  CopyText(identity.modelName, source.modelName);
  identity.modelNameInfo = source.modelNameInfo;
  CopyText(identity.deviceName, source.deviceName);
  identity.deviceNameInfo = source.deviceNameInfo;
  CopyText(identity.auxiliaryText, source.auxiliaryText);
  identity.auxiliaryInfo = source.auxiliaryInfo;
  CopyText(identity.serialNumber, source.serialNumber);
  identity.infoLong1 = source.infoLong1;
  identity.infoByte2 = source.infoByte2;
  identity.infoWord11 = source.infoWord11;
  identity.infoLong2 = source.infoLong2;
  identity.infoWord12 = source.infoWord12;
  identity.infoWord13 = source.infoWord13;
}

// Call after CopyIdentity: the loop below is bounded by portCount(), which comes from the
// identity.
void CDevice::CopyStatus(const DeviceStatus& source) {
  // The record is plain bytes; everything around the unused block is taken over.
  constexpr size_t kSkipBegin = offsetof(DeviceStatus, unusedBlock);
  constexpr size_t kSkipEnd = kSkipBegin + sizeof(DeviceStatus::unusedBlock);
  const auto* from = reinterpret_cast<const unsigned char*>(&source);
  auto* to = reinterpret_cast<unsigned char*>(&status);
  // These are two copies: the bytes before the unused block, then the bytes after it. The block
  // itself keeps whatever this device held before.
  std::memcpy(to, from, kSkipBegin);
  std::memcpy(to + kSkipEnd, from + kSkipEnd, sizeof(DeviceStatus) - kSkipEnd);

  // A port counts as multiplexed only when it is present, is not an input and is in mode 1. Ports
  // at or above portCount() keep their earlier flag, which is 1 from the constructor on a new
  // device.
  for (size_t p = 0; p < portCount(); ++p) {
    const bool multiplexed = status.portPresent[p] != 0 && status.portIsInput[p] == 0 && status.portMode[p] == 1;
    portIsMultiplexed[p] = multiplexed ? 1 : 0;
  }
}

// Takes no lock itself. Runtime members stay because AssignAll goes through AssignSettings. The
// version is bumped once, after all records are copied.
void CDevice::CopySettings(const CDevice& other) {
  AssignAll(inputNotes, other.inputNotes);
  AssignAll(inputConditions, other.inputConditions);
  AssignAll(inputFsKeys, other.inputFsKeys);
  AssignAll(inputSendKeys, other.inputSendKeys);
  AssignAll(inputOffsets, other.inputOffsets);
  AssignAll(directOutputNotes, other.directOutputNotes);
  AssignAll(directOutputConditions, other.directOutputConditions);
  AssignAll(directOutputTokens, other.directOutputTokens);
  AssignAll(directOutputOffsets, other.directOutputOffsets);
  AssignAll(muxOutputNotes, other.muxOutputNotes);
  AssignAll(muxOutputConditions, other.muxOutputConditions);
  AssignAll(muxOutputTokens, other.muxOutputTokens);
  AssignAll(muxOutputOffsets, other.muxOutputOffsets);
  AssignAll(portNotes, other.portNotes);
  AssignAll(portConditions, other.portConditions);
  AssignAll(portDisplays, other.portDisplays);
  MarkSettingsChanged();
}

// Copies the full fixed arrays, including items beyond either card's counts.
void CDevice::CopyItemFlags(const CDevice& other) {
  std::copy(std::begin(other.inputItemDisabled), std::end(other.inputItemDisabled), inputItemDisabled);
  std::copy(std::begin(other.directOutputItemDisabled), std::end(other.directOutputItemDisabled),
            directOutputItemDisabled);
  std::copy(std::begin(other.muxOutputItemDisabled), std::end(other.muxOutputItemDisabled), muxOutputItemDisabled);
  MarkSettingsChanged();
}

void CDevice::ClearSettings() {
  ResetAll(inputNotes);
  ResetAll(inputConditions);
  ResetAll(inputFsKeys);
  ResetAll(inputSendKeys);
  ResetAll(inputOffsets);
  ResetAll(directOutputNotes);
  ResetAll(directOutputConditions);
  ResetAll(directOutputTokens);
  ResetAll(directOutputOffsets);
  ResetAll(muxOutputNotes);
  ResetAll(muxOutputConditions);
  ResetAll(muxOutputTokens);
  ResetAll(muxOutputOffsets);
  ResetAll(portNotes);
  ResetAll(portConditions);
  ResetAll(portDisplays);
  MarkSettingsChanged();
}

// Short-circuits on the first array that has a set record, in the order listed.
bool CDevice::HasSettings() const {
  return AnySet(inputNotes) || AnySet(inputConditions) || AnySet(inputFsKeys) || AnySet(inputSendKeys) ||
         AnySet(inputOffsets) || AnySet(directOutputNotes) || AnySet(directOutputConditions) ||
         AnySet(directOutputTokens) || AnySet(directOutputOffsets) || AnySet(muxOutputNotes) ||
         AnySet(muxOutputConditions) || AnySet(muxOutputTokens) || AnySet(muxOutputOffsets) ||
         AnySet(portNotes) || AnySet(portConditions) || AnySet(portDisplays);
}

void CDevice::ClearItem(ItemKind kind, size_t index) {
  switch (kind) {
    case kItemInput:
      // An out-of-range index returns before MarkSettingsChanged, so the version does not change
      // when nothing was reset.
      if (index >= kMaxInputs) return;
      ResetSettings(inputNotes[index]);
      ResetSettings(inputConditions[index]);
      ResetSettings(inputFsKeys[index]);
      ResetSettings(inputSendKeys[index]);
      ResetSettings(inputOffsets[index]);
      break;
    case kItemDirectOutput:
      if (index >= kMaxDirectOutputs) return;
      ResetSettings(directOutputNotes[index]);
      ResetSettings(directOutputConditions[index]);
      ResetSettings(directOutputTokens[index]);
      ResetSettings(directOutputOffsets[index]);
      break;
    case kItemMuxOutput:
      if (index >= kMaxMuxOutputs) return;
      ResetSettings(muxOutputNotes[index]);
      ResetSettings(muxOutputConditions[index]);
      ResetSettings(muxOutputTokens[index]);
      ResetSettings(muxOutputOffsets[index]);
      break;
    case kItemPort:
      if (index >= kMaxPorts) return;
      ResetSettings(portNotes[index]);
      ResetSettings(portConditions[index]);
      ResetSettings(portDisplays[index]);
      break;
  }
  MarkSettingsChanged();
}

// An out-of-range index leaves the defaults in place with only `kind` filled in. The records are
// copied here with plain assignment, so their runtime members come along; SetSettingsOfItem drops
// those members again when it pastes.
ItemSettings CDevice::SettingsOfItem(ItemKind kind, size_t index) const {
  ItemSettings settings;
  settings.kind = kind;
  switch (kind) {
    case kItemInput:
      if (index >= kMaxInputs) break;
      settings.notes = inputNotes[index];
      settings.inputConditions = inputConditions[index];
      settings.fsKeys = inputFsKeys[index];
      settings.sendKeys = inputSendKeys[index];
      settings.offsets = inputOffsets[index];
      break;
    case kItemDirectOutput:
      if (index >= kMaxDirectOutputs) break;
      settings.notes = directOutputNotes[index];
      settings.outputConditions = directOutputConditions[index];
      settings.tokenOutput = directOutputTokens[index];
      settings.offsetOutput = directOutputOffsets[index];
      break;
    case kItemMuxOutput:
      if (index >= kMaxMuxOutputs) break;
      settings.notes = muxOutputNotes[index];
      settings.outputConditions = muxOutputConditions[index];
      settings.tokenOutput = muxOutputTokens[index];
      settings.offsetOutput = muxOutputOffsets[index];
      break;
    case kItemPort:
      if (index >= kMaxPorts) break;
      settings.notes = portNotes[index];
      settings.outputConditions = portConditions[index];
      settings.display = portDisplays[index];
      break;
  }
  return settings;
}

// Dispatches on the kind stored in `settings`, not on a parameter, so a paste always lands on
// arrays of the kind it was taken from.
bool CDevice::SetSettingsOfItem(size_t index, const ItemSettings& settings) {
  switch (settings.kind) {
    case kItemInput:
      // Returns false before any record is touched and before the version changes.
      if (index >= kMaxInputs) return false;
      AssignSettings(inputNotes[index], settings.notes);
      AssignSettings(inputConditions[index], settings.inputConditions);
      AssignSettings(inputFsKeys[index], settings.fsKeys);
      AssignSettings(inputSendKeys[index], settings.sendKeys);
      AssignSettings(inputOffsets[index], settings.offsets);
      break;
    case kItemDirectOutput:
      if (index >= kMaxDirectOutputs) return false;
      AssignSettings(directOutputNotes[index], settings.notes);
      AssignSettings(directOutputConditions[index], settings.outputConditions);
      AssignSettings(directOutputTokens[index], settings.tokenOutput);
      AssignSettings(directOutputOffsets[index], settings.offsetOutput);
      break;
    case kItemMuxOutput:
      if (index >= kMaxMuxOutputs) return false;
      AssignSettings(muxOutputNotes[index], settings.notes);
      AssignSettings(muxOutputConditions[index], settings.outputConditions);
      AssignSettings(muxOutputTokens[index], settings.tokenOutput);
      AssignSettings(muxOutputOffsets[index], settings.offsetOutput);
      break;
    case kItemPort:
      if (index >= kMaxPorts) return false;
      AssignSettings(portNotes[index], settings.notes);
      AssignSettings(portConditions[index], settings.outputConditions);
      AssignSettings(portDisplays[index], settings.display);
      break;
  }
  MarkSettingsChanged();
  return true;
}

// The release store makes every settings write made before it visible to a thread that loads this
// new value with acquire ordering.
void CDevice::MarkSettingsChanged() { settingsVersion.store(NextSettingsVersion(), std::memory_order_release); }

std::string CDevice::ShownDisplayText(size_t p) const {
  // An out-of-range port returns empty without taking the lock. Otherwise the text is copied while
  // the lock is held, so the output worker cannot change it midway.
  if (p >= kMaxPorts) return {};
  std::lock_guard<std::mutex> guard(settingsLock);
  return displayShownText[p];
}

}  // namespace pvex
