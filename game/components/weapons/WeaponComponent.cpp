/*
 * Sets a weapon up from its data, updates it every frame and keeps its recent-shot, jam and heat
 * timing. Init writes the starting state and selects the first loadout near its end; Update then
 * expires shot times, carries out projectile loads and drops requested through carry flags, cools
 * the weapon and restarts its hold animation. Other objects are kept as handles and resolved again
 * at each use, so a holder can turn null between calls. Times are wrapping millisecond stamps of
 * the game clock, and 0 in nextJamCheck or nextCoolDown means not armed yet. SetHeat raises the
 * overheated flag, UpdateHeat drops it.
 */
#include "game/components/weapons/WeaponComponent.h"

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Truncate.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "game/components/neighbours/NetWeaponNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/weapons/WeaponParts.h"

namespace zyn {

namespace {

uint32_t Now() { return GetShellNeighbour().GameClockMs(); }

// Wrapping millisecond stamps compare by difference.
bool IsPast(uint32_t now, uint32_t stamp) { return static_cast<int32_t>(now - stamp) > 0; }

/// Object-component state flag of an instance that is a weapon.
constexpr uint32_t kObjectIsWeapon = 0x8000;
constexpr const char* kLowAmmoVariable = "low_ammo";
constexpr const char* kJamEvent = "evWeapon_Jam";

}  // namespace

// The product is formed in float before the conversion, so a fractional secondaryPerShot counts in
// full: 2.5 with multiplier 3 converts 7.5, not 2 times 3.
int32_t WeaponComponent::FullReloadValue() const {
  return TruncateSaturated(data->secondaryPerShot * static_cast<float>(multiplier));
}

Instance* WeaponComponent::GetHolder() const { return holder.IsSet() ? GetInstance(holder) : nullptr; }
Instance* WeaponComponent::GetPreviousHolder() const { return previousHolder.IsSet() ? GetInstance(previousHolder) : nullptr; }
Instance* WeaponComponent::GetLoadedProjectile() const { return loadedProjectile.IsSet() ? GetInstance(loadedProjectile) : nullptr; }

// Only the proxy bit of modeFlags changes. The bit does not follow the other weapon's lifetime, so
// IsProxy can still be true when ProxiedWeapon answers null.
void WeaponComponent::StandInFor(const Instance* weapon) {
  proxiedWeapon = weapon != nullptr ? weapon->handle : InstanceHandle{0, 0};
  modeFlags = weapon != nullptr ? static_cast<uint8_t>(modeFlags | kProxyMode) : static_cast<uint8_t>(modeFlags & ~kProxyMode);
}

WeaponComponent* WeaponComponent::ProxiedWeapon() const {
  return proxiedWeapon.IsSet() ? FindWeaponComponent(GetInstance(proxiedWeapon)) : nullptr;
}

const ItemDefinition* WeaponComponent::GetItemDefinition() const {
  return instance != nullptr ? GetWeaponParts().MemberItemDefinition(*instance) : nullptr;
}

WeaponAnimPair WeaponComponent::GetHoldAnimPair() const {
  ItemAnimationEntry entry = {};
  if (!GetBaseAnimation(&entry)) return {};
  return {entry.animation, entry.word};
}

// holdPair is overwritten even when the item has no animation, so it does not keep a stale pair;
// only the playing is skipped.
void WeaponComponent::ApplyHoldPair() {
  holdPair = GetHoldAnimPair();
  if (holdPair.animation != kNoItemAnimation) ApplyAnimSet(holdPair);
}

void WeaponComponent::EnterState(int32_t state) {
  // Clearing comes before setting, so entering the free state again from the free state leaves
  // kCarryLoose set.
  if (carryState == kWeaponStateFree) carryFlags &= ~kCarryLoose;
  if (state == kWeaponStateFree) carryFlags |= kCarryLoose;
  carryState = state;
}

// Both pointers must be non-null, as they are dereferenced throughout; a missing object component
// is tolerated.
void WeaponComponent::Init(const WeaponData* weaponData, Instance* weaponInstance) {
  instance = weaponInstance;
  data = weaponData;
  if (ObjectComponent* object = GetObjectComponent(instance)) object->stateFlags |= kObjectIsWeapon;
  WeaponParts& parts = GetWeaponParts();
  const uint32_t now = Now();
  holdPair = WeaponAnimPair{};
  if (parts.HasLayeredAnimation(*instance)) {
    parts.InstallAnimCallback(*instance);
    ApplyHoldPair();
  }
  clipSize = data->initialShots;
  loadedShots = data->initialShots;
  unlimited = data->unlimited != 0;
  multiplier = 1;
  if (!IsPast(refillTime, now)) reloadValue = FullReloadValue();
  shotTimeCount = 0;
  for (int32_t grip = 0; grip < 2; ++grip) gripSegments[grip] = parts.FindSegmentById(*instance, kWeaponGripSegments[grip]);

  holder = InstanceHandle{0, 0};
  ResetHandLoadouts();
  parts.PointAnimationAt(*instance, nullptr);

  drawTime = 0;
  drawCounter = 0;
  selectionTime = now;
  SetHandLoadout(1, kNoLoadout);
  SetHandLoadout(0, kNoLoadout);
  // Bits outside the mask survive, among them kCarrySecondHoldPair, kCarryShowLoadedAmmo and
  // kCarryLoadNextProjectile.
  carryFlags = static_cast<uint16_t>((carryFlags | kCarryLoose) & ~kCarryInitCleared);
  selectedLoadout = 0;
  SetHeat(0.0f);

  carryState = 0;
  EnterState(kWeaponStateFree);
  for (float& factor : statMultipliers) factor = 1.0f;
  for (float& factor : traitFactors) factor = 1.0f;
  limits[0] = data->limitA;
  limits[1] = data->limitB;
  extraClip = 0;
  overrideValue = -1;
  overrideLoadout = 0;
  projectileTarget = InstanceHandle{0, 0};
  dropSpeedLimits[0] = dropSpeedLimits[1] = -1.0f;
  heat = 0.0f;
  nextCoolDown = 0;

  NetworkNeighbour& network = GetNetworkNeighbour();
  if (network.IsHost()) network.QueueInstanceCallback(*instance, *this);
  // Selecting comes after the resets above, which would otherwise overwrite what the selection
  // stored. Data without loadouts leaves the index at 0 with nothing selected.
  if (data->loadoutCount != 0) SelectLoadoutEntry(0, false);

  for (float& value : recoil) value = 0.0f;
  aimStep[0] = aimStep[1] = kWeaponAimStep;
  reloadValue = FullReloadValue();
  // The selections above emptied the clip whenever the ammunition changed, with no holder's
  // inventory to reload from: a new weapon holds its data's shots.
  loadedShots = data->initialShots;
  VariableRef::MakeInstanceVariable(*instance, kLowAmmoVariable).SetInt(data->lowAmmo);
}

void WeaponComponent::Deinit() {
  RemoveShownAmmo();
  // An NPC must forget the weapon while the handle is still set, because GetHolder finds the NPC
  // through it.
  if (Instance* current = GetHolder(); current != nullptr && (current->flags & Instance::kNpcFlag) != 0)
    GetWeaponParts().ForgetWeapon(*current, *instance);
  holder = InstanceHandle{0, 0};
  ResetHandLoadouts();
}

void WeaponComponent::Update() {
  carryFlags = static_cast<uint16_t>((carryFlags | kCarryUpdated) & ~kCarryFrameFlag);
  ExpireFireTimes();
  if ((carryFlags & kCarryLoadNextProjectile) != 0) LoadNextProjectile();
  if ((carryFlags & kCarryDropRequested) != 0) Drop();
  UpdateHeat();
  // A weapon in hand or holstered falls back to its hold pair once another animation has ended; a
  // free one is left as it is.
  if ((carryState == kWeaponStateCarried || carryState == kWeaponStateHolstered) && GetItemDefinition() != nullptr &&
      GetWeaponParts().AnimationEnded(*instance))
    ApplyHoldPair();
}

// Compacts the array in place, which works because kept never runs ahead of i. At clock 200 the
// stamps 100, 300, 200 become 300, 200: a stamp equal to the clock is not past yet.
void WeaponComponent::ExpireFireTimes() {
  const uint32_t now = Now();
  uint32_t kept = 0;
  for (uint32_t i = 0; i < shotTimeCount; ++i)
    if (!IsPast(now, shotTimes[i])) shotTimes[kept++] = shotTimes[i];
  shotTimeCount = kept;
}

void WeaponComponent::ResetFireTimes() {
  if (const ItemDefinition* item = GetItemDefinition(); item != nullptr && GetHolder() != nullptr) {
    for (uint32_t i = 0; i < item->animSetCount; ++i) {
      const AnimSetPair& pair = item->animSet[i];
      VariableRef(*GetHolder(), Symbol(pair.variable)).SetInt(pair.value);
    }
  }
  const uint32_t interval = SecondsToMsSaturated(data->recentShotSeconds);
  // The entry is already an interval old, so it does not count as a recent shot for long: at clock
  // 10000 with 0.5 seconds it is 9500, and the next ExpireFireTimes removes it.
  shotTimes[0] = Now() - interval;
  shotTimeCount = 1;
}

void WeaponComponent::ResetState() {
  // Tolerates a component that Init has not given its data, which ResetFireTimes would
  // dereference.
  if (data == nullptr) return;
  ResetFireTimes();
  burstStart = 0;
  spreadOffsets[0] = spreadOffsets[1] = 0.0f;
  spreadSteps[0] = spreadSteps[1] = 0.0f;
  RefreshAmmoType();
}

bool WeaponComponent::CheckJam() {
  if (data->jamEnabled == 0) return false;
  const uint32_t now = Now();
  const uint32_t interval = SecondsToMsSaturated(data->jamInterval);
  // The first call only arms the timer, so no jam can happen until a full interval has passed.
  if (nextJamCheck == 0) nextJamCheck = now + interval;
  if (!IsPast(now, nextJamCheck)) return false;
  const float roll = GlobalRandom().NextFloatInRange(0.0f, 1.0f);
  // A higher threshold makes jams rarer: with 0.9 a roll of 0.95 jams and one of 0.5 does not.
  if (!(roll - data->jamThreshold > 0.0f)) return false;  // not re-armed: the next shot rolls again
  nextJamCheck = now + interval;
  if (Instance* current = GetHolder()) {
    if (EventManager* events = GetEventManager()) events->SendWithoutPayloadByName(kJamEvent, current, 0);
  }
  return true;
}

void WeaponComponent::SetHeat(float value) {
  heat = value < 0.0f ? 0.0f : (value > kWeaponHeatFull ? kWeaponHeatFull : value);
  // Only ever sets the flag. A heat of 99.9995 is within the epsilon and counts as full; lowering
  // the heat here does not end the overheating.
  if (kWeaponHeatFull - heat < kWeaponHeatEpsilon) shownFlags |= kWeaponOverheated;
  NetWeaponNeighbour& net = GetNetWeaponNeighbour();
  // Only the station that masters the replicated weapon publishes its heat.
  if (netHandle != 0 && GetNetworkNeighbour().InSession() && net.IsMaster(netHandle)) net.SetHeatLevel(netHandle, heat);
}

void WeaponComponent::UpdateHeat() {
  if (data->heatEnabled == 0 || heatLock || heat < kWeaponHeatEpsilon) return;
  const uint32_t now = Now();
  // Heat that appears while no step is scheduled waits a full period: seen at 5000, the first step
  // comes at 6000.
  if (nextCoolDown == 0) nextCoolDown = now + kWeaponHeatStepMs;
  if (IsPast(nextCoolDown, now)) return;
  Instance* current = GetHolder();
  // A holstered weapon cools at the other rate even when its holder is a player.
  const bool heldByPlayer = current != nullptr && carryState == kWeaponStateCarried && GetPlayerNeighbour().IsPlayer(*current);
  SetHeat(heat - (heldByPlayer ? data->heatLossHeld : data->heatLossOther));
  if (heat < data->heatClear) shownFlags &= ~kWeaponOverheated;
  // Scheduled from the current time, so a long frame costs one step and missed ones are not made
  // up. At zero heat the timer is disarmed.
  nextCoolDown = heat > 0.0f ? now + kWeaponHeatStepMs : 0;
}

bool WeaponComponent::IsOverheatBlocking() const {
  // Reads the flag and not the heat, so a weapon that reached 100 with heatClear 40 stays blocked
  // until a cooling step takes it below 40.
  return data->heatEnabled != 0 && (shownFlags & kWeaponOverheated) != 0 && !heatLock;
}

void SendWeaponMessage(uint32_t slotIndex, uint32_t uniqueId, uint32_t messageId, const void* messageData) {
  if (WeaponComponent* weapon = FindWeaponComponent(GetInstance(InstanceHandle{slotIndex, uniqueId})))
    weapon->DispatchMessage(messageId, messageData);
}

}  // namespace zyn
