#pragma once
// The one flat record of the numbers and switches that shape how a 2D mover walks, turns,
// stops, avoids others, jumps links, stands idle and tilts on slopes. The game starts from
// the default record (lengths as multiples of the middleware's unit length U at the time it
// is made), changes what it wants and hands it to the mover, which keeps its own copy and
// validates it each time it is set: values out of range are clamped without a report.
//
//   bfx::MoverTune tune;            // defaults at the current unit length
//   tune.m_maxSpeed = 3.0f * bfx::GetWorldScale();
//   mover->SetTune(tune);           // the mover validates its copy

#include <cstdint>

#include "bfx/planner/obstacles/ObstacleImpl.h"

namespace bfx {

/// How the walker approaches a goal it passes through.
struct GoalTune {
  /// Radius of the approach arc (U).
  float m_preferredTurningRadius;
};

/// How a mover takes a link's jump.
struct JumpTune {
  float m_jumpSpeed;
  /// Share of the jump spent on the arc, [0, 1].
  float m_arcFraction;
  /// Degrees: the largest angle between heading and link at which a walker jumps without
  /// first stopping to turn.
  float m_turnBeforeJumpAngle;
  /// Releasing a held jump passes on the mover's velocity.
  uint8_t m_relaunchWithVelocity;
  /// Land exactly on the link's far edge, else offset as at take-off.
  uint8_t m_landOnLinkEdge;
};

/// How a mover tilts to the surface it stands on.
struct SurfaceOrientTune {
  /// Degrees: slopes below this keep the mover upright, [0, 60].
  float m_surfaceOrientThreshold;
  /// Seconds a half turn of tilt is blended over, [0, 5].
  float m_surfaceOrientSlerpTime;
};

struct MoverTune {
  /// Every field at its default, the lengths at the current unit length (taken under the
  /// middleware lock).
  MoverTune();

  /// Clamps every ranged field into its range (a NaN stays as it is), raises the start-stop
  /// acceleration to a quarter of the others and clears client motion while the
  /// "disable_client_motion" setting is on. The mover's call on its own copy.
  void Validate();

  float m_maxSpeed;
  /// Hard cap on the walker's speed, as a factor of the speed limit.
  float m_speedLimitScale;
  /// The three radius parts: body radius, soft and hard spacing margins.
  float m_radius;
  float m_outerPad;
  float m_innerPad;
  /// Mass in avoidance: the repulsor's weight.
  float bulk;
  float m_cruiseAcc;
  float m_startStopAcc;
  /// 0-15.
  uint32_t m_repulsionClass;
  float m_flockAcc;
  float m_flockRadius;
  float m_pathAcc;
  float m_cautionSpeedX;
  float m_tightTurnDegrees;
  float m_backpedalFraction;
  /// The planner layer of every query; outside 0-31 (negative included) the mover has none.
  int32_t m_layer;
  float m_pathSharingPenalty;
  float m_maxPathSharingPenalty;
  int32_t m_filterMatchAll;
  int32_t m_filterBits;
  uint8_t m_obstacleWhenStill;
  float m_stillDelay;
  ObstacleDat m_obstacleDat;
  uint32_t m_avoidMask;
  uint32_t m_avoidCategory;
  uint32_t m_linkKinds;
  uint8_t m_tryDirectPath;
  JumpTune m_jumpTune;
  uint8_t m_ignoreFilterOnPlace;
  uint8_t m_groundProbe;
  /// Seconds between ground probes, [0.01, 1].
  float m_probeInterval;
  uint32_t m_probeFilterA;
  uint32_t m_probeFilterB;
  uint8_t m_mayLeavePath;
  uint8_t m_goalApproachArc;
  GoalTune m_goalTune;
  float m_idleLeashRadius;
  float m_idleReturnDelay;
  /// Degrees.
  float m_restartAngle;
  float m_turnInPlaceAngle;
  /// Degrees per second.
  float m_maxTurnRate;
  /// Degrees over which the facing controller reaches full turn rate; 0 its own constants.
  float m_accelAngle;
  uint8_t m_faceVelocityWhenAligned;
  /// Base push, outer gain, inner gain.
  float m_pushProfile[3];
  SurfaceOrientTune m_surfaceOrientTune;
  /// Areas without the tilt mark keep the mover upright.
  uint8_t m_keepUpright;
  float m_sidestepFraction;
  uint32_t m_areaKinds;
  uint8_t m_clientMotion;
  uint8_t m_ignoreOppositeSurface;
};

}  // namespace bfx
