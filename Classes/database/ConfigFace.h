// One face (avatar) the shop sells, an entry of the remote configuration's "FaceConfig".
#pragma once

#include <string>

struct ConfigFace {
  int faceId = 0;         // "FaceID"
  int propId0 = 0;        // "PropID_0": prop of the first price
  int chips0 = 0;         // "Chips_0": first price in chips
  int propId1 = 0;        // "PropID_1"
  int chips1 = 0;         // "Chips_1"
  bool vipFree = false;   // "VipFree" not 0
  std::string path;       // "Path": picture
  bool hide = false;      // "Hide" not 0
};
