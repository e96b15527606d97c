// Attaching the lucky wheel. The wheel is a web screen, built above the dialogs; the client
// runtime installs its factory at start-up, so every scene attaches it the same way.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/gfx/Node.h"

using TurnTableFactory = std::function<std::shared_ptr<engine::Node>()>;
void SetTurnTableFactory(TurnTableFactory factory);

// Attaches the wheel to `parent` (required) at z 9999 under tag 1011, unless `parent`
// already has one. Returns the layer attached, or null (logged without a factory).
std::shared_ptr<engine::Node> AppendTurnTableLayer(engine::Node* parent);
