/*
 * Fills image widgets with pictures fetched by URL and kept as files. A request with no saved file
 * becomes a pending record, whose tag is written both on the widget and on the HTTP request. The
 * answer finds its record by that tag, the body is checked and saved, and the widget is then
 * looked up in the running scene by the same tag. The pending queue, the tag counter and the
 * generation number are the shared state behind this matching.
 */
#include "web/ui/CDownloadImage.h"

#include <algorithm>
#include <vector>

#include "base/Utils.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/PictureProbe.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/Repeat.h"
#include "engine/gfx/actions/RotateBy.h"
#include "engine/gfx/actions/Sequence.h"

namespace {

// Every node below `node` (depth first) whose tag is `tag`.
void CollectByTag(const engine::Node& node, int tag, std::vector<engine::Node*>& found) {
  for (const auto& child : node.getChildren()) {
    if (child->getTag() == tag) found.push_back(child.get());
    CollectByTag(*child, tag, found);
  }
}

}  // namespace

CDownloadImage* CDownloadImage::getInstance() {
  static CDownloadImage* instance = new CDownloadImage();  // never destroyed
  return instance;
}

std::string CDownloadImage::PicturePath(const std::string& url) {
  // Only the digest names the file: nothing of the URL reaches the path.
  return getFilePath(getMD5(url) + ".png");
}

bool CDownloadImage::IsDecodablePng(const std::string& bytes) {
  return engine::IsDecodablePng(bytes);
}

void CDownloadImage::downloadImage(const std::string& url,
                                   const std::shared_ptr<engine::ui::ImageView>& widget) {
  if (url.empty() || widget == nullptr) return;

  const std::string path = PicturePath(url);
  if (engine::FileUtils::getInstance()->isFileExist(path)) {
    widget->loadTexture(path);
    return;
  }

  tagImgDownload record;
  record.fileName = getMD5(url);
  record.url = url;
  record.widget = widget;
  // The counter is raised before use, so the first download gets 100000001. If the widget starts
  // another download before the first answer comes, it carries the newer tag, and the older answer
  // no longer finds it.
  record.tag = ++nextTag_;
  widget->setTag(record.tag);
  pending_.push_back(record);

  AddPlaceholder(*widget);

  auto request = std::make_shared<engine::HttpRequest>();
  request->method = engine::HttpRequest::Method::Get;
  request->url = url;
  request->tag = std::to_string(record.tag);
  // Captured by value, because ResetForTests restarts the tags: a late answer tagged 100000001
  // could otherwise match a new record with the same tag.
  const uint64_t generation = generation_;
  request->onComplete = [this, generation](const engine::HttpResponse& response) {
    if (generation == generation_) onHttpRequestCompleted(response);
  };
  engine::HttpClient::getInstance()->send(request);
}

void CDownloadImage::AddPlaceholder(engine::ui::ImageView& widget) {
  auto placeholder = engine::Sprite::createWithFile(kPlaceholderImage);
  if (placeholder == nullptr) return;
  placeholder->setPosition(0, 0);
  widget.addChild(placeholder, 0, kPlaceholderTag);
  // Ten turns of 2 seconds each, so the placeholder hides itself after 20 seconds even when no
  // picture replaces it.
  placeholder->runAction(engine::Sequence::create(
      {engine::Repeat::create(engine::RotateBy::create(kPlaceholderTurnSeconds, 360.0f),
                              kPlaceholderTurns),
       engine::Hide::create()}));
}

void CDownloadImage::onHttpRequestCompleted(const engine::HttpResponse& response) {
  // Answers come in sending order, so this is the oldest record; the tag on the request
  // confirms it.
  const std::string requestTag = response.request ? response.request->tag : std::string();
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const tagImgDownload& r) {
    return std::to_string(r.tag) == requestTag;
  });
  if (it == pending_.end()) {
    engine::log("CHTTPDownImg answer without a pending download (tag %s)", requestTag.c_str());
    return;
  }
  // Copied because the erase ends the element's life. Erasing before the checks means a failed
  // answer leaves no pending record behind.
  const tagImgDownload record = *it;
  pending_.erase(it);

  if (!response.succeeded) {
    engine::log("response failed! error buffer: %s", response.errorText.c_str());
    return;
  }
  // The check must come before the write: downloadImage loads an existing file without looking at
  // its content, so a bad one would be used on each later call.
  if (!IsDecodablePng(response.body)) {
    engine::log("CHTTPDownImg answer is not a PNG picture (%zu bytes), not saved",
                response.body.size());
    return;
  }
  const std::string path = getFilePath(record.fileName + ".png");
  if (!engine::FileUtils::writeFileAtomically(path, response.body)) {
    engine::log("CHTTPDownImg could not save the picture to %s", path.c_str());
    return;
  }
  engine::log("CHTTPDownImg >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>:%s", path.c_str());
  FillIfOnScene(record, path);
}

void CDownloadImage::FillIfOnScene(const tagImgDownload& record, const std::string& path) {
  const auto scene = engine::SceneNode::getRunning();
  const auto widget = record.widget.lock();
  if (scene == nullptr || widget == nullptr) return;
  std::vector<engine::Node*> found;
  // Tags can be set by other code too, so a match only proposes candidates and the pointer
  // comparison decides. If the widget is gone, the saved file still serves the next call.
  CollectByTag(*scene, record.tag, found);
  for (engine::Node* node : found) {
    // Only the record's own widget, and only while it is on the scene, is filled.
    if (node != widget.get()) continue;
    widget->loadTexture(path);
    widget->removeChildByTag(kPlaceholderTag);
  }
}

void CDownloadImage::ResetForTests() {
  pending_.clear();
  nextTag_ = kFirstWidgetTag;
  ++generation_;
}
