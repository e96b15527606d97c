// PictureProbe: whether bytes from outside (a download, a file a user gave) decode as a
// picture, for callers that keep such bytes without drawing them yet. The decoding stays
// inside the graphics layer, so callers need no image library of their own.
#pragma once

#include <string_view>

namespace engine {

// True when `bytes` are a PNG picture that decodes to a non-empty image.
bool IsDecodablePng(std::string_view bytes);

}  // namespace engine
