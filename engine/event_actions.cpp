/*
 * Carries out the FS Keys actions of one input line. Press sends its event `count` times and, when
 * repeats are enabled, restarts the repeat clock; release sends its event once; repeat sends the
 * press event again once repeatRate ms have passed. Press and release then open their file, if one
 * is set.
 */
#include "engine/event_actions.h"

#include "engine/sound_player.h"
#include "simdata/simulator_host.h"

namespace pvex {

void EventPressAction(SimulatorHost* host, SoundPlayer* sounds, FsKeysSettings& settings, uint32_t count,
                      uint32_t now) {
  if (settings.repeatEnabled != 0) settings.lastRepeatTime = now;
  if (host != nullptr) {
    for (uint32_t i = 0; i < count; ++i) {
      host->SendEvent(settings.pressEventId, static_cast<uint32_t>(settings.pressParameter));
    }
  }
  if (sounds != nullptr && !settings.pressFile.empty()) sounds->OpenExternalFile(settings.pressFile);
}

void EventReleaseAction(SimulatorHost* host, SoundPlayer* sounds, const FsKeysSettings& settings) {
  if (host != nullptr) host->SendEvent(settings.releaseEventId, static_cast<uint32_t>(settings.releaseParameter));
  if (sounds != nullptr && !settings.releaseFile.empty()) sounds->OpenExternalFile(settings.releaseFile);
}

void EventRepeatAction(SimulatorHost* host, FsKeysSettings& settings, uint32_t now) {
  // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps: last
  // 4294967290 and now 10 give 16.
  if (now - settings.lastRepeatTime < settings.repeatRate) return;
  settings.lastRepeatTime = now;
  if (host != nullptr) host->SendEvent(settings.pressEventId, static_cast<uint32_t>(settings.pressParameter));
}

}  // namespace pvex
