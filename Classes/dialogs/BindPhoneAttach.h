// Attach and remove functions of the phone-binding dialog (tag 21). Until that dialog is
// part of this client, attaching opens the shared "not available" notice under its tag.
//
// Threads: main thread only.
#pragma once

#include "engine/gfx/Node.h"

void AppendBindPhoneLayer(engine::Node* parent);
void RemoveBindPhoneLayer(engine::Node* parent);
