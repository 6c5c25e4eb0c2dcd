/*
 * Carries an instance's messages to the state handler of its first user-data record, and gives
 * such handlers a common ending for enable, disable and damage. Damage leaves a stamp taken from
 * the game clock, which StampIsRecent later measures against the same clock.
 */
#include "game/components/families/FamilyMessages.h"

#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/families/FamilyEvents.h"

namespace zyn {

void ForwardFamilyEvent(Instance* instance, uint32_t messageId, const void* data) {
  if (instance == nullptr || instance->userData == nullptr) return;
  const InstanceUserData* first = instance->userData->head;
  if (first == nullptr || first->stateHandler == nullptr) return;
  first->stateHandler(instance, StateMessage{messageId, reinterpret_cast<uintptr_t>(data)});
}

// Both switch ids share one call, whose second argument is true for disable and false for enable.
// Only ids other than these and damage reach the default dispatcher.
uintptr_t HandleStandardMessage(Instance& instance, const StateMessage& message) {
  if (message.id == kObjectEnable || message.id == kObjectDisable) {
    SetFamilyDisabled(instance, message.id == kObjectDisable);
  } else if (message.id == kTakeDamageMessage) {
    if (FamilyState* state = FindFamilyState(&instance)) WriteStampFromMessage(message, state->stamp);
  } else {
    DefaultMessageDispatcher(&instance, message.id, reinterpret_cast<const void*>(message.argument));
  }
  return 0;
}

void WriteStamp(const DamageMessage& source, FamilyStamp& out) {
  out.time = GetShellNeighbour().GameClockMs();
  out.id = source.thirdWord;
  // The cast makes the byte signed before it is widened, so 0xFF is stored as -1 and not as 255.
  out.value = static_cast<int8_t>(source.extraByte);
}

void WriteStampFromMessage(const StateMessage& message, FamilyStamp& out) {
  if (message.argument != 0) WriteStamp(*reinterpret_cast<const DamageMessage*>(message.argument), out);
}

// With a frame of 33 ms, a stamp written at 1000 is recent at 1033 and no longer at 1034.
bool StampIsRecent(const FamilyStamp& stamp) {
  // By the difference, so a stamp from the clock's first frame (now below one frame) counts too.
  ShellNeighbour& shell = GetShellNeighbour();
  return shell.GameClockMs() - stamp.time <= shell.FrameDurationMs();
}

}  // namespace zyn
