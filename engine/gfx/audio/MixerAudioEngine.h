// Background music and sound effects through SDL2_mixer, the engine installed with
// AudioEngine::setInstance by the desktop program.
//
// When no audio device opens (no sound card, SDL_AUDIODRIVER naming a driver that is not
// there) the engine says so once in the log and stays silent: every call still answers
// like the silent engine, so callers never need to know. InstallMixerAudio() (below) is
// what the programs call: it falls back to SDL's "dummy" driver, which mixes into
// nothing, so the whole sound path still runs on a machine without a device.
//
// Files are looked up through FileUtils' search paths, so packages unpacked into a folder
// in front of the resources override the packaged sounds. Effect chunks are cached by
// full path until the engine is destroyed; the music keeps its last file cached until
// another file is played or it is stopped with release.
//
// Threads: main thread only (construct, use and destroy it there).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class MixerAudioEngine : public AudioEngine {
 public:
  // Opens the default audio device (44.1 kHz stereo) with `channels` mixing channels for
  // effects that overlap. A non-empty `driver` names the SDL audio driver to use instead
  // of the one SDL would pick ("dummy", "disk", "pulseaudio", ...).
  explicit MixerAudioEngine(int channels = 16, const std::string& driver = std::string());
  ~MixerAudioEngine() override;
  MixerAudioEngine(const MixerAudioEngine&) = delete;
  MixerAudioEngine& operator=(const MixerAudioEngine&) = delete;

  // Replaces the current music; `loop` plays it until stopped, otherwise once.
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic(bool release) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  // True while music plays and is not paused.
  bool isBackgroundMusicPlaying() const override;
  // Plays the file once on a free channel; 0 when the file cannot be loaded, every
  // channel is busy or the engine is silent.
  unsigned playEffect(const std::string& path) override;
  void stopAllEffects() override;

  // False when no device opened and the engine plays nothing.
  bool hasDevice() const { return deviceOpen_; }
  // The SDL audio driver in use ("" without a device).
  std::string driverName() const;
  // Logs one line per music or effect started ("audio: effect sound/..."), for tracing
  // what a run played.
  void setTraceEnabled(bool on) { trace_ = on; }
  // Effect files loaded so far (each is read from disk once).
  size_t cachedEffectCount() const { return chunks_.size(); }

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct MusicDeleter {
    void operator()(_Mix_Music* music) const;
  };

  Mix_Chunk* chunkFor(const std::string& path);
  void releaseMusic();

  bool deviceOpen_ = false;
  bool audioSubsystem_ = false;
  SilentAudioEngine silent_;  // answers for the engine while there is no device
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
  std::unique_ptr<_Mix_Music, MusicDeleter> music_;
  std::string musicPath_;  // full path of the cached music
  unsigned nextEffectId_ = 1;
  bool trace_ = false;
};

// Installs a MixerAudioEngine as the process's audio engine unless one is installed
// already or a test put its own engine in place (anything but the default silent one);
// returns the installed mixer engine, or null when another engine stays. The driver is
// SDL_AUDIODRIVER when set, otherwise `preferredDriver` when not empty, otherwise SDL's
// own choice; when no device opens that way, the "dummy" driver is used. One log line
// names the driver.
MixerAudioEngine* InstallMixerAudio(const std::string& preferredDriver = std::string());

}  // namespace engine
