// Feeds archives to the voice-pack unpacker and checks what it leaves on disk.
//
// The first byte picks the mode:
//   0: the rest is the archive file itself;
//   1: the rest describes entries that minizip's writer packs into a well-formed archive
//      (so the entry checks, not the reader, see the hostile names): per entry a name
//      length byte, the name, a 16-bit Unix mode, a data length byte and the data.
// After every run: on success the pack folder holds only regular sound files with
// acceptable names; on failure it does not exist; nothing else appears anywhere in the
// sandbox (escapes by up to three folders land there).
#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "web/CZipUnpacker.h"

namespace {

namespace fs = std::filesystem;

struct Sandbox {
  std::string root, zip, target;
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "fuzz_zip_XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    root = pattern;
    zip = root + "/in.zip";
    target = root + "/w/newsound/p";
    engine::setLogSink([](const std::string&) {});  // refusals are expected and many
  }
};

Sandbox& sandbox() {
  static Sandbox s;
  return s;
}

void writeStructured(const uint8_t* data, size_t size, const std::string& path) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return;
  size_t at = 0;
  for (int entries = 0; entries < 16 && at < size; ++entries) {
    const size_t nameLength = data[at++];
    if (at + nameLength + 3 > size) break;
    const std::string name(reinterpret_cast<const char*>(data + at), nameLength);
    at += nameLength;
    const uint32_t mode =
        static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8);
    at += 2;
    const size_t declaredLength = data[at++];
    const size_t dataLength = std::min(declaredLength, size - at);
    zip_fileinfo info{};
    info.external_fa = static_cast<uLong>(mode) << 16;
    if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, 1, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                (3u << 8) | 20u, 0, 0) == ZIP_OK) {
      zipWriteInFileInZip(zip, data + at, static_cast<unsigned>(dataLength));
      zipCloseFileInZip(zip);
    }
    at += dataLength;
  }
  zipClose(zip, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Sandbox& box = sandbox();
  std::error_code ec;
  fs::remove_all(box.root + "/w", ec);
  fs::create_directories(box.root + "/w/newsound", ec);
  fs::remove(box.zip, ec);
  if (data[0] % 2 == 0) {
    std::ofstream(box.zip, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  } else {
    writeStructured(data + 1, size - 1, box.zip);
  }

  CZipUnpacker::Limits limits;
  limits.maxEntryBytes = 64 * 1024;
  limits.maxTotalBytes = 256 * 1024;
  limits.maxEntries = 64;
  const CZipUnpacker::Result result = CZipUnpacker::Unpack(box.zip, box.target, limits);

  for (auto it = fs::recursive_directory_iterator(box.root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    if (it->is_symlink()) abort();
    if (path == box.zip || path == box.root + "/w" || path == box.root + "/w/newsound") continue;
    const std::string relative = fs::relative(path, box.target).generic_string();
    const bool insidePack = relative.rfind("..", 0) != 0;
    if (!result.ok || !insidePack) {
      std::fprintf(stderr, "left behind: %s (%s)\n", path.c_str(), result.error.c_str());
      abort();
    }
    if (it->is_regular_file() &&
        (!CZipUnpacker::IsSoundFile(relative) || !CZipUnpacker::CheckEntryName(relative).empty())) {
      std::fprintf(stderr, "unexpected file in the pack: %s\n", relative.c_str());
      abort();
    }
  }
  if (result.ok != fs::is_directory(box.target)) abort();
  return 0;
}
