// Hand-written receive classes of the table game: the two out-card messages, whose body
// length follows from their card count, and the restored-table scene.
//
// Threads: created and unpacked on the network thread, read on the main thread.
#pragma once

#include <cstring>

#include "engine/core/Log.h"
#include "protocol/RecvBodyKinds.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LandlordRecords.h"
#include "protocol/records/WildcardRecords.h"

namespace net_recv {

// 17/103: 6-byte head and n cards (capacity 32). Rejected when n exceeds a hand or the
// cards the body holds.
class CServerOutCard : public CWholeBodyRecvMessage<CMD_S_OutCard, 17, 103> {
 public:
  unsigned int Unpack(unsigned char* src) override;
  CNetMsg* Create() override { return new CServerOutCard(); }
};

// 17/303: 46 bytes, taken as they come up to 46; rejected without a whole head or with a
// count above a hand.
class lz_CServerOutCard : public CWholeBodyRecvMessage<CMD_LZ_S_OutCard, 17, 303> {
 public:
  unsigned int Unpack(unsigned char* src) override;
  CNetMsg* Create() override { return new lz_CServerOutCard(); }
};

// 23/101: the restored table, copied whole (at most 512 bytes). The body has no status
// byte; the reader picks the record by the table model's status and calls ReadAs.
class CGfGameScene : public CWholeBodyRecvMessage<tagGameSceneData, 23, 101> {
 public:
  CNetMsg* Create() override { return new CGfGameScene(); }

  // Copies the body into `out` when it holds at least a whole T; false (logged) otherwise.
  template <typename T>
  bool ReadAs(T& out) const {
    static_assert(sizeof(T) <= sizeof(tagGameSceneData), "a scene record fits the body");
    if (bodyLength < sizeof(T)) {
      engine::log("game scene: %u bytes, a %zu-byte record expected", bodyLength, sizeof(T));
      return false;
    }
    std::memcpy(&out, &body, sizeof(T));
    return true;
  }
};

}  // namespace net_recv
