// Background music and sound effects through SDL2_mixer, the engine installed with
// AudioEngine::setInstance by the desktop program.
//
// When no audio device opens (no sound card, SDL_AUDIODRIVER naming a driver that is not
// there) the engine says so once in the log and stays silent: every call still answers
// like the silent engine, so callers never need to know.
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
  // effects that overlap.
  explicit MixerAudioEngine(int channels = 16);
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
};

}  // namespace engine
