/*
 * Accepts client connections, keeps the table of open sessions and hands each packet to the login
 * service, the match service or a room according to the session's stage. A packet first has to
 * match a known message pair and its body bounds, and only then is it routed. Gateway requests are
 * what move a logged-on session between the login service and a room, by changing its stage and
 * roomId. sessions_ and sessionsByAddress_ are changed together, on accept and on close, because
 * the connection caps are judged from both.
 */
#include "server/net/DdzServices.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "protocol/records/RoomRecords.h"
#include "server/net/ClientMessageRules.h"
#include "server/net/HornBlast.h"
#include "server/net/TaskMessages.h"

namespace ddzserver {

namespace {

// Takes the first list by value, so the caller's own list stays as it was. The constructor calls
// it twice with the same arguments, which keeps the rooms the login service lists equal to the
// rooms created.
std::vector<RoomInfo> WithRooms(std::vector<RoomInfo> rooms, const std::vector<RoomInfo>& more) {
  rooms.insert(rooms.end(), more.begin(), more.end());
  return rooms;
}

}  // namespace

// Members are built in the order the header declares them: matches_ has to exist before login_,
// whose room list includes matches_.Rooms(). The callback given to login_ reads rooms_, which is
// built later and filled in the body below, so it gives useful answers only once construction is
// over.
DdzServices::DdzServices(asio::io_context& io, CServerStore& store, ServicesOptions options,
                         std::vector<RoomInfo> rooms)
    : io_(io),
      store_(store),
      options_(std::move(options)),
      ledger_(store),
      acceptor_(io),
      acceptRetry_(io),
      acceptFailures_(std::chrono::milliseconds(options_.repeatedLogIntervalMs)),
      refusedInAll_(std::chrono::milliseconds(options_.repeatedLogIntervalMs)),
      refusedByAddress_(std::chrono::milliseconds(options_.repeatedLogIntervalMs)),
      epoch_(std::chrono::steady_clock::now()),
      matches_(store, options_.matches),
      login_(store, options_, WithRooms(rooms, matches_.Rooms()),
             [this](uint32_t userId) { return RunningHandRoom(userId); }),
      horns_(store) {
  for (const RoomInfo& room : WithRooms(rooms, matches_.Rooms())) {
    rooms_[room.serverId] =
        std::make_unique<CRoomService>(io, room, options_, store, ledger_, epoch_, robotsInUse_);
    // Hands out a fixed deal once: the entry is erased as it is copied out, so the same user's
    // following hand finds none and false is returned.
    rooms_[room.serverId]->SetFixedDealSource([this](uint32_t userId, FixedDeal& out) {
      auto it = fixedDeals_.find(userId);
      if (it == fixedDeals_.end()) return false;
      out = it->second;
      fixedDeals_.erase(it);
      return true;
    });
  }
  MatchLobby lobby;
  // Visits logged-on sessions in the Plaza stage only; those waiting for a room logon or already
  // in a room are passed over.
  lobby.forEachPlazaSession = [this](const std::function<void(CServerSession&)>& fn) {
    for (auto& [id, session] : sessions_) {
      if (session->stage == SessionStage::Plaza && session->userId != 0) fn(*session);
    }
  };
  matches_.Bind([this](uint16_t serverId) { return Room(serverId); }, std::move(lobby));
}

// Stop runs while the members are still alive, since closing a session calls back into the rooms
// and the session maps.
DdzServices::~DdzServices() { Stop(); }

bool DdzServices::Start() {
  asio::error_code ec;
  const auto address = asio::ip::make_address(options_.bindAddress, ec);
  if (ec) {
    engine::log("services: bad bind address %s: %s", options_.bindAddress.c_str(),
                ec.message().c_str());
    return false;
  }
  const asio::ip::tcp::endpoint endpoint(address, options_.loginPort);
  acceptor_.open(endpoint.protocol(), ec);
  // Each step runs only if the one before left ec clear, so the first failure is the one logged
  // below. Address reuse is set before bind, where it takes effect.
  if (!ec) acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    engine::log("services: cannot listen on %s:%u: %s", options_.bindAddress.c_str(),
                options_.loginPort, ec.message().c_str());
    return false;
  }
  // With port 0 the system picks the port at bind, so the real number is read back here before the
  // login service is told of it.
  loginPort_ = acceptor_.local_endpoint().port();
  login_.SetListenAddress(options_.bindAddress, loginPort_);
  engine::log("services: login service listening on %s:%u (at most %d connections, %d per address)",
              options_.bindAddress.c_str(), loginPort_, options_.maxConnections,
              options_.maxConnectionsPerAddress);
  Accept();
  return true;
}

void DdzServices::Stop() {
  asio::error_code ignored;
  acceptor_.close(ignored);
  acceptRetry_.cancel();
  // Closing a session leads to OnSessionClosed, which erases it from sessions_. The loop walks a
  // copy, which also keeps the session objects alive meanwhile.
  auto sessions = sessions_;
  for (auto& [id, session] : sessions) session->Close("the server stops");
  sessions_.clear();
  sessionsByAddress_.clear();
}

int DdzServices::DropUserConnections(uint32_t userId) {
  // Sessions that have not logged on carry user id 0, so letting 0 through would close all of
  // them.
  if (userId == 0) return 0;
  // The matches are gathered before the first is closed, because closing erases from the map being
  // searched.
  std::vector<std::shared_ptr<CServerSession>> matching;
  for (const auto& [id, session] : sessions_) {
    if (session->userId == userId) matching.push_back(session);
  }
  for (auto& session : matching) session->Close("dropped by the test hook");
  return static_cast<int>(matching.size());
}

void DdzServices::FixNextDeal(uint32_t userId, const FixedDeal& deal) {
  if (userId == 0) return;
  fixedDeals_[userId] = deal;
  engine::log("services: the next deal at the table of user %u is fixed", userId);
}

CRoomService* DdzServices::Room(uint16_t serverId) {
  auto it = rooms_.find(serverId);
  return it == rooms_.end() ? nullptr : it->second.get();
}

// The room a returning player belongs in, or 0 for none. Rooms are tried in ascending id order and
// the first match wins.
uint16_t DdzServices::RunningHandRoom(uint32_t userId) const {
  for (const auto& [id, room] : rooms_) {
    if (room->HasRunningHand(userId)) return id;
    // An entrant of a running match goes back to it, between its hands too.
    if (room->Match() != nullptr && room->Match()->KeepsUser(userId)) return id;
  }
  return 0;
}

void DdzServices::Accept() {
  acceptor_.async_accept([this, alive = std::weak_ptr<char>(alive_)](
                             const asio::error_code& ec, asio::ip::tcp::socket socket) {
    // Has to come before any member is touched: once alive_ is gone, so is the object behind this.
    if (alive.expired()) return;  // an accept that completed just before the services went
    if (ec == asio::error::operation_aborted) return;
    if (ec) return OnAcceptFailed(ec);
    acceptRetryMs_ = 0;
    OnAccepted(std::move(socket));
    // The next accept is started only after this connection is registered, so one accept is
    // pending at a time and the caps see up-to-date counts.
    Accept();
  });
}

// Failing again at once would spin while no descriptor is free: the next try waits,
// longer each time up to a bound, and the failure is logged once per interval.
void DdzServices::OnAcceptFailed(const asio::error_code& ec) {
  // The wait starts at the minimum and doubles up to the maximum: with bounds of 50 and 300 ms it
  // runs 50, 100, 200, 300, 300. A successful accept sets it back to 0, so the next failure starts
  // at the minimum again.
  acceptRetryMs_ = acceptRetryMs_ == 0 ? options_.acceptRetryMinMs
                                       : std::min(acceptRetryMs_ * 2, options_.acceptRetryMaxMs);
  uint64_t unlogged = 0;
  if (acceptFailures_.ShouldLog(unlogged)) {
    engine::log("services: accept failed: %s (%llu more failures since the last line; %zu "
                "connections open; next try in %lld ms)",
                ec.message().c_str(), static_cast<unsigned long long>(unlogged),
                sessions_.size(), static_cast<long long>(acceptRetryMs_));
  }
  acceptRetry_.expires_after(std::chrono::milliseconds(acceptRetryMs_));
  acceptRetry_.async_wait([this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& e) {
    // A timer handler already queued when Stop cancels still arrives without an error, hence the
    // check that the acceptor is open.
    if (!e && !alive.expired() && acceptor_.is_open()) Accept();
  });
}

bool DdzServices::RefuseOverCap(asio::ip::tcp::socket& socket, const std::string& address) {
  RepeatedLog* log = nullptr;
  const char* reason = nullptr;
  auto it = sessionsByAddress_.find(address);
  // The new connection is not counted yet, so reaching the cap is enough to refuse: with a cap of
  // 3, the fourth is refused while three are open. The total is tested first, and each cap has its
  // own log limiter, so a flood against one does not silence the other.
  if (static_cast<int>(sessions_.size()) >= options_.maxConnections) {
    log = &refusedInAll_;
    reason = "the server's connection cap is reached";
  } else if (it != sessionsByAddress_.end() && it->second >= options_.maxConnectionsPerAddress) {
    log = &refusedByAddress_;
    reason = "the cap per address is reached";
  } else {
    return false;
  }
  uint64_t unlogged = 0;
  if (log->ShouldLog(unlogged)) {
    engine::log("services: connection from %s refused: %s (%zu open; %llu more refused so "
                "since the last line)",
                address.c_str(), reason, sessions_.size(),
                static_cast<unsigned long long>(unlogged));
  }
  asio::error_code ignored;
  socket.close(ignored);
  return true;
}

void DdzServices::OnAccepted(asio::ip::tcp::socket socket) {
  asio::error_code ec;
  const auto endpoint = socket.remote_endpoint(ec);
  // The peer may be gone already, and then its address cannot be read. Such connections share the
  // key "?" and count together against the per-address cap.
  const std::string address = ec ? std::string("?") : endpoint.address().to_string();
  if (RefuseOverCap(socket, address)) return;
  socket.set_option(asio::ip::tcp::no_delay(true), ec);
  const uint32_t id = nextSessionId_++;
  auto session = std::make_shared<CServerSession>(std::move(socket), id, address, options_, *this);
  // The session is entered in both maps before it starts, so a close at any later moment finds its
  // entries to remove.
  sessions_[id] = session;
  ++sessionsByAddress_[address];
  session->Start();
}

void DdzServices::OnPacket(CServerSession& session, uint16_t main, uint16_t sub,
                           const uint8_t* body, size_t len) {
  const ClientMessageRule* rule = FindClientMessage(main, sub);
  if (rule == nullptr) {
    session.Close("unknown message (" + std::to_string(main) + "," + std::to_string(sub) + ")");
    return;
  }
  // Handlers further on may rely on these bounds. A horn, for instance, arrives with 8 to 264 body
  // bytes, and a gateway request with exactly 2.
  if (len < rule->minBody || len > rule->maxBody) {
    session.Close("message (" + std::to_string(main) + "," + std::to_string(sub) +
                  ") with a body of " + std::to_string(len) + " bytes");
    return;
  }
  if (main == 0) return;  // the client's answer to the keep-alive
  if (main == 100) return OnGateway(session, body);
  // Match messages go to the match service from the lobby and to the room from inside one. In the
  // two remaining stages they fall through to the switch, where a session waiting for its room
  // logon is closed unless the login service takes the message.
  if (main == 43 && session.stage == SessionStage::Plaza) {
    return matches_.OnLoginPacket(session, sub, body, len);
  }
  if (main == 43 && session.stage == SessionStage::InRoom) {
    if (CRoomService* room = Room(session.roomId)) room->OnPacket(session, main, sub, body, len);
    return;
  }

  switch (session.stage) {
    case SessionStage::Fresh:
    case SessionStage::Plaza:
      if (main == 203 && sub == 504 && session.stage == SessionStage::Plaza) {
        return OnLobbyHorn(session, body, len);
      }
      return login_.OnPacket(session, main, sub, body, len);
    case SessionStage::RoomPending: {
      CRoomService* room = Room(session.roomId);
      // The room logon is the one room message accepted here. Account requests are still answered,
      // and anything else closes the connection.
      if (main == 7 && sub == 11 && room != nullptr) return room->OnLogon(session, body, len);
      if (login_.OnAccountRequest(session, main, sub, body, len)) return;
      session.Close("message (" + std::to_string(main) + "," + std::to_string(sub) +
                    ") before the room logon");
      return;
    }
    case SessionStage::InRoom: {
      // A horn blown in a room goes to that room; every other account request is the
      // login service's wherever the client is.
      const bool horn = main == 203 && sub == 504;
      CRoomService* room = Room(session.roomId);
      // The horn test comes first so that the login service is never offered a horn blown in a
      // room. What it declines goes on to the room.
      if (!horn && login_.OnAccountRequest(session, main, sub, body, len)) {
        // A relief paid at a table: the room shows the new gold to everybody.
        if (main == 14 && sub == 13 && room != nullptr) room->RefreshGold(session.userId);
        return;
      }
      if (room != nullptr) room->OnPacket(session, main, sub, body, len);
      return;
    }
  }
}

void DdzServices::OnLobbyHorn(CServerSession& session, const uint8_t* body, size_t len) {
  const auto account = store_.findById(session.userId);
  // If the account is not found, the nickname is empty and the line is judged against that.
  const HornBlast blast =
      BlowHorn(horns_, session.userId, account ? account->nickname : std::string(), body, len);
  if (blast.blown) {
    for (auto& [id, other] : sessions_) {
      // Listeners in the lobby, on the way to a room and inside rooms are all included, and so is
      // the sender.
      if (other->userId != 0 && other->stage != SessionStage::Fresh) {
        other->Send(23, 300, blast.message.data(), blast.message.size());
      }
    }
    engine::log("login: user %u blew a horn to everybody", session.userId);
  } else {
    engine::log("login: user %u: a horn is not blown: %s", session.userId, blast.refusal);
  }
  SendProps(session, horns_, session.userId);  // the horns left, either way
}

void DdzServices::OnGateway(CServerSession& session, const uint8_t* body) {
  CMD_GR_LoginRoom request;
  std::memcpy(&request, body, sizeof(request));
  if (session.stage == SessionStage::Fresh) {
    session.Close("gateway request before the logon");
    return;
  }
  // An unknown room gets a refusal and leaves the stage and roomId alone, so the client stays
  // where it was. Id 0 is let through because it means the login service.
  if (request.wServerID != 0 && Room(request.wServerID) == nullptr) {
    engine::log("gateway: session %u (user %u): unknown room %u refused", session.Id(),
                session.userId, request.wServerID);
    session.SendEmpty(100, 101);
    return;
  }
  if (session.stage == SessionStage::InRoom && request.wServerID == session.roomId) {
    // Already there: the answer is the same, the seat is kept.
    CMD_GR_LoginRoomRet same{};
    same.wServerID = request.wServerID;
    session.SendRecord(100, 100, same);
    return;
  }
  // The old room is told before roomId is overwritten. A move from room 5 to room 7 leaves 5
  // first, then waits in RoomPending with roomId 7 until the room logon arrives there.
  if (session.stage == SessionStage::InRoom) {
    if (CRoomService* room = Room(session.roomId)) room->OnSessionLeft(session);
  }
  CMD_GR_LoginRoomRet answer{};
  answer.wServerID = request.wServerID;
  if (request.wServerID == 0) {
    session.stage = SessionStage::Plaza;
    session.roomId = 0;
  } else {
    session.stage = SessionStage::RoomPending;
    session.roomId = request.wServerID;
  }
  engine::log("gateway: session %u (user %u) routed to %s %u", session.Id(), session.userId,
              request.wServerID == 0 ? "the login service" : "room", request.wServerID);
  session.SendRecord(100, 100, answer);
}

void DdzServices::OnSessionClosed(CServerSession& session) {
  // Only a session logged on to a room is reported to it; one still in RoomPending has not been
  // accepted there.
  if (session.stage == SessionStage::InRoom) {
    if (CRoomService* room = Room(session.roomId)) room->OnSessionLeft(session);
  }
  // The session object lives on until its pending handlers have run.
  auto self = session.shared_from_this();
  // The address count drops only when an entry was really erased, so it cannot be lowered twice
  // for one session. Addresses that reach 0 are removed, which keeps the map from growing with
  // every peer ever seen.
  if (sessions_.erase(session.Id()) > 0) {
    auto it = sessionsByAddress_.find(session.Address());
    if (it != sessionsByAddress_.end() && --it->second <= 0) sessionsByAddress_.erase(it);
  }
  asio::post(io_, [self] {});
}

}  // namespace ddzserver
