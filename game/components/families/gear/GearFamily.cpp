/*
 * Runs items of the gear family from birth to teardown and answers queries about them. Birth
 * attaches a GearItemState with a copy of the item's record, and the kind in that state selects
 * the item's own init, process and query routines. The update counts down the cooldown, lets the
 * kind and the message handlers act, then steps the animation or asks for removal once it has
 * ended. Kinds that need more data hang it on the state as an untyped pointer, created when a
 * player holds the item and released by kind.
 */
#include "game/components/families/gear/GearFamily.h"

#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/components/health/CellPrimitives.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/drawing/ObjectAnimation.h"
#include "game/components/HiddenAndIntangible.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/components/families/gear/GearMessages.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/FamilySharedProcess.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/physics/families/thrown/CarriedItemParts.h"

namespace zyn {

namespace {

// Queries the family asks of its items at birth: whether the whole mesh loses its
// collision, else which group does (-1: none); and the animation set.
constexpr uint32_t kQueryDisableAllCollision = 53;
constexpr uint32_t kQueryDisabledGroup = 67;
// The food kind hands this one to its weapon: the weapon data.
constexpr uint32_t kQueryFoodWeaponData = 53;
constexpr int32_t kNoGroup = -1;
// Has the same value as kNoGroup but the opposite effect: as a query answer -1 disables nothing,
// as an argument to DisableCollisionPrimitives it matches every group. The answer must therefore
// be tested before it is passed on.
constexpr int32_t kAnyGroup = -1;
constexpr uint32_t kKeptSurface = 9;
constexpr uint8_t kPrimitiveOn = 0x1;
constexpr uint8_t kPrimitiveSecondOn = 0x2;

// Object component flag every gear item carries.
constexpr uint32_t kGearObjectFlag = 0x8000;
// Channel modes of the family's animation channel.
constexpr uint32_t kChannelLooped = 1;
constexpr uint32_t kChannelToEnd = 2;
constexpr uint32_t kPickupCountdownStart = 100;

// Item query answers.
constexpr uint32_t kQuerySnapshot = 23;
constexpr uint32_t kQueryUseFlags = 61;
constexpr uint32_t kQueryVariant = 87;
constexpr uint32_t kQueryCount = 88;
constexpr uint32_t kQueryHeld = 101;
constexpr uint32_t kQueryReady = 327;
constexpr uint32_t kQueryCharge = 330;
constexpr float kChargePercent = 100.0f;

void DisableCollisionPrimitives(Instance& instance, int32_t group) {
  CellPrimitives& primitives = CellPrimitivesSlot().Get();
  const uint32_t count = primitives.Count(instance);
  for (uint32_t i = 0; i < count; ++i) {
    CellPrimitive* primitive = primitives.At(instance, i);
    // This surface keeps its flags even when the whole mesh is asked for.
    if (primitive->surfaceType == kKeptSurface) continue;
    if (group != kAnyGroup && primitive->group != group) continue;
    primitive->flagA &= static_cast<uint8_t>(~kPrimitiveOn);
    primitive->flagB &= static_cast<uint8_t>(~kPrimitiveSecondOn);
  }
}

void StartLoopingAnimation(Instance& instance, GearItemState& state) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  // An object with a single matrix gets no player here, and its state's animation entry is left
  // alone.
  if (transform != nullptr && (transform->flags & TransformComponent::kSingleMatrix) != 0) return;
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  if (!player.HasPlayer(instance)) player.CreatePlayer(instance, 1);
  player.PlayAnim(instance, 0, 0);
  player.SetChannelMode(instance, 0, kChannelLooped);
  // Says that the channel runs none of the item's own entries. FinishedOneShot refuses this value,
  // so the looping start cannot lead to the item's removal.
  state.animation.animation = GearAnimEntry::kNone;
}

void* CreateKindExtra(uint32_t kind) {
  // The types made here must match the casts in ReleaseKindExtra, which has nothing but the kind
  // to go by. Kinds not listed have no extra.
  if (kind == kGearGrapple) return new GrappleItemState();
  if (kind == kGearPersonalLight) return new PersonalLightGearExtra();
  return nullptr;
}

bool HeldByPlayer(const Instance& instance) {
  return instance.parent != nullptr && (instance.parent->flags & Instance::kPlayerFlag) != 0;
}

void PlayFirstAnimation(Instance& instance, GearItemState& state) {
  const auto* set = reinterpret_cast<const GearAnimSet*>(Instance::Query(&instance, kGearQueryAnimSet));
  if (set == nullptr) return;
  // The detached entry is preferred and idle is the fallback; if both are none, the looping start
  // from Birth goes on.
  const GearAnimEntry& chosen = set->detached.animation != GearAnimEntry::kNone ? set->detached : set->idle;
  if (chosen.animation == GearAnimEntry::kNone) return;
  PlayGearEntry(instance, state, chosen);
}

void Birth(Instance& instance, void* gameState) {
  auto* state = new GearItemState();
  GetOrCreateUserDataComponent(instance).Push(state);
  state->stateFlags = GearItemState::kInitialFlags;
  // Record and kind are filled in before the first query below, because GearFamily::Query picks
  // its routine by the kind and ItemQuery answers from the record. An item without a record counts
  // as kind 0.
  state->hasRecord = FindGearRecord(instance, &state->record) != nullptr;
  state->kind = state->hasRecord ? state->record.kind : 0;

  if (Instance::Query(&instance, kQueryDisableAllCollision) != 0) {
    DisableCollisionPrimitives(instance, kAnyGroup);
  } else {
    const auto group = static_cast<int32_t>(Instance::Query(&instance, kQueryDisabledGroup));
    // Without this test an answer of -1 would switch off the collision of all groups.
    if (group != kNoGroup) DisableCollisionPrimitives(instance, group);
  }
  SetStateHandler(instance, &GearItem::DispatchMessage, 0);
  if (ObjectComponent* object = GetObjectComponent(&instance)) object->stateFlags |= kGearObjectFlag;
  StartLoopingAnimation(instance, *state);

  // An item born outside a player's hands gets neither extra nor count here; PrepareForPlayer can
  // supply them later.
  if (HeldByPlayer(instance) && state->hasRecord) {
    state->kindExtra = CreateKindExtra(state->kind);
    state->count = GetGearCountForDifficulty(state->record, DamageServicesSlot().Get().Difficulty());
  }
  PlayFirstAnimation(instance, *state);
  // Runs last, so the kind's routine finds the state, extra and first animation in place.
  if (GearInitRoutine init = OwnInit(GearKindOf(state->kind))) init(&instance, gameState);
}

void Teardown(Instance& instance, void* gameState) {
  if (FindWeaponComponent(&instance) != nullptr)
    RemoveWeaponComponent(instance.handle.slotIndex, instance.handle.uniqueId);
  GearItemState* state = FindGearItemState(&instance);
  const uint32_t kind = state != nullptr ? state->kind : 0;
  // The routine that ran at birth runs again at removal, and before the extra is released, so that
  // it can still use it.
  if (GearInitRoutine init = OwnInit(GearKindOf(kind))) init(&instance, gameState);
  if (state != nullptr) state->ReleaseKindExtra();
}

bool AttachedInHierarchy(const Instance& instance) { return (instance.flags & Instance::kAttached) != 0; }

void CountDownPickup(Instance& instance, const GearItemState& state) {
  // One counter serves all gear items. It drops by 1 per update of a player's item whose type is
  // in the current inventory slot, and stops at 0.
  int32_t& countdown = GearPickupCountdown();
  if (countdown <= 0 || !state.hasRecord || !HeldByPlayer(instance)) return;
  const InventoryComponent* inventory = FindInventoryComponent(instance.parent);
  if (inventory != nullptr && inventory->CurrentSlotHoldsItemType(state.record.inventoryItemType)) --countdown;
}

// A one-shot item whose animation has ended goes, unless it is already on its way out.
bool FinishedOneShot(Instance& instance, const GearItemState& state) {
  const auto* set = reinterpret_cast<const GearAnimSet*>(Instance::Query(&instance, kGearQueryAnimSet));
  if (set == nullptr) return false;
  const GearAnimEntry& current = state.animation;
  // The state holds a copy of the entry, so the fields are compared and not the addresses. Both
  // value and animation must agree with one of the three entries of the set that applies now.
  const bool sameEntry = (current.value == set->idle.value && current.animation == set->idle.animation) ||
                         (current.value == set->detached.value && current.animation == set->detached.animation) ||
                         (current.value == set->use.value && current.animation == set->use.animation);
  return sameEntry && current.animation != GearAnimEntry::kNone;
}

}  // namespace

GearItemState::~GearItemState() { ReleaseKindExtra(); }

void GearItemState::ReleaseKindExtra() {
  if (kindExtra == nullptr) return;
  // The pointer is untyped and the kind alone decides how it is deleted, so the kind must not
  // change while an extra is attached.
  if (kind == kGearGrapple) {
    auto* grapple = static_cast<GrappleItemState*>(kindExtra);
    // The target reference and the rope are given back first, since deleting the struct would lose
    // the way to them.
    WeakRef::Release(grapple->hookedTarget);
    CarriedItemPartsSlot().Get().FreeGrappleRope(grapple->rope);
    delete grapple;
  } else if (kind == kGearPersonalLight) {
    delete static_cast<PersonalLightGearExtra*>(kindExtra);
  }
  // Makes a second call do nothing: teardown releases the extra and the state's destructor calls
  // this again.
  kindExtra = nullptr;
}

GearItemState* FindGearItemState(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  return dynamic_cast<GearItemState*>(instance->userData->head);
}

void PlayGearEntry(Instance& instance, GearItemState& state, const GearAnimEntry& entry) {
  if (entry.animation == GearAnimEntry::kNone) return;
  // Without this the end of the previous animation would count as the end of the new one, and the
  // next update could remove the item.
  state.stateFlags &= ~FamilyState::kAnimationFinished;
  state.animation = entry;
  // The entry is already noted as current, but it has no animation for the channel, which keeps
  // what it was playing.
  if (entry.animation == kNoObjectAnimation) return;
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  player.PlayAnim(instance, 0, entry.animation);
  player.SetChannelMode(instance, 0, kChannelToEnd);
}

void GearFamily::Init(Instance* instance, void* gameState) {
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    Teardown(*instance, gameState);
  } else {
    Birth(*instance, gameState);
  }
}

void GearFamily::PrepareForPlayer(Instance& instance, void* gameState) {
  GearItemState* state = FindGearItemState(&instance);
  // An extra already in place means the item is prepared, so a repeated call neither resets the
  // count nor runs the init again.
  if (state == nullptr || !state->hasRecord || state->kindExtra != nullptr) return;
  state->kindExtra = CreateKindExtra(state->kind);
  // Kinds without an extra stop here, leaving their count as it was and their init not run again.
  if (state->kindExtra == nullptr) return;
  state->count = GetGearCountForDifficulty(state->record, DamageServicesSlot().Get().Difficulty());
  if (GearInitRoutine init = OwnInit(GearKindOf(state->kind))) init(&instance, gameState);
}

void GearFamily::Process(Instance* instance, void* gameState) {
  if (instance == nullptr) return;
  GearItemState* state = FindGearItemState(instance);
  if (state == nullptr) return;
  const float frameTime = GetFrameTimeScale().Get();
  if (const RigidbodyComponent* rigid = FindRigidbodyComponent(instance)) {
    if (rigid->body != nullptr && rigid->body->IsAsleep() && state->keepAwake == 0) rigid->body->Wake();
  }
  // Stops at 0 and does not go below: with a frame time of 1, a cooldown of 2.5 runs 1.5, 0.5, 0.
  state->cooldown = state->cooldown - frameTime > 0.0f ? state->cooldown - frameTime : 0.0f;
  CountDownPickup(*instance, *state);
  if (GearProcessRoutine process = OwnProcess(GearKindOf(state->kind))) process(instance, gameState);
  Instance::SendMessage(instance, kControlProcessEvent, nullptr);
  // The message may have removed the state (an item removed by its own handler).
  state = FindGearItemState(instance);
  if (state == nullptr) return;
  // The animation is stepped only while it has not finished. After that, an item on one of its own
  // entries is sent for removal, and one on any other animation stays.
  if ((state->stateFlags & FamilyState::kAnimationFinished) == 0) {
    FamilyGamePartsSlot().Get().StepInstanceAnimation(*instance, frameTime);
  } else if (FinishedOneShot(*instance, *state) && !QueuedForRemoval(*instance)) {
    KillUnlessQueued(*instance);
  }
  FamilySharedProcess(*instance);
}

uintptr_t GearFamily::Query(Instance* instance, uint32_t queryId) {
  const GearItemState* state = FindGearItemState(instance);
  // A kind's routine has to fall back on ItemQuery, as the trap and food ones do; calling
  // GearFamily::Query would choose the same routine again.
  if (GearQueryRoutine query = OwnQuery(GearKindOf(state != nullptr ? state->kind : 0))) return query(instance, queryId);
  return ItemQuery(instance, queryId);
}

uintptr_t GearFamily::ItemQuery(Instance* instance, uint32_t queryId) {
  GearItemState* state = FindGearItemState(instance);
  if (instance == nullptr || state == nullptr) return ObjectFamilyBaseQuery(instance, queryId);
  switch (queryId) {
    case kQuerySnapshot: {
      // The query scratch, read before the next query: the blob header over the snapshot, as
      // the save keeps it and gives it back in the saved data message.
      static GearQuerySnapshot snapshot;
      static StateBlob blob;
      // Cut to 16 bits, as in the count query below: 65537 would go out as 1.
      snapshot.count = static_cast<uint16_t>(state->count);
      snapshot.attached = AttachedInHierarchy(*instance) ? 1 : 0;
      blob = StateBlob{sizeof snapshot, &snapshot};
      return reinterpret_cast<uintptr_t>(&blob);
    }
    case kGearQueryNormalAnimSet:
      return reinterpret_cast<uintptr_t>(&state->record.animSet);
    case kGearQueryAnimSet:
      // Chosen anew at each query, so an item that crosses the water level can answer with another
      // set from one frame to the next. The address points into the state and lasts no longer than
      // it.
      return reinterpret_cast<uintptr_t>(IsBelowOwnersWaterLevel(*instance) ? &state->record.waterAnimSet
                                                                             : &state->record.animSet);
    case kQueryUseFlags:
      return state->useFlags;
    case kQueryVariant:
      return state->variant;
    case kQueryCount:
      return static_cast<uint16_t>(state->count);
    case kQueryHeld:
      return AttachedInHierarchy(*instance) || HiddenAndIntangible(*instance) ? 1 : 0;
    case kQueryReady:
      // Any count other than 0 will do, a negative one included, once the cooldown has run out.
      return state->cooldown <= 0.0f && state->count != 0 ? 1 : 0;
    case kQueryCharge:
      if ((state->record.itemFlags & GearRecord::kAnswersQuery330) == 0) return 0;
      // The fraction is dropped, so 0.756 gives 75. Going through a signed integer keeps a
      // negative value defined, which a direct conversion to an unsigned type would not.
      return static_cast<uintptr_t>(static_cast<int32_t>(state->secondReal * kChargePercent));
    default:
      return ObjectFamilyBaseQuery(instance, queryId);
  }
}

uintptr_t TrapGear::Query(Instance* instance, uint32_t queryId) { return GearFamily::ItemQuery(instance, queryId); }

uintptr_t FoodGear::Query(Instance* instance, uint32_t queryId) {
  // Food that is also a weapon (a throwable ration) answers the weapon data from its weapon.
  if (queryId == kQueryFoodWeaponData) {
    WeaponComponent* weapon = FindWeaponComponent(instance);
    // No weapon means an answer of 0; the question is not passed on to the item's own answers.
    return weapon != nullptr ? weapon->Query(queryId) : 0;
  }
  return GearFamily::ItemQuery(instance, queryId);
}

void RegisterGearFamily() {
  // Starts from an empty set and so replaces whatever was registered for the family. Messages are
  // wired per item, by the state handler set in Birth.
  ObjectFamilyHandlers gear;
  gear.birth = &GearFamily::Init;
  gear.removal = &GearFamily::Init;
  gear.update = &GearFamily::Process;
  gear.query = &GearFamily::Query;
  RegisterObjectFamily(kGearFamily, gear);
}

int32_t& GearPickupCountdown() {
  // Set to its start value on the first call and kept until the program ends. Callers get a
  // reference and can write it.
  static int32_t countdown = kPickupCountdownStart;
  return countdown;
}

InstanceHandle& RememberedHealthBag() {
  // Holds {0, 0} until a caller stores a handle through the reference.
  static InstanceHandle bag = {0, 0};
  return bag;
}

}  // namespace zyn
