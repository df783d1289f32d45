#include <windows.h>
// mmsystem.h needs the types of windows.h.
#include <mmsystem.h>

#include "platform/media_player.h"

namespace pvex {
namespace {

class WindowsMediaPlayer final : public MediaPlayer {
 public:
  bool PlayWave(const std::string& path) override {
    return PlaySoundA(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT) != FALSE;
  }
  // A null sound with the purge flag stops the sounds this module plays.
  void StopWaves() override { (void)PlaySoundA(nullptr, nullptr, SND_PURGE); }
  uint32_t SendCommand(const std::string& command) override {
    return static_cast<uint32_t>(mciSendStringA(command.c_str(), nullptr, 0, nullptr));
  }
};

}  // namespace

MediaPlayer& PlatformMediaPlayer() {
  static WindowsMediaPlayer player;
  return player;
}

}  // namespace pvex
