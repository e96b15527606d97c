/*
 * Runs one download at a time on a worker thread and brings its outcome back to the main thread.
 * Start checks the request, joins the previous worker and launches the next with its own copy of
 * the job; runJob then downloads to a temporary file, lets CZipUnpacker unpack it and deletes it.
 * Both threads hold the DownloadState: the main thread sets its cancel flag, which the curl
 * progress callback and the unpacker poll, and reads the progress the worker stores. Only the main
 * thread touches Impl, so it needs no lock.
 */
#include "web/CVoicePackDownload.h"

#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpTransfer.h"
#include "engine/core/Log.h"
#include "web/CZipUnpacker.h"

namespace fs = std::filesystem;

namespace {

// What the worker and the main thread share for one download.
struct DownloadState {
  std::atomic<bool> cancelled{false};
  std::atomic<float> progress{0.0f};
};

struct Job {
  int packId = 0;
  std::string url;
  std::string packFolder;
  CVoicePackDownload::Limits limits;
  std::shared_ptr<DownloadState> state;
};

struct Transfer {
  FILE* file = nullptr;
  size_t written = 0;
  size_t cap = 0;
  bool overCap = false;
  DownloadState* state = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // The cap is tested before writing, so the file never exceeds it: with cap 100 and 90 written, a
  // block of 20 is refused whole. This also covers servers that do not announce a size, which
  // CURLOPT_MAXFILESIZE_LARGE can't stop up front.
  if (transfer->written + n > transfer->cap) {
    transfer->overCap = true;
    return 0;  // stops the transfer with a write error
  }
  if (std::fwrite(data, 1, n, transfer->file) != n) return 0;
  transfer->written += n;
  return n;
}

int reportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  if (transfer->state->cancelled.load()) return 1;  // aborts the transfer
  // total is 0 while the size is unknown, and the progress then stays as it was. With 50 of 200
  // bytes received the value is 25.
  if (total > 0 && now >= 0) {
    const float percent =
        static_cast<float>(std::min<curl_off_t>(now, total)) * 100.0f / static_cast<float>(total);
    transfer->state->progress.store(percent);
  }
  return 0;
}

bool isHttpUrl(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const size_t schemeEnd = lower.compare(0, 7, "http://") == 0    ? 7
                           : lower.compare(0, 8, "https://") == 0 ? 8
                                                                  : 0;
  if (schemeEnd == 0 || url.size() == schemeEnd) return false;
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

// Fetches the job's url into `path`. Returns "" or the failure text.
std::string download(const Job& job, const std::string& path) {
  Transfer transfer;
  transfer.file = std::fopen(path.c_str(), "wb");
  if (!transfer.file) return "can not open the download file";
  transfer.cap = job.limits.maxDownloadBytes;
  transfer.state = job.state.get();

  CURL* curl = curl_easy_init();
  if (!curl) {
    std::fclose(transfer.file);
    return "can not start a transfer";
  }
  char curlError[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, job.limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, job.limits.connectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.limits.totalTimeoutSeconds);
  // Keeps curl from using signals for its timeouts, which must not happen in a program with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Turns a status of 400 or more into an error, so that an error page is not saved as the pack.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(job.limits.maxDownloadBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Progress calls are off by default; without this line neither progress nor cancelling would
  // work during the transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, reportProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // fclose flushes the last buffered bytes, so a full disk may show only here.
  const bool closed = std::fclose(transfer.file) == 0;

  // Cancel and size cap are looked at before the curl code, because both also make curl fail and
  // its own text would then hide the real reason.
  if (job.state->cancelled.load()) return "cancelled";
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    return "the pack is larger than " + std::to_string(job.limits.maxDownloadBytes) + " bytes";
  }
  if (code != CURLE_OK) {
    engine::log("voice pack: ERROR CODE: %d", static_cast<int>(code));
    if (code == CURLE_HTTP_RETURNED_ERROR) return "the server answered " + std::to_string(status);
    if (code == CURLE_UNSUPPORTED_PROTOCOL) return "the address or a redirect is not http or https";
    return std::string(curl_easy_strerror(code)) +
           (curlError[0] ? std::string(": ") + curlError : std::string());
  }
  if (!closed) return "can not write the download file";
  engine::log("voice pack: DownLoad Success (%zu bytes)", transfer.written);
  return "";
}

// Removes what an interrupted earlier run left: downloads and half-unpacked folders.
void removeLeftovers(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The patterns match the temporary names made by runJob and CZipUnpacker. Start joins the old
    // worker first, so no running download owns one of them.
    if (name.rfind(".download-", 0) == 0 || name.find(".unpack-") != std::string::npos) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
}

std::string runJob(const Job& job) {
  std::error_code ec;
  // The first parent_path only drops the trailing slash: "newsound/1/" becomes "newsound/1" and
  // then "newsound". The temporary file and the pack share that folder.
  const fs::path parent = fs::path(job.packFolder).parent_path().parent_path();
  fs::create_directories(parent, ec);
  if (ec) return "can not create directory " + parent.filename().string();
  removeLeftovers(parent);
  std::string pathTemplate =
      (parent / (".download-" + std::to_string(job.packId) + "-XXXXXX")).string();
  std::vector<char> name(pathTemplate.begin(), pathTemplate.end());
  name.push_back('\0');
  // mkstemp replaces the X's in place, hence the writable, zero-terminated copy. It also creates
  // the file, which reserves the name; download opens it again by path.
  const int fd = mkstemp(name.data());
  if (fd < 0) return "can not create the download file";
  ::close(fd);
  const std::string zipPath(name.data());

  std::string error = download(job, zipPath);
  if (error.empty()) {
    // Needed when the server gave no size and reportProgress never stored a value.
    job.state->progress.store(100.0f);
    CZipUnpacker::Limits unpackLimits;
    unpackLimits.maxTotalBytes = job.limits.maxUnpackedBytes;
    unpackLimits.maxEntryBytes = job.limits.maxEntryBytes;
    CZipUnpacker::Result result =
        CZipUnpacker::Unpack(zipPath, job.packFolder, unpackLimits, &job.state->cancelled);
    if (!result.ok) error = result.error;
  }
  fs::remove(zipPath, ec);
  return error;
}

}  // namespace

struct CVoicePackDownload::Impl {
  Limits limits;
  std::shared_ptr<DownloadState> current;  // the download whose `done` is still due
  std::shared_ptr<DownloadState> latest;   // the last one started, for its progress
  std::thread worker;

  // A std::thread that is still joinable ends the program when it is destroyed or assigned to, so
  // this runs before both.
  void joinWorker() {
    if (worker.joinable()) worker.join();
  }
};

namespace {
CVoicePackDownload* g_instance = nullptr;
}

CVoicePackDownload* CVoicePackDownload::getInstance() {
  // Left alive at exit: a worker may still be winding down after the last Cancel.
  if (!g_instance) g_instance = new CVoicePackDownload();
  return g_instance;
}

void CVoicePackDownload::ResetForTests() {
  if (!g_instance) return;
  g_instance->Cancel();
  delete g_instance;
  g_instance = nullptr;
}

CVoicePackDownload::CVoicePackDownload() : impl_(std::make_unique<Impl>()) {}

// Cancelling first keeps the join short, since the worker then stops at its next poll of the flag.
CVoicePackDownload::~CVoicePackDownload() {
  Cancel();
  impl_->joinWorker();
}

bool CVoicePackDownload::Start(int packId, const std::string& url, DoneCallback done) {
  // A download counts as running until its completion has run on the main thread, not merely until
  // the worker ends.
  if (IsRunning()) {
    engine::log("voice pack: a download is already running");
    return false;
  }
  if (packId < 1 || packId > 2) {
    engine::log("voice pack: no pack %d", packId);
    return false;
  }
  if (!isHttpUrl(url)) {
    engine::log("voice pack: refused address (%s)", engine::urlForLog(url).c_str());
    return false;
  }
  // A cancelled worker stops at its next progress report, so this wait is short.
  impl_->joinWorker();

  Job job;
  job.packId = packId;
  job.url = url;
  job.packFolder = PackFolder(packId);
  // Copied into the job, so a later SetLimits applies from the next Start on.
  job.limits = impl_->limits;
  job.state = std::make_shared<DownloadState>();
  impl_->current = job.state;
  impl_->latest = job.state;
  engine::log("voice pack: downloading pack %d from %s", packId, engine::urlForLog(url).c_str());

  impl_->worker = std::thread([job, done = std::move(done)]() mutable {
    const std::string error = runJob(job);
    std::shared_ptr<DownloadState> state = job.state;
    // Handed over even after a cancel, so that the caller's callback is always released
    // on the main thread.
    engine::Director::getInstance()->getScheduler().performInMainThread(
        [state, done = std::move(done), error]() {
          // Cancel ran on the main thread too, so this check cannot race with it.
          if (state->cancelled.load()) return;
          CVoicePackDownload* self = g_instance;
          // Cleared before done is called, so the callback may itself call Start.
          if (self && self->impl_->current == state) self->impl_->current.reset();
          if (!error.empty()) engine::log("voice pack: failed: %s", error.c_str());
          if (done) done(error.empty(), error);
        });
  });
  return true;
}

float CVoicePackDownload::Progress() const {
  return impl_->latest ? impl_->latest->progress.load() : 0.0f;
}

bool CVoicePackDownload::IsRunning() const { return impl_->current != nullptr; }

void CVoicePackDownload::Cancel() {
  if (!impl_->current) return;
  // The flag is set through current, so this comes before the reset. IsRunning is false at once,
  // though the worker may still be stopping; the next Start waits for it.
  impl_->current->cancelled.store(true);
  impl_->current.reset();
  engine::log("voice pack: download cancelled");
}

// Must end with a slash, since runJob takes two parents off: pack 2 gives "newsound/2/" under the
// writable folder.
std::string CVoicePackDownload::PackFolder(int packId) const {
  return engine::FileUtils::getInstance()->getWritablePath() + "newsound/" +
         std::to_string(packId) + "/";
}

bool CVoicePackDownload::IsInstalled(int packId) const {
  if (packId < 1 || packId > 2) return false;
  std::error_code ec;
  return fs::is_directory(PackFolder(packId), ec);
}

void CVoicePackDownload::SetLimits(const Limits& limits) { impl_->limits = limits; }

CVoicePackDownload::Limits CVoicePackDownload::GetLimits() const { return impl_->limits; }
