#pragma once
// The sound layer as the game shell drives it: started by game initialisation, stepped
// once per frame by the shell update, paused with the game. The sound system is not
// built yet: this least layer is silent, and of the per-frame sound step it runs only the
// wave-section handler's update.
//
//   zyn::GetSoundLayer().Start(word);
//   per frame: UpdateSoundStreams(t); ... UpdateSound(t);
//   PauseGame: Pause(arg); Step(0.0001f); Step(0.0001f);   ResumeGame: Resume(arg);

#include <cstdint>

namespace zyn {

class SoundLayer {
 public:
  virtual ~SoundLayer() = default;
  /// Starts the layer with the game initialisation's word and creates its heap.
  virtual void Start(uint32_t /*word*/) {}
  /// Applies the game-wide sound settings.
  virtual void ApplyGlobalSettings() {}
  /// Takes the streamed-audio and cinematic-stream folders.
  virtual void SetStreamFolders(const char* /*audioStreams*/, const char* /*cinematicStreams*/) {}
  /// Steps the sound streams by t seconds.
  virtual void UpdateSoundStreams(float /*t*/) {}
  /// Steps the sound system by t seconds (the wave-section handler among its steps).
  virtual void UpdateSound(float t);
  /// Runs one step of dt seconds (used right after a pause).
  virtual void Step(float /*dt*/) {}
  /// Pauses the layer.
  virtual void Pause(uint32_t /*argument*/) {}
  /// Resumes the layer.
  virtual void Resume(uint32_t /*argument*/) {}
  /// The idle update while the game waits in the background.
  virtual void IdleUpdate() {}
  /// Stops the sounds of the level.
  virtual void StopLevelSounds() {}
  /// Stops every sound (before a level loads).
  virtual void StopAll() {}
  /// Sets the volume (0..128) of sound group 1, 2 or 3.
  virtual void SetVolume(int /*group*/, float /*volume*/) {}
  /// Resets the layer between levels.
  virtual void Reset() {}
  /// Sets sound variable `index` (the in-game frame sets 14 to the largest float).
  virtual void SetSoundVariable(uint32_t /*index*/, float /*value*/) {}
  /// The in-game frame's two passes over the sound components.
  virtual void UpdateSoundComponents() {}
  /// The in-game frame's listener step.
  virtual void UpdateListener() {}
  /// The global data banks are loaded (the sound banks they name can be set up).
  virtual void OnGlobalBanksLoaded() {}
  /// Shuts the sound system down (an emergency exit: the output stops before the process ends).
  virtual void Shutdown() {}
};

/// The sound layer in force (the silent one unless another is installed).
SoundLayer& GetSoundLayer();
/// Installs a layer (tests; null restores the silent one). The caller keeps it alive.
void SetSoundLayer(SoundLayer* layer);

}  // namespace zyn
