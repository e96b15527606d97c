// Whether a prize picture on screen is the one ddz-server serves for a prop.
#pragma once

#include "engine/ui/ImageView.h"

namespace scenetest {

// True when `image` shows the downloaded picture of `propId` (its file holds the bytes the
// server's picture folder has for it) and its download placeholder is gone.
bool ShowsServedPrizePicture(const engine::ui::ImageView& image, int propId);

}  // namespace scenetest
