#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media_player.h"

namespace pvex::testing {

// A media player that records every call in one journal ("wave PATH", "stop waves", or the
// command string itself) and answers as the test presets: PlayWave with waveResult, each
// command with its entry in commandResults (0 when it has none).
class RecordingMedia final : public MediaPlayer {
 public:
  bool PlayWave(const std::string& path) override {
    std::lock_guard<std::mutex> guard(mutex_);
    journal_.push_back("wave " + path);
    return waveResult;
  }
  void StopWaves() override {
    std::lock_guard<std::mutex> guard(mutex_);
    journal_.push_back("stop waves");
  }
  uint32_t SendCommand(const std::string& command) override {
    std::lock_guard<std::mutex> guard(mutex_);
    journal_.push_back(command);
    const auto found = commandResults.find(command);
    return found != commandResults.end() ? found->second : 0;
  }

  std::vector<std::string> journal() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return journal_;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    journal_.clear();
  }

  bool waveResult = true;
  std::map<std::string, uint32_t> commandResults;

 private:
  mutable std::mutex mutex_;  // Guards journal_.
  std::vector<std::string> journal_;
};

}  // namespace pvex::testing
