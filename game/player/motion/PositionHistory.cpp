/*
 * Keeps a ring of the player's recent positions and reads it back at a variable distance. Fill
 * seeds the whole ring, so reads made before it has been written once round still return a real
 * position. Player's wrappers take the span from the object data and pass it to both Step and
 * PastPosition. Step has to run before a frame's reads, because they count back from the slot it
 * wrote last.
 */
#include "game/player/motion/PositionHistory.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"

namespace zyn {

namespace {
constexpr float kFramesPerSecond = 30.0f;
// A root that moved less than this over the frame stands still.
constexpr float kStillDistanceSquared = 1.0f;

// Without a transform or either of its two matrices the answer is false, so the still time is not
// stamped.
bool RootStill(const Instance& instance) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr || transform->current == nullptr || transform->previous == nullptr) return false;
  const Vector3 now = transform->current->GetTranslation();
  const Vector3 before = transform->previous->GetTranslation();
  const float dx = now.x - before.x;
  const float dy = now.y - before.y;
  const float dz = now.z - before.z;
  return dx * dx + dy * dy + dz * dz < kStillDistanceSquared;
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// What a decay time takes off in one frame; nothing for a time that is not positive.
float DecayPerFrame(float seconds) { return seconds > 0.0f ? 1.0f / (seconds * kFramesPerSecond) : 0.0f; }
}  // namespace

void PositionHistory::Fill(const Vector3& position) {
  for (Vector3& slot : slots) slot = position;
  lagged = position;
}

uint32_t PositionHistory::SpanOf(float first, float second) {
  // A zero divisor gives infinity or NaN, which the finite test turns into 0 before the integer
  // cast. 7.5 / 0.5 gives 15, while 100 / 2 is held at 29.
  const float quotient = first / second;
  if (!std::isfinite(quotient) || quotient < 1.0f) return 0;
  return quotient < static_cast<float>(kMaxSpan) ? static_cast<uint32_t>(quotient) : kMaxSpan;
}

void PositionHistory::Step(const Vector3& position, uint32_t span, float leadDecaySeconds, float scaleDecaySeconds,
                           bool rootStill, uint32_t now) {
  index = index + 1 == kSlots ? 0 : index + 1;
  slots[index] = position;
  lead = Clamp01(lead + pendingLead);
  pendingLead = 0.0f;
  lead = Clamp01(lead - DecayPerFrame(leadDecaySeconds));
  scale -= DecayPerFrame(scaleDecaySeconds);
  if (scale < 1.0f) scale = 1.0f;
  // Read after the slot, lead and scale have moved on, so the lagged position belongs to this
  // step.
  lagged = PastPosition(span, 1.0f, 0.0f);
  if (rootStill) stillTime = now;
}

Vector3 PositionHistory::PastPosition(uint32_t span, float a, float b) const {
  const float reach = static_cast<float>(span < kMaxSpan ? span : kMaxSpan);
  const float t = Clamp01((lead + b) * (scale * a));
  // With index 3, span 10 and t 0.5 this is 3 - 5 = -2, which wraps to slot 28. The span limit of
  // 29 means one wrap is enough.
  int32_t back = static_cast<int32_t>(index) - static_cast<int32_t>(reach * t);
  if (back < 0) back += static_cast<int32_t>(kSlots);
  return slots[back];
}

uint32_t Player::GetPastPositionSpan() const {
  return PositionHistory::SpanOf(data.F32(PlayerRecordField::kPastPositionSpan),
                                 data.F32(PlayerRecordField::kPastPositionSpan + 4));
}

Vector3 Player::GetPastPosition(float a, float b) const { return history.PastPosition(GetPastPositionSpan(), a, b); }

void Player::StepPositionHistory() {
  history.Step(instance->position, GetPastPositionSpan(), data.F32(PlayerRecordField::kLeadDecayTime),
               data.F32(PlayerRecordField::kScaleDecayTime), RootStill(*instance), GetShellNeighbour().GameClockMs());
}

}  // namespace zyn
