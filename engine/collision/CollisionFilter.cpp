#include "engine/collision/CollisionFilter.h"

namespace zyn {

bool CollisionFilterAllows(const CollisionFilter& a, const CollisionFilter& b) {
  if (a.group == b.group && a.group != 0) return a.group > 0;
  return (b.category & a.collideMask) != 0 && (b.category & a.excludeMask) == 0 && (a.category & b.collideMask) != 0 &&
         (a.category & b.excludeMask) == 0;
}

}  // namespace zyn
