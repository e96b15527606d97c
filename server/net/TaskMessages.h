// The task messages a logged-on client sends wherever it is (main 14, the task tips 201/9,
// the props 203/2) and the task notices the server sends after a hand: the answers are
// built from the task store.
//
// Threads: the io_context thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "server/net/CServerSession.h"
#include "server/store/CReliefLedger.h"
#include "server/store/CTaskStore.h"

namespace ddzserver {

// Answers one task, tip or props request; false when (main, sub) is not one of them.
// With a relief ledger the ordinary list holds the relief's tasks and 14/13 claims it.
bool AnswerTaskRequest(CServerSession& session, CTaskStore& tasks, uint16_t main, uint16_t sub,
                       const uint8_t* body, size_t len, std::int64_t now,
                       CReliefLedger* relief = nullptr);
// After a hand fulfilled a task: the user's task state (14/201) and the task tips (201/109).
void SendTaskNotices(CServerSession& session, CTaskStore& tasks, std::uint32_t userId,
                     std::int64_t now);
// The props answer (203/102), with the wheel's counter.
void SendProps(CServerSession& session, CTaskStore& tasks, std::uint32_t userId);

}  // namespace ddzserver
