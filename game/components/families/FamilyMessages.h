#pragma once
// How family objects take their messages: the shared Message routine hands each message to the
// state handler of the instance's family state; the handlers treat enable, disable and damage
// alike (HandleStandardMessage) and remember the last damage as a stamp.
//
//   record.message = &zyn::ForwardFamilyEvent;                       // registration
//   uintptr_t CrateIdle(zyn::Instance* crate, const zyn::StateMessage& m) {
//     ...own messages...; return zyn::HandleStandardMessage(*crate, m);
//   }
//   if (zyn::StampIsRecent(state->stamp)) ...                          // hurt this frame

#include <cstdint>

#include "game/physics/FamilyState.h"

namespace zyn {

class Instance;
struct DamageMessage;

/// The shared Message routine: the message {id, data} to the state handler of the instance's
/// first user-data record, when it has one.
void ForwardFamilyEvent(Instance* instance, uint32_t messageId, const void* data);

/// Enable and disable switch the family state's and the object component's disabled bits;
/// damage writes the family state's stamp; anything else goes to the instance's default
/// message handling. Answers 0.
uintptr_t HandleStandardMessage(Instance& instance, const StateMessage& message);

/// time = now, id = the source's third word, value = its priority byte widened (word kept).
void WriteStamp(const DamageMessage& source, FamilyStamp& out);
/// As WriteStamp from the message's damage record; nothing when it has none.
void WriteStampFromMessage(const StateMessage& message, FamilyStamp& out);
/// True when the stamp was written within the current frame's duration.
bool StampIsRecent(const FamilyStamp& stamp);
inline uint32_t StampId(const FamilyStamp& stamp) { return stamp.id; }
inline uint16_t StampWord(const FamilyStamp& stamp) { return stamp.word; }
inline int16_t StampValue(const FamilyStamp& stamp) { return stamp.value; }

}  // namespace zyn
