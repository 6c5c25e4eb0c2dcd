#pragma once
// What the sound layer reads of the running game: the combined time scale its delays and
// envelopes count in, and whether the game sits in its main menu. The game shell installs
// its own; the least one runs at normal speed outside any menu.
//
//   float step = dt / zyn::GetSoundGameServices().CombinedTimeScale();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class SoundGameServices {
 public:
  virtual ~SoundGameServices() = default;
  /// The game's combined time scale (1 normal speed); never 0.
  virtual float CombinedTimeScale() = 0;
  /// True while the game tracker is in its main-menu state.
  virtual bool InMainMenu() = 0;
  /// Players in the player list; -1 when there is no list.
  virtual int32_t PlayerCount() = 0;
  /// The point a player hears from (its camera's position, else its own; a player index that
  /// names no player: camera 0's); false when there is none.
  virtual bool ListenerPoint(int32_t player, float point[3]) = 0;
  /// The game-flow record's world state (0 play, 2 paused or loading, 5 round ended).
  virtual uint8_t WorldState() = 0;
  /// This frame's step in 30 Hz frames (1.0 = 1/30 s of game time).
  virtual float FrameStep() = 0;
  /// The game clock (advanced only while the world plays) and the running clock (every
  /// frame), in wrapping milliseconds.
  virtual uint32_t GameClockMs() = 0;
  virtual uint32_t RunningClockMs() = 0;
  /// True when no multiplayer network layer is active.
  virtual bool IsOffline() = 0;
  /// True while the shell counts every frame as 33 ms (its fixed frame time).
  virtual bool IsFixedFrameTime() = 0;
};

class LeastSoundGameServices final : public SoundGameServices {
 public:
  float CombinedTimeScale() override { return 1.0f; }
  bool InMainMenu() override { return false; }
  int32_t PlayerCount() override { return -1; }
  bool ListenerPoint(int32_t, float[3]) override { return false; }
  uint8_t WorldState() override { return 0; }
  float FrameStep() override { return 1.0f; }
  uint32_t GameClockMs() override { return 0; }
  uint32_t RunningClockMs() override { return 0; }
  bool IsOffline() override { return true; }
  bool IsFixedFrameTime() override { return false; }
};

ServiceSlot<SoundGameServices>& SoundGameServicesSlot();
inline SoundGameServices& GetSoundGameServices() { return SoundGameServicesSlot().Get(); }

/// The world state of a game paused (or loading).
inline constexpr uint8_t kSoundWorldPaused = 2;

/// A step of dt game seconds in the sound layer's scaled time (dt itself at scale 0).
float ScaledSoundStep(float dt);

}  // namespace zyn
