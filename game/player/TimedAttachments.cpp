/*
 * Runs effects that last over several frames. A record is filled by Init, copied into a free slot
 * by Add and driven by Step until its time is used up. Records hold handles instead of pointers,
 * and Step looks both instances up again each time, so one that has gone ends its record. The
 * effect override keeps its state in the player and is stepped separately.
 */
#include "game/player/TimedAttachments.h"
// Also the effect override's step, the other timed effect the frame runs.

#include <algorithm>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/services/presentation/PlayerEffectService.h"

namespace zyn {

namespace timed_attachments {
InstanceHandle HandleOrZero(const Instance* instance) {
  return instance != nullptr ? instance->handle : InstanceHandle{0, 0};
}
}  // namespace timed_attachments

void TimedAttachment::Init(uint32_t effect, Instance* onto, Instance* from, const Vector3& at, const Vector3& scaled,
                           float seconds) {
  active = 1;
  effectId = effect;
  target = timed_attachments::HandleOrZero(onto);
  source = timed_attachments::HandleOrZero(from);
  boneLocal = onto != nullptr && GetPlayerEffectService().ToAnimatedFrame(*onto, at, &point) ? 1 : 0;
  // Without a target, or when the conversion fails, the point stays in world space and Step uses
  // it unchanged.
  if (boneLocal == 0) point = at;
  vector = scaled;
  remaining = seconds;
  startTime = seconds;
}

// Only the active mark and the handles are reset; the other fields keep old values until Add
// overwrites the whole record.
void TimedAttachments::Clear() {
  for (TimedAttachment& record : records_) {
    record.active = 0;
    record.target = {0, 0};
    record.source = {0, 0};
  }
}

uint32_t TimedAttachments::Add(const TimedAttachment& record) {
  for (uint32_t n = 0; n < kCount; ++n) {
    if (records_[n].active != 0) continue;
    records_[n] = record;
    return n;
  }
  return kCount;
}

void TimedAttachments::Step(float seconds) {
  PlayerEffectService& effects = GetPlayerEffectService();
  for (TimedAttachment& record : records_) {
    if (record.active == 0) continue;
    Instance* target = GetInstance(record.target);
    Instance* source = GetInstance(record.source);
    if (target == nullptr || source == nullptr) {
      record.active = 0;
      continue;
    }
    float share = 1.0f;
    bool last = false;
    // With 0.01 s left and a step of 0.04 s, share is 0.25 and the record ends after this
    // application. A step equal to the time left is applied in full, and the next longer than 0
    // applies a zero vector and frees the record.
    if (seconds > record.remaining) {
      last = true;
      share = record.remaining / seconds;
    }
    record.remaining = std::max(record.remaining - seconds, 0.0f);
    Vector3 at = record.point;
    if (record.boneLocal != 0 && !effects.FromAnimatedFrame(*target, record.point, &at)) {
      record.active = 0;
      continue;
    }
    const Vector3 scaled = {record.vector.x * share, record.vector.y * share, record.vector.z * share, 0.0f};
    effects.ApplyTimedEffect(record.effectId, *target, *source, at, scaled);
    if (last) record.active = 0;
  }
}

void Player::UpdateEffectOverride(float seconds) {
  if ((effectOverride.activeBits & kEffectOverrideStepped) == 0 || instance == nullptr) return;
  PlayerEffectService& effects = GetPlayerEffectService();
  float current = 0.0f;
  if (!effects.GetEffectValue(*instance, &current)) return;
  // The step itself grows: with timer 2 and frames of 0.5 s, elapsed becomes 1, 2, 3, and each is
  // added to the value read back that frame.
  effectOverride.elapsed += effectOverride.timer * seconds;
  current += effectOverride.elapsed;
  // The value moves by the growing step until it passes the target, where it stops.
  const bool passed = (effectOverride.elapsed > 0.0f && current > effectOverride.value) ||
                      (effectOverride.elapsed < 0.0f && current < effectOverride.value);
  // Landing exactly on the target does not count as passing it; stepping ends once the value would
  // go beyond, and only the stepped bit is cleared.
  if (passed) {
    current = effectOverride.value;
    effectOverride.activeBits &= ~kEffectOverrideStepped;
  }
  effects.SetEffectValue(*instance, current);
}

}  // namespace zyn
