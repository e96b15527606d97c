// Attach and remove functions of the registration (tag 22) and phone-binding (tag 21)
// dialogs. Until those dialogs are part of this client, both open the shared "not
// available" notice under their tag.
//
// Threads: main thread only.
#pragma once

#include "engine/gfx/Node.h"

void AppendBindPhoneLayer(engine::Node* parent);
void RemoveBindPhoneLayer(engine::Node* parent);
// `mode`: 0 registration, 1 password recovery.
void AppendRegisterLayer(engine::Node* parent, int mode);
void RemoveRegisterLayer(engine::Node* parent);
