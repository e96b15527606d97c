// The application delegate: the launch, background and foreground steps of the client,
// and the surface creation that creates the delegate the first time.
//
// One delegate exists per process: the first surface creation makes it and it is kept
// for the life of the process. A later surface creation means the graphics context was
// recreated: the graphics state is reloaded and nothing else restarts.
//
// Threads: main (rendering) thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Scene;
}

class AppDelegate {
 public:
  // Receives the events the engine announces to its own parts (not the hub), such as
  // "event_come_to_foreground" after the graphics context was recreated.
  using EngineEventListener = std::function<void(const std::string& event)>;

  // The delegate, or null before the first surface creation.
  static AppDelegate* sharedApplication();

  // The rendering surface was created with width x height pixels. The first call sets
  // the director's frame size, creates the delegate and launches it; later calls reload
  // the graphics state only. Returns true when this call created the delegate. Sizes
  // that are not positive are logged and ignored.
  static bool SurfaceCreated(int width, int height);

  // Installs the listener of engine events (an empty function removes it); returns the
  // previous one.
  static EngineEventListener SetEngineEventListener(EngineEventListener listener);

  // Reads the graphics again after the context was lost (textures, atlases, fonts,
  // render caches). The core knows no graphics, so the client runtime installs the
  // engine's reload here; without one a later surface only announces itself. An empty
  // function removes it; returns the previous one.
  using GraphicsReloader = std::function<void()>;
  static GraphicsReloader SetGraphicsReloader(GraphicsReloader reloader);

  // Makes the first scene run at launch. The core knows no graphics, so the program that
  // links the user interface installs the real start scene here before the first surface;
  // without a factory (or when it returns null) a placeholder scene runs. An empty
  // function restores the placeholder; returns the previous factory.
  using StartSceneFactory = std::function<std::shared_ptr<engine::Scene>()>;
  static StartSceneFactory SetStartSceneFactory(StartSceneFactory factory);

  // Drops the delegate, the engine event listener, the graphics reloader and the start
  // scene factory; test fixtures call it.
  static void resetForTests();

  // Crash reporter, view, design resolution, statistics, frame interval, first scene.
  bool applicationDidFinishLaunching();
  // Animation stopped at 0.25 s per frame, music paused, EN_NOTIFY_APP_BACKGROUND.
  void applicationDidEnterBackground();
  // Animation running at 1/60 s per frame, music resumed, EN_NOTIFY_APP_FOREGROUND.
  void applicationWillEnterForeground();

  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;
  ~AppDelegate() = default;

 private:
  AppDelegate() = default;
  static void ReloadGraphics();
  static void PostEngineEvent(const std::string& event);
};
