/*
 * Settles each rope tuning value by asking its sources in order of rank, and keeps the scripted
 * target length. The overrides and the target live in one static object that the setters write and
 * the readers consult on each call, so a change shows at the next read. RopeLengthToTarget also
 * writes to it, since it clears a target once reached.
 */
#include "game/physics/families/ropes/RopeTuning.h"

#include <cmath>
#include <cstring>

#include "game/physics/families/ropes/GrappleRope.h"

namespace zyn {

namespace rope_tuning {

constexpr float kReachedTolerance = 0.001f;

struct Overrides {
  RopeTuning first;
  RopeTuning second;
  float swingE = -1.0f;
  float swingF = -1.0f;
  float target = 0.0f;
};

Overrides& Global() {
  static Overrides overrides;
  return overrides;
}

// The overrides count only when positive, but a record value is taken as it is once fromRecord is
// set. With first 0, a record value of 0 and second 5, the result is 0, not 5.
float Pick(float first, bool fromRecord, float recordValue, float second, float fallback) {
  if (first > 0.0f) return first;
  if (fromRecord) return recordValue;
  if (second > 0.0f) return second;
  return fallback;
}

}  // namespace rope_tuning

bool ReadRopeTuningRecord(std::span<const std::byte> bytes, RopeTuningRecord* out, const char** why) {
  if (bytes.size() < RopeTuningRecord::kSize) {
    *why = "rope tuning record shorter than 28 bytes";
    return false;
  }
  RopeTuningRecord record;
  record.enabled = static_cast<uint8_t>(bytes[0]);
  record.pullFlag = static_cast<uint8_t>(bytes[2]);
  record.swingPresent = static_cast<uint8_t>(bytes[3]);
  float values[6];
  // Four single bytes come first, of which byte 1 is not read, then six floats: 4 + 24 = 28.
  // Copying avoids reading floats through a pointer that may not be aligned.
  std::memcpy(values, bytes.data() + 4, sizeof values);
  for (const float value : values) {
    // Infinities are refused as well as NaN. The record is built in a local, so a refusal leaves
    // *out unchanged.
    if (!std::isfinite(value)) {
      *why = "rope tuning value is not a number";
      return false;
    }
  }
  record.a = values[0];
  record.minimum = values[1];
  record.maximum = values[2];
  record.d = values[3];
  record.e = values[4];
  record.f = values[5];
  *out = record;
  return true;
}

RopeTuning GetRopeTuning(const RopeTuning& defaults, const RopeTuningRecord* record) {
  using rope_tuning::Pick;
  const rope_tuning::Overrides& o = rope_tuning::Global();
  const bool enabled = record != nullptr && record->enabled != 0;
  RopeTuning t;
  t.a = Pick(o.first.a, enabled, enabled ? record->a : 0.0f, o.second.a, defaults.a);
  // Unlike A and D, a limit of 0 in an enabled record falls through: with no first override and a
  // second override of 200, the result is 200.
  t.minimum = Pick(o.first.minimum, enabled && record->minimum > 0.0f, enabled ? record->minimum : 0.0f,
                   o.second.minimum, defaults.minimum);
  t.maximum = Pick(o.first.maximum, enabled && record->maximum > 0.0f, enabled ? record->maximum : 0.0f,
                   o.second.maximum, defaults.maximum);
  t.d = Pick(o.first.d, enabled, enabled ? record->d : 0.0f, o.second.d, defaults.d);
  // The swing values follow their own flag, so a record that is not enabled can still supply them.
  // Here the record outranks the override, and an override of 0 is valid because unset is
  // negative.
  const bool swing = record != nullptr && record->swingPresent != 0;
  t.e = swing ? record->e : o.swingE >= 0.0f ? o.swingE : defaults.e;
  t.f = swing ? record->f : o.swingF >= 0.0f ? o.swingF : defaults.f;
  return t;
}

void SetRopeFirstOverrides(float a, float minimum, float maximum, float d) {
  rope_tuning::Global().first = {a, minimum, maximum, d, 0.0f, 0.0f};
}

void SetRopeTuningOverrides(float a, float minimum, float maximum, float d) {
  rope_tuning::Global().second = {a, minimum, maximum, d, 0.0f, 0.0f};
}

void SetRopeSwingOverrides(float e, float f) {
  rope_tuning::Global().swingE = e;
  rope_tuning::Global().swingF = f;
}

void SetRopeTargetLength(float length) { rope_tuning::Global().target = length; }

float RopeLengthToTarget(const GrappleRope* rope, float frameTime) {
  // Held by reference, so that setting it to 0 below clears the shared target.
  float& target = rope_tuning::Global().target;
  if (rope == nullptr || !(target > 0.0f)) return 0.0f;
  const float difference = target - rope->totalLength;
  if (std::fabs(difference) < rope_tuning::kReachedTolerance) {
    target = 0.0f;
  } else if (frameTime < 1.0f && std::fabs(difference) < 1.0f / frameTime) {
    target = 0.0f;
  }
  // Signed: a target of 500 with a total length of 620 gives -120. The call that clears the target
  // still returns the last difference; the next one returns 0.
  return difference;
}

}  // namespace zyn
