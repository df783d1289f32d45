#pragma once

// The FS Keys actions of an input line: the simulator event sent when the line turns on
// (press, `count` times), when it turns off (release), and again and again while it stays on
// (repeat, at most once per repeatRate). Press and release then open their file, if any.
//
// Threads: the input worker's alone; it is the only writer of lastRepeatTime. A null host
// sends nothing, a null player opens nothing.

#include <cstdint>

#include "devices/settings_records.h"

namespace pvex {

class SimulatorHost;
class SoundPlayer;

// Sends pressEventId with pressParameter `count` times, then opens pressFile. Starts the
// repeat timing at `now` when repeats are wanted.
void EventPressAction(SimulatorHost* host, SoundPlayer* sounds, FsKeysSettings& settings, uint32_t count, uint32_t now);

// Sends releaseEventId with releaseParameter once, then opens releaseFile.
void EventReleaseAction(SimulatorHost* host, SoundPlayer* sounds, const FsKeysSettings& settings);

// Sends the press event once when at least repeatRate ms passed since it was last sent.
void EventRepeatAction(SimulatorHost* host, FsKeysSettings& settings, uint32_t now);

}  // namespace pvex
