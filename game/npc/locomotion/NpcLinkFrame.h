#pragma once
// The frame an NPC takes at the far end of a navigation link: +Z along the normal of the
// link's area, turned a quarter about that normal from the frame whose side axis crosses the
// link's run with it.
//
//   zyn::Matrix at;
//   zyn::LinkFrame(&at, npcFrame, {link.start, link.end, link.area});

#include "bfx/runtime/handles/AreaHandle.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// A link as the frame reads it: where it starts and ends and the area it lands on.
struct NavLinkSpan {
  Vector3 start = {};
  Vector3 end = {};
  bfx::AreaHandle area;
};

/// Rows side, up x side and the area's normal at the link's end, turned a quarter about the
/// normal (the end kept as position). A link running along the normal takes its side from
/// the reference frame's first row (its second when that too runs along the normal) crossed
/// with the normal, and is not turned.
void LinkFrame(Matrix* out, const Matrix& reference, const NavLinkSpan& link);

}  // namespace zyn
