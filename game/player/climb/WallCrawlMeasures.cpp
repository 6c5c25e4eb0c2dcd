/*
 * Judges whether the player can cling to a wall, from angles, height above ground and probes cast
 * along her predicted flight. Probe results come through ReadProbe, which turns a failed read into
 * an empty miss, so the tests need no separate error path. SweepAttach is the one function here
 * that writes to the player: it stores the averaged wall and the time in player.wallCrawl, and a
 * later call uses that time to bridge a short loss of contact. Without an instance the tests
 * answer no.
 */
#include "game/player/climb/WallCrawlMeasures.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/components/BallisticComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/services/world/PlayerFallWorld.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "platform/processor/PortableMath.h"

namespace zyn::WallCrawl {

namespace {

// Tuning limits in degrees (unsigned bytes): approach, steepness, facing.
namespace Field = PlayerRecordField;
constexpr uint32_t kApproachLimit = Field::kCrawlApproachLimit, kSteepnessLimit = Field::kCrawlSteepnessLimit,
                   kFacingLimit = Field::kCrawlFacingLimit;
// Tuning: the ground probe (i16) and the minimum height above ground (float); the crawl
// reference bone (i32); the sweep's span (frames, float) and samples (i16), and its six
// probes (u16): the four surface probes, the first pair of which suffices with either-pair,
// then the two alternatives.
constexpr uint32_t kGroundProbe = Field::kCrawlGroundProbe, kMinimumHeight = Field::kCrawlMinimumHeight,
                   kReferenceBone = Field::kTrackedMatrix;
constexpr uint32_t kSweepSpan = Field::kCrawlSweepSpan, kSweepSamples = Field::kCrawlSweepSamples;
// Byte offsets of 16-bit element indices, reordered against the record: slots 2 and 3 hold the
// record's first two entries, which is why kFirstPair names 2 and 3 rather than 0 and 1.
constexpr uint32_t kSweepProbes[6] = {Field::kCrawlSweepProbes + 4, Field::kCrawlSweepProbes + 6, Field::kCrawlSweepProbes,
                                      Field::kCrawlSweepProbes + 2, Field::kCrawlSweepProbes + 8,
                                      Field::kCrawlSweepProbes + 10};
constexpr uint32_t kFirstPair[2] = {2, 3}, kAlternatives[2] = {4, 5};
/// Without ground under her the height counts as this far above the minimum.
constexpr float kNoGroundMargin = 100.0f;
/// Entry: the sweep's reach.
constexpr int16_t kSweepReach = 623;
constexpr float kDefaultSweepReach = 50.0f;

// Turns a limit in degrees into the cosine a dot product of unit vectors is held against. A limit
// of 60 gives 0.5, and a dot product of at least 0.5 then means an angle of 60 degrees or less.
float LimitCosine(const Player& player, uint32_t offset) {
  return zyn::Cos(static_cast<float>(player.data.U8(offset)) * kRadiansPerDegree);
}

}  // namespace

bool CanAttachToSurface(const Player& player, const Vector3& normal) {
  if (player.instance == nullptr) return false;
  const float steepness = static_cast<float>(player.data.U8(kSteepnessLimit)) * kRadiansPerDegree;
  // A vertical wall has z = 0, and the absolute value treats floors and overhangs alike. With a
  // limit of 30 degrees the bound is 0.5, so a normal with z = 0.6 or -0.6 is refused. The raw z
  // is compared, so the caller has to pass a unit normal.
  if (std::fabs(normal.z) >= zyn::Sin(steepness)) return false;
  Vector3 motion = player.GetMoveVelocity();
  motion.z = 0.0f;
  if (motion.IsNearZero()) {
    // A near-zero motion has no direction to normalize, so a fixed axis stands in and the approach
    // test below still has a unit vector to work with.
    motion = {0.0f, -1.0f, 0.0f, 0.0f};
  } else {
    motion.Normalize();
  }
  // The normal points out of the wall; negated, it gives 1 against a direction that runs straight
  // into it. Normal (0, 1, 0) and motion (0, -1, 0) give exactly that.
  const Vector3 into = activity::Negate(activity::NormalOrZero(normal));
  if (LimitCosine(player, kApproachLimit) > Dot3(into, motion)) return false;
  return Dot3(into, activity::ForwardOf(*player.instance)) >= LimitCosine(player, kFacingLimit);
}

bool IsHighAboveGround(const Player& player) {
  const float minimum = player.data.F32(kMinimumHeight);
  // Starting above the minimum makes a missing ground answer true: a minimum of 150 starts at 250.
  // With ground found at 20 and her at 170 the height is 150, which is not more than the minimum
  // and answers false.
  float height = minimum + kNoGroundMargin;
  PlayerProbeResult ground;
  if (player.instance != nullptr && ReadProbe(player, player.data.I16(kGroundProbe), false, &ground) &&
      ground.hit != 0) {
    height = player.instance->position.z - ground.point.z;
  }
  return height > minimum;
}

int32_t SweepAttach(Player& player, bool sweep, bool eitherPair) {
  if (player.instance == nullptr) return kAttachNone;
  Instance& owner = *player.instance;
  WallCrawlRecord& crawl = player.wallCrawl;
  // The default stands unless the controller lookup writes another reach.
  float reach = kDefaultSweepReach;
  player.GetStateControlFloat(kSweepReach, &reach, Player::kMergedController);
  const Vector3 v = activity::Scale(player.GetMoveVelocity(), crawl.sweepVelocityFactor);
  const auto* flight = static_cast<const BallisticComponent*>(owner.ballistic);
  const float g = flight != nullptr ? flight->acceleration.z : 0.0f;
  // Without `sweep` a single sample at t = 0 tests her present position.
  const int32_t samples = sweep ? player.data.I16(kSweepSamples) : 1;
  if (samples <= 0) return kAttachNone;
  const float span = player.data.F32(kSweepSpan);
  const Vector3 forward = activity::ForwardOf(owner);
  bool disagreed = false;
  for (int32_t i = 0; i < samples; ++i) {
    // Spreads the samples evenly with both ends included: 5 samples over a span of 20 give t = 0,
    // 5, 10, 15, 20. A single sample is handled apart because samples - 1 would divide by zero.
    const float t = samples == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(samples - 1) * span;
    Vector3 origin = activity::AddScaled(owner.position, v, t);
    origin.z += 0.5f * g * t * t;
    origin.w = 0.0f;
    // The probes start from this origin, so it is set before the reads, and the reads are forced
    // because a result kept from the previous sample would belong to another origin.
    GetPlayerGroundProbes().SetProbeOrigin(owner, origin);
    PlayerProbeResult probe[6];
    bool counts[6];
    bool any = false;
    for (uint32_t k = 0; k < 6; ++k) {
      ReadProbe(player, player.data.U16(kSweepProbes[k]), true, &probe[k]);
      counts[k] = OnCrawlableSurface(probe[k]) && probe[k].distance <= reach;
      any = any || counts[k];
    }
    const bool success = eitherPair ? (counts[kFirstPair[0]] && counts[kFirstPair[1]]) || counts[kAlternatives[0]] ||
                                          counts[kAlternatives[1]]
                                    : counts[0] && counts[1] && counts[2] && counts[3];
    if (!success) {
      // Remembers that a failed sample still touched some wall, which the grace check after the
      // loop requires.
      disagreed = disagreed || any;
      continue;
    }
    // Of two alternatives the one facing along her forward axis more stays.
    if (counts[kAlternatives[0]] && counts[kAlternatives[1]]) {
      const bool firstFaces =
          Dot3(probe[kAlternatives[0]].normal, forward) >= Dot3(probe[kAlternatives[1]].normal, forward);
      counts[firstFaces ? kAlternatives[1] : kAlternatives[0]] = false;
    }
    Vector3 normals = {}, points = {};
    float n = 0.0f;
    InstanceHandle found = {0, 0};
    // All probes that still count are averaged, the alternatives included, and the first of them
    // names the instance. Success guarantees at least one, so n is not zero. The averaged normal
    // is shorter than 1 when the probes disagree: (1, 0, 0) and (0, 1, 0) give (0.5, 0.5, 0).
    for (uint32_t k = 0; k < 6; ++k) {
      if (!counts[k]) continue;
      if (n == 0.0f) found = probe[k].hitInstance;
      normals += probe[k].normal;
      points += probe[k].point;
      n += 1.0f;
    }
    crawl.surfaceNormal = activity::Scale(normals, 1.0f / n);
    crawl.surfacePoint = activity::Scale(points, 1.0f / n);
    crawl.attachInstance = found;
    crawl.attachTime = GetShellNeighbour().GameClockMs();
    // Returning at the first success makes the earliest point along the flight win.
    return kAttachPossible;
  }
  // A success at 1000 ms still counts at 1050 (50 < 67) but not at 1067. This path leaves
  // attachTime alone, so the grace cannot prolong itself, and the surface stored by that success
  // remains in use.
  if (disagreed && crawl.attachTime != 0 && GetShellNeighbour().GameClockMs() - crawl.attachTime < kAttachGraceMs) {
    return kAttachPossible;
  }
  return kAttachNone;
}

void PredictBonePosition(const Player& player, float frames, Vector3* start, Vector3* end) {
  const Matrix bone = ReferenceBone(player);
  *start = {bone.m[3][0], bone.m[3][1], bone.m[3][2], 0.0f};
  const TraversalTargetRecord& candidate = player.candidateTarget;
  const float launchSpeed = candidate.candidateVelocity.Length();
  // The bone's forward is its negated second row, flattened by dropping z.
  Vector3 direction = {-bone.m[1][0], -bone.m[1][1], 0.0f, 0.0f};
  // A launch speed of 12 against a record speed of 11.5 exceeds it by 0.5, more than 0.1, so her
  // heading replaces the bone's direction.
  if (player.instance != nullptr && candidate.jumpRecord != nullptr &&
      launchSpeed - GetPlayerFallWorld().TrackingSpeedLimit(*player.instance, *candidate.jumpRecord) >
          kLaunchOutrunsRecord) {
    direction = DirectionFromHeading(player.instance->rotation.z);
  }
  // A bone standing straight up gives no level direction: she is carried by nothing but
  // gravity rather than along a direction that is not one.
  direction = activity::NormalOrZero(direction);
  *end = activity::AddScaled(*start, direction, frames * launchSpeed);
  end->z += 0.5f * kDefaultGravity * frames * frames;
}

bool ReadProbe(const Player& player, int32_t index, bool force, PlayerProbeResult* out) {
  *out = PlayerProbeResult{};
  if (player.instance == nullptr || index < 0) return false;
  // The refresh may have written to `out` before failing, so it is cleared again below; callers
  // can ignore the return value and test the hit alone.
  if (GetPlayerGroundProbes().RefreshElement(*player.instance, index, force, out)) return true;
  *out = PlayerProbeResult{};
  return false;
}

bool OnCrawlableSurface(const PlayerProbeResult& result) {
  return result.hit != 0 && (result.flags & PlayerProbeResult::kCrawlable) != 0;
}

Matrix ReferenceBone(const Player& player) {
  Matrix m;
  m.SetIdentity();
  if (player.instance == nullptr) return m;
  const TransformComponent* transform = TransformComponent::Of(player.instance);
  const int32_t bone = player.data.I32(kReferenceBone);
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. Without a usable bone the instance's world matrix stands in.
  if (transform != nullptr && transform->current != nullptr && bone >= 0 &&
      static_cast<uint32_t>(bone) < transform->matrixCount) {
    return transform->current[bone];
  }
  player.instance->GetWorldMatrix(m);
  return m;
}

}  // namespace zyn::WallCrawl
