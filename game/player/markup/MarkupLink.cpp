/*
 * Fills, checks and clears a player's link to a markup. Both ways of filling end in SetFromMarkup,
 * which stores the owner's handle beside the raw pointer so that LiveMarkup can look the owner up
 * before handing the pointer out.
 */
#include "game/player/markup/MarkupLink.h"

#include <algorithm>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/traversal/markup/MarkupContacts.h"

namespace zyn {

namespace markup_link {

// The segment plus the fraction of the point's projection onto it, kept within the segment.
float PositionOnSegment(const Markup& markup, int32_t segment, const Vector3& point) {
  Vector3 a, b;
  if (!markup.GetSegment(segment, &a, &b)) return 0.0f;
  const Vector3 along = {b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
  const Vector3 toPoint = {point.x - a.x, point.y - a.y, point.z - a.z, 0.0f};
  const float squared = Dot3(along, along);
  // On segment 2 running from x 0 to 10, a point at x 4 gives 40 / 100, so the position is 2.4. A
  // zero-length segment takes 0 and avoids the division.
  const float t = squared > 0.0f ? Dot3(toPoint, along) / squared : 0.0f;
  return static_cast<float>(segment) + std::clamp(t, 0.0f, 1.0f);
}

}  // namespace markup_link

Markup* MarkupLink::LiveMarkup() const {
  if (markup == nullptr) return nullptr;
  if (owner.IsSet() && FindInstance(owner.slotIndex, owner.uniqueId) == nullptr) return nullptr;
  return markup;
}

void MarkupLink::SetFromMarkup(Markup* m, float at, const Vector3& where, uint32_t kind, float stored) {
  markup = m;
  owner = m != nullptr && m->owner != nullptr ? m->owner->handle : InstanceHandle{0, 0};
  position = at;
  point = where;
  flags = kind;
  value = stored;
}

void MarkupLink::SetFromContact(const PlayerMarkupContact& contact) {
  const Markup* m = contact.markup;
  SetFromMarkup(contact.markup, m != nullptr ? markup_link::PositionOnSegment(*m, contact.segment, contact.point) : 0.0f,
                contact.point, m != nullptr ? m->flags : 0u, kContactValue);
}

// Point, heading and stored value keep their old contents; the null markup alone makes the link
// not live.
void MarkupLink::Clear() {
  markup = nullptr;
  owner = {0, 0};
  flags = 0;
  flightTime = 0.0f;
  position = 0.0f;
}

}  // namespace zyn
