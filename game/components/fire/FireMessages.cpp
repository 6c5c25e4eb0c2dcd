// The flammable objects' message routine and query answers.
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "game/components/fire/FireEventTable.h"
#include "game/components/fire/FireMessages.h"
#include "game/components/fire/GameFlammableState.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/ModifiableStateCore.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/reactions/ReactionMessages.h"

namespace zyn {

namespace {

namespace S = FireStateNumber;

/// Query numbers the fire answers.
constexpr uint32_t kFireQueryFlags = 1;
constexpr uint32_t kFireQuerySnapshot = 23;
constexpr uint32_t kFireQueryHeatingOrDoused = 44;
constexpr uint32_t kFireQueryFlammable = 98;
constexpr uint32_t kFireQueryFlammableToo = 179;
constexpr uint32_t kFireQueryNotBurning = 167;
constexpr uint32_t kFireQueryBurning = 180;
/// The base query's bit of a flammable object.
constexpr uintptr_t kFlammableBit = 0x40;

/// Saved fire types.
constexpr int32_t kSavedBurning = 1;
constexpr int32_t kSavedBurntOut = 2;
constexpr int32_t kSavedFinished = 3;

/// The fire class of the snapshot.
uint32_t FireClass(int32_t state) {
  // The middle test is a range over the state numbers, so a state placed between kBurntOut and
  // kBurntOutLast would also be reported as class 2.
  if (state == S::kIgnited || state == S::kBurning) return 1;
  if (state >= S::kBurntOut && state <= S::kBurntOutLast) return 2;
  if (state == S::kDoused || state == S::kFinished) return 3;
  return 0;
}

// A carried item burns only while stowed.
bool HeldOutOfReach(Instance& owner) {
  // False for an object without an inventory component or without a holder, so one standing in the
  // world can burn. Once there is a holder, each member state but kStowed blocks the fire.
  const InventoryMemberComponent* member = FindInventoryMemberComponent(&owner);
  return member != nullptr && member->GetHolderInstance() != nullptr && member->state != MemberState::kStowed;
}

}  // namespace

// The result is flags, a yes or no, or a pointer carried as an integer, depending on the query. An
// unknown query and a failed snapshot allocation both give 0, which reads the same as a no.
uintptr_t GameFlammableState::Query(uint32_t queryId) {
  const bool active = IsActive(this);
  const int32_t state = record_.fireState;
  switch (queryId) {
    case kFireQueryFlags:
      return ObjectFamilyBaseQuery(owner_, queryId) | kFlammableBit;
    case kFireQuerySnapshot: {
      auto* snapshot = static_cast<FireSnapshot*>(QueryScratchBuffer::Alloc(sizeof(FireSnapshot)));
      if (snapshot == nullptr) return 0;
      snapshot->fireClass = FireClass(state);
      snapshot->fuel = record_.fuel;
      return reinterpret_cast<uintptr_t>(snapshot);
    }
    case kFireQueryHeatingOrDoused:
      return state == S::kHeating || state == S::kDoused ? 1 : 0;
    case kFireQueryFlammable:
    case kFireQueryFlammableToo:
      return 1;
    case kFireQueryNotBurning:
      return active ? 0 : 1;
    case kFireQueryBurning:
      return active ? 1 : 0;
    default:
      return 0;
  }
}

void GameFlammableState::RestoreSaved(const void* data, uint32_t size) {
  if (data == nullptr || size < sizeof(SavedFire)) return;
  SavedFire saved;
  // Copied out because the payload need not be aligned for a SavedFire.
  std::memcpy(&saved, data, sizeof saved);
  switch (saved.type) {
    case kSavedBurning:
      // Lighting goes through the event table so that the actions listed there run; the other
      // types only write the state number.
      HandleEvent(FireEvent::kLight, false);
      break;
    case kSavedBurntOut:
      record_.fireState = S::kBurntOutLast;
      break;
    case kSavedFinished:
      record_.fireState = S::kFinished;
      break;
    default:
      record_.fireState = S::kCold;
      break;
  }
  // Written last so that the saved fuel replaces whatever the event above left in the record: type
  // 1 with fuel 2.5 lights the fire and then sets 2.5.
  record_.fuel = saved.fuel;
}

bool GameFlammableState::HandleMessage(uint32_t id, const void* data) {
  if (id == kEventControlSaveData) {
    const EventManager* events = GetEventManager();
    // Without an event manager, or with a size of zero or less, RestoreSaved gets 0 and leaves the
    // fire as it is. The message is not consumed in either case.
    const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
    RestoreSaved(data, size > 0 ? static_cast<uint32_t>(size) : 0u);
    return false;
  }
  if (id == kFlammableSpreadEvent) return true;
  if (id != kObjectBurnMessage) return false;
  if (data == nullptr) return true;
  int32_t n = 0;
  std::memcpy(&n, data, sizeof n);
  // The number picks the event: 2 starts the fire, 5 starts it and then applies event 5, 0 and 1
  // extinguish it, -1 douses it. The holder and burnt-out tests stop only the starting numbers, so
  // a held item can still be put out.
  if (n >= 2) {
    const int32_t state = record_.fireState;
    if (HeldOutOfReach(*owner_) || state == S::kBurntOutLater || state == S::kBurntOutLast) return true;
    // Takes the resistance away before the start event; a heating fire with a resistance of zero
    // or less ignites in its next Step.
    record_.intensity = 0.0f;
    HandleEvent(FireEvent::kStart, false);
    if (n > 2) HandleEvent(n, false);
  } else if (n < 0) {
    HandleEvent(FireEvent::kDouse, false);
  } else {
    HandleEvent(FireEvent::kExtinguish, false);
  }
  return true;
}

bool FlammableMessage(Instance& instance, uint32_t id, const void* data) {
  GameFlammableState* fire = FindGameFlammableState(&instance);
  return fire != nullptr && fire->HandleMessage(id, data);
}

uintptr_t FlammableObjectQuery(Instance& instance, uint32_t queryId) {
  GameFlammableState* fire = FindGameFlammableState(&instance);
  return fire != nullptr ? fire->Query(queryId) : 0;
}

}  // namespace zyn
