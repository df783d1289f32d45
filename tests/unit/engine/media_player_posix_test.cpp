// The POSIX media port starts player programs found on the PATH; here the players are small
// scripts that write down their argument and process id, then wait to be stopped.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/media_player.h"
#include "tests/support/temp_folder.h"

namespace pvex {
namespace {

class PosixMediaPlayerTest : public ::testing::Test {
 protected:
  PosixMediaPlayerTest() {
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    setenv("PATH", players_.path().c_str(), 1);  // only the scripts of this test
  }
  ~PosixMediaPlayerTest() override {
    player_.StopWaves();
    (void)player_.SendCommand("close all");
    setenv("PATH", savedPath_.c_str(), 1);
  }

  void AddPlayer(const std::string& name) {
    const std::string script = players_.File(
        name, "#!/bin/sh\necho \"$$ $1\" > \"" + players_.Path(name + ".played") + "\"\nexec /bin/sleep 30\n");
    chmod(script.c_str(), 0755);
  }

  // What the player wrote: its process id and the file it was given; waits for it to appear.
  bool Played(const std::string& name, long* pid, std::string* file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream played(players_.Path(name + ".played"));
      if (played >> *pid >> *file) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  static bool Alive(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

  std::string savedPath_;
  testing::TempFolder players_{"pvex_players"};
  testing::TempFolder sounds_{"pvex_sound_files"};
  MediaPlayer& player_ = PlatformMediaPlayer();
};

TEST_F(PosixMediaPlayerTest, AWaveIsPlayedByAPlayerOnThePathAndStopped) {
  const std::string wave = sounds_.File("beep.wav");
  EXPECT_FALSE(player_.PlayWave(wave));  // no player yet

  AddPlayer("aplay");
  ASSERT_TRUE(player_.PlayWave(wave));  // returns without waiting for the player
  long pid = 0;
  std::string file;
  ASSERT_TRUE(Played("aplay", &pid, &file));
  EXPECT_EQ(file, wave);
  EXPECT_TRUE(Alive(pid));
  player_.StopWaves();
  EXPECT_FALSE(Alive(pid));
}

TEST_F(PosixMediaPlayerTest, TheSequencerCommandsDriveAMidiPlayer) {
  const std::string tune = sounds_.File("tune.mid");
  const std::string open = "open \"" + tune + "\" type sequencer alias VuduVuza";
  EXPECT_EQ(player_.SendCommand(open), kMediaErrorNoDevice);  // no player yet
  EXPECT_EQ(player_.SendCommand("stop VuduVuza"), 263u);      // nothing open by that name

  AddPlayer("timidity");
  EXPECT_EQ(player_.SendCommand("open \"" + sounds_.Path("gone.mid") + "\" type sequencer alias VuduVuza"), 275u);
  EXPECT_EQ(player_.SendCommand(open), 0u);
  EXPECT_EQ(player_.SendCommand("play VuduVuza from 0"), 0u);
  long pid = 0;
  std::string file;
  ASSERT_TRUE(Played("timidity", &pid, &file));
  EXPECT_EQ(file, tune);
  EXPECT_EQ(player_.SendCommand("stop VuduVuza"), 0u);
  EXPECT_FALSE(Alive(pid));
  EXPECT_EQ(player_.SendCommand("play Other from 0"), 263u);
  EXPECT_EQ(player_.SendCommand("close all"), 0u);
  EXPECT_EQ(player_.SendCommand("play VuduVuza from 0"), 263u);
  EXPECT_EQ(player_.SendCommand("resume VuduVuza"), 261u);
}

}  // namespace
}  // namespace pvex

#endif  // _WIN32
