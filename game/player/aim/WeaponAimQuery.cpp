// The weapon aim's query along the camera's view, the shot test, and the classification of
// what the aim hits.
#include "engine/instance/Instance.h"
#include "game/player/aim/AimWorld.h"
#include "game/player/aim/WeaponAim.h"

namespace zyn {

namespace weapon_aim_query {

/// The aim's range with a weapon that has no projectile record.
constexpr float kRangeWithoutProjectile = 200.0f;
/// A projectile record of this kind gives the aim its range.
constexpr int32_t kRangedProjectileKind = 2;
/// The bent aim reaches this far past the first query's point.
constexpr float kBentAimMargin = 10.0f;
/// Surface kinds of the shot test: 0 blocks, 1 and 2 pass; others pass with bit 25.
constexpr int32_t kSurfaceBlocks = 0;
constexpr int32_t kSurfacePassesA = 1;
constexpr int32_t kSurfacePassesB = 2;
constexpr uint32_t kSurfacePassBit = 1u << 25;

}  // namespace weapon_aim_query

// Normally one pass runs along the view's forward. A current weapon moves the start to its origin
// and may replace the reach. When aimFromOrigin is set, a first pass from secondOrigin finds the
// point the view's ray lands on, and the final pass runs from the weapon's origin toward that
// point, so the two origins converge on the same spot.
const AimResult* WeaponAim::QueryAim(int32_t element, float range) {
  namespace q = weapon_aim_query;
  if (owner == nullptr) return nullptr;
  AimWorld& world = GetAimWorld();
  Instance& player = *owner;
  AimView view;
  if (!world.View(player, &view)) return nullptr;
  const AimTuning& tuning = world.Tuning(player);
  if (element == -1) element = tuning.aimElement;
  Vector3 start = view.position;
  Vector3 direction = view.forward;
  float reach = tuning.aimRange;
  AimWeapon weapon;
  const bool armed = world.CurrentWeapon(player, &weapon);
  if (armed) {
    start = weapon.origin;
    if (!weapon.hasProjectile) {
      reach = q::kRangeWithoutProjectile;
    } else if (weapon.projectileKind == q::kRangedProjectileKind) {
      reach = weapon.projectileRange;
    }
    // The range can only shorten the reach: with a reach of 50, a range of 12 gives 12 and a range
    // of 80 leaves 50. Zero and negative values mean no limit, which is what Classify relies on
    // when it passes -1.
    if (range > 0.0f && range < reach) reach = range;
  }
  bool checked = false;
  if (armed && weapon.aimFromOrigin != 0) {
    const bool valid = world.ElementValid(player, element);
    const AimResult* first =
        valid ? world.RunElement(player, element, weapon.secondOrigin, view.forward, reach, false) : nullptr;
    // An invalid element ends here with null. A valid one that fails its check ends with the first
    // pass's result, so no bent pass follows.
    if (!valid || !world.ElementCheck(player, element)) return first;
    checked = true;
    if (first != nullptr) {
      // A miss still yields a point, the end of the ray, so the weapon's ray can be bent toward it
      // as well.
      Vector3 bent = first->hit != 0 ? first->hitPoint : first->endPoint;
      bent.SubAssign(start);
      // The length has to be taken before the vector is normalized in place. A point 35 units away
      // gives a reach of 45, enough for the final pass to get to the surface at the point instead
      // of stopping short of it.
      const float length = bent.Length();
      // A point lying on the start gives no direction, so the view's ray and the earlier reach
      // stay in force.
      if (bent.IsNormalizable()) {
        bent.NormalizeOrZero();
        // A point behind the view would turn the aim around: keep the view's ray.
        if (Dot3(bent, view.forward) >= 0.0f) {
          direction = bent;
          reach = length + q::kBentAimMargin;
        }
      }
    }
  }
  return world.RunElement(player, element, start, direction, reach, checked);
}

// Repeats the aim with the shot element, limited to the distance of the first hit, and judges the
// surface on which that query ends. The cheap refusals and the target point pass come first, so
// the second query runs only when they leave the answer open.
bool WeaponAim::IsShotClear(const AimWeapon& weapon, const AimHitFacts& hit, const AimResult* result) {
  namespace q = weapon_aim_query;
  if (owner == nullptr || !weapon.hasLoadout || !weapon.shootable) return false;
  if (hit.targetPointPass) return true;
  // Without a hit the distance stays at -1, and a hit on the origin itself gives 0. QueryAim takes
  // neither as a limit, so the shot test then covers the full reach.
  float distance = -1.0f;
  if (result != nullptr && result->hit != 0) {
    Vector3 span = result->hitPoint;
    span.SubAssign(result->origin);
    distance = span.IsZero() ? 0.0f : span.Length();
  }
  AimWorld& world = GetAimWorld();
  const AimResult* second = QueryAim(world.Tuning(*owner).shotElement, distance);
  if (second == nullptr) return false;
  const AimSurfaceFacts surface = world.DescribeSurface(*second);
  // Ending on no surface means nothing stood in the way, which counts as clear. This must precede
  // the kind tests, which are meaningful only for a described surface.
  if (!surface.reached || surface.index == -1) return true;
  if (surface.kind == q::kSurfaceBlocks) return false;
  if (surface.kind == q::kSurfacePassesA || surface.kind == q::kSurfacePassesB) return true;
  return (surface.firstEntryFlags & q::kSurfacePassBit) != 0;
}

// The output is reset first, so a caller may reuse one record, and a missing owner returns plain
// defaults. A miss leaves the hit facts at their defaults too, yet the shot test still runs on
// them.
AimClass* WeaponAim::Classify(AimClass* out, int32_t element) {
  *out = AimClass{};
  if (owner == nullptr) return out;
  AimWorld& world = GetAimWorld();
  const AimResult* result = QueryAim(element, -1.0f);
  AimHitFacts hit;
  if (result != nullptr && result->hit != 0) {
    if (!world.IsOffline()) out->scale = GetDistanceFalloff(*result);
    hit = world.DescribeHit(*owner, *result);
    // A primitive hit sets only surface flags. A part hit counts only while its instance is live,
    // and it is the branch that fills in the group, the primitive kind and the surface.
    if (result->hitKind == AimResult::kHitPrimitive) {
      out->flags |= AimClass::kSurfaceHit;
      if (hit.specialSurface) out->flags |= AimClass::kSpecialSurface;
    } else if (result->hitKind == AimResult::kHitPart && hit.live) {
      if (hit.partOfOther) out->partFlag = 1;
      out->flags |= hit.friendly ? AimClass::kFriendly : AimClass::kNotFriendly;
      if (hit.hasPrimitive) {
        out->primitiveKind = hit.primitiveKind;
        out->group = hit.group;
        out->surface = hit.surface;
        if (hit.specialSurface) out->flags |= AimClass::kSpecialSurface;
      }
      if (hit.notHittable) out->flags |= AimClass::kNotHittable;
    }
    if (out->group == AimClass::kMarkGroup) out->flags |= AimClass::kReticleMark;
  }
  AimWeapon weapon;
  if (world.CurrentWeapon(*owner, &weapon) && IsShotClear(weapon, hit, result)) out->flags |= AimClass::kShotClear;
  return out;
}

// Starts from the full classification and then only takes flags away, so a flag that Classify did
// not set cannot appear here.
AimClass* WeaponAim::ClassifyForReticle(AimClass* out, int32_t element) {
  Classify(out, element);
  if (owner == nullptr) return out;
  AimWorld& world = GetAimWorld();
  AimWeapon weapon;
  const bool armed = world.CurrentWeapon(*owner, &weapon) && weapon.hasLoadout;
  const AimResult* fallback = nullptr;
  if (armed && weapon.hasProjectile) fallback = QueryAim(0, -1.0f);
  // The special surface shows only within the projectile's reach: a reach of 30 keeps it for an
  // aim distance of 25 and drops it for 40. A weapon without a projectile skips the distance test,
  // and a projectile weapon with no query result fails it.
  const bool special = armed && weapon.special && (out->flags & AimClass::kNotHittable) == 0 &&
                       (!weapon.hasProjectile || (fallback != nullptr && weapon.projectileReach >= fallback->distance));
  if (!special) out->flags &= static_cast<uint8_t>(~AimClass::kSpecialSurface);
  if (!world.HasShotTrait(*owner) || !armed || !weapon.passThrough) {
    out->flags &= static_cast<uint8_t>(~AimClass::kShotClear);
  }
  if ((out->flags & AimClass::kReticleMark) != 0) {
    // The query already made for the projectile is reused; a new one is run only when there is
    // none.
    const AimResult* aimed = fallback != nullptr ? fallback : QueryAim(0, -1.0f);
    // The mark is dropped only on a definite refusal by TargetMark. A miss, or a hit instance that
    // no longer resolves, leaves it on.
    if (aimed != nullptr && aimed->hit != 0 && world.Resolve(aimed->hitInstance) != nullptr &&
        !world.TargetMark(*owner, aimed->hitInstance, aimed->distance)) {
      out->flags &= static_cast<uint8_t>(~AimClass::kReticleMark);
    }
  }
  return out;
}

}  // namespace zyn
