/*
 * Turns a requested picture name into the file's bytes in two steps: a check on the text alone
 * lets only digits plus ".png" through, and the read repeats that check before joining the name to
 * the folder. No separator or ".." can therefore become part of the path, even if a caller skips
 * the first step.
 */
#include "server/web/PrizePictures.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ddzserver {
namespace {

constexpr size_t kMaxDigits = 9;                 // prop ids fit an int
constexpr off_t kMaxPictureBytes = 1024 * 1024;  // a prize picture is a small icon

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string PrizePictureFileName(const std::string& requested) {
  static const std::string kSuffix = ".png";
  // Sizes 5 ("7.png") to 13 pass. The lower bound also keeps the unsigned subtraction below from
  // wrapping on a short name.
  if (requested.size() <= kSuffix.size() || requested.size() > kMaxDigits + kSuffix.size()) return {};
  if (requested.compare(requested.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return {};
  const auto digitsEnd = requested.end() - static_cast<long>(kSuffix.size());
  if (!std::all_of(requested.begin(), digitsEnd, IsDigit)) return {};
  return requested;
}

bool ReadPrizePicture(const std::string& folder, const std::string& fileName, std::string& out) {
  if (folder.empty() || PrizePictureFileName(fileName).empty()) return false;
  const std::string path = folder + "/" + fileName;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxPictureBytes) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace ddzserver
