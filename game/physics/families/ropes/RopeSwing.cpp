/*
 * Finds the two ends of the rope's stretch at the player and measures the angle between that
 * stretch and straight down. FindRopeSpan fills the span from the best source available, and
 * RopeSwingAngle works on a span alone, without touching the rope.
 */
#include "game/physics/families/ropes/RopeSwing.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeParts.h"

namespace zyn {

namespace {

constexpr Vector3 kRopeDown = {0.0f, 0.0f, -1.0f, 0.0f};

// The fast normalisation, or zero for a vector that has no direction.
Vector3 FastUnitOrZero(Vector3 v) {
  if (!v.IsNormalizable()) return {};
  v.Normalize();
  return v;
}

// acos of a dot of fast-normalised vectors, which can stray just past 1.
float ClampedAcos(float dot) { return std::acos(std::clamp(dot, -1.0f, 1.0f)); }

}  // namespace

bool FindRopeSpan(const GrappleRope& rope, const RopeBend* firstBend, RopeSpan* out) {
  if (rope.playerBody != nullptr && rope.anchorBody != nullptr) {
    *out = {rope.playerBody->position, rope.anchorBody->position};
    return true;
  }
  Instance* owner = rope.ownerRecord.owner;
  // From here `near` may already be written when the result is false, so the span is usable only
  // on true.
  if (owner == nullptr || !RopePartsSlot().Get().HandPoint(*owner, &out->near)) return false;
  if (firstBend != nullptr && firstBend->body != nullptr) {
    out->far = firstBend->body->position;
  } else if (rope.farBody != nullptr) {
    out->far = rope.farBody->position;
  } else if (Instance* hooked = GetInstance(rope.hooked)) {
    out->far = hooked->position;
  } else {
    return false;
  }
  return true;
}

float RopeSwingAngle(const RopeSpan& span, const Vector3& n) {
  const Vector3 r = phys::Sub(span.far, span.near);
  if (n.IsZero()) {
    // Without a plane the angle has no sign: r = (3, 0, -4) has a dot of 0.8 with down, about 0.64
    // radians.
    const Vector3 unit = FastUnitOrZero(r);
    return unit.IsZero() ? 0.0f : ClampedAcos(Dot3(unit, kRopeDown));
  }
  // A vertical n gives a zero h, so `across` is 0 and the whole of r is measured.
  const Vector3 h = FastUnitOrZero(Cross(kRopeDown, n));
  const float across = Dot3(r, h);
  const Vector3 inPlane = FastUnitOrZero(phys::MulAdd(r, h, -across));
  if (inPlane.IsZero()) return 0.0f;
  const float angle = ClampedAcos(Dot3(inPlane, kRopeDown));
  return across > 0.0f ? -angle : angle;
}

}  // namespace zyn
