// The answer to a granted bonus, the same for the login bonus and the table's gold box:
// the account's chips and credit, the claims left, and under "Data" the list of prizes
// shown with the one just granted marked by its index.
#pragma once

#include <string>
#include <vector>

#include "server/store/CServerStore.h"

namespace ddzserver {

struct BonusItem {
  std::string name;
  int propType = 0;  // 0 gold, 1 credit
  std::string image;
};

std::string BonusAnswer(const AccountRecord& account, int remaining, int grantedIndex,
                        const std::vector<BonusItem>& items);

}  // namespace ddzserver
