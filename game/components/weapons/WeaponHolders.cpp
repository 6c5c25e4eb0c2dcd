// A weapon around its holder: binding, taking into hand, releasing, the drop into the world,
// and the holder-side messages that move it between its carry states.
#include <algorithm>

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/weapons/WeaponChain.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponLaterParts.h"
#include "game/components/weapons/WeaponMessages.h"
#include "game/components/weapons/WeaponParts.h"

namespace zyn {

namespace weapon_holders {

constexpr int kDropTransition = 43;
/// The body velocity message carries units per frame at 30 Hz.
constexpr float kVelocityPerFrame = FrameTimeScale::kSecondsPerFrame;
/// Item links a loadout's attachments are read from; the holster of linked weapons goes to this one.
constexpr uint32_t kAttachmentLinks = 5;
constexpr uint32_t kHolsterLink = 3;
/// Item-definition entries of the draw pairs (first to fourth) and of the fifth-place pair.
constexpr uint32_t kFirstDrawEntry = 6;
// The four draw pairs take entries 6 to 9, so this entry lies outside their run.
constexpr uint32_t kFifthPlaceEntry = 4;

}  // namespace weapon_holders

using namespace weapon_holders;

// Null unbinds: the handle becomes zero and the hand loadouts are still reset, but nothing is
// filled in. Only the holder's inventory fills the weapon, so a holder without one leaves it with
// the reset loadouts.
void WeaponComponent::SetHolder(Instance* newHolder) {
  holder = newHolder != nullptr ? newHolder->handle : InstanceHandle{0, 0};
  ResetHandLoadouts();
  WeaponParts& parts = GetWeaponParts();
  if (newHolder != nullptr && parts.HasInventory(*newHolder)) parts.FillWeapon(*newHolder, *instance);
}

// One chain, begun with this weapon, is shared by the whole recursion over attached sections. A
// section that it refuses to enter is skipped, together with whatever hangs from it.
void WeaponComponent::TakeIntoHand(Instance* newHolder, int32_t loadout) {
  WeaponChain chain(this);
  TakeIntoHandAlong(newHolder, loadout, chain);
}

void WeaponComponent::TakeIntoHandAlong(Instance* newHolder, int32_t loadout, WeaponChain& chain) {
  WeaponParts& parts = GetWeaponParts();
  SetHolder(newHolder);
  // Back to 1 before any upgrades are applied, since only a player gets them: a weapon passing
  // from the player to another character would otherwise keep its old factors.
  for (float& factor : statMultipliers) factor = 1.0f;
  if (newHolder != nullptr && GetPlayerNeighbour().IsPlayer(*newHolder)) parts.ApplyHolderUpgrades(*this, *newHolder);
  parts.PointAnimationAt(*instance, newHolder);
  EnterState(kWeaponStateCarried);
  ApplyLoadoutAnimSets();
  if (loadout != kNoLoadout) {
    // Announcing is off for this selection only, and comes back on whatever it was before.
    announce = false;
    SelectLoadout(loadout, false);
    announce = true;
  }
  // Read after the selection above, so the sections follow the new loadout. With kNoLoadout, they
  // follow the one already selected.
  const WeaponLoadout* selected = GetSelectedLoadout();
  for (uint32_t link = 0; link < kAttachmentLinks; ++link) {
    WeaponComponent* section = AttachedWeapon(link);
    if (section == nullptr || !chain.Enter(section)) continue;
    Instance* linked = nullptr;
    // A section's loadout comes from the ammunition key in the slot with the same index as its
    // link: link 2 reads ammoSlots[2]. Only the returned loadout is used here; the instance found
    // is ignored.
    const int32_t linkedLoadout = FindLinkedWeapon(&linked, selected, selected->ammoSlots[link].ammoKey);
    section->TakeIntoHandAlong(newHolder, linkedLoadout, chain);
  }
}

void WeaponComponent::ReleaseFromHolder() {
  WeaponChain chain(this);
  ReleaseFromHolderAlong(chain);
}

// Releases the weapon and its attached sections, but asks only for this weapon's own instance to
// be detached.
void WeaponComponent::Detach() {
  ReleaseFromHolder();
  if (instance != nullptr) GetWeaponParts().Detach(*instance);
}

// The holder is cleared before the free state is entered, unlike in EnterFreeState, where the
// holder stays set until Drop runs. No drop is requested on this path.
void WeaponComponent::ReleaseFromHolderAlong(WeaponChain& chain) {
  holder = InstanceHandle{0, 0};
  ResetHandLoadouts();
  EnterState(kWeaponStateFree);
  for (uint32_t link = 0; link < kAttachmentLinks; ++link) {
    WeaponComponent* section = AttachedWeapon(link);
    if (section != nullptr && chain.Enter(section)) section->ReleaseFromHolderAlong(chain);
  }
}

// The take of a weapon by message. A null holder changes nothing. A holder without an inventory
// gets the weapon mounted on a bone here, while one with an inventory gets at most some
// ammunition.
void WeaponComponent::AttachOnTake(Instance* newHolder, int32_t loadoutWord) {
  if (newHolder == nullptr) return;
  WeaponParts& parts = GetWeaponParts();
  SetHolder(newHolder);
  if (GetPlayerNeighbour().IsPlayer(*newHolder)) parts.ApplyHolderUpgrades(*this, *newHolder);
  parts.PointAnimationAt(*instance, newHolder);
  // A holstered weapon stays holstered when taken; from any other state it becomes carried.
  if (carryState != kWeaponStateHolstered) EnterState(kWeaponStateCarried);

  if (!parts.HasInventory(*newHolder)) {
    parts.Detach(*instance);
    WeaponBone bone = parts.MemberBone(*instance);
    int32_t at = bone.hand;
    bool withOffset = true;
    // For an NPC the word names the bone to use in place of the hand bone. The holster case below
    // still overrides it: with word 7, useHand false and holster 0, the weapon goes to 0 without
    // an offset.
    if ((newHolder->flags & Instance::kNpcFlag) != 0 && loadoutWord != kNoLoadout) at = loadoutWord;
    if (!bone.useHand) {
      at = bone.holster;
      withOffset = at != 0;
    }
    parts.AttachAtBone(*instance, bone.holder != nullptr ? *bone.holder : *newHolder, at, withOffset);
  } else if (parts.IsInventoryMaster(*newHolder) && currentSlot != nullptr) {
    // Adds a whole clip and not just the shortfall: with clipSize 30 and 10 in the inventory it
    // asks for 30 more, while with 30 already there it asks for nothing.
    if (parts.InventoryAmmoCount(*newHolder, ammoKey) < clipSize) parts.AddAmmo(*newHolder, ammoKey, clipSize);
  }
  // Clamped only after the ammunition step, which therefore works with the larger number: a
  // clipSize of 40 with capacity 30 is compared and added as 40, then cut to 30. A smaller clip is
  // never raised.
  clipSize = std::min(clipSize, GetCapacity());
  parts.TakeOutOfSimulation(*instance, false);
  carryFlags &= ~kCarryClearedWhenTaken;
}

// The state changes at once, but the holder stays bound and the physical drop is only requested.
// Drop later clears the request and uses the limits stored here, so they must remain untouched in
// between.
void WeaponComponent::EnterFreeState(float maxLinearSpeed, float maxAngularSpeed) {
  dropSpeedLimits[0] = maxLinearSpeed;
  dropSpeedLimits[1] = maxAngularSpeed;
  EnterState(kWeaponStateFree);
  carryFlags |= kCarryDropRequested;
}

void WeaponComponent::Drop() {
  WeaponParts& parts = GetWeaponParts();
  carryFlags &= ~kCarryDropRequested;
  // Saved before the holder is cleared below, because the loaded projectile's shooter is set from
  // it.
  previousHolder = holder;
  SendObjectTransition(*instance, kDropTransition, nullptr, 0);
  // A loaded projectile falls with the weapon: it gets its own release and transition, and is
  // credited to the last holder if that instance still exists.
  if (Instance* projectile = loadedProjectile.IsSet() ? GetInstance(loadedProjectile) : nullptr) {
    Instance::SendMessage(projectile, kMsgWeaponRelease, nullptr);
    SendObjectTransition(*projectile, kDropTransition, nullptr, 0);
    if (previousHolder.IsSet() && GetInstance(previousHolder) != nullptr)
      parts.SetProjectileShooter(*projectile, previousHolder);
  }
  holder = InstanceHandle{0, 0};
  ResetHandLoadouts();
  parts.Detach(*instance);
  parts.DropToPhysics(*instance, dropSpeedLimits[0], dropSpeedLimits[1], parts.MemberBone(*instance).dropValue);
  // Back to the values a release message passes, so the limits of one drop don't carry over to the
  // next.
  dropSpeedLimits[0] = dropSpeedLimits[1] = -1.0f;
}

void WeaponComponent::LoadProjectile(Instance* projectile) {
  if (projectile == nullptr || instance == nullptr) return;
  WeaponParts& parts = GetWeaponParts();
  // While shots wait, an arriving projectile is launched and not loaded: with pendingSpawns 2 it
  // leaves from the muzzle, the count falls to 1, and whatever is already loaded stays.
  if (pendingSpawns > 0) {  // a replicated projectile has arrived for a shot whose spawn waited
    parts.PlaceAtMuzzle(*instance, *projectile);
    Relaunch(*projectile);
    --pendingSpawns;
    return;
  }
  // Must come before the handle is overwritten, or the weapon would lose its only way here to
  // queue the old projectile for removal.
  DropLoadedProjectile();
  parts.AttachAtBone(*projectile, *instance, 0, true);  // the ammunition mount of the weapon
  loadedProjectile = projectile->handle;
  parts.TakeOutOfSimulation(*projectile, false);
  if (parts.IsShown(*instance)) Instance::SendMessage(projectile, kMsgShowAttached, reinterpret_cast<const void*>(uintptr_t{1}));
}

// The handle is forgotten in every case. With the keep flag set, the instance itself isn't queued
// for removal and lives on apart from the weapon.
void WeaponComponent::DropLoadedProjectile() {
  if ((carryFlags & kCarryKeepLoadedProjectile) == 0 && loadedProjectile.IsSet()) {
    if (Instance* old = GetInstance(loadedProjectile)) QueueInstanceRemoval(*old);
  }
  loadedProjectile = InstanceHandle{0, 0};
}

// A missing item, an entry out of range, an empty entry or an instance without layered animation
// leaves the current pair in place.
void WeaponComponent::ApplyDrawPair(uint32_t entry) {
  const ItemDefinition* item = GetItemDefinition();
  if (item == nullptr || entry >= kWeaponAnimationEntries || item->animations[entry].animation == kNoItemAnimation ||
      !GetWeaponParts().HasLayeredAnimation(*instance))
    return;
  ApplyAnimSet(WeaponAnimPair{item->animations[entry].animation, item->animations[entry].word});
}

// The hold pair again, unless channel 0 plays it already.
void WeaponComponent::ApplyHoldPairIfChanged() {
  // Only the animation is compared, so a pair that differs just in its word counts as playing
  // already.
  const WeaponAnimPair pair = GetHoldAnimPair();
  if (pair.animation != GetWeaponParts().CurrentAnimation(*instance)) ApplyHoldPair();
}

// Returns true for each message it knows, even when null data made it do nothing, so such a
// message doesn't go on to the general handler.
bool WeaponComponent::HandleFreeMessage(uint32_t messageId, const void* messageData) {
  switch (messageId) {
    case kMsgWeaponRelease:
      EnterFreeState(-1.0f, -1.0f);
      return true;
    case kMsgWeaponTake: {
      const auto* request = static_cast<const WeaponTakeRequest*>(messageData);
      if (request != nullptr) AttachOnTake(request->holder, request->loadoutWord);
      return true;
    }
    case kMsgWeaponVelocity: {
      const auto* velocity = static_cast<const Vector3*>(messageData);
      if (velocity != nullptr)
        GetWeaponParts().SetBodyVelocity(*instance, velocity->x * kVelocityPerFrame, velocity->y * kVelocityPerFrame,
                                         velocity->z * kVelocityPerFrame);
      return true;
    }
    case kMsgWeaponBindHolder:
      if (GetItemDefinition() != nullptr) {
        // Chosen while the old holder and its hand loadouts are still in place, since SetHolder
        // resets them. Null data then unbinds the weapon.
        ApplyHoldPairIfChanged();
        auto* newHolder = const_cast<Instance*>(static_cast<const Instance*>(messageData));
        SetHolder(newHolder);
        GetWeaponParts().PointAnimationAt(*instance, newHolder);
      }
      return true;
    default:
      return false;
  }
}

bool WeaponComponent::HandleCarriedMessage(uint32_t messageId, const void* messageData) {
  WeaponParts& parts = GetWeaponParts();
  switch (messageId) {
    case kMsgWeaponAttachToOwner: {
      const auto* request = static_cast<const WeaponBoneRequest*>(messageData);
      // Detached first in every case: without an owner or a request, the weapon is left
      // unattached.
      parts.Detach(*instance);
      if (Instance* owner = GetHolder(); owner != nullptr && request != nullptr)
        parts.AttachAtBone(*instance, *owner, request->bone, true);
      return true;
    }
    case kMsgWeaponFirstHoldPair:
      // The flag changes before the pair is applied, so that the choice can follow it.
      carryFlags &= ~kCarrySecondHoldPair;
      ApplyHoldPair();
      return true;
    case kMsgWeaponSecondHoldPair:
      carryFlags |= kCarrySecondHoldPair;
      ApplyHoldPair();
      return true;
    case kMsgWeaponRelease:
      EnterFreeState(-1.0f, -1.0f);
      return true;
    case kMsgWeaponTake:
      // Taking works as in the free state, and lets a carried weapon change holders without being
      // released first.
      return HandleFreeMessage(messageId, messageData);
    case kMsgWeaponHolster:
      Reload(true);
      ApplyHoldPairIfChanged();
      return true;
    case kMsgWeaponBowDraw:
      ApplyDrawPair(kFirstDrawEntry + 1);
      // The draw starts timing here and the holder is told with the same message; the fourth and
      // first draw messages set the time back to 0.
      drawTime = GetShellNeighbour().GameClockMs();
      if (Instance* owner = GetHolder()) Instance::SendMessage(owner, kMsgWeaponBowDraw, nullptr);
      return true;
    case kMsgWeaponFifthPair:
      ApplyDrawPair(kFifthPlaceEntry);
      return true;
    case kMsgWeaponThirdDraw:
      ApplyDrawPair(kFirstDrawEntry + 2);
      return true;
    case kMsgWeaponFree:
      // Unlike a release, this only changes the state: no speed limits are stored and no drop is
      // requested.
      EnterState(kWeaponStateFree);
      return true;
    case kMsgWeaponFourthDraw:
      ApplyDrawPair(kFirstDrawEntry + 3);
      drawTime = 0;
      return true;
    case kMsgWeaponDraw:
      ApplyDrawPair(kFirstDrawEntry);
      drawTime = 0;
      drawCounter = 0;
      shotTimeCount = 0;
      Reload(false);
      return true;
    default:
      return false;
  }
}

// The state on arrival picks one handler. A message that changes the state, such as a take, isn't
// offered to the other handler afterwards.
void WeaponComponent::DispatchMessage(uint32_t messageId, const void* messageData) {
  bool consumed = false;
  if (carryState == kWeaponStateFree) {
    consumed = HandleFreeMessage(messageId, messageData);
  } else if (carryState == kWeaponStateCarried || carryState == kWeaponStateHolstered) {
    consumed = HandleCarriedMessage(messageId, messageData);
  } else {
    // Returning here also keeps the message from HandleWeaponMessage, not just from the two
    // handlers above.
    return;  // no holder-side state: nothing is offered
  }
  if (!consumed) HandleWeaponMessage(*instance, messageId, messageData);
}

// With linkedOnly, the receiver is the weapon on the holster link, else the one linked for the
// current ammunition when ammoLinkFlag is set, else this weapon if its item asks for it. Otherwise
// nothing is sent.
void WeaponComponent::SendHolsterMessage(bool holster, bool linkedOnly) {
  const uint32_t message = holster ? kMsgWeaponHolster : kMsgWeaponDraw;
  if (!linkedOnly) {
    DispatchMessage(message, nullptr);
    return;
  }
  WeaponComponent* target = AttachedWeapon(kHolsterLink);
  if (target == nullptr && ammoLinkFlag != 0) {
    // The weapon its hand's loadout links for the current ammunition.
    const WeaponLoadout* selected = GetSelectedLoadout();
    Instance* linked = nullptr;
    // The hand is checked because it indexes handLoadouts. The link is looked up in the loadout
    // stored for that hand, which need not be the selected one.
    if (selected != nullptr && selected->hand >= 0 && selected->hand < kWeaponHands)
      FindLinkedWeapon(&linked, GetLoadoutClamped(handLoadouts[selected->hand]), ammoKey);
    target = FindWeaponComponent(linked);
  } else if (target == nullptr) {
    // A weapon whose item is holstered when taken takes the message itself.
    const ItemDefinition* item = GetItemDefinition();
    if (item != nullptr && item->holsterOnTake != 0) target = this;
  }
  // Sent through the receiver's own dispatch, so its carry state, not this weapon's, decides
  // whether the message is handled.
  if (target != nullptr) target->DispatchMessage(message, nullptr);
}

}  // namespace zyn
