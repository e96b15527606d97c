/*
 * Finds files by name across ordered folder lists, and creates the writable folder and replaces
 * files in it. Lookups go through fullPathForFilename(), which returns an empty string when
 * nothing matches; isFileExist() and getContents() build on that. Folder paths are stored with a
 * trailing slash, so a candidate is plain concatenation of folder and name. The writable folder is
 * either set explicitly or worked out from the environment on first use, then remembered.
 */
#include "engine/core/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An empty path stays empty: turning it into "/" would move a lookup from the working directory to
// the root.
std::string withTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// write() may accept only part of the data, so the loop continues from where it stopped. On
// failure errno is left for the caller to report.
bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a failure here leaves a correct file, so it is not an
// error.
void syncDirectoryOf(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils* instance = new FileUtils();
  return instance;
}

void FileUtils::resetForTests() {
  FileUtils* self = getInstance();
  self->searchPaths_.clear();
  self->soundSearchPaths_.clear();
  self->writablePath_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const auto& path : paths) searchPaths_.push_back(withTrailingSlash(path));
}

// A folder already listed is moved, not duplicated. Comparing after the slash is added makes "art"
// and "art/" the same entry.
void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::string normalised = withTrailingSlash(path);
  for (auto it = searchPaths_.begin(); it != searchPaths_.end(); ++it) {
    if (*it == normalised) {
      searchPaths_.erase(it);
      break;
    }
  }
  if (front) {
    searchPaths_.insert(searchPaths_.begin(), normalised);
  } else {
    searchPaths_.push_back(normalised);
  }
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return searchPaths_; }

void FileUtils::setSoundSearchPaths(const std::vector<std::string>& paths) {
  soundSearchPaths_.clear();
  for (const auto& path : paths) {
    if (!path.empty()) soundSearchPaths_.push_back(withTrailingSlash(path));
  }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  if (name.front() == '/') return isRegularFile(name) ? name : "";
  // Sound folders are tried before the general ones, and only for names under "sound/". The added
  // slashes let one search catch ".." as a whole component anywhere, even last: "sound/.." becomes
  // "/sound/../", while "sound/a..b" does not match. A name with such a component skips the sound
  // folders and goes on to the general lookup.
  if (!soundSearchPaths_.empty() && name.compare(0, 6, "sound/") == 0 &&
      ("/" + name + "/").find("/../") == std::string::npos) {
    for (const auto& dir : soundSearchPaths_) {
      std::string candidate = dir + name;
      if (isRegularFile(candidate)) return candidate;
    }
  }
  // With no search paths set, relative names resolve against the working directory.
  if (searchPaths_.empty()) return isRegularFile(name) ? name : "";
  for (const auto& dir : searchPaths_) {
    std::string candidate = dir + name;
    if (isRegularFile(candidate)) return candidate;
  }
  return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
  return !fullPathForFilename(name).empty();
}

// An empty file is a success with `out` empty, so callers must use the return value to tell it
// from a failure.
bool FileUtils::getContents(const std::string& name, std::string& out) const {
  out.clear();
  std::string path = fullPathForFilename(name);
  if (path.empty()) {
    log("FileUtils: file not found: %s", name.c_str());
    return false;
  }
  int error = 0;
  if (!readWholeFile(path, out, error)) {
    log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(error));
    return false;
  }
  return true;
}

std::string FileUtils::defaultWritablePath() {
  // XDG asks to ignore a relative XDG_DATA_HOME.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // For example, "/data" gives "/data/ddz/".
  if (xdg != nullptr && xdg[0] == '/') return withTrailingSlash(xdg) + "ddz/";
  std::string home;
  const char* envHome = std::getenv("HOME");
  if (envHome != nullptr && envHome[0] == '/') {
    home = envHome;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    home = pw->pw_dir;
  }
  if (home.empty()) {
    log("FileUtils: no home folder; the writable folder is the working directory");
    return "./ddz/";
  }
  return withTrailingSlash(home) + ".local/share/ddz/";
}

// The previous writable folder stays in force unless every check passes.
bool FileUtils::setWritablePath(const std::string& path) {
  if (path.empty()) {
    log("FileUtils: empty writable folder refused");
    return false;
  }
  std::string dir = withTrailingSlash(path);
  if (!createDirectories(dir)) return false;
  // Creating an entry in a folder needs search permission as well as write permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    log("FileUtils: writable folder %s is not writable: %s", dir.c_str(), std::strerror(errno));
    return false;
  }
  writablePath_ = dir;
  return true;
}

std::string FileUtils::getWritablePath() const {
  if (writablePath_.empty()) {
    writablePath_ = defaultWritablePath();
    // Writes into it will report their own failures; the path is still the user's.
    createDirectories(writablePath_);
  }
  return writablePath_;
}

// Readers of `path` see either the old content or the complete new one, because the data goes to a
// temporary file that is then renamed over it. The temporary name extends `path` itself, which
// keeps both in one folder, as rename() cannot cross file systems. The result carries the
// owner-only permissions that mkstemp() gives.
bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
  if (path.empty()) {
    log("FileUtils: write to an empty path refused");
    return false;
  }
  std::string tmpl = path + ".tmp.XXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    log("FileUtils: cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, data);
  // Saved now because the close, unlink and log calls below may overwrite errno.
  int savedErrno = errno;
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // on an incomplete file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    savedErrno = errno;
  }
  // The descriptor is closed even after a failure, but an earlier error is kept as the one to
  // report.
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(tmpl.c_str());
    log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
    return false;
  }
  syncDirectoryOf(path);
  return true;
}

bool FileUtils::createDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(fs::path(path), ec);
  // Success means a folder is there afterwards, so one that already existed counts too.
  if (fs::is_directory(fs::path(path), ec)) return true;
  log("FileUtils: cannot create folder %s: %s", path.c_str(),
      ec ? ec.message().c_str() : "not a folder");
  return false;
}

}  // namespace engine
