#include "engine/sound_player.h"

#include "platform/file_system.h"
#include "platform/media_player.h"
#include "platform/shell.h"

namespace pvex {
namespace {

// Stands in for a missing media port: nothing plays.
class NoMediaPlayer final : public MediaPlayer {
 public:
  bool PlayWave(const std::string& /*path*/) override { return false; }
  void StopWaves() override {}
  uint32_t SendCommand(const std::string& /*command*/) override { return kMediaErrorNoDevice; }
};

MediaPlayer& NoMedia() {
  static NoMediaPlayer player;
  return player;
}

// The text from the last "." on, in lower case (ASCII), or "" when there is no ".".
std::string LowerExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return std::string();
  std::string extension = path.substr(dot);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

}  // namespace

SoundPlayer::SoundPlayer(MediaPlayer* player, Shell* shell)
    : player_(player != nullptr ? *player : NoMedia()), shell_(shell) {}

void SoundPlayer::OpenExternalFile(const std::string& path) {
  if (PlayMediaFile(path) != kMediaNotSound || shell_ == nullptr) return;
  (void)shell_->Open(path, /*workingFolder=*/std::string(), kShowMinimized);
}

uint32_t SoundPlayer::PlayMediaFile(const std::string& path) {
  if (GetPathKind(path) != PathKind::kFile) return kMediaNoFile;
  const std::string extension = LowerExtension(path);
  if (extension == ".wav") {
    StopSounds();
    return player_.PlayWave(path) ? kMediaPlaying : kMediaWaveFailed;
  }
  if (extension == ".mid" || extension == ".midi" || extension == ".rmi") {
    StopSounds();
    return PlayMidi(path);
  }
  return kMediaNotSound;  // also a path without any "."
}

uint32_t SoundPlayer::PlayMidi(const std::string& path) {
  // The same file again restarts it without reopening; another closes the sequencer first.
  if (path != lastMidiFile_) {
    lastMidiFile_ = path;
    (void)player_.SendCommand("close all");
    const uint32_t error =
        player_.SendCommand("open \"" + path + "\" type sequencer alias " + std::string(kSequencerAlias));
    if (error != 0) return error;
  }
  const uint32_t error = player_.SendCommand("play " + std::string(kSequencerAlias) + " from 0");
  if (error == 2) return kMediaSequencerPlayFailed;
  return error;
}

void SoundPlayer::StopSounds() {
  player_.StopWaves();
  (void)player_.SendCommand("stop " + std::string(kSequencerAlias));  // fails while none was opened
}

}  // namespace pvex
