/*
 * Exercises SoundPlayer over a recording media port and a recording shell. PlayMediaFile picks
 * wave or sequencer playback by the file's extension and hands back the ports' results. It
 * remembers the last MIDI file, so the same file restarts without reopening. OpenExternalFile
 * passes existing files that are not sounds to the shell. The media journal keeps every command in
 * order, so each expectation compares a whole command sequence; every play that reaches the port
 * starts with the two stops of kStop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/sound_player.h"
#include "platform/media_player.h"
#include "tests/support/recording_media.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_folder.h"

namespace pvex {
namespace {

using Journal = std::vector<std::string>;

// The stops every play sends first, ahead of any wave, close or open command.
const Journal kStop = {"stop waves", "stop VuduVuza"};

// first is taken by value, so appending never changes kStop or another shared journal.
Journal Then(Journal first, const Journal& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Built exactly as the player sends it, so it matches journal entries and keys of commandResults.
std::string OpenCommand(const std::string& path) { return "open \"" + path + "\" type sequencer alias VuduVuza"; }

class SoundPlayerTest : public ::testing::Test {
 protected:
  // Both ports are shared with the per-case players the tests create, so media_ records them all.
  SoundPlayerTest() : sounds_(&media_, &shell_) {}

  std::string File(const std::string& relative) { return folder_.File(relative); }
  std::string Path(const std::string& relative) const { return folder_.Path(relative); }

  testing::TempFolder folder_{"pvex_sounds"};
  testing::RecordingMedia media_;
  testing::RecordingShell shell_;
  SoundPlayer sounds_;
};

TEST_F(SoundPlayerTest, TheExtensionDecidesHowAFileIsPlayed) {
  // A folder with a sound extension: the player must look for a file, not only at the name, to
  // give kMediaNoFile.
  std::filesystem::create_directories(Path("folder.wav"));
  struct Case {
    const char* create;  // null: nothing is created
    const char* path;
    uint32_t result;
    bool midi;  // the journal is that of a first MIDI play
  } const kCases[] = {
      {"beep.WAV", "beep.WAV", kMediaPlaying, false},
      {"tune.mid", "tune.mid", kMediaPlaying, true},
      {"tune.MIDI", "tune.MIDI", kMediaPlaying, true},
      {"tune.Rmi", "tune.Rmi", kMediaPlaying, true},
      {"checklist.txt", "checklist.txt", kMediaNotSound, false},
      {"startup", "startup", kMediaNotSound, false},                    // no "." at all
      {"my.tools/startup", "my.tools/startup", kMediaNotSound, false},  // the "." of a folder
      {"beep.wav.bak", "beep.wav.bak", kMediaNotSound, false},
      {nullptr, "missing.wav", kMediaNoFile, false},
      {nullptr, "folder.wav", kMediaNoFile, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    // A fresh player per case remembers no MIDI file, so each MIDI case makes a first play with
    // close and open.
    SoundPlayer sounds(&media_, &shell_);
    media_.Clear();
    // Without create the path names nothing on disk.
    const std::string path = c.create != nullptr ? File(c.create) : Path(c.path);
    EXPECT_EQ(sounds.PlayMediaFile(path), c.result);
    Journal expected;
    // A file that is not played leaves the journal empty, without even the stops.
    if (c.midi) {
      expected = Then(kStop, {"close all", OpenCommand(path), "play VuduVuza from 0"});
    } else if (c.result == kMediaPlaying) {
      expected = Then(kStop, {"wave " + path});
    }
    EXPECT_EQ(media_.journal(), expected);
  }
}

TEST_F(SoundPlayerTest, PlayingResultsFollowThePlayer) {
  const std::string wave = File("beep.wav");
  const std::string tune = File("tune.mid");
  const std::string play = "play VuduVuza from 0";
  struct Case {
    const char* name;
    bool waveResult;
    uint32_t openError;
    uint32_t playError;
    uint32_t waveExpected;
    // A play error of 2 becomes kMediaSequencerPlayFailed; other errors such as 277 come back
    // unchanged.
    uint32_t midiExpected;
  } const kCases[] = {
      {"all well", true, 0, 0, kMediaPlaying, kMediaPlaying},
      {"wave refused", false, 0, 0, kMediaWaveFailed, kMediaPlaying},
      {"open fails", true, 275, 0, kMediaPlaying, 275},
      {"play gives 2", true, 0, 2, kMediaPlaying, kMediaSequencerPlayFailed},
      {"play fails", true, 0, 277, kMediaPlaying, 277},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SoundPlayer sounds(&media_, &shell_);
    media_.waveResult = c.waveResult;
    // Results are keyed by the exact command text, so only this open and this play fail.
    media_.commandResults = {{OpenCommand(tune), c.openError}, {play, c.playError}};
    EXPECT_EQ(sounds.PlayMediaFile(wave), c.waveExpected);
    EXPECT_EQ(sounds.PlayMediaFile(tune), c.midiExpected);
    // The file is remembered even when its open failed.
    EXPECT_EQ(sounds.lastMidiFile(), tune);
  }
}

TEST_F(SoundPlayerTest, TheSameMidiFileRestartsAndAnotherReopens) {
  const std::string first = File("one.mid");
  const std::string second = File("two.mid");
  EXPECT_EQ(sounds_.PlayMediaFile(first), kMediaPlaying);
  media_.Clear();
  // The same file again: only a play from 0 after the stops, with no close or open.
  EXPECT_EQ(sounds_.PlayMediaFile(first), kMediaPlaying);
  EXPECT_EQ(media_.journal(), Then(kStop, {"play VuduVuza from 0"}));
  media_.Clear();
  EXPECT_EQ(sounds_.PlayMediaFile(second), kMediaPlaying);
  EXPECT_EQ(media_.journal(), Then(kStop, {"close all", OpenCommand(second), "play VuduVuza from 0"}));

  // A file that failed to open is still remembered: playing it again sends only the play.
  media_.commandResults = {{OpenCommand(first), 266}, {"play VuduVuza from 0", 263}};
  // The open error comes back, yet the file counts as the open one.
  EXPECT_EQ(sounds_.PlayMediaFile(first), 266u);
  media_.Clear();
  EXPECT_EQ(sounds_.PlayMediaFile(first), 263u);
  EXPECT_EQ(media_.journal(), Then(kStop, {"play VuduVuza from 0"}));
}

#ifndef _WIN32
// Windows keeps narrow paths below 260 characters; elsewhere they may be much longer.
TEST_F(SoundPlayerTest, ALongMidiPathIsKeptWhole) {
  const std::string tune = File(std::string(200, 'a') + "/" + std::string(200, 'b') + "/tune.mid");
  ASSERT_GT(tune.size(), 400u);
  EXPECT_EQ(sounds_.PlayMediaFile(tune), kMediaPlaying);
  EXPECT_EQ(sounds_.lastMidiFile(), tune);
  // After the two stops and "close all", the fourth entry holds the whole path.
  EXPECT_EQ(media_.journal().at(3), OpenCommand(tune));
}
#endif

TEST_F(SoundPlayerTest, OnlyExistingFilesThatAreNoSoundsGoToTheShell) {
  const std::string batch = File("tools/start.bat");
  const std::string program = File("my.tools/startup");
  const std::string wave = File("beep.wav");
  // Playing fails for this wave, and OpenExternalFile still does not pass it on.
  media_.waveResult = false;  // a sound that cannot be played is silent, not opened
  sounds_.OpenExternalFile(batch);
  sounds_.OpenExternalFile(program);
  sounds_.OpenExternalFile(wave);
  sounds_.OpenExternalFile(Path("notepad.exe"));  // missing here, whatever the search path holds
  using Request = testing::RecordingShell::Request;
  // Each request has an empty argument string and the minimized show mode.
  EXPECT_EQ(shell_.opened(), (std::vector<Request>{{batch, "", kShowMinimized}, {program, "", kShowMinimized}}));

  // Without ports nothing plays and nothing opens.
  SoundPlayer silent(nullptr, nullptr);
  // Without a media port a wave gives kMediaWaveFailed and a MIDI file kMediaErrorNoDevice.
  EXPECT_EQ(silent.PlayMediaFile(wave), kMediaWaveFailed);
  EXPECT_EQ(silent.PlayMediaFile(File("tune.mid")), kMediaErrorNoDevice);
  // With no shell the call has nothing to reach; nothing is checked.
  silent.OpenExternalFile(batch);
}

}  // namespace
}  // namespace pvex
