#include "game/physics/families/ropes/RopeBends.h"

#include <algorithm>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeBodies.h"

namespace zyn {

namespace {

// The clamped start and end lie on a line at most this far from the bend.
constexpr float kClampWidth = 5.0f;
// Passes after the first sweep that may move a found bend point further.
constexpr int kExtraPasses = 2;

bool Coincide(const Vector3& a, const Vector3& b) { return phys::Sub(a, b).IsNearZero(); }

// Sweeps both segments' swings from the bend point to the straight rope, near the corner: 1 with
// the contact, 0, or -1 (ropes forbidden).
int32_t SweepAround(const GrappleRope& rope, const Vector3& point, const Vector3& start, const Vector3& end,
                    RopeContact* contact) {
  const RopeTriangle near = ClampRopeTriangle({start, point, end});
  const RopeSwingTriangle swings[2] = {{near.start, near.bend, near.end}, {near.end, near.bend, near.start}};
  return SweepRopeTriangle(contact, swings, rope.ownerRecord, kRopeSweepRadius);
}

Vector3 OffCorner(const RopeContact& contact) { return phys::MulAdd(contact.point, contact.normal, kBendStandOff); }

void ReleaseRope(const GrappleRope& rope) {
  if (EventManager* events = GetEventManager()) {
    events->SendMessage(rope.ownerRecord.owner, kGrappleReleaseEvent, kGrappleReleaseForbidden);
  }
}

// The point of the line through start and end nearest to the point.
Vector3 NearestOnLine(const Vector3& point, const Vector3& start, const Vector3& end) {
  const Vector3 line = phys::Sub(end, start);
  const float t = Dot3(phys::Sub(point, start), line) / line.LengthSquared();
  return phys::MulAdd(start, line, t);
}

// A bend without its corner slides towards the straight rope; true once it is close enough.
bool SlideTowardsLine(GrappleRope& rope, RopeBend& bend, const Vector3& start, const Vector3& end) {
  bend.counter += 1;
  const float step = std::max(kBendSlideStep, std::min(kBendSlideStep * static_cast<float>(bend.counter), kBendSlideMost));
  const Vector3 towards = phys::Sub(NearestOnLine(bend.point, start, end), bend.point);
  const float distance = towards.Length();
  if (distance < step) return true;
  WeldBend(rope, bend, phys::MulAdd(bend.point, towards, step / distance), nullptr);
  return false;
}

enum class CornerMove {
  kNone,        // no corner was followed
  kOnCorner,    // the bend sits on the corner found last
  kCornerGone,  // the bend moved, then the corner was lost
  kCancelled,   // a later sweep met an owner forbidding ropes: the bend stays
};

// Moves the bend onto the corner of the first contact, sweeping again from there (at most
// twice) while the corner keeps moving; then welds it to the last corner's owner. `contact`
// ends as the last contact found.
CornerMove FollowCorner(GrappleRope& rope, RopeBend& bend, const Vector3& start, const Vector3& end,
                        RopeContact& contact) {
  Vector3 moved = OffCorner(contact);
  CornerMove result = CornerMove::kOnCorner;
  if (!Coincide(moved, bend.point)) {
    for (int pass = 0; pass < kExtraPasses; ++pass) {
      RopeContact again{};
      const int32_t found = SweepAround(rope, moved, start, end, &again);
      if (found < 0) {
        ReleaseRope(rope);
        return CornerMove::kCancelled;
      }
      if (found == 0) {
        result = CornerMove::kCornerGone;
        break;
      }
      contact = again;
      const Vector3 next = OffCorner(again);
      if (Coincide(next, moved)) break;
      moved = next;
    }
  }
  WeldBend(rope, bend, moved, contact.owner);
  return result;
}

}  // namespace

RopeTriangle ClampRopeTriangle(const RopeTriangle& triangle) {
  if (Coincide(triangle.start, triangle.end)) return triangle;
  const Vector3 line = phys::Sub(triangle.end, triangle.start);
  const Vector3 offset = phys::Sub(triangle.bend, triangle.start);
  const float depth = Cross(offset, line).Length() / line.Length();
  const float f = std::clamp(kClampWidth / depth, 0.0f, 1.0f);  // a bend on the line gives infinity: 1
  return {phys::MulAdd(triangle.bend, phys::Sub(triangle.start, triangle.bend), f), triangle.bend,
          phys::MulAdd(triangle.bend, phys::Sub(triangle.end, triangle.bend), f)};
}

bool UpdateRopeBend(GrappleRope& rope, RopeBend& bend, const Vector3& start, const Vector3& end) {
  if (Coincide(start, end)) return true;
  RopeContact contact{};
  const int32_t first = SweepAround(rope, bend.point, start, end, &contact);
  if (first < 0) ReleaseRope(rope);
  const CornerMove move = first > 0 ? FollowCorner(rope, bend, start, end, contact) : CornerMove::kNone;
  if (move == CornerMove::kOnCorner) {
    bend.flags |= RopeBend::kActive;
    bend.normal = contact.normal;
    bend.counter = 0;
    return false;
  }
  const bool cornerGone = first == 0 || move == CornerMove::kCornerGone;
  if (cornerGone && (bend.flags & RopeBend::kActive) == 0 && SlideTowardsLine(rope, bend, start, end)) return true;
  bend.flags &= ~RopeBend::kActive;
  return false;
}

}  // namespace zyn
