// Where the wildcard table tests save the pictures a person looks at.
#pragma once

#include <filesystem>
#include <string>

inline std::string WildcardScreenshot(const std::string& name) {
  const std::string folder = std::string(DDZ_BUILD_DIR) + "/screenshots/";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder + name;
}
