#include "dialogs/CenteredLayout.h"

#include <string>

#include "dialogs/DialogTags.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"

bool AttachCenteredLayout(engine::Node* layer, const char* file, const char* owner,
                          std::shared_ptr<engine::ui::TouchGroup>& group,
                          std::shared_ptr<engine::ui::Widget>& root) {
  std::string error;
  root = engine::ui::LayoutLoader::loadFile(file, &error);
  if (!root) {
    engine::log("%s: cannot load %s: %s", owner, file, error.c_str());
    return false;
  }
  group = engine::ui::TouchGroup::create();
  // The table's buttons take touches at this priority too; at equal priority the layout
  // drawn in front is served first, so a dialog over the table keeps the taps on its area.
  group->setTouchPriority(dialog::kPriorityPassThrough);
  layer->addChild(group);
  group->addWidget(root);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Size size = root->getContentSize();
  root->setPosition((win.width - size.width) * 0.5f, (win.height - size.height) * 0.5f);
  return true;
}
