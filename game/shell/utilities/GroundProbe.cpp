/*
 * Casts a ray through an instance to find what it stands on, then updates its contact, links,
 * flags and material. ProbeGround fills a Probe that the helpers share: the hit is described
 * first, then its slope is computed, then ClassifySurface marks it steep or special, and finally
 * OnGround or OffGround acts on the outcome. That order matters, as each step reads fields set by
 * the one before. Ground that is a carrier is handed to RideCarrier; other outcomes of those two
 * steps release the instance's links.
 */
#include "game/shell/utilities/GroundProbe.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/shell/utilities/CarrierRide.h"
#include "game/shell/utilities/GroundContacts.h"
#include "game/shell/utilities/PlayerLinks.h"
#include "game/shell/utilities/ProbeMessages.h"
#include "game/shell/utilities/ProbeRayMasks.h"
#include "game/shell/utilities/ProbedComponents.h"

namespace zyn {

namespace {

constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};
/// Record types of instance hits: the shape's own point, and the two body records.
constexpr int32_t kRecordShape = 0;
constexpr int32_t kRecordBody = 1;
constexpr int32_t kRecordBodyCentre = 3;
/// An owner record of this kind never counts as ground.
constexpr int32_t kRecordKindNotGround = 9;
/// Surface flags of world and instance hits: the two surface classes and the exclusions.
constexpr uint32_t kWorldClassOne = 0x40;
constexpr uint32_t kInstanceClassOne = 0x800;
constexpr uint32_t kWorldClassTwo = 0x4;
constexpr uint32_t kInstanceClassTwo = 0x200;
constexpr uint32_t kExcludedSurface = 0x20 | 0x400;
/// Moves smaller than this along an axis are not applied.
constexpr float kLeastAppliedMove = 0.1f;
constexpr float kUnitLengthTolerance = 1e-5f;

Vector3 Add(const Vector3& a, const Vector3& b, float s) { return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, 0}; }

// Static and instance hits use different bits for the same classes, and class one wins when both
// are set. Flags 0x44 give class 1 on a static hit but 0 on an instance hit.
int32_t SurfaceClass(int32_t kind, uint32_t flags) {
  const bool world = kind == kRayHitStatic;
  if ((flags & (world ? kWorldClassOne : kInstanceClassOne)) != 0) return 1;
  if ((flags & (world ? kWorldClassTwo : kInstanceClassTwo)) != 0) return 2;
  return 0;
}

bool IsBodyRecord(int32_t type) { return type == kRecordBody || type == kRecordBodyCentre; }

/// What one probe found, and what it made of it.
struct Probe {
  Probe(Instance& probed, GroundProbeRecord& in, uint32_t probeFlags, GroundContacts& services)
      : instance(probed), record(in), flags(probeFlags), contacts(services) {}

  Instance& instance;
  GroundProbeRecord& record;
  uint32_t flags;
  GroundContacts& contacts;
  SimpleRayHit hit = {};
  int32_t kind = kRayHitNothing;
  GroundHit ground;
  Vector3 normal = {};
  // Cosine of the angle between the normal and the probe direction: 1 is flat ground, 0 a vertical
  // wall. A larger value therefore means a gentler surface.
  float slope = 0.0f;
  bool tooFar = false;
  bool steep = false;
  bool special = false;

  // The owner check is needed because an undescribed hit also has record type 0, the same value as
  // kRecordShape.
  bool InstanceHitOfType(int32_t type) const {
    return kind == kRayHitDynamic && ground.owner != nullptr && ground.recordType == type;
  }
  void StoreContact() {
    record.ground = kind == kRayHitDynamic ? ground.owner : nullptr;
    record.normal = normal;
    record.contactData = ground.contactData;
    record.slope = slope;
    record.groundRecord = ground.record;
  }
};

// Body records report the body's position instead of the ray's hit point, and a portable owner's
// hit point goes through RigidBodyWorldPoint first. Static and too distant hits take no contact
// step.
void ContactStep(Probe& p, float x, float a) {
  if (p.kind != kRayHitDynamic || p.ground.owner == nullptr || p.tooFar) return;
  Instance& owner = *p.ground.owner;
  Vector3 point = p.hit.hit.point;
  if (p.ground.recordType == kRecordShape) {
    if (IsPortableInstance(owner)) RigidBodyWorldPoint(owner, point);
  } else if (IsBodyRecord(p.ground.recordType)) {
    BodyPosition(owner, point);
  } else {
    return;
  }
  p.contacts.GroundContactStep(p.instance, point, x, a);
}

void ClassifySurface(Probe& p) {
  const bool eligible = p.kind == kRayHitStatic || p.InstanceHitOfType(kRecordShape) ||
                        ((p.flags & kProbeBodyRecords) != 0 && p.kind == kRayHitDynamic && p.ground.owner != nullptr &&
                         IsBodyRecord(p.ground.recordType));
  if (!eligible || p.tooFar) return;
  const int32_t surfaceClass = SurfaceClass(p.kind, p.ground.surfaceFlags);
  const float limit = p.record.slopeLimit;
  // An unclassed surface goes on only if it is sloped at or below the limit and not excluded. With
  // limit 0.7, slope 0.95 stops here while 0.5 continues. The negated comparison also stops a
  // slope that is not a number.
  if (surfaceClass == 0 &&
      ((p.ground.surfaceFlags & kExcludedSurface) != 0 || p.slope > limit || !(p.slope > 0.0f))) {
    return;
  }
  // In mark-only mode whatever got this far counts as special, steep ground included, and the
  // record is not written.
  if ((p.flags & kProbeMarkOnly) != 0) {
    p.special = true;
    return;
  }
  if (p.kind == kRayHitStatic || p.InstanceHitOfType(kRecordShape)) p.StoreContact();
  // A classed surface flatter than the limit ends up neither special nor steep, though its contact
  // may have been stored above.
  if (surfaceClass != 0 && p.slope <= limit) {
    p.special = true;
  } else if (p.slope > 0.0f && p.slope < limit) {
    p.steep = true;
  }
}

bool Qualifies(const Probe& p) {
  if (p.kind == kRayHitStatic) return true;
  if (p.kind != kRayHitDynamic || p.ground.owner == nullptr || p.ground.recordKind == kRecordKindNotGround) {
    return false;
  }
  return p.ground.recordType == kRecordShape ||
         ((p.flags & kProbeBodyRecords) != 0 && IsBodyRecord(p.ground.recordType));
}

// Steep ground is not ridden, even on a carrier; special ground can be.
bool RidesCarrier(const Probe& p) {
  if (!p.InstanceHitOfType(kRecordShape) || p.steep) return false;
  const ObjectComponent* object = GetObjectComponent(p.ground.owner);
  return object != nullptr && (object->stateFlags & kCarrierObjectFlag) != 0;
}

uint32_t OnGround(Probe& p, const Vector3& direction) {
  Instance& instance = p.instance;
  const Vector3& point = p.hit.hit.point;
  if ((p.flags & kProbeDisplacementBits) != 0) {
    const Vector3 offset = {point.x - instance.position.x, point.y - instance.position.y,
                            point.z - instance.position.z, 0};
    // Keeps only the offset's part along the direction, which must be unit length. Probing along
    // up from height 10 with the hit at 9.5 gives (0, 0, -0.5), whatever the sideways offset.
    p.record.displacement = Add({}, direction, Dot3(offset, direction));
    p.StoreContact();
  }
  // Ground beyond the first depth is reported, regardless of the send-messages flag, but counts as
  // no contact: the links go and the result is 0.
  if (p.tooFar) {
    SendProbeMessage(instance, kGroundTooFarMessage, &p.record);
    p.contacts.SetCurrentSurface(instance, p.kind == kRayHitStatic ? &p.hit : nullptr);
    p.contacts.SetEffectsPoint(instance, point, true);
    ReleaseInstanceLinks(instance);
    return 0;
  }
  uint32_t result = kGroundInContact;
  if (p.steep || p.special) result |= kGroundSteepOrSpecial;
  if ((p.flags & kProbeSendMessages) != 0) {
    const uint32_t message = p.special ? kGroundSpecialMessage : p.steep ? kGroundSteepMessage : kGroundFlatMessage;
    SendProbeMessage(instance, message, &p.record);
  }
  if (RidesCarrier(p)) {
    // The ride applies its own move from the same flags, so the record's displacement is not added
    // on this path.
    result |= RideCarrier(instance, *p.ground.owner, p.ground.bone, point, p.flags, p.normal);
  } else {
    ReleaseInstanceLinks(instance);
    if ((p.flags & kProbeApplyMove) != 0) {
      const Vector3& d = p.record.displacement;
      // Each axis is tested separately, so small height differences do not make the instance
      // jitter: -0.05 is ignored, -0.5 is applied in full.
      if (std::fabs(d.x) > kLeastAppliedMove) instance.position.x += d.x;
      if (std::fabs(d.y) > kLeastAppliedMove) instance.position.y += d.y;
      if (std::fabs(d.z) > kLeastAppliedMove) instance.position.z += d.z;
    }
  }
  const bool keepsContact = p.InstanceHitOfType(kRecordBodyCentre);
  // Only a body-centre record keeps its normal and data; other ground overwrites them with zeros.
  p.contacts.SetContact(instance, keepsContact ? p.normal : Vector3{}, keepsContact ? p.ground.contactData : 0);
  p.contacts.SetEffectsPoint(instance, instance.position, false);
  if (p.kind == kRayHitStatic) p.contacts.SetCurrentSurface(instance, &p.hit);
  return result;
}

void OffGround(Probe& p, const Vector3& start, const Vector3& end) {
  Instance& instance = p.instance;
  p.contacts.ClearContact(instance);
  if ((p.flags & kProbeSendMessages) != 0) {
    // Without a hit the ground is at least as far as the ray reached.
    const Vector3& point = p.kind != kRayHitNothing ? p.hit.hit.point : end;
    // Measured from the ray's start, not from the instance as in OnGround. With start height 1,
    // depth 3 and no hit, an upward direction gives z = -4.
    p.record.displacement = {point.x - start.x, point.y - start.y, point.z - start.z, 0};
    SendProbeMessage(instance, kGroundLostMessage, &p.record);
    ChangeGameFlags(instance, kGameFlagOffGround, 0);
  }
  ReleaseInstanceLinks(instance);
}

}  // namespace

uint32_t ProbeGround(Instance& instance, GroundProbeRecord& record, uint32_t flags, float x, float a,
                     const Vector3* direction) {
  const Vector3 dir = direction != nullptr ? *direction : kUp;
  Probe p(instance, record, flags, GroundContactsSlot().Get());
  // The ray reaches the larger depth, but only the first decides tooFar. At height 10 with start
  // height 1 and depths 2 and 5, it runs from 11 to 5: a hit at 8.5 is in reach, one at 7 is too
  // far.
  const float depth = std::max(record.depths[0], record.depths[1]);
  const Vector3 start = Add(instance.position, dir, record.startHeight);
  const Vector3 end = Add(instance.position, dir, -depth);
  p.contacts.ClearContact(instance);
  const Vector3 span = {start.x - end.x, start.y - end.y, start.z - end.z, 0};
  // A ray whose end is not behind its start along the direction is not cast, and the probe counts
  // as finding nothing.
  if (Dot3(span, dir) > 0.0f &&
      GetCollisionWorld().RayCastSimple(GroundProbeMask(p.contacts.WorldModeFlag()), start, end, &p.hit, &instance)) {
    p.kind = p.hit.hit.kind;
  }
  if (p.kind != kRayHitNothing) {
    p.contacts.DescribeHit(p.hit, p.ground);
    p.tooFar = record.startHeight + record.depths[0] < start.z - p.hit.hit.point.z;
  }
  ContactStep(p, x, a);

  p.normal = p.hit.hit.normal;
  const float length = std::sqrt(Dot3(p.normal, p.normal));
  // A zero normal is left alone, which avoids dividing by zero and gives slope 0. The cap below
  // absorbs rounding above 1.
  if (length > 0.0f && std::fabs(length - 1.0f) > kUnitLengthTolerance) p.normal = Add({}, p.normal, 1.0f / length);
  p.slope = std::min(Dot3(p.normal, dir), 1.0f);

  ClassifySurface(p);
  ChangeGameFlags(instance, 0, kGameFlagOffGround);

  uint32_t result = 0;
  if (Qualifies(p)) {
    result = OnGround(p, dir);
  } else if (!p.steep && !p.special) {
    OffGround(p, start, end);
  }
  // The world's material, or the instance record's at one of the three record types.
  const bool materialRecord = p.kind == kRayHitStatic || p.ground.recordType == kRecordShape ||
                              (p.kind == kRayHitDynamic && IsBodyRecord(p.ground.recordType));
  // Material 0 replaces the old one when nothing was hit, so a stale material does not linger in
  // the air.
  SetCollideMaterial(instance, p.kind != kRayHitNothing && materialRecord ? p.ground.material : 0);
  return result;
}

}  // namespace zyn
