// The web actions a screen sends on behalf of the logged-in player: their parameters are
// the player's user id and the web session value. The lobby and the table send them alike.
//
// Threads: main thread only.
#pragma once

#include "web/WebAction.h"

namespace user_web {

int UserId();
const char* Session();
// Sends an action whose parameters are the user id and the web session value.
void SendUserAction(const WebAction& action);

}  // namespace user_web
