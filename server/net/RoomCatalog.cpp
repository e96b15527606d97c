#include "server/net/RoomCatalog.h"

namespace ddzserver {

std::vector<RoomInfo> DefaultRooms() {
  return {
      {101, 1, kKindClassic, 1, 1},
      {102, 2, kKindClassic, 2, 5},
      {103, 3, kKindClassic, 3, 20},
      {201, 4, kKindWildcard, 4, 1},
      {202, 5, kKindWildcard, 5, 10},
  };
}

}  // namespace ddzserver
