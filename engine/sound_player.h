#pragma once

// The files an input's FS Keys settings name for press and release: a wave or MIDI file is
// played without any window; any other file is handed to the shell's "open" verb, minimised,
// so a program starts or a document opens in its application. Nothing is reported or logged.
//
// Threads: the input worker's alone (it owns its player); the remembered MIDI file mirrors the
// one sequencer behind the media port, and one input worker serves the module.

#include <cstdint>
#include <string>

namespace pvex {

class MediaPlayer;
class Shell;

// Results of PlayMediaFile; any other number is the error of the media open or play command.
constexpr uint32_t kMediaPlaying = 0;
constexpr uint32_t kMediaNoFile = 2;  // missing, or a folder
constexpr uint32_t kMediaNotSound = 50123;
constexpr uint32_t kMediaWaveFailed = 50124;
constexpr uint32_t kMediaSequencerPlayFailed = 343;  // the play command gave 2

// The alias of the module's MIDI sequencer.
constexpr const char kSequencerAlias[] = "VuduVuza";

class SoundPlayer {
 public:
  // Null ports: no sound plays (waves give kMediaWaveFailed, the sequencer kMediaErrorNoDevice)
  // and no file is opened.
  SoundPlayer(MediaPlayer* player, Shell* shell);

  // Plays the file when it is a sound file, else opens it with the shell; a missing file is
  // neither played nor opened.
  void OpenExternalFile(const std::string& path);
  uint32_t PlayMediaFile(const std::string& path);
  // Stops a wave sound and the sequencer.
  void StopSounds();

  // The MIDI file last opened for playing, kept also when opening it failed.
  const std::string& lastMidiFile() const { return lastMidiFile_; }

 private:
  uint32_t PlayMidi(const std::string& path);

  MediaPlayer& player_;
  Shell* shell_;
  std::string lastMidiFile_;
};

}  // namespace pvex
