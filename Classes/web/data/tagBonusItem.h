// One prize of the login bonus or of the table's bonus box.
#pragma once

#include <string>

struct tagBonusItem {
  std::string image;  // "Image"
  std::string name;   // "Name"
  int propType = 0;   // "PropType"
  int reserved = 0;   // always 0 when read from an answer
};
