// The relief offer a poor player meets in the lobby and at the tables. Poor means gold and
// bank together below 1000. The ordinary task list (list B of the task data) decides what
// opens: the purchase offer (kind 11, "prompt_buy_newbit") when task 5099 is marked (state
// 3), else the relief notice (kind 13) with "prompt_jiujijin" when task 9000 is open
// (state 3), else the relief notice with an empty text. A list of at most one task opens
// nothing (a server without tasks offers nothing). The relief notice's OK button claims
// the relief (Claim; CNotificationLayer).
//
// Threads: main thread only.
#pragma once

#include "engine/gfx/Node.h"

namespace relief_offer {

constexpr long long kPoorBelow = 1000;

bool IsPoor();
// Asks again for the ordinary tasks, forgetting the states the last answer left, so that
// the offer follows the server's present word.
void RequestTasks();
// Opens the offer on `parent`; false when nothing opened.
bool Open(engine::Node* parent);

// Claims the relief (14/13). Its answer arrives as EN_NOTIFY_MISSION_REWARD, which a task
// reward's answer posts as well: the claim is remembered until its answer is taken.
void Claim();
// True, once, for the answer of a claim made with Claim(); false for a task reward's.
bool TakeClaimAnswer();

}  // namespace relief_offer
