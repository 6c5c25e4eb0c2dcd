/*
 * Turns six probe readings into one of three answers, which two conditions each compare with the
 * value they want. Readings are reduced to hits and valid contacts, then thinned to the set that
 * is averaged into the player's wall surface. The hold test comes last because it judges the
 * normal just stored. Evaluating either condition can therefore change player.wallCrawl.
 */
#include "game/player/traversal/targets/WallCrawlContacts.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/math/Scalar.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/WallCrawlMeasures.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace wall_crawl_contacts {

/// Tuning: the four limb probes A-D and the two extra ones E, F (16-bit signed element
/// indices); the hit distance limit (32-bit, its magnitude); the steepness limit (byte,
/// degrees); the vertical speed window's rising and falling frames (bytes).
constexpr uint32_t kLimbProbes[6] = {
    PlayerRecordField::kCrawlStickProbes,     PlayerRecordField::kCrawlStickProbes + 2,
    PlayerRecordField::kCrawlStickProbes + 4, PlayerRecordField::kCrawlStickProbes + 6,
    PlayerRecordField::kCrawlStickProbes + 8, PlayerRecordField::kCrawlStickProbes + 10};
constexpr uint32_t kDistanceLimit = 2512, kSteepnessLimit = PlayerRecordField::kCrawlSteepnessLimit;
constexpr uint32_t kRisingFrames = 2502, kFallingFrames = 2503;
/// A probe whose flag word has this does not count as a contact.
constexpr uint32_t kNotAContact = 0x800;
enum Limb : uint32_t { kA, kB, kC, kD, kE, kF, kLimbCount };

struct LimbProbe {
  PlayerProbeResult result;
  bool hits = false;
  bool valid = false;
};

}  // namespace wall_crawl_contacts

bool WallCrawl::VerticalSpeedInWindow(const Player& player) {
  using namespace wall_crawl_contacts;
  const float z = player.GetMoveVelocity().z;
  // Gravity is negative, so the first bound is the falling one. With a gravity of -0.01, 10
  // falling and 5 rising frames, z must lie in [-0.1, 0.05], both ends included.
  return z >= kDefaultGravity * static_cast<float>(player.data.U8(kFallingFrames)) &&
         z <= -kDefaultGravity * static_cast<float>(player.data.U8(kRisingFrames));
}

int32_t WallCrawl::ClassifyLimbContacts(Player& player) {
  using namespace wall_crawl_contacts;
  if (player.instance == nullptr) return kLimbContactsNone;
  const float limit = std::fabs(static_cast<float>(player.data.I32(kDistanceLimit)));
  // For a unit normal, |z| is the sine of its tilt from the horizontal, so comparing sines avoids
  // an arcsine for each probe. A limit of 30 degrees gives 0.5: a normal with z 0.4 passes, one
  // with 0.6 does not.
  const float steep = Sin(static_cast<float>(player.data.U8(kSteepnessLimit)) * kRadiansPerDegree);
  LimbProbe probes[kLimbCount];
  for (uint32_t i = 0; i < kLimbCount; ++i) {
    LimbProbe& p = probes[i];
    p.hits = ReadProbe(player, player.data.I16(kLimbProbes[i]), false, &p.result) && p.result.hit != 0 &&
             p.result.distance <= limit;
    // `hits` is kept apart from `valid` because a probe marked 0x800 can still complete a diagonal
    // pair below, though it never adds to the averaged surface.
    p.valid = p.hits && (p.result.flags & kNotAContact) == 0;
  }
  bool kept[kLimbCount];
  for (uint32_t i = 0; i < kLimbCount; ++i) kept[i] = probes[i].valid;
  kept[kE] = kept[kE] && std::fabs(probes[kE].result.normal.z) < steep;
  kept[kF] = kept[kF] && std::fabs(probes[kF].result.normal.z) < steep;
  bool all = kept[kA] && kept[kB] && kept[kC] && kept[kD];
  if (!all) {
    // At most one of the two pairs can be complete here, as both together would already have made
    // `all` true.
    const bool ac = kept[kA] && kept[kC], bd = kept[kB] && kept[kD];
    // Returns with the former wall surface untouched. A lone limb contact, or two neighbours such
    // as A and B, ends here unless an extra probe is kept.
    if (!kept[kE] && !kept[kF] && !ac && !bd) return kLimbContactsNone;
    bool s = false, r = false;
    if (ac) {
      s = kept[kB] || probes[kB].hits;
      r = kept[kD] || probes[kD].hits;
    } else if (bd) {
      s = kept[kA] || probes[kA].hits;
      r = kept[kC] || probes[kC].hits;
    }
    // With A and C valid and B and D hitting but marked 0x800, `all` becomes true, yet only A and
    // C are averaged below.
    all = s && r;
    if (!all && kept[kE] && kept[kF]) {
      const Vector3 forward = activity::ForwardOf(*player.instance);
      // Keep the one that faces her less squarely; the first on a tie.
      if (Dot3(probes[kF].result.normal, forward) < Dot3(probes[kE].result.normal, forward)) {
        // The dot products are compared with their signs: F at -0.9 against E at -0.5 drops E.
        kept[kE] = false;
      } else {
        kept[kF] = false;
      }
    }
  }
  // Once the limbs suffice, the extra probes must not pull the averaged normal and point.
  if (all) kept[kE] = kept[kF] = false;
  Vector3 normal = {}, point = {};
  float count = 0.0f;
  for (uint32_t i = 0; i < kLimbCount; ++i) {
    if (!kept[i]) continue;
    normal = activity::AddScaled(normal, probes[i].result.normal, 1.0f);
    point = activity::AddScaled(point, probes[i].result.point, 1.0f);
    count += 1.0f;
  }
  if (count > 0.0f) {
    point = activity::Scale(point, 1.0f / count);
    // Replaces the mean height: contacts at z 1 and 2 do not give 1.5 but the bone's z.
    point.z = ReferenceBone(player).m[3][2];
    player.wallCrawl.surfaceNormal = activity::NormalOrZero(normal);
    player.wallCrawl.surfacePoint = point;
  }
  if (!all) return kLimbContactsSome;
  // Needs the surface normal written above; four limbs that fail any of these tests still count as
  // some contact.
  return VerticalSpeedInWindow(player) && CanAttachToSurface(player, player.wallCrawl.surfaceNormal) &&
                 IsHighAboveGround(player)
             ? kLimbContactsHold
             : kLimbContactsSome;
}

namespace wall_crawl_contacts {

bool TestClassification(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                        int32_t wanted) {
  // A missing player gives false whatever answer is wanted.
  const bool value = status_conditions::CachedTruth(ctx, cache, [ctx, wanted] {
    Player* player = activity::PlayerOf(ctx);
    return player != nullptr && WallCrawl::ClassifyLimbContacts(*player) == wanted;
  });
  return StateControl::TestBool(cond, value);
}

}  // namespace wall_crawl_contacts

bool WallCrawl_CanAttachByContacts(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond) {
  return wall_crawl_contacts::TestClassification(ctx, cache, cond, kLimbContactsHold);
}

bool WallCrawl_HasContactsOnly(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  return wall_crawl_contacts::TestClassification(ctx, cache, cond, kLimbContactsSome);
}

}  // namespace zyn
