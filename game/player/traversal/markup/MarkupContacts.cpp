/*
 * Gathers the markup points around the player that she can touch and stores the accepted ones on
 * her. CollectMarkupContacts clears the previous results, finds markups overlapping her surround
 * volume, filters them by surface flags and mode, and asks the contact service for points near the
 * probe. Accepted points go through Store, which fills the contact list and keeps the summary
 * values in step with it. The point best aligned with her velocity is tracked separately, and
 * GrabCandidate later reads the front of the list.
 */
#include "game/player/traversal/markup/MarkupContacts.h"

#include <cmath>

#include "engine/core/containers/Array.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/player/Player.h"
#include "game/player/placement/PlayerGroundProbe.h"
#include "game/player/traversal/markup/MarkupBits.h"
#include "game/player/traversal/markup/MarkupFacing.h"
#include "game/player/traversal/search/SearchMath.h"

namespace zyn {

ServiceSlot<MarkupContactServices>& MarkupContactServicesSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static LeastMarkupContactServices least;
  static ServiceSlot<MarkupContactServices> slot(least);
  return slot;
}

namespace markup_contacts {

// Markups that can be contacts.
constexpr uint32_t kContactMarkups = 0x40004000;
constexpr int32_t kForcedOverride = 2;
// The surface flags (markup flag numbers).
constexpr uint32_t kAlwaysWalkable = 7;
constexpr uint32_t kWalkableInMode[] = {23, 24, 25, 26};  ///< modes 1 to 4
constexpr uint32_t kExcluded = 22;
constexpr uint32_t kPreAccepted = 21;
// The order matters: position k here is the surfaceCounters index that Store increments.
constexpr uint32_t kCountedFlags[PlayerMarkupContacts::kSurfaceFlags] = {8, 7, 9, 10, 21, 22};
constexpr int32_t kPlaneMode = 4;
constexpr int32_t kAnyMode = 5;
// The limit is kept just out of reach.
constexpr float kLimitMargin = 0.001f;
// A pre-accepted contact in mode 4 must lie this close to the markup's plane.
constexpr float kPlaneTolerance = 0.1f;

using search_math::Sub;
using search_math::UnitOrZero;

// Exclusion beats everything, even a forced override. Modes 1 to 4 then look up their own flag, so
// mode 2 reads flag 24. Mode 5 takes whatever is left, and other values pass only always-walkable
// markups.
bool Accepts(const Markup& markup, int32_t mode, bool forced) {
  if (markup_bits::MarkupFlag(markup, kExcluded)) return false;
  if (forced) return true;
  if (mode != kPlaneMode && markup_bits::MarkupFlag(markup, kAlwaysWalkable)) return true;
  if (mode >= 1 && mode <= kPlaneMode) return markup_bits::MarkupFlag(markup, kWalkableInMode[mode - 1]);
  return mode == kAnyMode;
}

Vector3 WorldProbe(const Instance& instance, const PlayerMarkupContacts& contacts) {
  if (contacts.probeFrame == PlayerMarkupContacts::kWorldFrame) return contacts.probePoint;
  Matrix frame;
  frame.FromEuler(instance.rotation);
  frame.SetTranslation(instance.position);
  // The point is in her space; w = 1 makes her position count in the transform, and it is cleared
  // again afterwards.
  Vector3 local = contacts.probePoint;
  local.w = 1.0f;
  Vector3 world = TransformPoint(local, frame);
  world.w = 0.0f;
  return world;
}

void Store(Player& player, const PlayerMarkupContact& contact) {
  PlayerMarkupContacts& c = player.markupContacts;
  // There is no bounds check here: the caller must make sure contactCount is below the capacity.
  c.contacts[player.contactCount++] = contact;
  ++c.storedOverLevel;
  // A nearest distance of 0 means none recorded yet, which is why it is reset before each
  // collection.
  if (c.nearestDistance == 0.0f || contact.measured < c.nearestDistance) c.nearestDistance = contact.measured;
  if (contact.extra > c.extraValue) c.extraValue = contact.extra;
  for (uint32_t k = 0; k < 3; ++k) c.flags[k] |= contact.flags[k];
  for (uint32_t k = 0; k < PlayerMarkupContacts::kSurfaceFlags; ++k)
    c.surfaceCounters[k] += markup_bits::MarkupFlag(*contact.markup, kCountedFlags[k]) ? 1 : 0;
}

}  // namespace markup_contacts

const PlayerMarkupContact* Player::GrabCandidate(int32_t index) const {
  constexpr int32_t kGrabCandidates = 2;
  // Only the first two contacts qualify, in the order they were stored rather than by distance.
  // The pointer refers to the player's own array, which the next collection overwrites.
  if (index < 0 || index >= kGrabCandidates || index >= contactCount) return nullptr;
  return &markupContacts.contacts[index];
}

void CollectMarkupContacts(Player& player) {
  namespace mc = markup_contacts;
  Instance& instance = *player.instance;
  PlayerMarkupContacts& c = player.markupContacts;
  // 1: the probe point in the world; her velocity relative to what carries her.
  const Vector3 probe = mc::WorldProbe(instance, c);
  const Vector3 body = player.GetMoveVelocity();
  const Vector3 carrier = mc::Sub(player.GetWorldVelocity(), body);
  const Vector3 velocity = mc::Sub(body, carrier);
  // 2: the frame's values start again.
  c.nearestDistance = 0.0f;
  // Remembers the last count that was not zero: counts of 3, 0, 0 leave 3 here.
  if (player.contactCount > 0) player.previousContactCount = player.contactCount;
  player.contactCount = 0;
  c.extraValue = 0.0f;
  for (uint8_t& flag : c.flags) flag = 0;
  for (uint8_t& counter : c.surfaceCounters) counter = 0;
  // 3: the markups touching her surround volume.
  MarkupManager* manager = GetMarkupManager();
  const Markup* volume = player.markupVolumes.surround;
  // The lists are already cleared at this point, so leaving early means no contacts, while c.best
  // keeps its earlier value.
  if (manager == nullptr || volume == nullptr || volume->volumes == nullptr) return;
  Array<Markup*> found;
  manager->CollectOverlappingMarkups(found, volume->volumes, 0, mc::kContactMarkups);
  MarkupContactServices& services = GetMarkupContactServices();
  const PlayerRecordView data(&instance);
  PlayerMarkupContact best;
  float bestAlignment = 0.0f;
  for (uint32_t m = 0; m < found.Count(); ++m) {
    Markup& markup = *found[m];
    if (markup.data == nullptr) continue;
    const bool forced = services.ContactOverride(instance) == mc::kForcedOverride;
    if (!mc::Accepts(markup, c.mode, forced)) continue;
    const bool planar = c.mode == mc::kPlaneMode;
    // Mode 4 uses its own probe point as it stands, without the frame conversion made for the
    // other modes.
    const Vector3 at = planar ? c.mode4ProbePoint : probe;
    const float radius = data.F32(planar ? PlayerRecordField::kContactRadiusMode4 : PlayerRecordField::kContactRadius);
    MarkupContactPoint points[PlayerMarkupContacts::kCapacity];
    const uint32_t n = services.ContactPoints(markup, at, radius, points, PlayerMarkupContacts::kCapacity);
    // The service's count may exceed the buffer, so the loop is bounded by the capacity as well.
    for (uint32_t k = 0; k < n && k < PlayerMarkupContacts::kCapacity; ++k) {
      const Vector3 toPoint = mc::Sub(points[k].point, at);
      const float horizontal = std::sqrt(toPoint.x * toPoint.x + toPoint.y * toPoint.y);
      // The reach is a cylinder, not a sphere: with radius 50, a point 40 across and 45 up passes
      // although it is about 60 away.
      if (horizontal > radius || std::fabs(toPoint.z) > radius) continue;
      const float full = toPoint.Length();
      PlayerMarkupContact contact;
      contact.markup = &markup;
      // Held just under the point's limit and never negative: a length of 50 with limit 30 gives
      // 29.999.
      contact.distance = std::fmax(0.0f, std::fmin(full, points[k].limit - mc::kLimitMargin));
      contact.point = points[k].point;
      contact.segment = points[k].segment;
      contact.measured = planar ? full : horizontal;
      contact.accepted = markup_bits::MarkupFlag(markup, mc::kPreAccepted);
      contact.valid = 1;
      contact.extra = points[k].extra;
      if (planar) {
        const Vector3 normal = markup.GetNormal(points[k].segment);
        const Vector3 direction = mc::UnitOrZero(toPoint);
        // The cosine between the direction and the plane's normal. Removing that part leaves a
        // facing within the plane, or zero when the point lies straight along the normal.
        const float off = Dot3(direction, normal);
        contact.facing = mc::UnitOrZero({direction.x - normal.x * off, direction.y - normal.y * off,
                                   direction.z - normal.z * off, 0.0f});
        // The tolerance applies to a unit direction, so 0.1 means about 5.7 degrees out of the
        // plane, whatever the distance. No ground probe runs in this mode, so only markups with
        // the pre-accepted flag can be stored.
        if (contact.accepted && std::fabs(off) > mc::kPlaneTolerance) contact.accepted = false;
      } else {
        contact.facing = GetMarkupFacing(instance, &markup, points[k].segment, points[k].point);
        if (!contact.accepted) contact.accepted = PlayerGroundProbe{&player}.TestContact(contact);
      }
      const float alignment = Dot3(velocity, mc::UnitOrZero(toPoint));
      // Starting from 0 means only points ahead of her movement can win. The test comes before
      // acceptance, so the best candidate may be a contact that is not stored.
      if (alignment > bestAlignment) {
        bestAlignment = alignment;
        best = contact;
      }
      if (contact.accepted && player.contactCount < static_cast<int32_t>(PlayerMarkupContacts::kCapacity))
        mc::Store(player, contact);
    }
  }
  // 4: the frame's best candidate, once a contact was stored.
  if (player.contactCount > 0) c.best = best;
}

}  // namespace zyn
