/*
 * Turns neighbours into blocked heading sectors and checks those sectors against a direct ray
 * test. The first pass gets up to two sectors from a neighbour in reach, inserts them in sorted
 * order and merges them at the end. The check takes that finished list and turns a trial velocity
 * through a full circle, comparing both answers on the way. The two need the same mover, axes and
 * neighbours, or their answers cannot be compared.
 */
#include "bfx/navigator/avoidance/AvoidanceSectors.h"

#include "bfx/navigator/avoidance/SectorGeometry.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"
#include "platform/processor/PortableMath.h"

namespace bfx {

namespace {

constexpr int32_t kReservedSectors = 32;
/// Below this speed (2^-10) a mover stands still.
constexpr float kStillSpeed = 0.0009765625f;
constexpr int32_t kSampleCount = 72;
/// 5 degrees.
constexpr float kSampleStep = 0.0872665f;

/// v turned by the angle whose cosine and sine are given, about the unit axis.
Vec3 Rotate(const Vec3& v, const Vec3& axis, float cosine, float sine) {
  return v * cosine + Cross(axis, v) * sine + axis * (Dot(axis, v) * (1.0f - cosine));
}

}  // namespace

void ComputeAvoidanceSectors(const AgentState& mover, const Vec3& up, const Vec3& forward,
                             const AvoidanceNeighbour* neighbours, int32_t count, Array<AvoidanceSector>* sectors,
                             Array<SectorDiagnostic>* diagnostics, float horizon) {
  sectors->Clear();
  if (sectors->Capacity() < kReservedSectors) sectors->Grow(kReservedSectors);
  if (diagnostics != nullptr) diagnostics->Clear();
  const Vec3 side = Vec3Normalize(Cross(up, forward));
  const float speed = Vec3Length(mover.velocity);
  if (speed < kStillSpeed) return;

  for (int32_t i = 0; i < count; ++i) {
    const AgentState& other = neighbours[i].state;
    const Vec3 apart = other.position - mover.position;
    const float reach = horizon - other.radius;
    if (Dot(apart, apart) > reach * reach) continue;
    // Growing the neighbour by the mover's radius lets the mover be treated as a point from here
    // on.
    const float r = mover.radius + other.radius;
    Vec3 t1 = mover.position;
    Vec3 t2 = mover.position;
    const int32_t k = TangentPointsToCircle(mover.position, other.position, r, up, &t1, &t2);
    AvoidanceSector produced[2];
    int32_t made = 0;
    Vec3 apex = mover.position;
    if (k == 2) {
      // Moving the apex back by the neighbour's planar velocity accounts for relative motion: a
      // neighbour moving at (1, 0, 0) puts it 1 below the mover in x. A trial velocity then leads
      // to a collision when apex plus that velocity lies in the tangent cone.
      apex = mover.position - (other.velocity - up * Dot(other.velocity, up));
      made = VelocityObstacleSectors(produced, mover.position, t1, t2, apex, up, forward, side, speed);
    } else {
      // Inside or on the inflated circle there is no cone to test, so headings towards the
      // neighbour are blocked whatever its velocity.
      made = HalfCircleSector(produced, mover.position, forward, side, other.position);
    }
    if (diagnostics != nullptr) {
      diagnostics->Push({t1, t2, mover.position, apex, i + 1, speed, k == 2, neighbours[i].id});
    }
    for (int32_t j = 0; j < made; ++j) InsertSector(sectors, produced[j]);
  }
  if (sectors->Count() >= 2) MergeSectors(sectors);
}

bool CheckAvoidanceSectors(const AgentState& mover, const Vec3& up, const Vec3& forward,
                           const AvoidanceNeighbour* neighbours, int32_t count,
                           const Array<AvoidanceSector>& sectors, Array<HeadingSample>* samples,
                           Array<HeadingCheck>* checks) {
  if (count == 0 || sectors.Count() == 0) return false;
  checks->Clear();
  const float speed = Vec3Length(mover.velocity);
  const Vec3 flatForward{forward.x, forward.y, 0.0f};
  const float flatLength = Vec3Length(flatForward);
  // The trial velocity has the mover's speed but starts along the planar forward; a forward with
  // almost no planar part gives zero instead of a division by zero.
  Vec3 v = flatLength < kEpsilon ? Vec3{0.0f, 0.0f, 0.0f} : flatForward * (speed / flatLength);
  const float cosine = zyn::Cos(kSampleStep);
  const float sine = zyn::Sin(kSampleStep);
  int32_t mismatches = 0;
  bool anyBlocked = false;
  for (int32_t sample = 0; sample < kSampleCount; ++sample) {
    const float angle = static_cast<float>(sample) * kSampleStep;
    bool blocked = false;
    const AgentState* blocker = nullptr;
    for (int32_t i = 0; i < count && !blocked; ++i) {
      const AgentState& other = neighbours[i].state;
      const float r = other.radius + mover.radius;
      const Vec3 w{other.velocity.x - v.x, other.velocity.y - v.y, 0.0f};
      const float dx = other.position.x - mover.position.x;
      const float dy = other.position.y - mover.position.y;
      if (!(Dot(w, w) > 0.0f) || dx * dx + dy * dy <= r * r) continue;
      // The mover is held still and the neighbour travels along the relative velocity; a hit at or
      // ahead of its start blocks the heading.
      const float entry = RayCircleEntry2D(other.position, Vec3Normalize(w), mover.position, r);
      if (entry >= 0.0f && entry < kMaxFloat) {
        blocked = true;
        blocker = &other;
      }
    }
    samples->Push({angle, static_cast<uint8_t>(blocked ? 0 : 1)});
    const bool inSector = IsHeadingBlocked(angle, sectors);
    if (blocked != inSector) ++mismatches;
    // Free headings are recorded until the first blocked one, and after that blocked ones alone:
    // with samples 10 to 12 blocked, the records cover 0 to 12 and no later free sample.
    if (blocked || !anyBlocked) {
      const AgentState& shown = blocker != nullptr ? *blocker : neighbours[0].state;
      checks->Push({angle, blocked, inSector, shown.position, speed, v, mover.position, shown.radius + mover.radius});
    }
    anyBlocked = anyBlocked || blocked;
    v = Rotate(v, up, cosine, sine);
  }
  return mismatches > 0;
}

}  // namespace bfx
