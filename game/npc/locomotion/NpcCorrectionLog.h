#pragma once
// The one writer of an NPC instance's position and rotation. Every mechanism that moves or
// turns the body (the mover synchronisation, the ground follow, the facing controls, the
// planner-mesh clamp, the proxy push, link traversals, the seize) issues a correction with a
// numbered motion source; the log decides whether that source may drive the body now, keeps
// the change per source and writes the instance.
//
//   if (npc.locomotion.corrections.WritePosition(npc, kNpcSourceGroundFollow, target, "update ground follow")) ...
//
// Callers go through NpcComponent::CorrectPosition and its rotation forms, which skip every
// correction on a network client (the transform comes from replication there). Main thread.

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

class NpcComponent;

/// The motion sources.
inline constexpr uint32_t kNpcSourceTurn = 0;
inline constexpr uint32_t kNpcSourceMover = 1;
inline constexpr uint32_t kNpcSourceFlightElevation = 2;
inline constexpr uint32_t kNpcSourceSeize = 3;
inline constexpr uint32_t kNpcSourceSlide = 4;
inline constexpr uint32_t kNpcSourceRateLimitedTurn = 5;
inline constexpr uint32_t kNpcSourceActionGraph = 6;
inline constexpr uint32_t kNpcSourceMarkupSegment = 7;
inline constexpr uint32_t kNpcSourceObjectUse = 8;
inline constexpr uint32_t kNpcSourceNavHelper = 9;
inline constexpr uint32_t kNpcSourcePlannerClamp = 10;
inline constexpr uint32_t kNpcSourceSnapFacing = 11;
inline constexpr uint32_t kNpcSourcePerception = 12;
inline constexpr uint32_t kNpcSourceProxy = 13;
inline constexpr uint32_t kNpcSourceGroundFollow = 14;
inline constexpr uint32_t kNpcSourceSurface = 15;
/// Every source from here up shares one change record.
inline constexpr uint32_t kNpcSourceShared = 16;

/// What one source last changed: the position's move and the Euler angles' turn, with the
/// label the correction came with.
struct NpcMotionChange {
  zyn::Vector3 position = {};
  zyn::Euler rotation = {};
  const char* label = nullptr;
};

class NpcCorrectionLog {
 public:
  /// Whether `source` may drive the NPC's position (or, with `rotation`, its rotation) now:
  /// the action-graph, markup, object-use, helper and clamp sources always; the mover unless
  /// the animation moves the body (root motion); the turn source not while the mover runs
  /// with the move allowed or the state refuses it; then the animation's mode decides.
  static bool Allows(const NpcComponent& npc, uint32_t source, bool rotation);

  /// Moves the instance to `position` when the source may; true when it did.
  bool WritePosition(NpcComponent& npc, uint32_t source, const zyn::Vector3& position, const char* label);
  /// Turns the instance to `rotation` (kept in the instance's own order) when the source may.
  bool WriteRotation(NpcComponent& npc, uint32_t source, const zyn::Euler& rotation, const char* label);

  /// The change record of a source (every source from kNpcSourceShared up shares one).
  const NpcMotionChange& Change(uint32_t source) const { return changes_[RecordOf(source)]; }

  /// A frame stage that moved the instance outside the log (animation, physics) books the move
  /// since the last sample as `source`'s change; when the permission rule refuses `source` the
  /// instance goes back to the last sampled position and the result is false. The first sample
  /// of a log only takes the instance's position.
  bool SamplePosition(NpcComponent& npc, uint32_t source);
  /// The same for the instance's Euler rotation.
  bool SampleRotation(NpcComponent& npc, uint32_t source);

 private:
  static uint32_t RecordOf(uint32_t source) { return source < kNpcSourceShared ? source : kNpcSourceShared; }
  NpcMotionChange changes_[kNpcSourceShared + 1];
  // Where the log last left the instance (a write or a sample): what a stage's motion is
  // measured from.
  zyn::Vector3 sampledPosition_ = {};
  zyn::Euler sampledRotation_ = {};
  bool positionSampled_ = false;
  bool rotationSampled_ = false;
};
