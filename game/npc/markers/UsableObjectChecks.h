#pragma once
// Whether a usable object can be used at all: it is there and enabled, the instance that owns
// it stands (not burning, at least 1 and half its maximum health) and no hazard lies across
// its place; whether a given user of a given kind may use it now; and how near a free one of
// a group and category lies.
//
//   if (zyn::IsUsable(object)) approach(object);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct UsableObject;

/// False for a null or disabled object, or one whose owner (named by intro id) is missing,
/// burning or hurt below 1 or half its maximum health (a composite owner answering through
/// its first section); else true unless the hazard probe hits at the object's position.
bool IsUsable(const UsableObject* object);
/// Whether `user` may use the object now: it is usable and past its release time; a kind of 0
/// or more must be among the kinds its definition lists (an empty list takes every kind); and
/// it has no current user, a stale one, or `user`.
bool CanBeUsedBy(const UsableObject* object, int32_t kind, const Instance* user);
/// The squared distance from the object to `position` when it may be taken: -1 when it is
/// disabled, still closed after its release (unless always available), still held by a live
/// user, of another group or category than asked (0 or below asks for any), or, with
/// `owner` given, attached to an instance other than `owner`.
float CandidateSpotDistance(const UsableObject& spot, const Vector3& position, int32_t groupId, const Instance* owner,
                            int32_t category);

}  // namespace zyn
