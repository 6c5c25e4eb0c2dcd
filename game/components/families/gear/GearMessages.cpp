/*
 * Turns state messages into changes of a gear item's state, body, drawing and parent link.
 * DispatchMessage finds the kind's handler through the kinds table; that handler answers the ids
 * that differ and calls DefaultMessage for the others, which hands unknown ids to the engine's
 * default dispatcher. In the default, healthpack and beartrap handlers a use must pass CanUse
 * first, then spends the count, starts the cooldown and plays an animation. The light timer and
 * the current torch are single values shared by all items, not part of an item's state.
 */
#include "game/components/families/gear/GearMessages.h"

#include <strings.h>

#include <cstring>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/gear/GearFamily.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/CarryNeighbour.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace {

// The holder's query 1 bits that give a holder unlimited use, and its query 41 (non-zero: no
// healing now).
constexpr uint32_t kQueryHolderKind = 1;
// Either bit is enough, since UnlimitedHolder tests the mask for non-zero.
constexpr uintptr_t kUnlimitedHolderBits = 0x100 | 0x200;
constexpr uint32_t kQueryRefusesHealing = 41;
constexpr uint32_t kLightTimerStart = 100;
constexpr float kVelocityPerFrame = 0.033333335f;
constexpr int32_t kHealFeedback = 42;
constexpr int32_t kFullFeedback = 255;
constexpr uintptr_t kForceOn = 1;
constexpr uint8_t kSegmentModelKind = 1;
constexpr const char* kHealthBagName = "equ_healthbag";
constexpr const char* kTorchName = "equ_torch";

// Which entry of the item's animation set plays.
enum class Entry { kIdle, kDetached, kUse };

// The item is asked for its set at the moment of playing, through query 50, so the set can depend
// on where the item is. An item that answers 0 plays nothing.
void PlayEntry(Instance& item, GearItemState& state, Entry which) {
  const auto* set = reinterpret_cast<const GearAnimSet*>(Instance::Query(&item, kGearQueryAnimSet));
  if (set == nullptr) return;
  const GearAnimEntry& entry = which == Entry::kIdle ? set->idle : which == Entry::kDetached ? set->detached : set->use;
  PlayGearEntry(item, state, entry);
}

// Drawing and the object component change together, so a hidden item is also disabled. Hide is
// called only on a drawable that is not hidden yet, while Show is called each time.
void SetHidden(Instance& item, bool hidden) {
  if (InstanceDrawable* drawable = InstanceDrawable::Of(&item)) {
    if (hidden && (drawable->flags & InstanceDrawable::kHidden) == 0) drawable->Hide();
    if (!hidden) drawable->Show();
  }
  if (ObjectComponent* object = GetObjectComponent(&item)) object->SetDisabled(hidden);
}

bool UnlimitedHolder(Instance* holder) {
  return holder != nullptr && (Instance::Query(holder, kQueryHolderKind) & kUnlimitedHolderBits) != 0;
}

// The cooldown must have reached exactly zero; any remainder blocks the use. A negative count
// passes like a positive one, and only a count of 0 depends on the carry neighbour's unlimited
// gear.
bool CanUse(const GearItemState& state) {
  return state.cooldown == 0.0f && (state.count != 0 || GetCarryNeighbour().UnlimitedGear());
}

// The cooldown starts and a limited count goes down by one.
void SpendUse(GearItemState& state) {
  state.cooldown = state.record.cooldown;
  // The test keeps a negative count unchanged, and keeps 0 from dropping below zero when unlimited
  // gear lets an empty item be used.
  if (state.count > 0) --state.count;
}

bool HolderCarriesRequiredItem(const GearItemState& state) {
  // The inventory is searched only for a player, so for another holder the throw depends on the
  // record's throw bit alone.
  if (state.holder == nullptr || (state.holder->flags & Instance::kPlayerFlag) == 0) return false;
  const InventoryComponent* inventory = FindInventoryComponent(state.holder);
  return inventory != nullptr && inventory->HasItemOfType(static_cast<int32_t>(state.record.requiredItem));
}

// The throw of a use: a record that throws on use, or a player holder carrying the record's item.
void ThrowOnUse(Instance& item, GearItemState& state, const StateMessage& message) {
  if ((state.record.useFlags & GearRecord::kThrowOnUse) == 0 && !HolderCarriesRequiredItem(state)) return;
  state.useFlags |= GearItemState::kThrown;
  GearItem::Throw(item, reinterpret_cast<WeaponShotParams*>(message.argument));
}

void Use(Instance& item, GearItemState& state, const StateMessage& message) {
  if (!CanUse(state)) return;
  const uint16_t rules = state.record.useFlags;
  const bool toggles = (rules & GearRecord::kToggleOnUse) != 0;
  if (toggles) {
    // The force-on argument sets the bit and any other argument flips it. An item that is already
    // on stays on with argument 1 and goes off with argument 0.
    state.useFlags = message.argument == kForceOn ? state.useFlags | GearItemState::kSwitchedOn
                                                  : state.useFlags ^ GearItemState::kSwitchedOn;
  }
  if ((rules & GearRecord::kLamp) != 0) state.useFlags ^= GearItemState::kLampOn;
  ThrowOnUse(item, state, message);
  if ((rules & GearRecord::kMarkUsed) != 0) state.useFlags |= GearItemState::kUsed;
  // Switching a toggling item off spends a use and starts the cooldown just as switching it on
  // does.
  SpendUse(state);
  // Read after the toggle, so the animation follows the new state: a toggling item just switched
  // off plays idle, one without a toggle plays use.
  const bool on = (state.useFlags & GearItemState::kSwitchedOn) != 0;
  PlayEntry(item, state, !toggles || on ? Entry::kUse : Entry::kIdle);
}

void AttachToHolder(Instance& item, GearItemState& state, const HolderMessage* data) {
  if (data == nullptr) return;
  // The first attach leaves the drawable as it is; later ones show it again. The mark is also
  // restored from saved data, so a loaded item can count as attached before.
  if (state.attachedBefore != 0) {
    if (InstanceDrawable* drawable = InstanceDrawable::Of(&item)) drawable->Show();
  }
  state.attachedBefore = 1;
  HierarchyComponent* hierarchy = HierarchyComponent::Of(&item);
  // The old parent has to let go before the new link is made below. The holder is recorded even
  // when the item has no hierarchy component to link with.
  if (hierarchy != nullptr && item.parent != nullptr) hierarchy->Detach();
  state.holder = data->holder;
  if (hierarchy != nullptr) hierarchy->AttachTo(data->holder, kSegmentModelKind, data->bone, kSegmentBone, kNoSegment);
  // This overwrites the item's own count, which is not kept anywhere; DetachFromHolder puts the
  // record's limit in its place.
  if (UnlimitedHolder(data->holder)) state.count = GearItemState::kUnlimited;
  // Out of the physics world, the body is no longer simulated while the item follows its holder's
  // bone.
  if (FindRigidbodyComponent(&item) != nullptr) item.RemoveFromPhysicsWorld();
  PlayEntry(item, state, Entry::kIdle);
  state.detached = 0;
}

void DetachFromHolder(Instance& item, GearItemState& state) {
  if (HierarchyComponent* hierarchy = HierarchyComponent::Of(&item)) {
    if (item.parent != nullptr) hierarchy->Detach();
  }
  // Must run before the holder is cleared below, because the holder itself is asked whether its
  // use was unlimited.
  if (UnlimitedHolder(state.holder)) state.count = state.record.countLimit;
  state.holder = nullptr;
  PlayEntry(item, state, Entry::kDetached);
  state.detached = 1;
}


void SetBodyAwake(Instance& item, bool awake) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&item);
  if (rigid == nullptr || rigid->body == nullptr) return;
  if (awake) {
    rigid->body->Wake();
  } else {
    rigid->body->Sleep();
  }
}

// The portable the player holds under a name: the second carried one when there is one (and
// then it alone), else the first.
Instance* CarriedPortableNamed(Instance* holder, const char* name) {
  if (holder == nullptr) return nullptr;
  CarryNeighbour& carry = GetCarryNeighbour();
  Instance* portable = carry.CarriedPortable(*holder, CarryNeighbour::kSecondPortable);
  if (portable == nullptr) portable = carry.CarriedPortable(*holder, CarryNeighbour::kFirstPortable);
  if (portable == nullptr) return nullptr;
  const char* objectName = portable->GetObjectName();
  // The compare ignores case, and a portable without a name counts as no match.
  return objectName != nullptr && strcasecmp(objectName, name) == 0 ? portable : nullptr;
}

uintptr_t PassOn(Instance& item, const StateMessage& message) {
  DefaultMessageDispatcher(&item, message.id, reinterpret_cast<const void*>(message.argument));
  return 0;
}

}  // namespace

// Returned by reference so that callers can both read and set the one timer, which starts at 0.
int32_t& GearLightTimer() {
  static int32_t timer = 0;
  return timer;
}

// Kept as a handle rather than a pointer, starting at {0, 0}, the same value FoodGear writes to
// forget its health bag.
InstanceHandle& CurrentTorch() {
  static InstanceHandle torch = {0, 0};
  return torch;
}

uintptr_t GearItem::DispatchMessage(Instance* instance, const StateMessage& message) {
  const GearItemState* state = FindGearItemState(instance);
  // An instance without gear state takes row 0, whose handler is the default one, and that passes
  // the message on to the engine.
  return MessageRoutine(GearKindOf(state != nullptr ? state->kind : 0))(instance, message);
}

uintptr_t GearItem::DefaultMessage(Instance* instance, const StateMessage& message) {
  if (instance == nullptr) return 0;
  GearItemState* state = FindGearItemState(instance);
  if (state == nullptr) return PassOn(*instance, message);
  Instance& item = *instance;
  switch (message.id) {
    case kGearMsgHide:
      SetHidden(item, true);
      return 0;
    case kGearMsgShow:
      SetHidden(item, false);
      return 0;
    case kGearMsgRefill:
    case kGearMsgRefillAlso: {
      // The sum is formed in 32 bits and capped before it is narrowed, so a large refill cannot
      // wrap past the 16-bit maximum. With count 2, limit 3 and maximum 4, the sum 5 becomes 4.
      const int32_t filled = state->count + state->record.countLimit;
      state->count = static_cast<int16_t>(filled < state->record.countDifficulty1 ? filled : state->record.countDifficulty1);
      return 0;
    }
    case kGearMsgClearUsed:
      if ((state->record.useFlags & GearRecord::kMarkUsed) != 0) state->useFlags &= ~GearItemState::kUsed;
      return 0;
    case kGearMsgLightTimer:
      // A non-zero argument restarts the shared timer and leaves this item alone; zero clears this
      // item's switched-on and used bits and leaves the timer running.
      if (message.argument != 0) {
        GearLightTimer() = kLightTimerStart;
      } else {
        state->useFlags &= ~(GearItemState::kSwitchedOn | GearItemState::kUsed);
      }
      return 0;
    case kGearMsgVariant:
      state->variant = static_cast<uint8_t>(message.argument);
      return 0;
    case kGearMsgSaveData: {
      // The payload is the saved bytes themselves; the event manager gives their count.
      const EventManager* events = GetEventManager();
      const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
      // The size compared is that of the whole struct, padding included: 2 bytes of count, 1 of
      // the attached mark and 1 of padding, so a 3-byte payload is ignored.
      if (message.argument == 0 || size < static_cast<int32_t>(sizeof(GearSavedCount))) return 0;
      GearSavedCount saved;
      // Copied rather than read through a cast pointer, since the payload bytes need not be
      // aligned for the struct.
      std::memcpy(&saved, reinterpret_cast<const void*>(message.argument), sizeof saved);
      state->count = saved.count;
      state->attachedBefore = saved.attached;
      if (state->attachedBefore != 0) {
        if (InstanceDrawable* drawable = InstanceDrawable::Of(&item)) drawable->ShowAndMarkEffect();
      }
      return 0;
    }
    case kGearMsgBodyWake:
      SetBodyAwake(item, message.argument != 0);
      return 0;
    case kGearMsgRemoveItem:
      QueueInstanceRemoval(item);
      return 0;
    case kGearMsgSwitchOff:
      // Each bit is cleared only when the record gives the item that function. No use is spent and
      // no cooldown starts, unlike switching off through a use.
      if ((state->record.useFlags & GearRecord::kToggleOnUse) != 0) state->useFlags &= ~GearItemState::kSwitchedOn;
      if ((state->record.useFlags & GearRecord::kLamp) != 0) state->useFlags &= ~GearItemState::kLampOn;
      PlayEntry(item, *state, Entry::kIdle);
      return 0;
    case kGearMsgPlayIdle:
      PlayEntry(item, *state, Entry::kIdle);
      return 0;
    case kGearMsgSetVelocity: {
      const RigidbodyComponent* rigid = FindRigidbodyComponent(&item);
      const auto* velocity = reinterpret_cast<const Vector3*>(message.argument);
      if (rigid != nullptr && rigid->body != nullptr && velocity != nullptr) {
        // Scaling works on a copy, so the sender's vector stays unchanged.
        Vector3 perFrame = *velocity;
        perFrame.MulAssign(kVelocityPerFrame);
        rigid->body->SetLinearVelocity(perFrame);
      }
      return 0;
    }
    case kGearMsgSetCount:
      if (message.argument != 0 && state->hasRecord) {
        const auto wanted = static_cast<int16_t>(*reinterpret_cast<const int16_t*>(message.argument));
        // The starting count for the current difficulty is the upper bound here. With a bound of
        // 3, a wanted 8 becomes 3 and a wanted 2 stays 2.
        const int16_t limit = GetGearCountForDifficulty(state->record, DamageServicesSlot().Get().Difficulty());
        state->count = wanted < limit ? wanted : limit;
      }
      return 0;
    case kGearMsgAttachToHolder:
      AttachToHolder(item, *state, reinterpret_cast<const HolderMessage*>(message.argument));
      return 0;
    case kGearMsgDetachFromHolder:
      DetachFromHolder(item, *state);
      return 0;
    case kGearMsgReattach: {
      const auto* data = reinterpret_cast<const GearReattachMessage*>(message.argument);
      // Without a record the target is null, so the item only lets go of its parent. The holder in
      // the state stays as it was in both cases.
      GearItem::Reattach(item, data != nullptr ? state->holder : nullptr, data != nullptr ? data->bone : 0);
      return 0;
    }
    case kGearMsgUseItem:
      Use(item, *state, message);
      return 0;
    default:
      return PassOn(item, message);
  }
}

void GearItem::Reattach(Instance& item, Instance* to, int16_t bone) {
  HierarchyComponent* hierarchy = HierarchyComponent::Of(&item);
  if (hierarchy == nullptr) return;
  if (item.parent != nullptr) hierarchy->Detach();
  if (to != nullptr) hierarchy->AttachTo(to, kSegmentModelKind, bone, kSegmentBone, kNoSegment);
}

uintptr_t HealthpackGear::HandleMessage(Instance* instance, const StateMessage& message) {
  GearItemState* state = FindGearItemState(instance);
  if (instance == nullptr || state == nullptr) return GearItem::DefaultMessage(instance, message);
  // For a healthpack the clear-used message is a second way to use it, so the default handler's
  // clearing of the used bit is not reached.
  if (message.id == kGearMsgUseItem || message.id == kGearMsgClearUsed) {
    // CanUse tests the cooldown too; testing it here first avoids querying the holder while the
    // item is still cooling down.
    if (state->cooldown != 0.0f) return 0;
    // Refusal comes before SpendUse, so a holder that cannot be healed now loses neither a count
    // nor time to the cooldown.
    if (state->holder != nullptr && Instance::Query(state->holder, kQueryRefusesHealing) != 0) return 0;
    if (!CanUse(*state)) return 0;
    SpendUse(*state);
    // The heal word travels as the argument value itself, widened to pointer size; it is not the
    // address of anything.
    Instance::SendMessage(state->holder, kGearMsgHeal, reinterpret_cast<const void*>(uintptr_t{state->record.dataWord}));
    PlayEntry(*instance, *state, Entry::kUse);
    if (state->holder != nullptr && (state->holder->flags & Instance::kPlayerFlag) != 0)
      GetCarryNeighbour().PlayFeedback(*state->holder, kHealFeedback, kFullFeedback, 0);
    return 0;
  }
  if (message.id == kGearMsgDetachFromHolder) SetHidden(*instance, false);
  if (message.id == kGearMsgAttachToHolder) SetHidden(*instance, true);
  return GearItem::DefaultMessage(instance, message);
}

uintptr_t PersonalLightGear::HandleMessage(Instance* instance, const StateMessage& message) {
  GearItemState* state = FindGearItemState(instance);
  if (instance == nullptr || state == nullptr) return GearItem::DefaultMessage(instance, message);
  if (message.id == kGearMsgPlayIdle) {
    const int32_t light = state->personalLight.lightState;
    // Guards the index into the three light entries: states 0 to 2 play theirs, while -1 or 3
    // plays nothing.
    if (light >= 0 && light < static_cast<int32_t>(GearRecord::kLightStates))
      PlayGearEntry(*instance, *state, state->record.lightEntries[light]);
    return 0;
  }
  if (message.id == kGearMsgUseItem) {
    // Only the cooldown holds a personal light back. The count is neither tested nor spent, so the
    // light can be switched with a count of 0, and no animation is played from here.
    if (state->cooldown != 0.0f) return 0;
    uint32_t flips = GearItemState::kSwitchedOn;
    if ((state->record.useFlags & GearRecord::kLamp) != 0) flips |= GearItemState::kLampOn;
    // One xor flips both bits, so on a lamp record the switch and the lamp stay in step if they
    // were in step before.
    state->useFlags ^= flips;
    if ((state->record.useFlags & GearRecord::kMarkUsed) != 0) state->useFlags |= GearItemState::kUsed;
    state->cooldown = state->record.cooldown;
    return 0;
  }
  return GearItem::DefaultMessage(instance, message);
}

uintptr_t TorchGear::HandleMessage(Instance* instance, const StateMessage& message) {
  GearItemState* state = FindGearItemState(instance);
  if (instance == nullptr || state == nullptr || message.id != kGearMsgUseItem)
    return GearItem::DefaultMessage(instance, message);
  // Using a torch only records which one is carried; its count and cooldown are untouched. When
  // the carried portable has another name, the earlier handle stays.
  if (Instance* torch = CarriedPortableNamed(state->holder, kTorchName)) CurrentTorch() = torch->handle;
  return 0;
}

// A use follows the default one with two differences: there is no toggle, so the toggle bit has no
// effect and the use entry is played each time, and the item can be placed on the ground.
uintptr_t BeartrapGear::HandleMessage(Instance* instance, const StateMessage& message) {
  GearItemState* state = FindGearItemState(instance);
  if (instance == nullptr || state == nullptr || message.id != kGearMsgUseItem)
    return GearItem::DefaultMessage(instance, message);
  if (!CanUse(*state)) return 0;
  const uint16_t rules = state->record.useFlags;
  if ((rules & GearRecord::kLamp) != 0) state->useFlags ^= GearItemState::kLampOn;
  ThrowOnUse(*instance, *state, message);
  if ((rules & GearRecord::kPlaceOnUse) != 0) {
    state->useFlags |= GearItemState::kPlaced;
    GearItem::Place(*instance);
  }
  if ((rules & GearRecord::kMarkUsed) != 0) state->useFlags |= GearItemState::kUsed;
  SpendUse(*state);
  PlayEntry(*instance, *state, Entry::kUse);
  return 0;
}

uintptr_t FoodGear::HandleMessage(Instance* instance, const StateMessage& message) {
  GearItemState* state = FindGearItemState(instance);
  if (instance == nullptr || state == nullptr) return GearItem::DefaultMessage(instance, message);
  if (message.id == kGearMsgUseItem) {
    if (Instance* bag = CarriedPortableNamed(state->holder, kHealthBagName)) RememberedHealthBag() = bag->handle;
    return 0;
  }
  // Both ways of leaving the hand forget the health bag first. They then go to the portable
  // handler, not to the gear default, so DetachFromHolder is not run from this branch.
  if (message.id == kGearMsgDetachFromHolder || message.id == kGearMsgThrow) {
    RememberedHealthBag() = {0, 0};
    return PortableComponent::HandleMessage(instance, message);
  }
  return GearItem::DefaultMessage(instance, message);
}

}  // namespace zyn
