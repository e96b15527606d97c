/*
 * Drives the application delegate through its life on a surface: first launch, later surfaces,
 * background and foreground, unusable sizes and the choice of the first scene. Results are read
 * from the director and from the crash and audio recorders of the fixture. The delegate and the
 * director are process-wide singletons, so a test that launches more than once has to reset both
 * in between. SurfaceCreated comes first in a launch, since sharedApplication is null until it
 * succeeds, and the running scene is checked after a frame has been stepped.
 */
#include "AppFixture.h"
#include "engine/core/Log.h"

namespace {

using AppDelegateTest = AppFixture;

TEST_F(AppDelegateTest, FirstSurfaceLaunchesWithTheDisplaySettingsAndTheFirstScene) {
  engine::Director* director = engine::Director::getInstance();
  // Both settings start at values the launch must overwrite, so the checks below cannot pass on
  // defaults.
  director->setDisplayStats(true);
  director->setAnimationInterval(0.5);

  ASSERT_EQ(AppDelegate::sharedApplication(), nullptr);
  EXPECT_TRUE(AppDelegate::SurfaceCreated(1280, 720));
  ASSERT_NE(AppDelegate::sharedApplication(), nullptr);

  ASSERT_EQ(crash->inits.size(), 1u);
  EXPECT_EQ(crash->inits[0].first, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(crash->inits[0].second, "0");
  EXPECT_EQ(director->getFrameSize().width, 1280);
  EXPECT_EQ(director->getFrameSize().height, 720);
  EXPECT_EQ(director->getWinSize().width, 800);
  EXPECT_EQ(director->getWinSize().height, 480);
  // The scale is frame size over window size for each axis: 1280 / 800 = 1.6 and 720 / 480 = 1.5.
  // The axes stretch independently.
  EXPECT_FLOAT_EQ(director->getScaleX(), 1.6f);
  EXPECT_FLOAT_EQ(director->getScaleY(), 1.5f);
  EXPECT_FALSE(director->isDisplayStats());
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);

  director->stepFrames(1);
  ASSERT_NE(director->getRunningScene(), nullptr);
  EXPECT_EQ(director->getRunningScene()->sceneName(), "PlaceholderStartScene");
}

TEST_F(AppDelegateTest, LoggingCrashReporterNeverShowsTheWholeKey) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  engine::LogCapture capture;
  CLoggingCrashReporter().Init(key, "0");
  // Looks for the 28 characters after the first four, so a short prefix may appear in the log.
  EXPECT_FALSE(capture.contains(key.substr(4)));
  EXPECT_TRUE(capture.contains("32 characters"));
  // A key of only five characters must not come back whole either.
  EXPECT_EQ(CCrashReporter::MaskKey("short").find("short"), std::string::npos);
}

TEST_F(AppDelegateTest, BackgroundAndForegroundSwitchPacingMusicAndAnnounceEachChange) {
  std::vector<std::string> events;
  RecordingMonitor monitor(&events);
  monitor.Listen(EN_NOTIFY_APP_BACKGROUND);
  monitor.Listen(EN_NOTIFY_APP_FOREGROUND);
  ASSERT_TRUE(AppDelegate::SurfaceCreated(800, 480));
  AppDelegate* app = AppDelegate::sharedApplication();
  engine::Director* director = engine::Director::getInstance();
  engine::AudioEngine::getInstance()->playBackgroundMusic("music/bg.ogg", true);

  app->applicationDidEnterBackground();
  // The repeat is deliberate: each call pauses the music and announces itself again, which gives
  // two pauses and two background events, while one return to the foreground is enough to resume.
  app->applicationDidEnterBackground();
  EXPECT_FALSE(director->isAnimating());
  // Four frames a second in the background, against sixty after the return.
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
  EXPECT_EQ(audio->pauses, 2);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());

  app->applicationWillEnterForeground();
  EXPECT_TRUE(director->isAnimating());
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
  EXPECT_EQ(audio->resumes, 1);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());

  // The expected text is built from the constant, so renumbering the notifications does not break
  // the test. Both are sent without data.
  const std::string bg = "notify " + std::to_string(EN_NOTIFY_APP_BACKGROUND) + " size 0 nodata";
  const std::string fg = "notify " + std::to_string(EN_NOTIFY_APP_FOREGROUND) + " size 0 nodata";
  EXPECT_EQ(events, (std::vector<std::string>{bg, bg, fg}));
}

TEST_F(AppDelegateTest, LaterSurfaceReloadsGraphicsWithoutASecondDelegateOrRestart) {
  std::vector<std::string> engineEvents;
  // Installed before the launch so that the empty list below proves the first surface sends no
  // event.
  AppDelegate::SetEngineEventListener(
      [&](const std::string& event) { engineEvents.push_back(event); });
  ASSERT_TRUE(AppDelegate::SurfaceCreated(1280, 720));
  engine::Director* director = engine::Director::getInstance();
  director->stepFrames(2);
  AppDelegate* first = AppDelegate::sharedApplication();
  // Holding the scene keeps it alive, so the later comparison cannot match a new scene at a reused
  // address.
  std::shared_ptr<engine::Scene> scene = director->getRunningScene();
  EXPECT_TRUE(engineEvents.empty());

  // False here means that no launch took place, not that the surface was rejected.
  EXPECT_FALSE(AppDelegate::SurfaceCreated(1920, 1080));
  director->stepFrames(2);
  EXPECT_EQ(AppDelegate::sharedApplication(), first);
  EXPECT_EQ(director->getRunningScene(), scene);
  EXPECT_EQ(crash->inits.size(), 1u) << "did-finish-launching ran again";
  // The frame keeps the size of the first surface; 1920 by 1080 is not taken over.
  EXPECT_EQ(director->getFrameSize().width, 1280);
  EXPECT_EQ(engineEvents, std::vector<std::string>{"event_come_to_foreground"});
}

TEST_F(AppDelegateTest, UnusableSurfaceSizeIsLoggedAndCreatesNothing) {
  engine::LogCapture capture;
  // One bad dimension is enough: a zero width and a negative height are each refused, and no
  // delegate is left behind.
  EXPECT_FALSE(AppDelegate::SurfaceCreated(0, 480));
  EXPECT_FALSE(AppDelegate::SurfaceCreated(800, -1));
  EXPECT_EQ(AppDelegate::sharedApplication(), nullptr);
  EXPECT_TRUE(capture.contains("unusable size"));
}

}  // namespace

namespace {

class NamedScene : public engine::Scene {
 public:
  std::string sceneName() const override { return "InstalledStartScene"; }
};

TEST_F(AppDelegateTest, InstalledStartSceneFactoryMakesTheFirstSceneAndNullFallsBack) {
  struct Case {
    const char* name;
    AppDelegate::StartSceneFactory factory;
    const char* expected;
  };
  const Case cases[] = {
      {"factory", [] { return std::make_shared<NamedScene>(); }, "InstalledStartScene"},
      {"factory making nothing", [] { return std::shared_ptr<engine::Scene>(); },
       "PlaceholderStartScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both resets are needed, or the second case would count as a later surface and SurfaceCreated
    // would return false. The factory is set after them because resetting the delegate clears it.
    AppDelegate::resetForTests();
    engine::Director::resetForTests();
    AppDelegate::SetStartSceneFactory(c.factory);
    ASSERT_TRUE(AppDelegate::SurfaceCreated(800, 480));
    engine::Director::getInstance()->stepFrames(1);
    ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->sceneName(), c.expected);
  }
  // A reset forgets the factory, so the next launch runs the placeholder again.
  AppDelegate::resetForTests();
  engine::Director::resetForTests();
  ASSERT_TRUE(AppDelegate::SurfaceCreated(800, 480));
  engine::Director::getInstance()->stepFrames(1);
  EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->sceneName(),
            "PlaceholderStartScene");
}

}  // namespace
