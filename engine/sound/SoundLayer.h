#pragma once
// The sound layer as the game shell drives it: started by game initialisation, stepped
// once per frame by the shell update, paused with the game. The sound system's own layer
// (SoundSystemLayer) is the default: start-up over the kit, the per-frame sound step, the
// mix table's options, pause groups and reset, and shutdown.
//
//   zyn::GetSoundLayer().Start(word);
//   per frame: UpdateSoundStreams(t); ... UpdateSound(t);
//   PauseGame: Pause(arg); Step(0.0001f); Step(0.0001f);   ResumeGame: Resume(arg);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class SoundLayer {
 public:
  virtual ~SoundLayer() = default;
  /// Starts the layer with the game initialisation's word and creates its heap.
  virtual void Start(uint32_t word) = 0;
  /// Applies the game-wide sound settings.
  virtual void ApplyGlobalSettings() = 0;
  /// Takes the streamed-audio and cinematic-stream folders.
  virtual void SetStreamFolders(const char* audioStreams, const char* cinematicStreams) = 0;
  /// Steps the sound streams by t seconds.
  virtual void UpdateSoundStreams(float t) = 0;
  /// Steps the sound system by t seconds (the wave-section handler among its steps).
  virtual void UpdateSound(float t) = 0;
  /// Runs one step of dt seconds (used right after a pause).
  virtual void Step(float dt) = 0;
  /// Pauses the layer.
  virtual void Pause(uint32_t argument) = 0;
  /// Resumes the layer.
  virtual void Resume(uint32_t argument) = 0;
  /// The idle update while the game waits in the background.
  virtual void IdleUpdate() = 0;
  /// Stops the sounds of the level.
  virtual void StopLevelSounds() = 0;
  /// Stops every sound (before a level loads).
  virtual void StopAll() = 0;
  /// Sets the volume (0..128) of sound group 1, 2 or 3.
  virtual void SetVolume(int group, float volume) = 0;
  /// Resets the layer between levels.
  virtual void Reset() = 0;
  /// Sets sound variable `index` (the in-game frame sets 14 to the largest float).
  virtual void SetSoundVariable(uint32_t index, float value) = 0;
  /// The in-game frame's two passes over the sound components.
  virtual void UpdateSoundComponents() = 0;
  /// The in-game frame's listener step.
  virtual void UpdateListener() = 0;
  /// The global data banks are loaded (the sound banks they name can be set up).
  virtual void OnGlobalBanksLoaded() = 0;
  /// Shuts the sound system down (an emergency exit: the output stops before the process ends).
  virtual void Shutdown() = 0;
};

/// The sound system as the shell drives it.
class SoundSystemLayer final : public SoundLayer {
 public:
  void Start(uint32_t word) override;
  void ApplyGlobalSettings() override {}
  void SetStreamFolders(const char* audioStreams, const char* cinematicStreams) override;
  void UpdateSoundStreams(float t) override;
  void UpdateSound(float t) override;
  void Step(float dt) override;
  void Pause(uint32_t argument) override;
  void Resume(uint32_t argument) override;
  void IdleUpdate() override;
  /// Both kill every owner's graph and reset the mix.
  void StopLevelSounds() override;
  void StopAll() override;
  void SetVolume(int group, float volume) override;
  void Reset() override;
  void SetSoundVariable(uint32_t index, float value) override;
  /// The game's sound components, barks and triggers.
  void UpdateSoundComponents() override;
  void UpdateListener() override {}
  /// Checks and takes the global sound data, then builds the mix table.
  void OnGlobalBanksLoaded() override;
  /// Logs the sound line, then takes the kit down.
  void Shutdown() override;

  const char* AudioStreams() const { return audioStreams_; }
  float SoundVariable(uint32_t index) const { return index < kVariables ? variables_[index] : 0.0f; }

 private:
  static constexpr uint32_t kVariables = 32;
  const char* audioStreams_ = "";
  const char* cinematicStreams_ = "";
  float variables_[kVariables] = {};
};

/// The slot of the sound layer (the sound system's own until a test installs another).
ServiceSlot<SoundLayer>& SoundLayerSlot();
/// The sound layer in force; never null.
SoundLayer& GetSoundLayer();

}  // namespace zyn
