// The lobby's description of one room server.
#pragma once

#include <string>

struct tagGameRoomInfo {
  int serverId = 0;         // "ServerID"
  std::string description;  // "Description"
  std::string imgPath;      // "ImgPath"
};
