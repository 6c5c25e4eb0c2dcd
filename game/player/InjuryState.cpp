/*
 * Keeps two records of an injury in agreement: the injured trait in the player's info and the
 * injured flag of the health component. SetInjured and ClearInjury change both and tell the HUD,
 * while Step repairs a mismatch by treating the trait as the truth. The forced-off variable makes
 * IsInjured false without taking the trait away, so the trait can outlast it. The functions for
 * local players apply these steps to each one that has an injury state.
 */
#include "game/player/InjuryState.h"

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/Traits.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/services/presentation/PlayerInjuryHud.h"

namespace zyn {

namespace {

constexpr uint8_t kHitReactListenerKind = EventListener::kRegistered | EventListener::kImmediate;

bool InstanceFlag(const Instance* instance, const char* name) {
  return instance != nullptr && VariableRef::MakeInstanceVariable(*instance, name).GetBool();
}

void FlashWeaponPanel(EventListener* listener, EventId, Msg*) {
  GetPlayerInjuryHud().FlashWeaponPanel(listener->instanceId);
}

// Her health's injured state; false without health.
bool HealthInjured(const Instance* instance) {
  const HealthComponent* health = FindHealthComponent(instance);
  return health != nullptr && (health->flagWord & HealthComponent::kInjured) != 0;
}

void SetHealthInjured(const Instance* instance, bool injured) {
  if (HealthComponent* health = FindHealthComponent(instance)) health->SetInjured(injured, true);
}

// Players that are not local, or have no injury state, are passed over, so the step can take a
// reference.
template <class Step>
void ForEachLocalInjury(Step step) {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    Player& player = players.At(i);
    if (player.controlKind == Player::kControlLocal && player.injury != nullptr) step(*player.injury);
  }
}

}  // namespace

InjuryState::HitReactListener::HitReactListener(const Instance* instance)
    : EventListener(kHitReactStartEvent, instance, &FlashWeaponPanel, 0, 0, kHitReactListenerKind) {}

// The constructor resets the forced-off variable, so a value set on the instance beforehand does
// not survive.
InjuryState::InjuryState(Instance* instance) : instance_(instance), hitReact_(instance) {
  if (instance_ != nullptr) VariableRef::MakeInstanceVariable(*instance_, kForcedOffVariable).SetInt(0);
}

bool InjuryState::IsForcedOff() const { return InstanceFlag(instance_, kForcedOffVariable); }

bool InjuryState::IsReactionDisabled() const { return InstanceFlag(instance_, kReactionDisabledVariable); }

Player* InjuryState::OwnerPlayer() const { return Player::Of(instance_); }

// Callers treat null as nothing to change, which covers a missing player as well as object data
// that is not valid.
PlayerInfo* InjuryState::OwnerInfo() const {
  const Player* player = OwnerPlayer();
  return player != nullptr && player->data.Valid() ? player->GetPlayerInfo() : nullptr;
}

// The trait id is read from the player's object data at the given field, so each character can
// name its own; 0 without a player.
uint32_t InjuryState::Trait(uint32_t field) const {
  const Player* player = OwnerPlayer();
  return player != nullptr ? player->data.U16(field) : 0;
}

bool InjuryState::IsInjured() const {
  if (IsForcedOff() || OwnerInfo() == nullptr) return false;
  return CharacterHasTrait(instance_, Trait(PlayerRecordField::kInjuredTrait));
}

void InjuryState::RemoveInjuredTrait() {
  if (PlayerInfo* info = OwnerInfo()) info->traits.RemoveTrait(Trait(PlayerRecordField::kInjuredTrait));
}

void InjuryState::ClearInjury(bool notify) {
  // While injury is forced off the trait stays, but the health state is cleared all the same.
  if (!IsForcedOff()) RemoveInjuredTrait();
  SetHealthInjured(instance_, false);
  if (notify && instance_ != nullptr) GetPlayerInjuryHud().FlashWeaponPanel(instance_->uniqueId);
}

// The forced-off variable is not tested here. If it is set, the next Step finds health injured but
// IsInjured false, and clears the health state while the trait stays.
void InjuryState::SetInjured() {
  if (PlayerInfo* info = OwnerInfo()) info->traits.GainTrait(Trait(PlayerRecordField::kInjuredTrait), false, false);
  SetHealthInjured(instance_, true);
  if (instance_ != nullptr) GetPlayerInjuryHud().ShowWeaponPanel(instance_->uniqueId, false);
}

void InjuryState::SetRested() {
  if (PlayerInfo* info = OwnerInfo()) info->traits.GainTrait(Trait(PlayerRecordField::kRestedTrait), false, false);
}

bool InjuryState::LacksRestedTrait() const {
  if (instance_ == nullptr || OwnerInfo() == nullptr) return true;
  return !CharacterHasTrait(instance_, Trait(PlayerRecordField::kRestedTrait));
}

void InjuryState::Step() {
  const bool injured = HealthInjured(instance_);
  // Health injured without the trait leads to ClearInjury, the trait without injured health to
  // SetInjured; when both agree the HUD is not touched again.
  if (injured == IsInjured()) return;
  if (injured)
    ClearInjury(true);
  else
    SetInjured();
}

void InjureLocalPlayers() {
  ForEachLocalInjury([](InjuryState& injury) { injury.SetInjured(); });
}

void HealLocalPlayers() {
  ForEachLocalInjury([](InjuryState& injury) {
    injury.ClearInjury(false);
    // ClearInjury has left the trait in place in this case, and it would count again once the
    // variable was cleared.
    if (injury.IsForcedOff()) injury.RemoveInjuredTrait();
  });
}

void RestLocalPlayers() {
  ForEachLocalInjury([](InjuryState& injury) { injury.SetRested(); });
}

}  // namespace zyn
