#pragma once
// How a user walks up to a usable object along the object's markup: which markup that is,
// whether a user's way to a markup point comes from the object's approach side (and, near the
// object, faces its way), the point to walk to and the frame to stand in at the markup.
//
//   zyn::Vector3 goal;
//   if (zyn::ApproachPoint(object, *npc.instance, &goal)) walkTo(goal);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct Markup;
struct UsableObject;

/// The object's markup: by its markup id with its intro id, or the markup made from that
/// record of the instance's stream unit; null for markup id -1 or when it is not there.
Markup* FindMarkup(const UsableObject& object, const Instance* instance);
/// Whether a user standing in `frame` may head for `point` of the markup near `segment`: not
/// when within the definition's use radius of the object and facing more than its facing
/// angle off the object's facing; else when the way to the point lies within the approach
/// angle (the segment's span seen from the object for a wide object) times the object's
/// approach factor of the approach direction, from the segment's point nearest the object to
/// the object (of a closed markup, the nearer of that segment and the next). Directions are
/// horizontal; a user standing on the point heads nowhere and passes.
bool ApproachAngleOk(const UsableObject& object, const Matrix& frame, const Vector3& point, const Markup& markup,
                     int32_t segment);
/// The point to walk to, 20 short of the markup point towards the user: a two-point markup's
/// first point, else its point nearest the user on segments within 45 degrees of the object's
/// facing. False without a markup or such a point, when the user is nearer the object than the
/// point, or when the approach angle refuses it.
bool ApproachPoint(const UsableObject& object, const Instance& user, Vector3* out);
/// The frame to stand in at the markup, facing along the approach direction with +Z up: of a
/// two-point markup's ends (the first dropped to the ground within 300) the one whose way to
/// the object best matches the object's facing (`outEnd` 1), else the markup point nearest the
/// user (`outEnd` 0). False without a markup or when the approach angle refuses the point.
bool ApproachFrame(const UsableObject& object, const Instance& user, Matrix* outFrame, int32_t* outEnd);

}  // namespace zyn
