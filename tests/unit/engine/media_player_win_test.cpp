// The Windows media port against the system's own sound and media control interface.
#ifdef _WIN32

#include <gtest/gtest.h>

#include "platform/media_player.h"
#include "tests/support/temp_folder.h"

namespace pvex {
namespace {

TEST(WindowsMediaPlayerTest, FailuresComeBackAsResults) {
  testing::TempFolder folder("pvex_win_media");
  MediaPlayer& player = PlatformMediaPlayer();
  // An asynchronous start may be reported before the file is looked at, so only stopping is
  // checked for waves.
  (void)player.PlayWave(folder.Path("missing.wav"));
  player.StopWaves();
  EXPECT_NE(player.SendCommand("stop VuduVuza"), 0u);  // nothing open by that name
  const std::string notMidi = folder.File("notes.mid", "not a MIDI file");
  EXPECT_NE(player.SendCommand("open \"" + notMidi + "\" type sequencer alias VuduVuza"), 0u);
  EXPECT_EQ(player.SendCommand("close all"), 0u);
}

}  // namespace
}  // namespace pvex

#endif  // _WIN32
