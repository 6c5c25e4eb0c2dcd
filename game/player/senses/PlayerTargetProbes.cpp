// The player's current target markup read through its owner's validity, the surface probes
// at the target, the surface an alarm effect at a bone is filtered by, and the membership
// test of markup target lists.

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/senses/PlayerSurfaceReads.h"

namespace zyn {

namespace target_probes {

/// The flag masks of the target's markup that run each probe.
constexpr uint32_t kAttachProbeFlags = 0x4A400010;
constexpr uint32_t kBodyProbeFlags = 0x40400010;
constexpr uint32_t kLowProbeFlags = 0x40038000;
/// The probes' query flags.
constexpr uint32_t kProbeQueryFlags = 0x2418C7;
/// The state-control entry whose truth hides her target from its readers.
constexpr int16_t kTargetSuppressed = 148;
/// The record's words naming the four bones whose effects take the body surface.
constexpr uint32_t kBodySurfaceBones[] = {960, 964, 980, 984};
/// A segment argument matching any segment.
constexpr uint16_t kAnySegment = 0xFFFF;

// The hit's surface id for a hit of kind 1, 3, 5 or 10; false for another kind.
bool CastProbe(Instance* ignore, const Vector3& start, const Vector3& end, uint32_t* surface) {
  RayQuery query = {};
  query.start = start;
  query.end = end;
  GetCollisionWorld().RayCastQuery(kProbeQueryFlags, &query, ignore);
  const bool surfaceKind = query.kind == RayQuery::kSphere || query.kind == RayQuery::kStatic ||
                           query.kind == RayQuery::kBox || query.kind == RayQuery::kCapsule;
  if (!surfaceKind) return false;
  *surface = GetPlayerSurfaceReads().SurfaceIdOfHit(query);
  return true;
}

Vector3 Offset(const Vector3& from, const Vector3& along, float a, float up) {
  return {from.x + along.x * a, from.y + along.y * a, from.z + along.z * a + up, 0.0f};
}

}  // namespace target_probes

ServiceSlot<PlayerSurfaceReads>& PlayerSurfaceReadsSlot() {
  static LeastPlayerSurfaceReads least;
  static ServiceSlot<PlayerSurfaceReads> slot(least);
  return slot;
}

Markup* Player::GetTarget() const {
  if (!markupOwner.IsSet()) return markup;
  return GetInstance(markupOwner) != nullptr ? markup : nullptr;
}

Markup* Player::GetTargetUnlessSuppressed() const {
  bool suppressed = false;
  if (GetStateControlBool(target_probes::kTargetSuppressed, &suppressed, 0) && suppressed) return nullptr;
  return GetTarget();
}

void Player::ProbeTargetSurfaces() {
  namespace tp = target_probes;
  if (markupOwner.IsSet() && GetInstance(markupOwner) == nullptr) return;
  if (markup == nullptr || instance == nullptr) return;
  attachSurface = 0;
  bodySurface = 0;
  const uint32_t flags = markup->flags;
  Matrix world;
  instance->GetWorldMatrix(world);
  // She faces along -y: each ray starts behind the point and runs toward her front.
  const Vector3 y = {world.m[1][0], world.m[1][1], world.m[1][2], 0.0f};
  Vector3 position = instance->position;
  position.w = 0.0f;
  uint32_t surface = 0;
  if ((flags & tp::kAttachProbeFlags) != 0) {
    const Vector3 start = tp::Offset(attachPoint, y, 20.0f, 20.0f);
    if (tp::CastProbe(instance, start, tp::Offset(start, y, -30.0f, -30.0f), &surface)) attachSurface = surface;
  }
  if ((flags & tp::kBodyProbeFlags) != 0) {
    const Vector3 start = tp::Offset(position, y, 20.0f, 20.0f);
    if (tp::CastProbe(instance, start, tp::Offset(start, y, -100.0f, 0.0f), &surface)) bodySurface = surface;
  }
  if ((flags & tp::kLowProbeFlags) != 0 && bodySurface == 0) {
    const Vector3 start = tp::Offset(position, y, 15.0f, 30.0f);
    if (tp::CastProbe(instance, start, tp::Offset(start, y, -30.0f, -60.0f), &surface)) bodySurface = surface;
  }
}

uint32_t Player::GetSurfaceIdForBone(uint32_t bone) {
  // The surface last found under her, or her default one; the fallback surface below her
  // liquid's level; at a valid target what the probes found there; the override whenever
  // one is set.
  PlayerSurfaceReads& reads = GetPlayerSurfaceReads();
  if (instance != nullptr) {
    uint32_t surface = 0;
    if (reads.DefaultSurface(*instance, &surface)) currentSurface = surface;
    float level = 0.0f;
    if (reads.LiquidLevel(*instance, &level) && instance->position.z < level) currentSurface = reads.FallbackSurfaceId();
  }
  if (GetTarget() != nullptr) {
    bool bodyBone = false;
    for (const uint32_t word : target_probes::kBodySurfaceBones)
      bodyBone = bodyBone || static_cast<uint32_t>(data.I32(word)) == bone;
    currentSurface = bodyBone || attachSurface == 0 ? bodySurface : attachSurface;
  }
  if (surfaceOverride != 0) currentSurface = surfaceOverride;
  return currentSurface;
}

bool Player::IsMarkupInTargetList(const Markup* target, uint16_t segment, const MarkupTargetList& list) {
  for (uint32_t i = 0; i < list.count; ++i) {
    const MarkupTargetEntry& entry = list.entries[i];
    if (entry.markup != target) continue;
    if (target->segmentCount == 0 || segment == target_probes::kAnySegment) return true;
    if (entry.segment == -1 || entry.segment == static_cast<int32_t>(segment)) return true;
  }
  return false;
}

}  // namespace zyn
