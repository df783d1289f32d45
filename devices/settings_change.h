#pragma once

// Changing a device's settings while the workers run.
//
// The configuration window's pages (main thread) change single settings of the selected item
// while the input, output and send-keys workers read them. A text is not atomic (two threads on
// one std::string can crash the simulator), and a plain field that one thread writes while
// another reads it is a data race as well. So:
//
// - Every change the main thread makes to a device's settings records, or to its item flags
//   (itemDisabled, hardwareEnabled), while the workers run goes through ChangeSettings: it runs
//   `change` under the device's settingsLock and then gives settingsVersion a new value.
//     ChangeSettings(device, [&] { device.inputFsKeys[line].pressFile = path; });
// - settingsLock guards those records and flags of the device, nothing else. The workers take
//   it only to copy what they read of them: a few fields of a line or of a port's outputs, a
//   text they need, the macro step they play. They never hold it across a call of the driver,
//   the simulator, the keyboard or the sound player and never while they wait; they hold it for
//   one line, one port's outputs, or, after settingsVersion changed, one look at a flag of each
//   of the device's lines.
// - A worker may keep a prepared view of the settings (which lines have a key macro, which may
//   repeat) and rebuild it when settingsVersion differs from the value it was built at. No two
//   devices ever share a value (a new device takes a fresh one), so a device created where a
//   deleted one was is never taken for it.
// - `change` assigns fields, or calls the operations of CDevice (ClearItem, CopySettings ...);
//   it never assigns a whole FsKeysSettings or OutputConditions, whose runtime members
//   (lastRepeatTime, appliedOverride) the workers write without the lock. It does not call
//   ChangeSettings (the lock is not recursive), show a window or wait for a worker.
//
// While the workers are paused (loading, detection, "Save && Exit") the main thread changes
// devices directly; CDevice's settings operations give settingsVersion a new value themselves.

#include <mutex>
#include <utility>

#include "devices/device.h"

namespace pvex {

// Main thread.
template <class Change>
void ChangeSettings(CDevice& device, Change&& change) {
  std::lock_guard<std::mutex> guard(device.settingsLock);
  std::forward<Change>(change)();
  device.settingsVersion.store(NextSettingsVersion(), std::memory_order_release);
}

}  // namespace pvex
