#pragma once

#include <cstdint>
#include <string>

namespace pvex {

// The media control interface's error for a device that is not there (MCIERR_DEVICE_NOT_INSTALLED).
constexpr uint32_t kMediaErrorNoDevice = 306;

// Sound playback: wave files, and a MIDI sequencer driven by media control command strings
// ("open \"file\" type sequencer alias A", "play A from 0", "stop A", "close all").
// Windows: PlaySound and mciSendString. POSIX: a player program found on the PATH, started
// without waiting (paplay or aplay for waves, timidity for MIDI); without one nothing plays.
// Tests use a recording fake.
//
// Threads: the input worker's alone.
class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  // Starts playing a wave file, by its file name, and returns at once; no default sound plays
  // in its place when it cannot be played. True when playing started.
  virtual bool PlayWave(const std::string& path) = 0;
  // Stops the wave sound this module is playing, if any.
  virtual void StopWaves() = 0;
  // Sends one command string; 0 or the command's error code.
  virtual uint32_t SendCommand(const std::string& command) = 0;
};

MediaPlayer& PlatformMediaPlayer();

}  // namespace pvex
