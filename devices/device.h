#pragma once

// CDevice: everything known about one interface card: the records the driver reports for it,
// the runtime state of its inputs and outputs that the workers keep, its tree items, and the
// user's settings of every input, direct output, multiplexed output and port.
//
// Layout: per item kind, parallel fixed arrays indexed by item number (flags and runtime states
// dense, for the workers' scans; one array per settings record). Nothing grows.
//
// Threads: the input, output and send-keys workers write the runtime arrays, `connected` and
// `portWritePending` without locks, and read the settings records and item flags under
// settingsLock (devices/settings_change.h), which the main thread holds while it changes them
// as the workers run. The main thread replaces or deletes devices only while the workers are
// paused.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "devices/device_records.h"
#include "devices/settings_records.h"

namespace pvex {

// Item kinds; also the tree item kinds of the configuration window.
enum ItemKind : uint32_t {
  kItemInput = 2082,
  kItemDirectOutput = 2072,
  kItemMuxOutput = 2075,
  kItemPort = 2077,
};

using TreeItemHandle = void*;

// The first and one-past-last item of a port under the even split of n items over portCount
// ports: port p owns p*k .. p*k+k-1 with k = n / portCount; with no ports all n are one group.
struct ItemRange {
  size_t first;
  size_t end;
};
ItemRange ItemsOfPort(size_t itemCount, size_t portCount, size_t port);

// A value for CDevice::settingsVersion that no device has had before (until 2^32 of them were
// taken). Any thread.
uint32_t NextSettingsVersion();

// The settings records of one item (an input, a direct or multiplexed output, a port), taken
// out of a device to be put onto another item of the same kind: copy and paste of the window.
// Only the records of `kind` are used.
struct ItemSettings {
  ItemKind kind = kItemInput;
  ItemNotes notes;
  InputConditions inputConditions;
  FsKeysSettings fsKeys;
  SendKeysSettings sendKeys;
  OffsetSettings offsets;
  OutputConditions outputConditions;
  TokenOutputSettings tokenOutput;
  OffsetOutputSettings offsetOutput;
  DisplaySettings display;
};

class CDevice {
 public:
  static constexpr uint32_t kSchema = 512;
  static constexpr const char* kClassName = "CDevice";

  CDevice();
  virtual ~CDevice();
  // Devices are large (about a megabyte); they are never copied whole, only by the operations.
  CDevice(const CDevice&) = delete;
  CDevice& operator=(const CDevice&) = delete;

  // Takes over the card's identity record. Texts are cleared and refilled (always terminated);
  // counts above the limits are clamped, so that no count can index past an array.
  void CopyIdentity(const DeviceIdentity& source);
  // Takes over the status record (all but the unused block), then derives portIsMultiplexed for
  // the ports below portCount.
  void CopyStatus(const DeviceStatus& source);
  // The four operations below change settings, so they give settingsVersion a new value.
  //
  // Copies every settings record of every item and port; flags, records of the driver and
  // runtime state are not copied (nor the runtime members inside records: lastRepeatTime and
  // appliedOverride, which ClearSettings and ClearItem leave alone as well).
  void CopySettings(const CDevice& other);
  // Copies the itemDisabled flags of the three item kinds.
  void CopyItemFlags(const CDevice& other);
  // Resets every settings record of every item and port; flags are untouched.
  void ClearSettings();
  // True when any settings record of any item or port is set.
  bool HasSettings() const;
  // Resets the records of one item (for a port, kind kItemPort and index = port); an index
  // beyond the arrays does nothing.
  void ClearItem(ItemKind kind, size_t index);
  // The records of one item (for a port, kind kItemPort and index = port); an index beyond the
  // arrays gives the defaults.
  ItemSettings SettingsOfItem(ItemKind kind, size_t index) const;
  // Puts records taken by SettingsOfItem onto the item of their kind at `index`; the item's
  // flags and the records' runtime members stay. False when the index is beyond the arrays.
  bool SetSettingsOfItem(size_t index, const ItemSettings& settings);

  // Counts of the card, never above the limits: CopyIdentity clamps them, and these clamp again
  // for an identity filled by other means (a configuration file).
  size_t inputCount() const { return std::min<size_t>(identity.inputCount, kMaxInputs); }
  size_t directOutputCount() const { return std::min<size_t>(identity.directOutputCount, kMaxDirectOutputs); }
  size_t muxOutputCount() const { return std::min<size_t>(identity.muxOutputCount, kMaxMuxOutputs); }
  size_t portCount() const { return std::min<size_t>(identity.portCount, kMaxPorts); }

  uint32_t settingsEnabled = 1;
  uint32_t connected = 0;
  uint32_t autoCreated = 0;
  uint32_t pendingRemoval = 0;
  TreeItemHandle deviceTreeItem = nullptr;
  DeviceIdentity identity;
  DeviceStatus status;
  uint32_t portWritePending[kMaxPorts];

  // Inputs.
  uint8_t inputState[kMaxInputs];  // filled by the driver's ReadInputData; 1 is on
  uint8_t inputPreviousState[kMaxInputs];
  uint8_t sendKeysPreviousState[kMaxInputs];
  uint32_t inputChangeInterval[kMaxInputs];  // milliseconds
  uint32_t inputChangeTime[kMaxInputs];      // milliseconds of the system clock
  TreeItemHandle inputTreeItems[kMaxInputs];
  TreeItemHandle inputFolderItems[kMaxInputs];
  uint32_t inputHardwareEnabled[kMaxInputs];
  uint32_t inputItemDisabled[kMaxInputs];
  InputNotes inputNotes[kMaxInputs];
  InputConditions inputConditions[kMaxInputs];
  FsKeysSettings inputFsKeys[kMaxInputs];
  SendKeysSettings inputSendKeys[kMaxInputs];
  OffsetSettings inputOffsets[kMaxInputs];

  // Direct outputs; port p drives words 15*p .. 15*p+14.
  uint32_t directOutputStates[kMaxDirectOutputs];
  uint8_t directOutputValues[kMaxDirectOutputs];
  uint8_t directOutputSent[kMaxDirectOutputs];
  TreeItemHandle directOutputTreeItems[kMaxDirectOutputs];
  uint32_t directOutputHardwareEnabled[kMaxDirectOutputs];
  uint32_t directOutputItemDisabled[kMaxDirectOutputs];
  OutputNotes directOutputNotes[kMaxDirectOutputs];
  OutputConditions directOutputConditions[kMaxDirectOutputs];
  TokenOutputSettings directOutputTokens[kMaxDirectOutputs];
  OffsetOutputSettings directOutputOffsets[kMaxDirectOutputs];

  // Multiplexed outputs; port p drives words 56*p .. 56*p+55.
  uint32_t muxOutputStates[kMaxMuxOutputs];
  uint8_t muxOutputValues[kMaxMuxOutputs];
  uint8_t muxOutputSent[kMaxMuxOutputs];
  TreeItemHandle muxOutputTreeItems[kMaxMuxOutputs];
  uint32_t muxOutputHardwareEnabled[kMaxMuxOutputs];
  uint32_t muxOutputItemDisabled[kMaxMuxOutputs];
  OutputNotes muxOutputNotes[kMaxMuxOutputs];
  OutputConditions muxOutputConditions[kMaxMuxOutputs];
  TokenOutputSettings muxOutputTokens[kMaxMuxOutputs];
  OffsetOutputSettings muxOutputOffsets[kMaxMuxOutputs];

  // Ports.
  uint8_t displayAttribute[kMaxPorts];  // the level last handed to WriteDisplayOutput
  std::string displayText[kMaxPorts];
  std::string displayLastText[kMaxPorts];
  // The text the output worker last handed to WriteDisplayOutput in its normal pass (not the
  // identification flashes): what the port's displays show, for the window's live preview.
  // Guarded by settingsLock; read it with ShownDisplayText.
  std::string displayShownText[kMaxPorts];
  TreeItemHandle portDisplayTreeItems[kMaxPorts];
  uint32_t portIsMultiplexed[kMaxPorts];
  OutputNotes portNotes[kMaxPorts];
  OutputConditions portConditions[kMaxPorts];
  DisplaySettings portDisplays[kMaxPorts];

  // Guards the settings records and the item flags while the workers run: held by
  // ChangeSettings (main thread) and by a worker while it copies what it reads of them.
  mutable std::mutex settingsLock;
  // A copy of displayShownText[p] taken under settingsLock; empty for a port out of range.
  std::string ShownDisplayText(size_t p) const;
  // Takes a new value (NextSettingsVersion) whenever the settings change: from ChangeSettings
  // and from the settings operations above. A worker that keeps a view of the settings rebuilds
  // it when this differs from the value it was built at.
  std::atomic<uint32_t> settingsVersion{NextSettingsVersion()};

 private:
  void MarkSettingsChanged();
};

}  // namespace pvex
