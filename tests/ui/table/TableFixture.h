// Set-up of the table scene tests: a real ddz-server, the client runtime in this process
// with every manager reset, an offscreen render target, and a stand-in for the lobby that
// logs on, enters the first classic room and runs the table scene once the room logon
// is done. Time passes by stepping the director with the real elapsed time (bounded).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/CNotification.h"
#include "e2e/ServerProcess.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/UiTestDriver.h"

class GameScene;

namespace table_test {

class TableTest : public ::testing::Test, public CNotifyMonitor {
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

  // Steps the director with real time until `done` or `seconds` pass.
  bool RunUntil(const std::function<bool()>& done, double seconds);
  // Steps game time quickly (1/60 s frames), without waiting.
  void StepGameTime(float seconds) { driver.step(seconds); }

  GameScene* Table() const;
  bool Shown(const std::string& name) const;
  bool OwnTurnToPlay() const;
  void Screenshot(const std::string& name) const;
  std::string AskServer(const std::string& action) const;

  void Notify(CNotification* n) override;

  e2e::TempFolder folder_;
  e2e::ServerProcess server_;
  std::unique_ptr<engine::RenderTarget> target_;
  engine::ui::UiTestDriver driver;
  bool sceneWanted_ = false;
  bool sceneRun_ = false;
  int gameEnds_ = 0;
  int deals_ = 0;
  int returns_ = 0;
};

}  // namespace table_test
