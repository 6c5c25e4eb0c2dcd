#pragma once
// Whether a usable object can be used at all: it is there and enabled, the instance that owns
// it stands (not burning, at least 1 and half its maximum health) and no hazard lies across
// its place.
//
//   if (zyn::IsUsable(object)) approach(object);

namespace zyn {

struct UsableObject;

/// False for a null or disabled object, or one whose owner (named by intro id) is missing,
/// burning or hurt below 1 or half its maximum health (a composite owner answering through
/// its first section); else true unless the hazard probe hits at the object's position.
bool IsUsable(const UsableObject* object);

}  // namespace zyn
