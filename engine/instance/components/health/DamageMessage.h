#pragma once
// Short-lived message records built on the query scratch buffer. Runtime only, so their
// instance words are real pointers.
//
// The damage message ("evTakeDamage") that gameplay, object families and the player send
// to what they hurt. The scratch ring is overwritten as it wraps, and queued listeners read
// a message at the next event step, so it is sent with a copy of the record as payload:
//
//   zyn::DamageMessage* m = zyn::MakeDamageMessage(source, 25.0f, 1, 1, 0, &hit, &dir, 255, nullptr);
//   zyn::SendDamageMessage(target, m);
//
// The hit-feedback record a hit's reaction ("evCollideForce") carries:
//
//   zyn::HitFeedbackMessage* f = zyn::PushHitFeedbackMessage(source, damage.impulse);
//   zyn::Instance::SendMessage(player, zyn::MakeEventId("evCollideForce"), f);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The message id of a damage message.
inline constexpr uint32_t kTakeDamageMessage = 0x18E6DEC4;
/// The extra byte the senders pass.
inline constexpr uint8_t kDamageExtraByte = 255;

struct DamageMessage {
  Instance* source;
  float amount;
  uint32_t thirdWord;        ///< remembered by the receivers as the damage's value; no sender sets it, so 0
  int32_t kind;              ///< the senders pass 0, 1, 3, 4 or 8
  float count;
  int32_t value;
  uint32_t unwritten1[2];    ///< no sender sets them: 0
  Vector3 position;          ///< valid when hasPosition
  Vector3 direction;         ///< valid when hasDirection
  uint8_t extraByte;
  Instance* other;
  uint8_t unwrittenByte;     ///< no sender sets it: 0
  uint8_t hasDirection;
  uint8_t hasPosition;
};

/// A damage message on the query scratch buffer: the fields in order, the position and the
/// direction copied only when given (their flag bytes say which), every other byte 0. Valid
/// until the ring wraps.
DamageMessage* MakeDamageMessage(Instance* source, float amount, int32_t kind, int32_t count, int32_t value,
                                 const Vector3* position, const Vector3* direction, uint8_t extraByte,
                                 Instance* other);
/// Sends the message to the target with a copy of the record as the message's payload, so
/// queued listeners read the copy after the ring has moved on. Nothing for a null record.
void SendDamageMessage(Instance* target, const DamageMessage* message);

struct HitFeedbackMessage {
  Instance* instance;
  float impulse;
  float zeros[2];
  int32_t words[5];  // -1, 0, 0, 0, 0
  float shape[7];    // 0.125, 400, 400, 0.25, 32000, -32000, 32000
  uint32_t tail[2];
};

/// A hit-feedback message on the query scratch buffer.
HitFeedbackMessage* PushHitFeedbackMessage(Instance* instance, float impulse);

}  // namespace zyn
