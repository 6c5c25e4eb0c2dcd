/*
 * Deals a hit in up to three steps: a damage message that goes out at any strength, then, for a
 * strength of 1 or more, a collide-force message to the target and a push of the bodies around a
 * point offset from the hit. KnockbackPush gives that offset, and the same pitch sets the
 * message's angle.
 */
#include "game/physics/families/reactions/KnockbackDamage.h"

#include <cmath>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Angles.h"
#include "platform/processor/PortableMath.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "game/physics/families/reactions/ExplosionDamage.h"

namespace zyn {

namespace knockback {

constexpr EventId kCollideForceEvent = MakeEventId(kEventCollideForce);
constexpr float kStraightUpBelowDegrees = -89.0f;
constexpr float kStraightDownFromDegrees = 90.0f;
constexpr int32_t kOneHit = 1;
constexpr int32_t kNoValue = -1;

}  // namespace knockback

Vector3 KnockbackPush(const Vector3& direction, float pitchDegrees) {
  if (pitchDegrees < knockback::kStraightUpBelowDegrees) return {0.0f, 0.0f, kKnockPushLength, 0.0f};
  if (pitchDegrees >= knockback::kStraightDownFromDegrees) return {0.0f, 0.0f, -kKnockPushLength, 0.0f};
  const float pitch = pitchDegrees * kRadiansPerDegree;
  const float across = kKnockPushLength * Cos(pitch);
  // A positive pitch points down: 30 degrees gives about 173 along the direction and -100 in
  // height. The direction's own z is not used.
  return {across * direction.x, across * direction.y, -kKnockPushLength * Sin(pitch), 0.0f};
}

void DealDamageWithKnockback(Instance* source, Instance& target, const Vector3& hitPoint, const Vector3& direction,
                             float amount, int32_t damageType, int32_t subtype, int32_t reactionId,
                             int32_t knockStrength, float pitchDegrees, int32_t extraWord) {
  // The receivers read the message's kind word as the damage type.
  SendDamageMessage(&target, MakeDamageMessage(source, std::trunc(amount), damageType, knockback::kOneHit, subtype + 1,
                                               nullptr, nullptr, kDamageExtraByte, nullptr));
  // Only the low 16 bits count, read as signed: 300 stays 300, while 0x8000 to 0xFFFF turn
  // negative and end at the next test.
  const auto strength = static_cast<int16_t>(static_cast<uint32_t>(knockStrength) & kKnockStrengthMask);
  if (strength < 1) return;
  const float pitch = pitchDegrees * kRadiansPerDegree;
  // The scratch memory is set to a default message first, so fields not filled below hold their
  // defaults.
  auto* knock = static_cast<CollideForceMessage*>(QueryScratchBuffer::Alloc(sizeof(CollideForceMessage)));
  *knock = CollideForceMessage{};
  knock->source = source;
  knock->strength = static_cast<float>(strength);
  knock->heading = HeadingOf(Vector3{-direction.x, -direction.y, -direction.z, 0.0f});
  knock->angle = pitch;
  knock->minusOne = knockback::kNoValue;
  knock->word = reactionId;
  knock->kind = extraWord;
  Instance::SendMessage(&target, knockback::kCollideForceEvent, knock);
  const Vector3 push = KnockbackPush(direction, pitchDegrees);
  const Vector3 centre = {hitPoint.x + push.x, hitPoint.y + push.y, hitPoint.z + push.z, 0.0f};
  PushBodiesAround(source, centre, kKnockPushRadius, pitch, strength);
}

}  // namespace zyn
