// The client started the way the host drives it: the folders the host names, then, at the
// first surface, the same client runtime and start scene as the desktop program; later
// surfaces reload the graphics and keep everything else.
//
// Threads: the rendering thread only.
#pragma once

#include <string>

namespace android_launch {

// The folder of the packaged resources (config/, layouts, pictures, sounds) and the
// writable folder (key-value store, downloads). Before the first surface; false (logged)
// when the writable folder cannot be used or the resources lack config/main_config.xml.
bool SetFolders(const std::string& resources, const std::string& writable);

// The rendering surface was created with width x height pixels.
void SurfaceCreated(int width, int height);

}  // namespace android_launch
