// A fresh folder under the test temp directory, removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

// Process id plus a per-process counter keep folders of parallel test processes and of one test
// apart.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = ::testing::TempDir() + "ddz_base_" + std::to_string(::getpid()) + "_" +
            std::to_string(counter++) + "/";
    // A crashed run with the same process id may have left files behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Ends with "/".
  const std::string& path() const { return path_; }

  void Write(const std::string& relative, const std::string& content) const {
    const std::filesystem::path file = path_ + relative;
    // Lets callers write "config/language.xml" without creating "config" first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  std::string Read(const std::string& relative) const {
    // A missing file reads as an empty string, not as an error.
    std::ifstream in(path_ + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};
