#pragma once
// The player's link to a traversal markup: the markup, the instance that owns it, where
// along it she is linked, the link point and heading, and the jump velocity and flight of the
// move that uses it. She keeps three: the grab link, the secondary link and the cover link.
// A link is live while it has a markup and its owner handle is empty or names a live instance.
//
//   if (const zyn::Markup* m = player.locomotion.coverLink.LiveMarkup()) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

struct Markup;
struct MarkupKindTuning;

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

  /// The markup while the link is live, else null.
  Markup* LiveMarkup() const;
  /// Markup, owner, flags, flight time and position cleared.
  void Clear();
};

}  // namespace zyn
