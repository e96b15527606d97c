// Builds zip archives for the unpacker and download tests with minizip's writer, and
// lists what a folder holds. Entries can carry a Unix mode (links, pipes), a password,
// or a declared size that differs from their data.
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

struct ZipEntrySpec {
  std::string name;
  std::string data;
  uint32_t mode = S_IFREG | 0644;  // Unix mode written into the external attributes
  const char* password = nullptr;
  // When set, the entry is written raw (stored) and declares this uncompressed size.
  long long declaredSize = -1;
};

// Writes `entries` into a new archive at `path`; false when minizip refuses.
inline bool WriteZip(const std::string& path, const std::vector<ZipEntrySpec>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const ZipEntrySpec& e : entries) {
    zip_fileinfo info{};
    info.external_fa = static_cast<uLong>(e.mode) << 16;
    if ((e.mode & S_IFMT) == S_IFDIR) info.external_fa |= 0x10;
    const bool raw = e.declaredSize >= 0;
    const uLong madeByUnix = (3u << 8) | 20u;
    ok = ok &&
         zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 raw ? 0 : Z_DEFLATED, raw ? 0 : 6, raw ? 1 : 0, -MAX_WBITS, 8,
                                 Z_DEFAULT_STRATEGY, e.password, 0, madeByUnix, 0, 0) == ZIP_OK;
    ok = ok &&
         zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
    if (raw) {
      ok = ok && zipCloseFileInZipRaw64(zip, static_cast<ZPOS64_T>(e.declaredSize), 0) == ZIP_OK;
    } else {
      ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every path under `folder`, relative to it, folders with a trailing "/".
inline std::set<std::string> ListTree(const std::string& folder) {
  namespace fs = std::filesystem;
  std::set<std::string> out;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string rel = fs::relative(it->path(), folder, ec).generic_string();
    if (it->is_directory() && !it->is_symlink()) rel += "/";
    out.insert(rel);
  }
  return out;
}
