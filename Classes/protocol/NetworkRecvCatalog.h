// The catalog of every message the client can receive: one prototype per (main, sub)
// pair, handed to the network proxy's prototype table once at start.
//
// Threads: main thread at start-up (registration); UnpackThroughEveryPrototype runs on the
// calling thread only and touches no shared state but its own prototypes.
#pragma once

#include <cstddef>
#include <functional>

class CNetMsg;

namespace protocol {

// Calls `add` once with a new prototype of every receive class of the catalog, in catalog
// order; `add` takes ownership.
void ForEachRecvPrototype(const std::function<void(CNetMsg*)>& add);

// Registers the whole catalog into CNetProxy's prototype table (the application state's
// _RegisterNetworkRecvMessage step).
void RegisterNetworkRecvMessages();

// Unpacks `len` arbitrary bytes, taken as one whole packet, through a new object of every
// registered prototype, and packs again every object that accepted them. Returns how many
// accepted. For the fuzz target: no input may read or write out of bounds.
unsigned int UnpackThroughEveryPrototype(const unsigned char* data, size_t len);

}  // namespace protocol
