#pragma once
// The markup contact re-test the attach preparation asks for: her contact result for a markup
// at a point, kept as the previous result first. A ledge (0x40000000) is 0 when its ledge test
// holds her, else 1; a near-vertical markup 0; any other 0 when her air-attach target can
// reach the point, else 2.
//
//   zyn::MarkupContact::RetestContact(ctx, link.markup, link.point, link.position, false);

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;
struct Markup;

namespace MarkupContact {

/// Nothing without a player, a markup or for an inactive one.
void RetestContact(StateControl* ctx, const Markup* markup, const Vector3& point, float position, bool standingLedge);

}  // namespace MarkupContact

}  // namespace zyn
