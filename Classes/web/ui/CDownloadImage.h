// Pictures by URL (prize and activity pictures) for image widgets. A picture is fetched
// once through the engine's HTTP client and kept in the writable folder under the MD5 of
// its URL; later calls for the same URL load that file. While a download runs the widget
// shows a spinning placeholder, and the picture goes into the widget only if the widget
// is still on the running scene when the answer comes. A body that is not a PNG picture
// is never saved.
//
// Threads: main thread only. The HTTP client runs the transfers on its worker and calls
// the completions back on the main thread, so nothing here is locked.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/HttpClient.h"
#include "engine/ui/ImageView.h"

// One download waiting for its answer.
struct tagImgDownload {
  std::string fileName;  // MD5 of the URL
  std::string url;
  std::weak_ptr<engine::ui::ImageView> widget;  // weak: the widget may leave meanwhile
  int tag = 0;                                  // the tag given to the widget
};

class CDownloadImage {
 public:
  static constexpr int kFirstWidgetTag = 100000000;  // the counter before the first use
  static constexpr int kPlaceholderTag = 9999999;
  static constexpr const char* kPlaceholderImage = "common/sloading.png";
  static constexpr float kPlaceholderTurnSeconds = 2.0f;
  static constexpr unsigned kPlaceholderTurns = 10;

  static CDownloadImage* getInstance();

  // Fills `widget` with the picture at `url`: from the saved file when there is one,
  // otherwise after a download (with the placeholder meanwhile). Nothing for an empty URL
  // or a null widget.
  void downloadImage(const std::string& url, const std::shared_ptr<engine::ui::ImageView>& widget);

  // The saved picture of `url`: the writable folder, the URL's MD5 and ".png".
  static std::string PicturePath(const std::string& url);
  // True when `bytes` decode as a PNG picture.
  static bool IsDecodablePng(const std::string& bytes);

  const std::deque<tagImgDownload>& GetPending() const { return pending_; }
  int GetLastWidgetTag() const { return nextTag_; }

  // Forgets the pending downloads and restarts the tag counter; answers to downloads sent
  // before the reset are ignored. Test fixtures call it in SetUp/TearDown.
  void ResetForTests();

  // Internal: the completion of every picture download.
  void onHttpRequestCompleted(const engine::HttpResponse& response);

  CDownloadImage(const CDownloadImage&) = delete;
  CDownloadImage& operator=(const CDownloadImage&) = delete;

 private:
  CDownloadImage() = default;
  static void AddPlaceholder(engine::ui::ImageView& widget);
  static void FillIfOnScene(const tagImgDownload& record, const std::string& path);

  std::deque<tagImgDownload> pending_;
  int nextTag_ = kFirstWidgetTag;
  uint64_t generation_ = 0;  // bumped by ResetForTests
};
