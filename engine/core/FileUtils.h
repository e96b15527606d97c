// File lookup over search paths (the application's resources first) and the writable
// folder of the user.
//
// Threads: main thread for the search paths; getData/isFileExist may be called from any
// thread once the paths are set.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils* getInstance();
  static void resetForTests();

  // Search paths end with "/"; relative names are looked up in order, absolute names as
  // they are. With no search paths set, relative names resolve against the working
  // directory. Adding a path that is already listed moves it.
  void setSearchPaths(const std::vector<std::string>& paths);
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& getSearchPaths() const;

  // Folders looked in before the search paths, but only for names under "sound/" (a
  // downloaded voice pack serves its sounds and nothing else: configuration, layouts and
  // pictures always come from the search paths). Names with a ".." part never reach
  // them. Each path gets a trailing "/".
  void setSoundSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSoundSearchPaths() const { return soundSearchPaths_; }

  // The full path of the first match, or "" when the file exists nowhere.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;
  // Reads a whole file through the lookup; false (and a log line) when it cannot.
  bool getContents(const std::string& name, std::string& out) const;

  // The writable folder, ending with "/". Default: $XDG_DATA_HOME/ddz/ or
  // ~/.local/share/ddz/. Setting it creates the folder; false when it cannot be created.
  bool setWritablePath(const std::string& path);
  std::string getWritablePath() const;

  // Writes `data` to `path` through a temporary file and a rename, so a crash leaves the
  // old file or the new one, never half of one.
  static bool writeFileAtomically(const std::string& path, const std::string& data);
  static bool createDirectories(const std::string& path);

  FileUtils(const FileUtils&) = delete;
  FileUtils& operator=(const FileUtils&) = delete;

 private:
  FileUtils() = default;
  static std::string defaultWritablePath();

  std::vector<std::string> searchPaths_;
  std::vector<std::string> soundSearchPaths_;
  mutable std::string writablePath_;  // resolved on first use
};

}  // namespace engine
