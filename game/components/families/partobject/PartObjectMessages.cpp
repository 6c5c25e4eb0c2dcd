/*
 * Turns message and query ids into changes to, and readings of, one part object's state. Messages
 * go through a single switch whose true or false says whether the id was handled, not whether
 * anything changed. Work on triggers, pieces and saved records is passed on to their own routines,
 * while game flags, the origin and the triggers-disabled bit are changed here. Hiding takes two
 * passes: the hide message is sent on to the same instance as the part-list message, which then
 * sets the visibility of the parts.
 */
#include "game/components/families/partobject/PartObjectMessages.h"

#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/components/families/partobject/PartObjectSave.h"
#include "game/components/families/partobject/PartObjectTriggers.h"
#include "game/components/parts/PieceMessages.h"
#include "game/components/parts/PieceVisibility.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectEvents.h"

namespace zyn {

namespace part_object_messages {

// Queries.
constexpr uint32_t kQueryKindSize = 1;
constexpr uint32_t kQuerySaved = 23;
constexpr uint32_t kQuerySaves = 29;
constexpr uint32_t kQueryNo98 = 98;
constexpr uint32_t kQueryReleased = 209;
constexpr uint32_t kQueryPartCount = 334;
constexpr uint32_t kQueryTriggersOff = 354;
constexpr uint32_t kQueryYes375 = 375;
// The hit record's readings: its three words, then the part hit last.
constexpr uint32_t kQueryHitFirst = 253;
// Ends the run of hit-word ids: 253, 254 and 255 read the three words, and 256 reads the last
// part.
constexpr uint32_t kQueryHitLastPart = 256;
constexpr uint32_t kKindSize = 32;
// The game-flag bits the numbered messages may change, and the targeting bit.
constexpr int32_t kNumberedFlagBits = 7;
constexpr uint32_t kTargetingOffFlag = 0x10;

/// Sets or clears the bits of the instance's game flags (nothing without its record).
void ChangeGameFlags(Instance& instance, uint32_t mask, bool set) {
  if (instance.gameFlags == nullptr) return;
  uint32_t& flags = instance.gameFlags->gameFlags;
  flags = set ? flags | mask : flags & ~mask;
}

/// A numbered bit, 0 to 6; other numbers change nothing.
void ChangeNumberedFlag(Instance& instance, const void* data, bool set) {
  int32_t bit = 0;
  // Copying the bytes out puts no alignment demand on the sender's data.
  std::memcpy(&bit, data, sizeof bit);
  // The range is tested before the shift, so -1 or 7 never reaches it; bit 3 gives mask 8.
  if (bit >= 0 && bit < kNumberedFlagBits) ChangeGameFlags(instance, 1u << bit, set);
}

/// The hide word goes on to every part through the event manager, as the part-list message.
void HideAllParts(Instance& instance, const void* data) {
  constexpr int32_t kEveryPart = -1;
  // The request lives in this stack frame, so its address is good only until the function returns.
  const RigidBodyHideAtomMessage request = {kEveryPart, MessageWord(data)};
  if (EventManager* events = GetEventManager()) {
    events->SendMessage(&instance, kPartHidePartsMessage, reinterpret_cast<uintptr_t>(&request));
  }
}

}  // namespace part_object_messages

bool PartObjectMessage(Instance& instance, PartObjectState& state, const PartMessage& message, uint32_t now,
                       PhysicsWorld* world) {
  using namespace part_object_messages;
  switch (message.id) {
    case kPartSetFlagBitMessage:
    case kPartClearFlagBitMessage:
      if (message.data == nullptr) return false;
      ChangeNumberedFlag(instance, message.data, message.id == kPartSetFlagBitMessage);
      return true;
    case kPartTargetingOffMessage:
    case kPartTargetingOnMessage:
      ChangeGameFlags(instance, kTargetingOffFlag, message.id == kPartTargetingOffMessage);
      return true;
    case kPartHitMessage:
      if (message.data == nullptr) return false;
      HitPartObject(instance, state, PartHitFromDamage(*static_cast<const DamageMessage*>(message.data)), world);
      return true;
    case kPartContactsMessage: {
      // A released object, or one without a definition, takes the message without checking
      // triggers. The result is false only when the data is null.
      if (message.data == nullptr || state.Released() || state.definition == nullptr) return message.data != nullptr;
      const auto& list = *static_cast<const ContactRecordsPayload*>(message.data);
      for (const TriggerDefinition& trigger : state.definition->Triggers()) {
        if ((trigger.flags & TriggerDefinition::kContact) == 0) continue;
        if (list.records != nullptr) CheckContactTrigger(state, {list.records, list.count}, trigger, world);
        // Stops at the first trigger with the contact flag, even if the list had no records; later
        // contact triggers are not looked at.
        break;
      }
      return true;
    }
    case kPartOriginMessage:
      if (message.data == nullptr) return false;
      // Saved part positions are relative to this origin, so moving it changes what the next
      // record holds: a body at x 105 is stored as 5 with the origin at 100, and as 3 once the
      // origin has moved by 2.
      state.origin += *static_cast<const Vector3*>(message.data);
      return true;
    case kPartConsumedMessage:
      return true;
    case kPartTriggersOffMessage:
      // The data pointer is itself the word, so null is a valid zero that enables the triggers
      // again. That is why there is no null test here.
      if (MessageWord(message.data) != 0) {
        state.stateFlags |= PartObjectState::kTriggersDisabled;
      } else {
        state.stateFlags &= ~PartObjectState::kTriggersDisabled;
      }
      return true;
    case kPartArmByIdMessage:
      if (message.data == nullptr) return false;
      // The id is cut to its low 16 bits: 0x10005 arms trigger 5.
      ArmTriggerById(instance, state, static_cast<uint16_t>(*static_cast<const uint32_t*>(message.data)), world);
      return true;
    case kPartHideMessage:
      HideAllParts(instance, message.data);
      return true;
    case kPartHidePartsMessage:
      if (message.data == nullptr) return false;
      // The part number in the request is not read; the hide word applies to the whole list, which
      // suits the -1 that HideAllParts sends.
      SetAllPiecesVisibility(state.parts, static_cast<const RigidBodyHideAtomMessage*>(message.data)->hide != 0);
      return true;
    case kPartDestroyMessage:
      // The index travels in the pointer itself, so null data names part 0 and cannot be refused
      // as missing.
      SetPieceDestroyedByMessage(state.parts, static_cast<int32_t>(MessageWord(message.data)), state.PartDefinitions(),
                                 now);
      return true;
    case kPartModelMessage: {
      if (message.data == nullptr) return false;
      const auto& request = *static_cast<const PieceModelRequest*>(message.data);
      SetPieceDamageModel(state.parts, request.piece, request.state, state.PartDefinitions());
      return true;
    }
    case kPartLookupMessage: {
      if (message.data == nullptr) return false;
      // The asker's record is the answer: the part and its state are written into it.
      auto& request = *static_cast<PieceLookupRequest*>(const_cast<void*>(message.data));
      // True means the lookup was carried out; whether a part turned up has to be read from
      // `found`.
      request.found = FindPieceById(state.parts, request.id, state.PartDefinitions());
      return true;
    }
    case kPartRestoreMessage: {
      if (message.data == nullptr) return false;
      const auto& saved = *static_cast<const PartSavedRecord*>(message.data);
      // The restore's own result is dropped, so a record too short for its header changes nothing
      // and is still reported as handled.
      if (saved.bytes != nullptr) RestorePartObjectRecord(instance, state, {saved.bytes, saved.size}, now);
      return true;
    }
    default:
      return false;
  }
}

uint32_t PartObjectQuery(const PartObjectState& state, uint32_t id, std::span<std::byte> scratch) {
  using namespace part_object_messages;
  switch (id) {
    case kQueryKindSize: return kKindSize;
    case kQuerySaved: return WritePartObjectRecord(state, scratch);
    case kQuerySaves: return 1;
    // Same answer as an unknown id gets, so an asker cannot tell the two apart by the value.
    case kQueryNo98: return 0;
    case kQueryReleased: return state.Released() ? 1 : 0;
    case kQueryPartCount: return state.parts.Size();
    case kQueryTriggersOff: return (state.stateFlags & PartObjectState::kTriggersDisabled) != 0 ? 1 : 0;
    case kQueryYes375: return 1;
    case kQueryHitLastPart: return state.lastHitPart;
    default:
      // The bounds keep the index within the three words: id 254 reads hitRecord[1].
      if (id >= kQueryHitFirst && id < kQueryHitLastPart) return state.hitRecord[id - kQueryHitFirst];
      return 0;
  }
}

}  // namespace zyn
