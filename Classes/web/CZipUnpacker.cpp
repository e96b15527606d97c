/*
 * Unpacks the sound files of a zip archive into a target folder, which is exchanged only once all
 * of them have been written. Unpack goes over the archive twice: inspectEntries judges each entry
 * from its directory information and fills the entry list, then extractCurrent writes the kept
 * ones into a temporary folder beside the target, and replaceTarget renames that folder into
 * place. The two passes are tied together by index, so both must step through the entries in the
 * same order. A failure comes back as text with the counts set to 0.
 */
#include "web/CZipUnpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kChunkBytes = 8192;
constexpr int kMethodStored = 0;
constexpr int kMethodDeflated = 8;
constexpr unsigned kFlagEncrypted = 1;

struct Entry {
  std::string name;
  bool folder = false;
  bool kept = false;  // a sound file that is written
};

class ZipHandle {
 public:
  explicit ZipHandle(const std::string& path) : file_(unzOpen64(path.c_str())) {}
  ~ZipHandle() {
    if (file_) unzClose(file_);
  }
  ZipHandle(const ZipHandle&) = delete;
  ZipHandle& operator=(const ZipHandle&) = delete;
  unzFile get() const { return file_; }

 private:
  unzFile file_;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Gives the result that the destructor can only discard, as a write error may first show at
  // close. The descriptor is forgotten even on failure, so the later call from the destructor does
  // nothing and can't close a number that has been handed out again.
  bool close() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

// Only the text is lowered, so the suffix must be given in lower case: ".OGG" matches ".ogg".
bool endsWithNoCase(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i])
      return false;
  }
  return true;
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // write may take less than it was given: of 8192 bytes it may accept 5000, and the loop goes
    // on with the other 3192. An interrupting signal is no failure.
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Reads every entry's information and decides the whole archive before a byte is
// written. Returns the refusal text, or "" with `entries` filled.
std::string inspectEntries(unzFile zip, const CZipUnpacker::Limits& limits,
                           std::vector<Entry>& entries) {
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return "can not read the archive's global info";
  if (global.number_entry > limits.maxEntries) {
    return "the archive has " + std::to_string(global.number_entry) + " entries, more than " +
           std::to_string(limits.maxEntries);
  }
  std::set<std::string> names;
  unsigned long long declaredTotal = 0;
  int status = unzGoToFirstFile(zip);
  for (size_t index = 0; status == UNZ_OK; ++index, status = unzGoToNextFile(zip)) {
    if (index >= limits.maxEntries) return "the archive has more entries than it declares";
    unz_file_info64 info{};
    char nameBuffer[CZipUnpacker::kMaxNameBytes + 1] = {};
    if (unzGetCurrentFileInfo64(zip, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr,
                                0) != UNZ_OK) {
      return "can not read the info of entry " + std::to_string(index);
    }
    const std::string where = "entry " + std::to_string(index);
    // Has to come before the assign below, which copies size_filename bytes out of the fixed
    // buffer.
    if (info.size_filename > CZipUnpacker::kMaxNameBytes) {
      return where + ": name of " + std::to_string(info.size_filename) + " bytes, more than " +
             std::to_string(CZipUnpacker::kMaxNameBytes);
    }
    Entry entry;
    entry.name.assign(nameBuffer, info.size_filename);
    // A shorter strlen means the name goes on after a zero, so C functions and std::string would
    // see different names.
    if (std::strlen(nameBuffer) != info.size_filename) return where + ": name holds a zero byte";
    const std::string nameError = CZipUnpacker::CheckEntryName(entry.name);
    if (!nameError.empty()) return where + " \"" + entry.name + "\": " + nameError;
    if (!names.insert(entry.name).second) return where + " \"" + entry.name + "\": listed twice";

    // The upper half of the external attributes holds the Unix mode when the packer wrote
    // one (whatever the host byte says); the lowest byte holds the DOS attributes.
    const unsigned mode = static_cast<unsigned>(info.external_fa >> 16) & 0xFFFFu;
    // For example 0x81A40000 gives mode 0100644 in octal and so type S_IFREG. Type 0 means the
    // archive holds no Unix mode, and is accepted below.
    const unsigned type = mode & S_IFMT;
    if (type == S_IFLNK) return where + " \"" + entry.name + "\": a symbolic link";
    if (type != 0 && type != S_IFREG && type != S_IFDIR) {
      return where + " \"" + entry.name + "\": neither a regular file nor a folder";
    }
    entry.folder = entry.name.back() == '/';
    if (type == S_IFDIR && !entry.folder) {
      return where + " \"" + entry.name + "\": a folder whose name does not end with \"/\"";
    }
    if (info.flag & kFlagEncrypted) return where + " \"" + entry.name + "\": encrypted";
    if (entry.folder) {
      if (info.uncompressed_size != 0) return where + " \"" + entry.name + "\": folder with data";
    } else if (info.compression_method != kMethodStored &&
               info.compression_method != kMethodDeflated) {
      return where + " \"" + entry.name + "\": unsupported compression method " +
             std::to_string(info.compression_method);
    }
    // Applies to skipped entries as well, while the total below counts only the kept ones.
    if (info.uncompressed_size > limits.maxEntryBytes) {
      return where + " \"" + entry.name + "\": " + std::to_string(info.uncompressed_size) +
             " bytes, more than " + std::to_string(limits.maxEntryBytes) + " per entry";
    }
    entry.kept = !entry.folder && CZipUnpacker::IsSoundFile(entry.name);
    if (entry.kept) {
      // With 16 MiB per entry and 64 MiB in total, four full entries just pass and one more byte
      // is refused. Testing after each addition also keeps the sum far from overflowing.
      declaredTotal += info.uncompressed_size;
      if (declaredTotal > limits.maxTotalBytes) {
        return "the sound files add up to more than " + std::to_string(limits.maxTotalBytes) +
               " bytes";
      }
    }
    entries.push_back(std::move(entry));
  }
  if (status != UNZ_END_OF_LIST_OF_FILE) return "can not read the next entry";
  if (entries.size() != global.number_entry)
    return "the archive lists fewer entries than it declares";
  return "";
}

// Copies the current entry into `path`, counting against the caps.
std::string extractCurrent(unzFile zip, const Entry& entry, const std::string& path,
                           const CZipUnpacker::Limits& limits, const std::atomic<bool>* abort,
                           CZipUnpacker::Result& result) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (ec) return "can not create the folder of \"" + entry.name + "\": " + ec.message();
  if (unzOpenCurrentFile(zip) != UNZ_OK) return "can not open entry \"" + entry.name + "\"";
  // O_EXCL makes the open fail if the name exists in any form, so an entry can't overwrite another
  // one or write through a link; this also catches names that differ only in case where the file
  // system ignores case.
  FileDescriptor out(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (out.get() < 0) {
    unzCloseCurrentFile(zip);
    return "can not create \"" + entry.name + "\": " + std::strerror(errno);
  }
  std::vector<char> buffer(kChunkBytes);
  // Counts this entry alone, while result.bytesWritten runs on across entries. Both count real
  // output, because the sizes checked by inspectEntries are only what the archive claims.
  size_t entryBytes = 0;
  while (true) {
    // Asked once per block of up to 8192 bytes, so a cancel is noticed soon; with a null abort the
    // unpacking can't be cancelled.
    if (abort && abort->load()) {
      unzCloseCurrentFile(zip);
      return "cancelled";
    }
    const int got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got < 0) {
      unzCloseCurrentFile(zip);
      return "can not read entry \"" + entry.name + "\", error code " + std::to_string(got);
    }
    if (got == 0) break;
    const size_t n = static_cast<size_t>(got);
    if (entryBytes + n > limits.maxEntryBytes) {
      unzCloseCurrentFile(zip);
      return "entry \"" + entry.name + "\" unpacks to more than " +
             std::to_string(limits.maxEntryBytes) + " bytes";
    }
    if (result.bytesWritten + n > limits.maxTotalBytes) {
      unzCloseCurrentFile(zip);
      return "the archive unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes";
    }
    if (!writeAll(out.get(), buffer.data(), n)) {
      unzCloseCurrentFile(zip);
      return "can not write \"" + entry.name + "\": " + std::strerror(errno);
    }
    entryBytes += n;
    result.bytesWritten += n;
  }
  // Checks the entry's CRC now that all of it was read.
  const int closed = unzCloseCurrentFile(zip);
  if (closed != UNZ_OK) {
    return "entry \"" + entry.name + "\" is damaged, error code " + std::to_string(closed);
  }
  if (!out.close()) return "can not write \"" + entry.name + "\": " + std::strerror(errno);
  ++result.filesWritten;
  return "";
}

// Puts the finished folder in the target's place; the old target survives a failure.
std::string replaceTarget(const fs::path& staged, const fs::path& target) {
  std::error_code ec;
  fs::path retired;
  if (fs::exists(fs::symlink_status(target, ec))) {
    // Target "1" is kept as ".1.unpack-old". It has to go aside because a rename can't replace a
    // folder that holds files.
    retired = target.parent_path() / ("." + target.filename().string() + ".unpack-old");
    fs::remove_all(retired, ec);
    fs::rename(target, retired, ec);
    if (ec) return "can not move the old pack aside: " + ec.message();
  }
  // Both folders have the same parent, so this is a plain rename within one file system and the
  // pack appears whole.
  fs::rename(staged, target, ec);
  if (ec) {
    // The text is built first, as the rename back reuses ec. An empty retired means there was no
    // old pack to restore.
    const std::string error = "can not move the pack into place: " + ec.message();
    if (!retired.empty()) fs::rename(retired, target, ec);
    return error;
  }
  if (!retired.empty()) fs::remove_all(retired, ec);
  return "";
}

}  // namespace

std::string CZipUnpacker::CheckEntryName(const std::string& name) {
  if (name.empty()) return "empty name";
  if (name.size() > kMaxNameBytes) return "name longer than 512 bytes";
  if (name.front() == '/') return "absolute path";
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return "control character in the name";
    if (c == '\\') return "backslash in the name";
    if (c == ':') return "colon (drive letter) in the name";
  }
  // Every part between slashes must be a plain name; a final slash marks a folder.
  size_t start = 0;
  // "sound/" yields the part "sound" and then start equals the size, so the final slash adds no
  // empty part; "a//b" does yield one and is refused, as is the ".." in "sound/../x".
  while (start < name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty()) return "empty path part";
    if (part == "." || part == "..") return "\"" + part + "\" path part";
    start = end + 1;
  }
  return "";
}

bool CZipUnpacker::IsSoundFile(const std::string& name) {
  // An empty name fails the compare, so back() is never called on it. "sound/a.OGG" passes,
  // "music/a.ogg" does not.
  if (name.compare(0, 6, "sound/") != 0 || name.back() == '/') return false;
  return endsWithNoCase(name, ".ogg") || endsWithNoCase(name, ".wav") ||
         endsWithNoCase(name, ".mp3");
}

CZipUnpacker::Result CZipUnpacker::Unpack(const std::string& zipPath,
                                          const std::string& targetFolder, const Limits& limits,
                                          const std::atomic<bool>* abort) {
  Result result;
  auto refuse = [&](std::string error) {
    engine::log("voice pack: %s refused: %s", fs::path(zipPath).filename().c_str(), error.c_str());
    result.ok = false;
    result.error = std::move(error);
    result.filesWritten = 0;
    result.bytesWritten = 0;
    return result;
  };

  fs::path target = fs::path(targetFolder).lexically_normal();
  // A target with a trailing slash has an empty file name: "newsound/1/" becomes "newsound/1",
  // whose name "1" is needed for the temporary folder.
  if (target.filename().empty()) target = target.parent_path();
  if (target.empty() || target.filename().empty()) return refuse("no target folder");

  ZipHandle zip(zipPath);
  if (!zip.get()) return refuse("can not open downloaded zip file " + zipPath);
  engine::log("voice pack: start uncompressing %s", fs::path(zipPath).filename().c_str());

  std::vector<Entry> entries;
  std::string error = inspectEntries(zip.get(), limits, entries);
  if (!error.empty()) return refuse(error);
  if (std::none_of(entries.begin(), entries.end(), [](const Entry& e) { return e.kept; }))
    return refuse("the archive holds no sound files");

  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) return refuse("can not create directory " + target.parent_path().string());
  std::string stagedTemplate =
      (target.parent_path() / ("." + target.filename().string() + ".unpack-XXXXXX")).string();
  std::vector<char> stagedName(stagedTemplate.begin(), stagedTemplate.end());
  stagedName.push_back('\0');
  if (!mkdtemp(stagedName.data())) return refuse("can not create a temporary folder");
  const fs::path staged(stagedName.data());

  size_t index = 0;
  int status = unzGoToFirstFile(zip.get());
  // The step runs after continue too, so index stays level with the archive's position when
  // entries are skipped.
  for (; status == UNZ_OK && error.empty(); ++index, status = unzGoToNextFile(zip.get())) {
    if (index >= entries.size()) {
      error = "the archive changed while it was read";
      break;
    }
    const Entry& entry = entries[index];
    if (!entry.kept) continue;
    error = extractCurrent(zip.get(), entry, (staged / entry.name).string(), limits, abort, result);
  }
  if (error.empty() && status != UNZ_END_OF_LIST_OF_FILE) error = "can not read next file";
  // Catches a cancel that came after the last block was read; once replaceTarget starts, the flag
  // is no longer looked at.
  if (error.empty() && abort && abort->load()) error = "cancelled";
  if (error.empty()) error = replaceTarget(staged, target);
  if (!error.empty()) {
    fs::remove_all(staged, ec);
    return refuse(error);
  }
  result.ok = true;
  engine::log("voice pack: end uncompressing, %zu files, %zu bytes", result.filesWritten,
              result.bytesWritten);
  return result;
}
