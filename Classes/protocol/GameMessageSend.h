// Sending a game message (main command 17) whose sub-command is chosen at run time: the
// classic and the wildcard table send the same records under different sub-commands.
//
// Threads: main thread (the messages go through the hub to the network proxy).
#pragma once

#include <cstdint>

#include "protocol/CPureNetOutMessage.h"
#include "protocol/CSingleTypeNetOutMessage.h"

namespace net_send {

constexpr uint16_t kMainGame = 17;

// `record` as the body of game message `sub`.
template <typename Record>
void SendGameRecord(uint16_t sub, const Record& record) {
  // The record's class is fixed at compile time, so the message is re-headed.
  auto* msg = new CSingleTypeNetOutMessage<Record, kMainGame, 0>();
  msg->InitBaseInfo(sub, kMainGame);
  msg->body = record;
  msg->SendSelfToNetwork();
}

// Game message `sub` without a body (a pass, the return acknowledgement).
inline void SendEmptyGameMessage(uint16_t sub) {
  auto* msg = new CPureNetOutMessage<kMainGame, 0>();
  msg->InitBaseInfo(sub, kMainGame);
  msg->SendSelfToNetwork();
}

}  // namespace net_send
