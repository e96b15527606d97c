// The graphics reload after the graphics context was lost (a new rendering surface on a
// device): every cached texture and atlas is read again from its file, every font is
// opened again and every label renders its text again. Nodes keep their handles: the new
// pixels go into the same Texture and SpriteFrame objects, so the scene graph stays as
// it is.
//
// Threads: main thread only.
#pragma once

namespace engine {

struct GraphicsReloadReport {
  int textures = 0;  // read again from their files
  int atlases = 0;
  int fonts = 0;     // closed, to open again on next use
};

GraphicsReloadReport ReloadAllGraphics();

}  // namespace engine
