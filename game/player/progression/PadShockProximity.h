#pragma once
// The pad-shock proximity of a local player: every 30th frame (or when asked) the nearest
// enabled pad-shock source that accepts her becomes the current one, and while it lies within
// her record's outer radius her pad pulses: the outer effect every outer-period frames beyond
// the inner radius, the inner effect every inner-period frames within it (periods of at least
// 4 frames).
//
//   player->padShock.Update();        // once a frame
//   player->SetPadShockEnabled(1);    // level logic's instinct mode
//
// Pad-shock sources join the global list when made and leave it when destroyed. Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class Player;

/// A world object that shakes the pad of a player near it. It joins the global source list
/// when made and leaves it when destroyed.
class PadShockSource {
 public:
  PadShockSource();
  virtual ~PadShockSource();
  PadShockSource(const PadShockSource&) = delete;
  PadShockSource& operator=(const PadShockSource&) = delete;
  /// Whether the source shakes this player's pad.
  virtual bool IsRelevantTo(const Instance& player) const = 0;
  /// Where the source is.
  virtual Vector3 GetPosition() const = 0;
  bool enabled = true;
};

/// The sources in the order they were made.
const Array<PadShockSource*>& GetPadShockSources();

/// Plays a numbered pad-shock effect on an input device. The least output in force until the
/// input layer installs its own plays nothing; tests put a fake in force for a scope.
class PadShockOutput {
 public:
  /// The kind both channels of a proximity effect are given.
  static constexpr uint32_t kProximityKind = 2;
  virtual ~PadShockOutput() = default;
  virtual void Play(int32_t device, uint32_t effect, uint32_t kind) = 0;
};
ServiceSlot<PadShockOutput>& PadShockOutputSlot();
inline PadShockOutput& GetPadShockOutput() { return PadShockOutputSlot().Get(); }

class PadShockProximity {
 public:
  /// Frames between two searches for the nearest source.
  static constexpr uint32_t kSearchInterval = 30;
  /// The shortest pulse period in frames.
  static constexpr uint32_t kShortestPeriod = 4;
  /// The squared distance of no source.
  static constexpr float kNoSource = 3.4028235e38f;

  explicit PadShockProximity(Player* owner = nullptr) : player(owner) {}
  /// The frame's step.
  void Update();
  /// The nearest enabled source that accepts the player becomes the current one (of two at
  /// the same distance the earlier in the list).
  void FindNearestSource();
  /// Squared distance from the player to the source; kNoSource for none.
  float DistanceSquaredTo(const PadShockSource* source) const;
  bool IsBeyondOuterRadius() const;
  bool IsBeyondInnerRadius() const;
  /// The frame counter lies on a pulse of the outer (A) or inner (B) period.
  bool IsPulseStepA() const;
  bool IsPulseStepB() const;
  /// Starts the effect on the player's input device.
  void StartPadShock(uint32_t effect) const;

  Player* player = nullptr;
  PadShockSource* current = nullptr;
  uint32_t frameCounter = 0;
  uint8_t enabled = 0;
  uint8_t searchNow = 0;

 private:
  bool IsBeyond(uint32_t radiusField) const;
  bool IsPulseStep(uint32_t periodField) const;
};

}  // namespace zyn
