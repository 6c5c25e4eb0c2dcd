/*
 * Decides whether the line from a looker to a target or point is clear, and works out where such
 * lines begin and end. Init resets the record, the caller then sets options, and Test takes its
 * start from GetStartPoint and its end from AimedPoint, applies two vetoes before the cast, and
 * judges what the ray hit. A start is a base place plus an offset taken from a muzzle, head, body
 * or eye. Queries share nothing but the test counters.
 */
#include "game/npc/senses/NpcSightQuery.h"

#include <cstring>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/EntryInstances.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/MarkerReference.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcTargetPoints.h"
#include "game/npc/markers/MarkerPlaces.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/player/senses/SenseWorld.h"

namespace {

// The collision sets a sight line is cast against.
constexpr uint32_t kSightRayMask = 0xC7A41B8B;
// A world hit this near an explicitly aimed point still counts as reaching it (50 squared).
constexpr float kNearAimedPointSquared = 2500.0f;
// The near-target instance may be hit this near the aimed point (75 squared).
constexpr float kNearTargetSquared = 5625.0f;
// The aim jitter: a draw in [0, 15) less 7.5, per axis.
constexpr float kJitterSpan = 15.0f;
constexpr float kJitterHalf = 7.5f;
// Where a target with no aim offset is aimed: this far along its up axis.
constexpr float kDefaultAimHeight = 150.0f;
// The marker word: kind in the low byte, index in the high half.
constexpr uint32_t kMarkerKindMask = 0xFF;
// The word 0x00050002 thus means kind 2, index 5; bits 8 to 15 are not read.
constexpr uint32_t kMarkerIndexShift = 16;
constexpr uint8_t kMarkerModel = 2;
// NpcData flag words.
constexpr uint32_t kIgnoresFriendliesInLine = 0x100000;  // of flagWord
// The NPC's cover variation, which picks a muzzle when the query names none.
constexpr const char* kCoverVariationVariable = "npc_cover_variation_index";
// Options of the friendly search a sight test runs.
constexpr float kFriendlySearchRadius = 100.0f;
constexpr float kNoMaxDistance = -1.0f;

zyn::Vector3 Plus(const zyn::Vector3& a, const zyn::Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
zyn::Vector3 Minus(const zyn::Vector3& a, const zyn::Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// Counts as the target: the target itself, its child, something it spawned, its parent, or a
// sibling under the same parent. The null check on the parent matters: without it, two instances
// with no parent would compare equal and unrelated obstacles would pass as the target.
bool IsRelatedToTarget(const zyn::Instance& hit, const zyn::Instance* target) {
  if (target == nullptr) return false;
  return &hit == target || hit.parent == target || hit.spawner == target || target->parent == &hit ||
         (hit.parent != nullptr && hit.parent == target->parent);
}

// A null `a` is friendly to nobody, so a friendly-fire-only test without a looker is not blocked
// by an instance it hits.
bool AreInstancesFriendly(const zyn::Instance* a, const zyn::Instance& b) {
  return a != nullptr && zyn::GetSenseWorld().AreAlliancesFriendly(AllianceOf(a), AllianceOf(&b));
}

// An explicit point is returned as given, with no offset or jitter. Otherwise the target is
// dereferenced unchecked, which relies on Test having passed IsDefined first.
zyn::Vector3 AimedPoint(NpcSightQuery& query) {
  if ((query.flags & NpcSightQuery::kExplicitTargetPoint) != 0) return query.targetPoint;
  zyn::Instance& target = *query.target;
  zyn::Vector3 offset = NpcAimOffset(&target, query.npc != nullptr ? *query.npc : target);
  if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f) {
    // Using the target's own up axis keeps the point on its body when it is tilted; upright at z
    // 20, it is aimed at z 170.
    const zyn::Vector3 up = SenSys::UpAxisOf(target);
    offset = {up.x * kDefaultAimHeight, up.y * kDefaultAimHeight, up.z * kDefaultAimHeight, 0.0f};
  }
  zyn::Vector3 aimed = Plus(target.position, offset);
  if ((query.flags & NpcSightQuery::kNoJitter) == 0) {
    aimed.x += zyn::RandomFloatInRange(0.0f, kJitterSpan) - kJitterHalf;
    aimed.y += zyn::RandomFloatInRange(0.0f, kJitterSpan) - kJitterHalf;
    aimed.z += zyn::RandomFloatInRange(0.0f, kJitterSpan) - kJitterHalf;
  }
  return aimed;
}

// The muzzle table of the NPC that matches one of the marker's attachments, or null.
const NpcMuzzleTable* FindMuzzleTable(const NpcData& data, const MuzzleMarkerDefinition& definition) {
  // The name and both ids must agree, and a null name matches nothing. The outer loop runs over
  // the NPC's tables, so their order, not that of the attachments, decides between several
  // matches.
  const NpcMuzzleTable* tables = data.muzzleTables.Get();
  for (uint32_t t = 0; t < data.muzzleTableCount; ++t) {
    const char* name = tables[t].attachmentName.Get();
    for (uint32_t a = 0; a < definition.attachmentCount; ++a) {
      const MuzzleAttachment& attachment = definition.attachments[a];
      const bool sameName = name != nullptr && attachment.name != nullptr && std::strcmp(name, attachment.name) == 0;
      if (sameName && tables[t].ids[0] == attachment.ids[0] && tables[t].ids[1] == attachment.ids[1]) return &tables[t];
    }
  }
  return nullptr;
}

}  // namespace

void NpcSightQuery::Init(zyn::Instance* looker, zyn::Instance* towards) {
  Start(looker, GetInstanceNpcComponent(looker), towards);
}

void NpcSightQuery::Init(NpcComponent& looker, zyn::Instance* towards) { Start(looker.instance, &looker, towards); }

void NpcSightQuery::Start(zyn::Instance* looker, NpcComponent* component, zyn::Instance* towards) {
  npc = looker;
  target = towards;
  npcComponent = component;
  nearTargetInstance = nullptr;
  eyeMarker = nullptr;
  muzzleMarker = nullptr;
  muzzleIndex = -1;
  eyeHeight = kDefaultEyeHeight;
  // Flags of 0xA1 become 0x80, so options have to be set after Init.
  flags &= kKeptFlag;
}

bool NpcSightQuery::IsDefined() const {
  const bool aimed = (flags & kExplicitTargetPoint) != 0 || target != nullptr;
  const bool started = (flags & kExplicitStart) != 0 || muzzleMarker != nullptr || npc != nullptr;
  return aimed && started;
}

// The chosen base is seldom the final point: an offset is added to it even when the start is
// explicit. With an explicit start at z 0, no looker and the default eye height, the line begins
// at z 150.
zyn::Vector3 NpcSightQuery::GetStartPoint() const {
  zyn::Vector3 base = {};
  if ((flags & kExplicitStart) != 0) {
    base = start;
  } else if (muzzleMarker != nullptr) {
    base = muzzleMarker->world.GetTranslation();
  } else if (npc != nullptr) {
    base = npc->position;
  }
  base.w = 0.0f;
  // The muzzle offset takes the place of the head, body and eye offsets. It is added to the
  // explicit start if there is one, else to the marker's own place.
  if (npcComponent != nullptr && muzzleMarker != nullptr) {
    zyn::Vector3 offset;
    if (GetMuzzleOffset(muzzleMarker, npcComponent, &offset, muzzleIndex)) base = Plus(base, offset);
    return base;
  }
  const NpcData* data = npcComponent != nullptr ? npcComponent->npcData : nullptr;
  if ((flags & (kStartAtHeadMarker | kBodyShape)) != 0 && data != nullptr && npc != nullptr) {
    zyn::Vector3 head;
    if ((flags & kStartAtHeadMarker) != 0 && GetMarkerRefPosition(*npc, data->headMarker, &head))
      return Plus(base, Minus(head, npc->position));
    // Reached when only the body shape was asked for, or when the head marker does not resolve:
    // the body offset is turned from the looker's frame into the world.
    zyn::Matrix world;
    world.SetIdentity();
    npc->GetWorldMatrix(world);
    const zyn::Vector3 body = {data->bodyOffset[0], data->bodyOffset[1], data->bodyOffset[2], 0.0f};
    return Plus(base, zyn::TransformVector(body, world));
  }
  // The query's own marker wins over the NPC data's; with neither, AtEyeOf falls back to the eye
  // height.
  const uint32_t* marker = eyeMarker != nullptr ? eyeMarker : data != nullptr ? &data->eyeMarker : nullptr;
  return AtEyeOf(base, npc, marker, eyeHeight);
}

// The early returns leave `outPoint` unwritten, so a caller must not read it after a false result
// unless it set a value beforehand. Vetoed lines still count as tests; undefined queries do not.
bool NpcSightQuery::Test(zyn::Vector3* outPoint) {
  if (!IsDefined()) return false;
  SightTestCounts& counts = GetSightTestCounts();
  ++counts.tests;
  const zyn::Vector3 from = GetStartPoint();
  const NpcData* data = npcComponent != nullptr ? npcComponent->npcData : nullptr;
  if ((flags & kCheckFriendliesInLine) != 0 && data != nullptr && target != nullptr &&
      (data->flagWord & kIgnoresFriendliesInLine) == 0 &&
      npcComponent->FindFriendlyInLineOfFire(target, nullptr, 0.0f, nullptr, false, kFriendlySearchRadius,
                                             kNoMaxDistance, &from))
    return false;
  // This veto depends on no option: an NPC in fire sees nothing unless its data makes it immune.
  if (data != nullptr && (data->flags & NpcData::kFireImmune) == 0 && npcComponent->inFire) return false;

  const zyn::Vector3 aimed = AimedPoint(*this);
  const float radius = data != nullptr ? data->bodyRadius : 0.0f;
  const zyn::GeomSphere body({0.0f, 0.0f, 0.0f, 0.0f}, radius);
  // A null sweep makes the cast a plain ray, also when the body shape is asked for but the radius
  // is 0.
  const zyn::Geom* sweep = (flags & kBodyShape) != 0 && radius > 0.0f ? &body : nullptr;
  zyn::RayHit hit{};
  zyn::CollisionWorld& world = zyn::GetCollisionWorld();
  // A world not yet initialised is treated like a miss, so the line then counts as clear.
  if (!world.IsInitialised() || !world.RayCast(kSightRayMask, from, aimed, &hit, npc, sweep))
    hit.kind = zyn::kRayHitNothing;

  const bool friendlyFireOnly = (flags & kFriendlyFireOnly) != 0;
  // This starting value survives in one case: a dynamic hit whose shape user cannot be looked up.
  // The line is then blocked, unless only friendly fire matters, and the result stays the aimed
  // point.
  bool clear = friendlyFireOnly;
  zyn::Vector3 result = aimed;
  if (hit.kind == zyn::kRayHitNothing) {
    clear = true;
  } else if (hit.kind == zyn::kRayHitStatic) {
    // The flag is checked because `targetPoint` outlives Init and may belong to an earlier test. A
    // wall hit 30 from the point gives 900 and passes; one 60 away gives 3600 and blocks.
    const bool nearAimed = (flags & kExplicitTargetPoint) != 0 &&
                           zyn::DistanceSquared3(hit.point, targetPoint) < kNearAimedPointSquared;
    clear = friendlyFireOnly || nearAimed;
    if (!clear) result = hit.point;
  } else if (hit.kind == zyn::kRayHitDynamic) {
    zyn::Instance* owner = nullptr;
    const zyn::CollisionPrimRef* primitive = nullptr;
    if (hit.entry != nullptr && zyn::GetEntryInstances().GetShapeUser(*hit.entry, &owner, &primitive)) {
      if (owner == nullptr) {
        clear = false;
        result = hit.point;
      } else if (IsRelatedToTarget(*owner, target)) {
        clear = true;
      } else if (owner == nearTargetInstance && zyn::DistanceSquared3(owner->position, targetPoint) < kNearTargetSquared) {
        // The distance is taken from the owner's position, not from the hit: 70 away gives 4900
        // and passes, 80 gives 6400 and does not. `targetPoint` is read here whether or not its
        // flag is set, so the caller must fill it. Unlike the other clear cases, this one reports
        // the hit point.
        clear = true;
        result = hit.point;
      } else if (friendlyFireOnly && !AreInstancesFriendly(npc, *owner)) {
        clear = true;
      } else {
        clear = false;
        result = hit.point;
      }
    }
  } else {
    clear = true;
  }
  if (outPoint != nullptr) *outPoint = result;
  if (clear) ++counts.clear;
  return clear;
}

uint32_t CountMuzzleOffsets(const MuzzleMarker& marker, const NpcComponent& npc) {
  if (marker.definition == nullptr || npc.npcData == nullptr) return 0;
  const NpcMuzzleTable* table = FindMuzzleTable(*npc.npcData, *marker.definition);
  return table != nullptr ? table->offsetCount : 0;
}

// Gives an offset without the marker's translation, since GetStartPoint adds the result to a base
// that may already hold it.
bool GetMuzzleOffset(const MuzzleMarker* marker, const NpcComponent* npc, zyn::Vector3* out, int32_t index) {
  if (marker == nullptr || (marker->definition == nullptr && npc == nullptr)) return false;
  const NpcData* data = npc != nullptr ? npc->npcData : nullptr;
  const NpcMuzzleTable* table =
      data != nullptr && marker->definition != nullptr ? FindMuzzleTable(*data, *marker->definition) : nullptr;
  zyn::Vector3 offset = {};
  if (table != nullptr && table->offsetCount > 0) {
    const auto count = static_cast<int32_t>(table->offsetCount);
    int32_t chosen = index;
    // An index out of range, -1 included, gives way to the NPC's variable, and that in turn to 0.
    // With 3 offsets, index 5 and variable 2 choose 2; index 5 and variable 4 choose 0. `npc`
    // cannot be null here, as a table is found only through its data.
    if (chosen < 0 || chosen >= count) {
      chosen = npc->instance != nullptr ? zyn::VariableRef(npc->instance->handle, kCoverVariationVariable).GetInt() : 0;
      if (chosen < 0 || chosen >= count) chosen = 0;
    }
    const float* v = table->offsets.Get() + static_cast<size_t>(chosen) * kMuzzleOffsetFloats;
    offset = {v[0], v[1], v[2], 0.0f};
  } else {
    if (marker->definition != nullptr) offset = marker->definition->baseOffset;
    // The correction applies only without a usable table; a table's offset is taken as it stands.
    if (data != nullptr) offset = Plus(offset, {data->muzzleCorrection[0], data->muzzleCorrection[1], data->muzzleCorrection[2], 0.0f});
  }
  offset.w = 0.0f;
  *out = zyn::TransformVector(offset, marker->world);
  return true;
}

// Adding the eye's distance from the looker, rather than the eye itself, lets `base` be somewhere
// else. For a looker at z 10 with its eye at z 170, a base at z 500 gives 660.
zyn::Vector3 AtEyeOf(zyn::Vector3 base, zyn::Instance* looker, const uint32_t* marker, float eyeHeight) {
  base.w = 0.0f;
  zyn::Vector3 eye;
  if (looker != nullptr && marker != nullptr && GetMarkerRefPosition(*looker, *marker, &eye))
    return Plus(base, Minus(eye, looker->position));
  base.z += eyeHeight;
  return base;
}

// Has to stay in step with GetStartPoint's last branch: same base, marker and default height.
zyn::Vector3 NpcEyePoint(const NpcComponent& npc) {
  const zyn::Vector3 base = npc.instance != nullptr ? npc.instance->position : zyn::Vector3{};
  const uint32_t* marker = npc.npcData != nullptr ? &npc.npcData->eyeMarker : nullptr;
  return AtEyeOf(base, npc.instance, marker, NpcSightQuery::kDefaultEyeHeight);
}

bool GetMarkerRefPosition(zyn::Instance& instance, uint32_t markerWord, zyn::Vector3* out) {
  const auto kind = static_cast<uint8_t>(markerWord & kMarkerKindMask);
  if (kind > kMarkerModel) return false;
  const auto index = static_cast<uint16_t>(markerWord >> kMarkerIndexShift);
  zyn::MarkerReference reference{};
  reference.kind = kind;
  reference.index = static_cast<int16_t>(index);  // a bone index above 32767 names no bone
  return zyn::MarkerPosition(&instance, reference, out);
}

SightTestCounts& GetSightTestCounts() {
  static SightTestCounts counts;
  return counts;
}
