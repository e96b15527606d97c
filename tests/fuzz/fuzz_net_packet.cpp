// Feeds arbitrary bytes through the receive path of the network thread: the stream
// buffer, the packet cutting, the decipher and the unpacking through the prototype table
// (the whole receive catalog), and straight through every prototype as well.
//
// The first byte picks the mode:
//   0: the rest is a wire stream from the server, fed in chunks whose sizes come from it;
//   1: the rest is a sequence of plain packets, enciphered as the server would, so the
//      unpackers see well-formed ciphertext;
//   2: the rest is one packet body unpacked through every prototype of the catalog.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/net/CNetCrypto.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetMsgHead.h"
#include "base/net/CNetPacketReader.h"
#include "base/net/CNetProxy.h"
#include "base/net/CSocketBuf.h"
#include "engine/core/Log.h"
#include "protocol/NetworkRecvCatalog.h"

namespace {

uint32_t FixedKey() { return 0x12345678u; }

struct Session {
  CNetCrypto client{CNetCrypto::Role::Client};
  CNetCrypto server{CNetCrypto::Role::Server};
  CSocketBuf stream;
  std::vector<unsigned char> packet = std::vector<unsigned char>(CNetMsg::kPacketBufferSize);

  Session() {
    // The client speaks first: both sides learn the (fixed) key.
    client.SetKeySource(&FixedKey);
    unsigned char first[CNetMsg::kPacketBufferSize] = {8, 0, 0, 0, 0, 0, 1, 0};
    unsigned short n = client.EncryptBuffer(first, 8, sizeof first);
    server.CrevasseBuffer(first, n);
  }

  // Cuts and decodes every whole packet held; false once the stream is unusable.
  bool Drain() {
    while (true) {
      unsigned int len = 0;
      CNetMsgHead head;
      auto result = CNetPacketReader::ReadPacket(stream, client, packet.data(), len, head);
      if (result == CNetPacketReader::Result::NeedMore) return true;
      if (result == CNetPacketReader::Result::DecipherFailed) return false;
      if (result == CNetPacketReader::Result::Packet) {
        delete CNetProxy::getInstance()->DecodePacket(packet.data(), len, head);
      }
    }
  }

  bool Feed(const uint8_t* data, size_t n) {
    while (n > 0) {
      int space = stream.FreeSpace();
      if (space <= 0) return false;
      size_t take = n < static_cast<size_t>(space) ? n : static_cast<size_t>(space);
      std::memcpy(stream.WritePos(), data, take);
      stream.OnRecvNewData(static_cast<int>(take));
      data += take;
      n -= take;
      if (!Drain()) return false;
    }
    return true;
  }
};

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::setLogSink([](const std::string&) {});  // keep the fuzzer's output readable
  protocol::RegisterNetworkRecvMessages();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpOnce();
  if (size < 1) return 0;
  const uint8_t mode = data[0] % 3;
  ++data;
  --size;
  Session session;

  if (mode == 0) {
    while (size > 0) {
      size_t chunk = 1 + data[0] % 64;
      ++data;
      --size;
      if (chunk > size) chunk = size;
      if (!session.Feed(data, chunk)) break;
      data += chunk;
      size -= chunk;
    }
  } else if (mode == 1) {
    std::vector<unsigned char> buf(CNetMsg::kPacketBufferSize);
    while (size >= 6) {
      // Two bytes of body length, then main and sub, then the body.
      size_t body = (data[0] | (data[1] << 8)) % (CNetMsg::kPacketBufferSize - 16);
      if (body > size - 6) body = size - 6;
      const size_t len = 8 + body;
      buf[0] = static_cast<unsigned char>(len);
      buf[1] = static_cast<unsigned char>(len >> 8);
      std::memcpy(&buf[4], data + 2, 4);
      std::memcpy(&buf[8], data + 6, body);
      data += 6 + body;
      size -= 6 + body;
      unsigned short wire = session.server.EncryptBuffer(
          buf.data(), static_cast<unsigned short>(len), static_cast<unsigned short>(buf.size()));
      if (wire == 0 || !session.Feed(buf.data(), wire)) break;
    }
  } else {
    protocol::UnpackThroughEveryPrototype(data, size);
  }
  return 0;
}
