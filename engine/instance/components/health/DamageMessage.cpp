/*
 * Builds the two message records in the query scratch ring and sends the damage one. The ring owns
 * the memory, so callers never free a record and must use it before the ring wraps.
 */
#include "engine/instance/components/health/DamageMessage.h"

#include <new>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"

namespace zyn {

DamageMessage* MakeDamageMessage(Instance* source, float amount, int32_t kind, int32_t count, int32_t value,
                                 const Vector3* position, const Vector3* direction, uint8_t extraByte,
                                 Instance* other) {
  // Zeroed first: the receivers remember the third word, which no sender sets, and the
  // ring would otherwise leave an earlier record's bytes there.
  auto* message = new (QueryScratchBuffer::Alloc(sizeof(DamageMessage))) DamageMessage{};
  message->source = source;
  message->amount = amount;
  message->kind = kind;
  message->count = static_cast<float>(count);
  message->value = value;
  // A null position or direction keeps the zeros from construction; the flag bytes below let a
  // receiver tell that from a real zero vector.
  if (position != nullptr) message->position = *position;
  if (direction != nullptr) message->direction = *direction;
  message->extraByte = extraByte;
  message->other = other;
  message->hasDirection = direction != nullptr ? 1 : 0;
  message->hasPosition = position != nullptr ? 1 : 0;
  return message;
}

void SendDamageMessage(Instance* target, const DamageMessage* message) {
  if (message == nullptr) return;
  // The event manager is given the record's size along with its address; without a manager the
  // message goes straight to the target with the ring pointer itself.
  if (EventManager* events = GetEventManager()) {
    events->Send(kTakeDamageMessage, target, static_cast<int32_t>(sizeof *message), message, 0);
  } else {
    Instance::SendMessage(target, kTakeDamageMessage, message);
  }
}

HitFeedbackMessage* PushHitFeedbackMessage(Instance* instance, float impulse) {
  void* block = QueryScratchBuffer::Alloc(sizeof(HitFeedbackMessage));
  // The values are matched to the struct by position, so reordering its members would silently
  // change which one gets which value.
  return new (block) HitFeedbackMessage{instance,
                                        impulse,
                                        {0.0f, 0.0f},
                                        {-1, 0, 0, 0, 0},
                                        {0.125f, 400.0f, 400.0f, 0.25f, 32000.0f, -32000.0f, 32000.0f},
                                        {0, 0}};
}

}  // namespace zyn
