#pragma once
// The cover step-back conditions of controller 0 (entries 209 and 210): whether the player, in
// crouch cover or standing exploration cover, can step back out of cover round a corner of her
// cover markup or past its open end. When a side passes, a ground probe below the step-back
// point publishes "cover_step_back_pos" and "cover_step_back_rot" for the step-back animation.
// Entry 210 takes the second value of each paired threshold and ignores the camera.
//
//   const zyn::CoverStepBackTuning tuning = zyn::CoverStepBackTuning::Read(*player);
//   if (zyn::CoverStepBack_ProbeAtMarkupPoint(*player, tuning, 0, false, camera, offset)) ...
//
// Main thread only; nothing is cached, every evaluation runs the whole test.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Player;
class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// The step-back block of the player's tuning (byte 3840 of her record). Angles in degrees,
/// distances in world units; the probe offsets are stored as integers and read as floats.
/// Paired fields: [0] entry 209, [1] entry 210.
struct CoverStepBackTuning {
  static constexpr uint32_t kBlock = 3840;
  /// Field offsets inside the block.
  static constexpr uint32_t kCornerAngle = 0x5C;
  static constexpr uint32_t kSegmentAlongMax = 0x78, kSegmentAlongMin = 0x80, kSegmentNormalMax = 0x88;
  static constexpr uint32_t kPointAlongMax = 0x90, kPointAlongMin = 0x98, kPointNormalMax = 0xA0;
  static constexpr uint32_t kFacingAlong = 0xA8, kFacingAgainst = 0xB0;
  static constexpr uint32_t kCameraAlong = 0xB8, kCameraAgainst = 0xBC;
  static constexpr uint32_t kSideBProbe = 0xC0, kSideAProbe = 0xCC;  ///< along, out, up
  static constexpr uint32_t kLeftProbeAlong = 0xD8, kLeftProbeOut = 0xDC, kProbeUp = 0xE0;
  static constexpr uint32_t kRightProbeAlong = 0xE4, kRightProbeOut = 0xE8;
  static constexpr uint32_t kMinimumSegmentLength = 0x108;

  /// The distance limits of one path.
  struct Reach {
    float alongMax[2];
    float alongMin[2];
    float normalMax[2];
  };

  float cornerAngle = 0.0f;
  Reach segment = {};
  Reach point = {};
  float facingAlong[2] = {};    ///< facing and segment normal at least square
  float facingAgainst[2] = {};  ///< facing against the segment normal
  float cameraAlong = 0.0f;
  float cameraAgainst = 0.0f;
  Vector3 sideBProbe = {};  ///< along, out, up
  Vector3 sideAProbe = {};
  Vector3 leftProbe = {};   ///< segment 1's probe: along, out, the shared up
  Vector3 rightProbe = {};  ///< segment 0's probe
  float minimumSegmentLength = 0.0f;

  /// The block of her record through its checked reads (zero without a record).
  static CoverStepBackTuning Read(const Player& player);
};

/// Condition handler of entries 209 and 210 (the condition's entry id picks the behaviour:
/// 210 its own, every other id 209's); a boolean test of whether she can step back.
bool Cover_CanStepBack(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

/// The point-path side test for segment 0 (the right probe, along the segment) or 1 (the left
/// probe, back along it), both at markup point 1 of her cover markup, with the ground probe
/// when it passes. `camera` is the horizontal unit camera direction; `offset` along, out, up.
bool CoverStepBack_ProbeAtMarkupPoint(Player& player, const CoverStepBackTuning& tuning, int32_t segment,
                                      bool entry210, const Vector3& camera, const Vector3& offset);

}  // namespace zyn
