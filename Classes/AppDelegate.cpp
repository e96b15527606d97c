/*
 * Launches the client on the first usable rendering surface and carries it through later surfaces,
 * background and foreground. SurfaceCreated branches on whether the delegate exists: without one
 * it sets the frame size, creates the delegate and runs the launch steps; with one it reloads the
 * graphics and posts an engine event. The delegate and the three installable callbacks are shared
 * state kept in function-local statics. The launch reads the start scene factory once, so it has
 * to be installed before the first surface.
 */
#include "AppDelegate.h"

#include <memory>

#include "base/CCrashReporter.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {

constexpr float kDesignWidth = 800;
constexpr float kDesignHeight = 480;
constexpr double kForegroundInterval = 1.0 / 60.0;
// Four frames a second, a fifteenth of the foreground rate of 60.
constexpr double kBackgroundInterval = 0.25;

// Stands where the start scene will run; it draws nothing.
class CPlaceholderStartScene : public engine::Scene {
 public:
  void onEnter() override {
    engine::log("placeholder start scene entered (the start scene is not built yet)");
  }
  std::string sceneName() const override { return "PlaceholderStartScene"; }
};

// A function-local static is built on first use, so the setters work whatever order the files'
// static objects are initialised in. The returned reference lets callers both test and replace the
// value.
std::unique_ptr<AppDelegate>& Delegate() {
  static std::unique_ptr<AppDelegate> delegate;
  return delegate;
}

AppDelegate::EngineEventListener& EngineListener() {
  static AppDelegate::EngineEventListener listener;
  return listener;
}

AppDelegate::GraphicsReloader& Reloader() {
  static AppDelegate::GraphicsReloader reloader;
  return reloader;
}

AppDelegate::StartSceneFactory& StartFactory() {
  static AppDelegate::StartSceneFactory factory;
  return factory;
}

// Gives the launch a scene in every case: a missing factory and a factory that returns null both
// end at the placeholder.
std::shared_ptr<engine::Scene> MakeStartScene() {
  if (StartFactory()) {
    if (std::shared_ptr<engine::Scene> scene = StartFactory()()) return scene;
    engine::log("the start scene factory made no scene; running the placeholder");
  }
  return std::make_shared<CPlaceholderStartScene>();
}

}  // namespace

AppDelegate* AppDelegate::sharedApplication() { return Delegate().get(); }

bool AppDelegate::SurfaceCreated(int width, int height) {
  if (width <= 0 || height <= 0) {
    engine::log("surface created with an unusable size %d x %d, ignored", width, height);
    return false;
  }
  // The delegate's existence is the only mark of a completed first call, so a later surface
  // returns here before any launch step can run again.
  if (Delegate()) {
    ReloadGraphics();
    return false;
  }
  // Must come before the launch, which reads the frame size back from the director. CGlobal also
  // derives its scale from it when it is first used there.
  engine::Director::getInstance()->setFrameSize(static_cast<float>(width),
                                                static_cast<float>(height));
  // Stored before the launch steps run, so sharedApplication() already answers for code they call,
  // such as the start scene factory. The private constructor rules out std::make_unique.
  Delegate().reset(new AppDelegate());
  Delegate()->applicationDidFinishLaunching();
  return true;
}

// The graphics context was recreated while the scene graph, the session and the
// connection live on. The core keeps no graphics state of its own: the installed reloader
// reads every texture, atlas and font again into the objects the nodes hold.
void AppDelegate::ReloadGraphics() {
  engine::log("graphics context recreated: reloading the graphics");
  // A copy, so the reloader may replace itself.
  GraphicsReloader reloader = Reloader();
  if (reloader) {
    reloader();
  } else {
    engine::log("no graphics reloader installed: nothing to read again");
  }
  // Posted after the reloader has returned, so a listener that touches graphics finds them already
  // read again.
  PostEngineEvent("event_come_to_foreground");
}

AppDelegate::GraphicsReloader AppDelegate::SetGraphicsReloader(GraphicsReloader reloader) {
  // A moved-from std::function has an unspecified value, so the assignment on the next line has to
  // follow even when the new function is empty.
  GraphicsReloader previous = std::move(Reloader());
  Reloader() = std::move(reloader);
  return previous;
}

void AppDelegate::PostEngineEvent(const std::string& event) {
  // A copy, so the listener may replace itself.
  EngineEventListener listener = EngineListener();
  if (listener) listener(event);
}

AppDelegate::EngineEventListener AppDelegate::SetEngineEventListener(EngineEventListener listener) {
  EngineEventListener previous = std::move(EngineListener());
  EngineListener() = std::move(listener);
  return previous;
}

AppDelegate::StartSceneFactory AppDelegate::SetStartSceneFactory(StartSceneFactory factory) {
  StartSceneFactory previous = std::move(StartFactory());
  StartFactory() = std::move(factory);
  return previous;
}

// With the delegate gone, the next valid SurfaceCreated launches again as if it were the first.
// CGlobal has its own reset and is not touched here.
void AppDelegate::resetForTests() {
  Delegate().reset();
  EngineListener() = nullptr;
  Reloader() = nullptr;
  StartFactory() = nullptr;
}

bool AppDelegate::applicationDidFinishLaunching() {
  const std::string appKey = CGlobal::getInstance()->GetMainConfig("crash_reporter_app_key");
  if (appKey.empty()) {
    engine::log("crash_reporter_app_key is not set in main_config.xml; crash reports stay off");
  } else {
    CCrashReporter::getInstance()->Init(appKey, "0");
  }

  engine::Director* director = engine::Director::getInstance();
  const engine::Size frame = director->getFrameSize();
  engine::log("view attached: %.0f x %.0f", frame.width, frame.height);
  director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                    engine::ResolutionPolicy::ExactFit);
  director->setDisplayStats(false);
  director->setAnimationInterval(kForegroundInterval);
  director->runWithScene(MakeStartScene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director* director = engine::Director::getInstance();
  director->stopAnimation();
  director->setAnimationInterval(kBackgroundInterval);
  engine::AudioEngine::getInstance()->pauseBackgroundMusic();
  // Sent last, after the calls that stop the animation and pause the music.
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_APP_BACKGROUND, nullptr, false, 0));
}

// Reverses applicationDidEnterBackground step by step and returns to the same interval the launch
// set.
void AppDelegate::applicationWillEnterForeground() {
  engine::Director* director = engine::Director::getInstance();
  director->startAnimation();
  director->setAnimationInterval(kForegroundInterval);
  engine::AudioEngine::getInstance()->resumeBackgroundMusic();
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_APP_FOREGROUND, nullptr, false, 0));
}
