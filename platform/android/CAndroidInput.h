// The host's touches and keys, in surface pixels (origin top left, y down), turned into
// design points (origin bottom left, y up, placed like the picture by the director's
// resolution policy) for the user interface. Pointer ids are the host's own and are kept.
//
// Threads: the rendering thread only (the host's glue queues its input events there).
#pragma once

#include "engine/gfx/Geometry.h"

namespace android_input {

// The key code of the device's back key.
constexpr int kKeyCodeBack = 4;

engine::Vec2 SurfaceToDesign(float x, float y);

void TouchBegan(int id, float x, float y);
void TouchMoved(int id, float x, float y);
void TouchEnded(int id, float x, float y);
void TouchCancelled(int id, float x, float y);
// True when the key was the back key (handed on); other keys are left to the host.
bool KeyDown(int keyCode);
// Touches still held when the application goes to the background are cancelled.
void EnterBackground();

}  // namespace android_input
