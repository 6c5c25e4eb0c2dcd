/*
 * Supplies the default tune of a mover and forces a changed tune into usable ranges. The
 * constructor sets plain numbers in its initialiser list and values that depend on the unit length
 * in its body. Validate reads the unit length again, replaces negative sizes by their defaults and
 * clamps most other numbers on their own. The start-stop acceleration also depends on other
 * fields, so it is settled after they are clamped.
 */
#include "bfx/mover/tune/MoverTune.h"

#include <initializer_list>

#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/mover/tune/TuneClamp.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

constexpr uint32_t kAllBits = 0xFFFFFFFFu;
constexpr uint32_t kLargestRepulsionClass = 15;
/// The obstacle a still mover becomes: cut into every layer, at the planner's highest cost,
/// over the whole owner mask.
constexpr uint32_t kStillObstacleLayers = kAllBits;
constexpr float kStillObstaclePenalty = 15.0f;
constexpr uint32_t kStillObstacleMask = 0xFFFFu;
/// Acceleration limits, in units per second squared per U.
constexpr float kLeastAcc = 0.001f;
constexpr float kMostAcc = 1000.0f;
/// The start-stop acceleration is at least this share of the path, cruise and flock ones.
constexpr float kStartStopShare = 0.25f;
constexpr float kRadiusDefault = 0.25f;
constexpr float kPadDefault = 0.05f;

}  // namespace

MoverTune::MoverTune()
    : m_speedLimitScale(2.0f),
      bulk(1.0f),
      m_repulsionClass(0),
      m_cautionSpeedX(1.0f),
      m_tightTurnDegrees(90.0f),
      m_backpedalFraction(1.2f),
      m_layer(0),
      m_pathSharingPenalty(0.0f),
      m_maxPathSharingPenalty(0.0f),
      m_filterMatchAll(0),
      m_filterBits(0xFFFF),
      m_obstacleWhenStill(0),
      m_stillDelay(0.5f),
      m_avoidMask(kAllBits),
      m_avoidCategory(kAllBits),
      m_linkKinds(kAllBits),
      m_tryDirectPath(1),
      m_ignoreFilterOnPlace(0),
      m_groundProbe(1),
      m_probeInterval(0.25f),
      m_probeFilterA(0),
      m_probeFilterB(0),
      m_mayLeavePath(0),
      m_goalApproachArc(0),
      m_goalTune{0.0f},
      m_idleReturnDelay(2.0f),
      m_restartAngle(110.0f),
      m_turnInPlaceAngle(45.0f),
      m_maxTurnRate(360.0f),
      m_accelAngle(0.0f),
      m_faceVelocityWhenAligned(0),
      m_surfaceOrientTune{60.0f, 0.5f},
      m_keepUpright(1),
      m_sidestepFraction(0.2f),
      m_areaKinds(kAllBits),
      m_clientMotion(0),
      m_ignoreOppositeSurface(0) {
  m_obstacleDat.m_layers = kStillObstacleLayers;
  m_obstacleDat.m_penaltyMult = kStillObstaclePenalty;
  m_obstacleDat.m_mask = kStillObstacleMask;
  // Held until the constructor returns, so the world scale is read and applied under the lock.
  const MiddlewareLock lock;
  const float u = GetWorldScale();
  m_maxSpeed = 2.0f * u;
  m_radius = kRadiusDefault * u;
  m_outerPad = kPadDefault * u;
  m_innerPad = kPadDefault * u;
  m_cruiseAcc = 2.0f * u;
  m_startStopAcc = 5.0f * u;
  m_flockAcc = 0.2f * u;
  m_flockRadius = 5.0f * u;
  m_pathAcc = 1.0f * u;
  m_jumpTune = {5.0f * u, 0.25f, 45.0f, 0, 0};
  m_idleLeashRadius = 2.0f * u;
  m_pushProfile[0] = 0.0f;
  m_pushProfile[1] = 3.0f * u;
  m_pushProfile[2] = 10.0f * u;
}

// Fields not named here, such as m_maxSpeed, m_maxTurnRate and the idle values, pass through
// unchanged. Running it again at the same unit length and debug setting changes nothing further.
void MoverTune::Validate() {
  const float u = GetWorldScale();
  m_surfaceOrientTune.m_surfaceOrientThreshold = ClampTuneValue(m_surfaceOrientTune.m_surfaceOrientThreshold, 0.0f, 60.0f);
  m_surfaceOrientTune.m_surfaceOrientSlerpTime = ClampTuneValue(m_surfaceOrientTune.m_surfaceOrientSlerpTime, 0.0f, 5.0f);
  // Negative means "use the default" for the radius and both pads, while zero is kept as a real
  // size.
  if (m_radius < 0.0f) m_radius = kRadiusDefault * u;
  if (m_outerPad < 0.0f) m_outerPad = kPadDefault * u;
  if (m_innerPad < 0.0f) m_innerPad = kPadDefault * u;
  bulk = ClampTuneValue(bulk, 0.001f, kMaxFloat);
  // The class is unsigned, so only the upper end needs a check: 20 becomes 15.
  if (m_repulsionClass > kLargestRepulsionClass) m_repulsionClass = kLargestRepulsionClass;
  // The acceleration limits follow the unit length, so the same tune in units of U is clamped
  // alike at any scale.
  const float low = kLeastAcc * u;
  const float high = kMostAcc * u;
  m_pathAcc = ClampTuneValue(m_pathAcc, low, high);
  m_cruiseAcc = ClampTuneValue(m_cruiseAcc, low, high);
  m_startStopAcc = ClampTuneValue(m_startStopAcc, low, high);
  // Flocking may be switched off with 0, unlike the path, cruise and start-stop accelerations,
  // which keep a positive floor.
  m_flockAcc = ClampTuneValue(m_flockAcc, 0.0f, high);
  m_cautionSpeedX = ClampTuneValue(m_cautionSpeedX, 0.01f, 1.0f);
  m_tightTurnDegrees = ClampTuneValue(m_tightTurnDegrees, 5.0f, 180.0f);
  m_pathSharingPenalty = ClampTuneValue(m_pathSharingPenalty, 0.0f, kMaxFloat);
  m_maxPathSharingPenalty = ClampTuneValue(m_maxPathSharingPenalty, 0.0f, kMaxFloat);
  // With a cruise acceleration of 40 U and a start-stop one of 5 U, the latter rises to 10 U. The
  // three inputs are at most 1000 U by now, so the result is at most 250 U when raised and stays
  // within the limits. Running this before the clamps could let an oversized input lift it too
  // far.
  for (const float other : {m_pathAcc, m_cruiseAcc, m_flockAcc}) {
    if (other * kStartStopShare > m_startStopAcc) m_startStopAcc = other * kStartStopShare;
  }
  m_jumpTune.m_arcFraction = ClampTuneValue(m_jumpTune.m_arcFraction, 0.0f, 1.0f);
  m_jumpTune.m_turnBeforeJumpAngle = ClampTuneValue(m_jumpTune.m_turnBeforeJumpAngle, 0.0f, 180.0f);
  m_probeInterval = ClampTuneValue(m_probeInterval, 0.01f, 1.0f);
  // Zero is kept as a special value outside the range; anything else is brought to 15 to 180, so 1
  // becomes 15.
  if (m_accelAngle != 0.0f) m_accelAngle = ClampTuneValue(m_accelAngle, 15.0f, 180.0f);
  m_sidestepFraction = ClampTuneValue(m_sidestepFraction, 0.0f, 1.0f);
  m_backpedalFraction = ClampTuneValue(m_backpedalFraction, 0.0f, 2.0f);
  m_goalTune.m_preferredTurningRadius = ClampTuneValue(m_goalTune.m_preferredTurningRadius, 0.0f, high);
  // The global debug setting overrides the tune's own choice. It only switches client motion off,
  // and a tune cleared this way stays cleared after the setting is lifted.
  if (g_disableClientMotion) m_clientMotion = 0;
}

}  // namespace bfx
