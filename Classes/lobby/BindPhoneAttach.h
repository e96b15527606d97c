// Attach and remove functions of the phone-binding dialog (CBindPhoneLayer, tag 21).
//
// Threads: main thread only.
#pragma once

#include "engine/gfx/Node.h"

// Attaches a new dialog to `parent` (the running scene when null) at z 9999 under tag 21;
// nothing when one is already there.
void AppendBindPhoneLayer(engine::Node* parent);
// Takes tag 21 off `parent`; nothing without a parent.
void RemoveBindPhoneLayer(engine::Node* parent);
