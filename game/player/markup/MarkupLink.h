#pragma once
// The player's link to a traversal markup: the markup, the instance that owns it, where
// along it she is linked, the link point and heading, and the jump velocity and flight of the
// move that uses it. She keeps three: the grab link, the secondary link and the cover link.
// A link is live while it has a markup and its owner handle is empty or names a live instance.
//
//   if (const zyn::Markup* m = player.locomotion.coverLink.LiveMarkup()) ...
//   player.locomotion.grabLink.SetFromContact(player.markupContacts.contacts[0]);

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

struct Markup;
struct MarkupKindTuning;
struct PlayerMarkupContact;

struct MarkupLink {
  Markup* markup = nullptr;
  InstanceHandle owner{0, 0};  ///< {0, 0}: a world markup
  float position = 0.0f;       ///< along the markup; its whole part is the segment
  Vector3 point = {};
  float heading = 0.0f;        ///< radians
  Vector3 jumpVelocity = {};
  float flightTime = 0.0f;
  uint32_t flags = 0;
  float predictedHeading = 0.0f;  ///< radians, the take-off heading a jump predicted
  int32_t traversalType = 0;
  const MarkupKindTuning* traversalTuning = nullptr;  ///< her tuning for the traversal type
  // What the contact evaluation measured at the link, for the markup conditions.
  float contactValue = 0.0f;
  float secondContactValue = 0.0f;
  uint32_t markupKindWord = 0;
  float value = 0.0f;  ///< the value the link was filled with, which entry 66 hands on

  /// The value a link filled from a markup contact keeps.
  static constexpr float kContactValue = 2.0f;

  /// The link on `markup` at `position` along it and `point`, with `kind` in its flags and
  /// `value` stored; its owner is the markup's instance (none for a world markup).
  void SetFromMarkup(Markup* markup, float position, const Vector3& point, uint32_t kind, float value);
  /// The same from a markup contact: its markup, the position of its point along its segment
  /// (kept on the segment), its point, the markup's flags as the kind, and kContactValue.
  void SetFromContact(const PlayerMarkupContact& contact);
  /// The markup while the link is live, else null.
  Markup* LiveMarkup() const;
  /// Markup, owner, flags, flight time and position cleared.
  void Clear();
};

}  // namespace zyn
