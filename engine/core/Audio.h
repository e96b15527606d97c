// Audio interface: background music and effects. The core plays through the installed
// engine; the graphics layer installs the SDL2_mixer one, until then a silent one runs.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // The installed engine (a silent one unless another was installed).
  static AudioEngine* getInstance();
  // Installs `engine` (null restores the silent one); returns the previous one.
  static std::unique_ptr<AudioEngine> setInstance(std::unique_ptr<AudioEngine> engine);

  virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
  // `release` also drops the cached music.
  virtual void stopBackgroundMusic(bool release) = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;
  // Returns an id for the playing effect (0 when nothing plays).
  virtual unsigned playEffect(const std::string& path) = 0;
  virtual void stopAllEffects() = 0;
};

// Plays nothing; remembers the music state so callers see consistent answers.
class SilentAudioEngine : public AudioEngine {
 public:
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic(bool release) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  unsigned playEffect(const std::string& path) override;
  void stopAllEffects() override;

 private:
  std::string music_;
  bool playing_ = false;
};

}  // namespace engine
