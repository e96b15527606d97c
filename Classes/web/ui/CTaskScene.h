// CTaskScene: the task screen ("task.json"). The daily tab lists the new-style tasks (each
// with its reward, its progress, a claim button and, while its reward is not taken, a
// button that replaces it by another task for its price); the achievement tab lists the
// achievements of list A with the texts of the remote configuration. The lobby adds it as
// a child (tag 1000); other screens run it as a scene of its own.
//
// It listens to the logon (a reconnection asks again for the visible tab), the task
// lists, a replaced or refused daily task and the reward answers.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "base/CNotification.h"
#include "dialogs/ModalLayer.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

struct tagNewTaskData;

class CTaskScene : public ModalLayer, public CNotifyMonitor {
 public:
  static constexpr const char* kLayoutFile = "task.json";
  static constexpr int kTabDaily = 0;
  static constexpr int kTabAchievements = 1;

  static std::shared_ptr<CTaskScene> create();
  // A scene holding the task screen; its back button leads to the lobby.
  static std::shared_ptr<engine::SceneNode> scene();

  CTaskScene();
  ~CTaskScene() override;

  void onEnterTransitionDidFinish() override;
  void Notify(CNotification* notification) override;

  // The rows shown now, for the tests.
  engine::ui::ListView* dailyList() const { return dailyList_.get(); }
  engine::ui::ListView* achievementList() const { return achieveList_.get(); }
  bool isRefreshAllowed() const { return refreshAllowed_; }

  void menuTap(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuRefresh(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void getReward(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void getNewTaskReward(engine::ui::Widget* sender, engine::ui::TouchEventType type);

  void fillTaskData();
  void fillNewTaskData();
  void refreshNewTaskData(engine::ui::Widget* item, int index);
  void getRewardCallback(unsigned int result);
  void getNewTaskRewardCallBack(unsigned int result);

 private:
  bool init();
  std::shared_ptr<engine::ui::Widget> widget(const char* name) const;
  std::shared_ptr<engine::ui::ListView> prepareList(const char* panel);
  void showPanel(const std::shared_ptr<engine::ui::Widget>& panel);
  void setTabPictures(int tab);
  void requestAchievements();
  void removeLoading();
  void onItemReplaced(unsigned int index);
  bool achievementsShown() const;

  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> layout_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::ui::Widget> dailyPanel_;
  std::shared_ptr<engine::ui::Widget> achievePanel_;
  std::shared_ptr<engine::ui::ListView> dailyList_;
  std::shared_ptr<engine::ui::ListView> achieveList_;
  int claimedTaskId_ = 0;
  bool refreshAllowed_ = true;
  bool ownScene_ = false;
  bool entered_ = false;
};
