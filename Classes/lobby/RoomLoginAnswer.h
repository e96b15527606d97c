// What the client does when the gateway answers a room request with a server id (the
// start scene after a rejoin, the lobby after the player picked a room): the session is
// in a room now, the server becomes the current one, the room's user list starts empty,
// and the table scene of the room's kind takes over.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/SceneNode.h"

// Applies the answer to the session and the table model and returns the table scene for
// the room's kind (classic or wildcard), or null (logged) when the server is not listed or
// of another kind; the caller then tells the player the room could not be entered.
std::shared_ptr<engine::SceneNode> AcceptRoomLoginAnswer(uint16_t serverId);
