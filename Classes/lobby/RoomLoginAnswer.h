// What the client does when the gateway answers a room request with a server id (the
// start scene after a rejoin, the lobby after the player picked a room): the session is
// in a room now, the server becomes the current one and the room's user list starts empty;
// the caller then shows the table of the room's kind (SceneRouter::ShowTable).
//
// Threads: main thread only.
#pragma once

#include <cstdint>

// Applies the answer to the session and the table model and returns the room's kind
// (classic or wildcard), or 0 (logged) when the server is not listed or of a kind without
// a table; the caller then tells the player the room could not be entered.
uint16_t AcceptRoomLoginAnswer(uint16_t serverId);
