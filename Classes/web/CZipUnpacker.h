// Unpacks the sound files of a downloaded voice pack into a folder, all or nothing.
//
// Every entry of the archive is checked before anything is written: its name (relative,
// no "." or ".." part, no backslash, colon or control character, at most 512 bytes), its
// kind (regular files and folders only: links, devices and encrypted entries refuse the
// archive) and its declared size. Only "sound/....ogg|.wav|.mp3" files are written; the
// rest of a valid archive is ignored. Bytes are counted while they are written, so an
// archive that lies about its sizes still stops at the caps. The files go into a
// temporary folder beside the target that replaces the target only once complete; any
// failure removes it and leaves the target as it was.
//
// Threads: any; one call works only on its own files. `abort` may be set from another
// thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

class CZipUnpacker {
 public:
  static constexpr size_t kMaxNameBytes = 512;

  struct Limits {
    size_t maxTotalBytes = size_t{64} << 20;
    size_t maxEntryBytes = size_t{16} << 20;
    size_t maxEntries = 4096;
  };

  struct Result {
    bool ok = false;
    std::string error;  // why the archive was refused; empty on success
    size_t filesWritten = 0;
    size_t bytesWritten = 0;
  };

  // Unpacks `zipPath` so that `targetFolder` afterwards holds exactly the archive's sound
  // files. Stops with "cancelled" once `abort` is set.
  static Result Unpack(const std::string& zipPath, const std::string& targetFolder,
                       const Limits& limits, const std::atomic<bool>* abort = nullptr);

  // Why an entry name is refused, or "" when it is acceptable.
  static std::string CheckEntryName(const std::string& name);
  // True for a name the pack may serve: a sound file under "sound/".
  static bool IsSoundFile(const std::string& name);
};
