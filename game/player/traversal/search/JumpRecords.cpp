/*
 * Fills the records that carry a jump search from arc hit to landing. The candidate's Make
 * functions all go through MakeSurface, which resets everything first, so an arc set beforehand is
 * lost and must be assigned afterwards. Candidate and target both project the markup's motion to
 * the arrival time.
 */
#include "game/player/traversal/search/JumpRecords.h"

#include <cmath>

#include "game/player/traversal/markup/MarkupOperations.h"

namespace zyn {

// An empty list passes nothing, or everything with kAllButListed set. The cast lets a stored 0xFF
// match type -1.
bool MarkupTypeFilter::Passes(int8_t type) const {
  bool listed = false;
  for (uint32_t i = 0; i < count && !listed; ++i) listed = static_cast<int8_t>(types[i]) == type;
  return (flags & kAllButListed) != 0 ? !listed : listed;
}

void JumpCandidate::Reset() { *this = JumpCandidate{}; }

void JumpCandidate::MakeSurface(Markup* m, float param, const Vector3& hit, float time, float duration,
                                const Vector3& motion) {
  Reset();
  markup = m;
  // Truncation goes toward zero: 2.75 gives segment 2, but -0.25 gives 0.
  segment = static_cast<int32_t>(std::trunc(param));
  hitTime = time;
  arrivalTime = time + duration;
  parameter = param;
  hitPoint = hit;
  motionData = motion;
  markupPointVelocity = m != nullptr ? GetMarkupPointVelocity(*m, hit) : Vector3{};
  motionShift = {markupPointVelocity.x * arrivalTime, markupPointVelocity.y * arrivalTime,
                 markupPointVelocity.z * arrivalTime, 0.0f};
}

void JumpCandidate::MakeEnd(Markup* m, int32_t seg, const Vector3& point, float time, float duration,
                            const Vector3& motion) {
  MakeSurface(m, static_cast<float>(seg), point, time, duration, motion);
  // Restores the exact index, which the float parameter can round above 2^24.
  segment = seg;
}

void JumpCandidate::MakeSegment(Markup* m, float param, const Vector3& hit, float time, float duration,
                                const Vector3 (&fourEnds)[4], const Vector3& motion) {
  MakeSurface(m, param, hit, time, duration, motion);
  for (int i = 0; i < 4; ++i) ends[i] = fourEnds[i];
}

JumpTarget::JumpTarget(Markup* m, int32_t seg, float time, float duration, const Vector3& hit, const Vector3& velocity,
                       const JumpArc& flight, float v, float head, float param, bool rise, uint16_t lastWord)
    : markup(m),
      segment(seg),
      hitTime(time),
      arrivalTime(time + duration),
      hitPoint(hit),
      markupVelocity(velocity),
      arc(flight),
      arcCopy(flight),
      value(v),
      heading(head),
      parameter(param),
      rising(rise ? 1 : 0),
      word(lastWord) {
  // With hit time 1.0 and duration 0.5, a velocity x of 2 gives 3.0.
  markupDisplacement = {velocity.x * arrivalTime, velocity.y * arrivalTime, velocity.z * arrivalTime, 0.0f};
}

}  // namespace zyn
