// Attach and remove functions of the table's complaint layer (ComplainLayer, tag 1009).
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Node.h"

class ComplainLayer;

// Adds a complaint layer to `parent` at z 9999 under tag 1009 and returns it; returns the
// one already there instead of a second; nothing without a parent.
std::shared_ptr<ComplainLayer> AppendComplainLayer(engine::Node* parent);
// Takes tag 1009 off `parent`; nothing without a parent.
void RemoveComplainLayer(engine::Node* parent);
