// The voice-pack download of the start scene: fetches "<n>.zip" over http or https on a
// worker thread of its own, unpacks its sound files into the pack folder under the
// writable folder, and reports the outcome once on the main thread.
//
// Threads: every member on the main thread. The worker shares only an atomic progress
// value and a cancel flag with it, and writes only its temporary files and the pack
// folder. The `done` callback runs on the main thread (engine scheduler's
// performInMainThread), and never after Cancel.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class CVoicePackDownload {
 public:
  using DoneCallback = std::function<void(bool ok, const std::string& error)>;

  // Bounds of one download and its unpack.
  struct Limits {
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 120;
    long maxRedirects = 3;
    size_t maxDownloadBytes = size_t{32} << 20;  // bytes written to the temporary file
    size_t maxUnpackedBytes = size_t{64} << 20;  // all entries together
    size_t maxEntryBytes = size_t{16} << 20;     // one entry
  };

  static CVoicePackDownload* getInstance();
  // Cancels a running download, waits for its worker and forgets the limits.
  static void ResetForTests();

  // Starts fetching `url` for pack `packId` (1 or 2). False, and nothing started, when a
  // download is already running, the id is not 1..2, or the url is not http/https.
  bool Start(int packId, const std::string& url, DoneCallback done);
  // 0..100: the share of the last download's body received so far (100 once the body is
  // complete); 0 before the first Start.
  float Progress() const;
  bool IsRunning() const;
  // Stops the transfer as soon as the worker notices; `done` is then never called and
  // nothing of the pack is left behind. Safe when nothing runs.
  void Cancel();

  // The folder the pack's files are unpacked into, ending with "/": the writable folder,
  // "newsound/" and the pack number. Its "sound/..." files mirror the built-in ones.
  std::string PackFolder(int packId) const;
  // True once a pack was unpacked completely (the folder only appears whole).
  bool IsInstalled(int packId) const;

  void SetLimits(const Limits& limits);
  Limits GetLimits() const;

  ~CVoicePackDownload();
  CVoicePackDownload(const CVoicePackDownload&) = delete;
  CVoicePackDownload& operator=(const CVoicePackDownload&) = delete;

 private:
  CVoicePackDownload();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
