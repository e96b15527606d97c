// Set-up of the table scene tests: a real ddz-server, the client runtime in this process
// with every manager reset, an offscreen render target, and a stand-in for the lobby that
// logs on, enters the first classic room and runs the table scene once the room logon
// is done. Time passes by stepping the director with the real elapsed time (bounded).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SceneTestBase.h"
#include "base/CNotification.h"
#include "database/CLandlordGame.h"
#include "game/LazaScene.h"

class GameScene;

namespace table_test {

class TableTest : public scenetest::SceneTestBase, public CNotifyMonitor {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual e2e::ServerOptions Options() const;
  // The kind of room entered and the table scene run for it (the wildcard tests reuse
  // this fixture).
  virtual uint16_t RoomKind() const;
  virtual std::shared_ptr<engine::SceneNode> NewTableScene() const;

  // Offline: the guide game instead of a server (no logon).
  void StartGuideTable();
  // Logs on and enters the first ordinary room of RoomKind(); false when no deal came.
  bool EnterClassicTable();

  // Runs the table scene once the room logon asked for it (during RunUntil).
  void AfterStep() override;
  // Steps game time quickly (1/60 s frames), without waiting.
  void StepGameTime(float seconds) { driver.step(seconds); }

  GameScene* Table() const;
  bool Shown(const std::string& name) const;
  bool OwnTurnToPlay() const;
  // Saves the frame under the build folder's screenshots/ (a failure when it cannot).
  void Screenshot(const std::string& name) const;

  void Notify(CNotification* n) override;

  // The tests' name for the shared driver.
  engine::ui::UiTestDriver& driver = driver_;
  bool sceneWanted_ = false;
  bool sceneRun_ = false;
  int gameEnds_ = 0;
  int deals_ = 0;
  int returns_ = 0;
};

// A table test run at both tables: the parameter is the room's kind, and the wildcard
// kind runs the wildcard scene.
template <class Base>
class AtBothTables : public Base, public ::testing::WithParamInterface<uint16_t> {
 protected:
  uint16_t RoomKind() const override { return this->GetParam(); }
  std::shared_ptr<engine::SceneNode> NewTableScene() const override {
    return this->GetParam() == CLandlordGame::kKindWildcard ? LazaScene::scene()
                                                            : Base::NewTableScene();
  }
};

}  // namespace table_test
