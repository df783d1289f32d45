#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace pvex::testing {

// A folder of its own under the system's temporary folder, removed with everything in it at
// the end. The name is random, so that test processes running side by side never share one.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "pvex") {
    std::random_device random;
    path_ =
        std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The full path of a name inside the folder.
  std::string Path(const std::string& relative) const { return (path_ / relative).string(); }
  // Creates a file (and the folders on its way) holding `content`; returns its full path.
  std::string File(const std::string& relative, const std::string& content = "x") const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace pvex::testing
