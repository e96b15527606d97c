/*
 * Decides whether an image view shows a prop's prize picture by building the download address,
 * finding the local copy saved for it and comparing that copy with the server's source file.
 */
#include "PrizePictureCheck.h"

#include <fstream>
#include <iterator>
#include <string>

#include "base/CGlobal.h"
#include "base/SafeFormat.h"
#include "web/ui/CDownloadImage.h"

namespace scenetest {
namespace {

// A file that cannot be opened yields an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool ShowsServedPrizePicture(const engine::ui::ImageView& image, int propId) {
  std::string url;
  if (!FormatIntegers(CGlobal::getInstance()->GetText("NL_TurnTable_ImageURL"), {propId}, url)) return false;
  const std::string saved = CDownloadImage::PicturePath(url);
  const std::string served =
      ReadAll(std::string(DDZ_SOURCE_DIR) + "/server/prizepictures/" + std::to_string(propId) + ".png");
  // Without the check on `served`, two unreadable files would compare as equal.
  return image.getImage().getName() == saved && !served.empty() && ReadAll(saved) == served &&
         image.getChildByTag(CDownloadImage::kPlaceholderTag) == nullptr;
}

}  // namespace scenetest
