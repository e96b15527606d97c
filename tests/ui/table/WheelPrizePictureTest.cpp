// The wheel's prize pictures come from ddz-server: every slot shows the picture the server
// serves for its prop (the same bytes, saved under the URL's digest) and no placeholder.
#include <string>

#include "PrizePictureCheck.h"
#include "TableFixture.h"
#include "base/DeviceBridge.h"
#include "database/CPropsData.h"
#include "database/CTaskData.h"
#include "dialogs/DialogTags.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "web/data/CGameConfig.h"
#include "web/ui/TurnTableLayer.h"

namespace table_test {
namespace {

class WheelPrizePictureTest : public TableTest {};

TEST_F(WheelPrizePictureTest, EverySlotShowsTheServersPictureOfItsProp) {
  ASSERT_TRUE(EnterClassicTable());
  CGameConfig::getInstance()->requestConfig(getVersionName(), getChannelId());
  ASSERT_TRUE(RunUntil([] { return !CGameConfig::getInstance()->needReloadConfig(); }));
  const auto& items = CTaskData::getInstance()->GetLuckyWheelList();
  ASSERT_FALSE(items.empty());

  ASSERT_TRUE(driver.tap("btn_turntable"));
  StepGameTime(0.5f);
  auto* wheel = dynamic_cast<TurnTableLayer*>(Table()->getChildByTag(dialog::kTagTurnTableLayer).get());
  ASSERT_NE(wheel, nullptr);
  for (size_t k = 1; k <= items.size(); ++k) {
    SCOPED_TRACE(items[k - 1].name);
    auto slot = engine::ui::findWidgetAs<engine::ui::ImageView>(wheel->root(), "prize" + std::to_string(k));
    ASSERT_TRUE(slot);
    const int propId = CPropsData::getInstance()->getPropDescription(items[k - 1].propId).nPropID;
    ASSERT_NE(propId, 0);
    EXPECT_TRUE(RunUntil([&] { return scenetest::ShowsServedPrizePicture(*slot, propId); }));
  }
  StepGameTime(0.3f);
  Screenshot("wheel_prize_pictures.png");
}

}  // namespace
}  // namespace table_test
