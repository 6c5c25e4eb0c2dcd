/*
 * Seats the cursor on a segment and tests its end; set-up leaves the end parameter and braced flag
 * untouched.
 */
#include "game/npc/body/MarkupCursor.h"

#include <cmath>

void MarkupCursor::SetUp(const zyn::Markup* markup, const zyn::Vector3& point, const zyn::Vector3& along,
                         int32_t segment) {
  follower.Init(markup, point, segment, nullptr);
  direction = along;
}

bool MarkupCursor::AtEnd(float tolerance) const {
  return !HasMarkup() || std::fabs(endParameter - follower.t) < tolerance;
}
