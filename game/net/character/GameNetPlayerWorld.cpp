// The game's answers to the replicated player: the player list and the players' own records,
// the event manager, the instances' variables and health, and the game rules manager. What
// the game does not offer yet answers as a match without it would: no revive or melee target
// held, no pounce, no platform, no blocking geometry, no interaction granted by the host, the
// rules' and the HUD's notices unheard.

#include "game/net/character/NetPlayerWorld.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/flags/FlagComponent.h"
#include "game/net/character/NetPlayerLookups.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/senses/SenseWorld.h"

namespace zyn {

namespace {

constexpr uint32_t kPrimary = 0;
constexpr uint32_t kSecondary = 1;
/// The object data's floats are 32-bit words counted from its start.
constexpr uint32_t kTuningWordBytes = 4;

// The flag is tested before the lookup, so an instance that is not a player gives null, and
// callers must check for it.
Player* PlayerOf(const Instance& instance) {
  return (instance.flags & Instance::kPlayerFlag) != 0 ? Player::Of(&instance) : nullptr;
}

// Goes from the instance to its replicated player and on to that player's info; a gap at either
// step gives null.
NetPlayerInfo* InfoOf(const Instance& instance) {
  NetPlayer* object = NetPlayerOf(&instance);
  return object != nullptr ? PlayerInfoOf(*object) : nullptr;
}

// The object has no fields: each answer is looked up when asked, so one instance serves every
// player. Where a player is needed and the instance has none, queries give a neutral value and
// actions do nothing.
class GameNetPlayerWorld final : public NetPlayerWorld {
 public:
  uint32_t PlayerCount() override { return GetPlayerList().Count(); }
  // Null when the list has no player at the index, so a caller walking up to PlayerCount still
  // checks each result.
  Instance* PlayerInstanceAt(uint32_t index) override {
    Player* player = GetPlayerList().GetPlayer(index);
    return player != nullptr ? player->instance : nullptr;
  }
  // Found through the network records and not the player list, so it is null until the local info,
  // its replicated player and the bound instance all exist.
  Instance* LocalPlayerInstance() override {
    NetPlayerInfo* local = NetPlayerInfo::FindLocal();
    NetPlayer* object = local != nullptr ? NetPlayerOfInfo(*local) : nullptr;
    return object != nullptr ? object->GetGameInstance() : nullptr;
  }
  bool IsPlayerCharacter(const Instance& instance) override { return PlayerOf(instance) != nullptr; }

  // True only when there is a player, the property is found and its value is true. A false answer
  // therefore does not tell a missing property from a cleared one.
  bool ReadProperty(Instance& instance, int16_t id, bool secondary) override {
    const Player* player = PlayerOf(instance);
    bool value = false;
    return player != nullptr && player->GetStateControlBool(id, &value, secondary ? kSecondary : kPrimary) && value;
  }
  bool IsInState(Instance&, int16_t, int32_t) override { return false; }
  // An instance without a player answers 0, the same as a player whose alliance is 0.
  int32_t Alliance(Instance& instance) override {
    const Player* player = PlayerOf(instance);
    return player != nullptr ? player->alliance : 0;
  }
  bool AreAlliancesFriendly(int32_t a, int32_t b) override { return GetSenseWorld().AreAlliancesFriendly(a, b); }
  // n counts words, not bytes: n = 25 reads the float at byte 100. The 0.0 for an instance without
  // a player looks the same as a stored zero.
  float Tuning(Instance& instance, uint32_t n) override {
    const Player* player = PlayerOf(instance);
    return player != nullptr ? player->data.F32(n * kTuningWordBytes) : 0.0f;
  }
  int16_t ClearanceRadius(Instance&) override { return 0; }
  // The co-operative team is the alliance of the first player set.
  int32_t TeamNumber(Instance& instance) override { return Alliance(instance); }
  Instance* ReviveTarget(Instance&) override { return nullptr; }
  Instance* CurrentTarget(Instance&) override { return nullptr; }
  // On false the caller's fraction is not written, so it must not be read unless the call
  // succeeded.
  bool HealthFraction(Instance& instance, float* fraction) override {
    const HealthComponent* health = FindHealthComponent(&instance);
    if (health == nullptr) return false;
    *fraction = health->HealthFraction();
    return true;
  }
  bool IsProtected(Instance&) override { return false; }
  bool RefusesMelee(Instance&) override { return false; }
  // Here true is the neutral answer: with no geometry tested, false would make every line count as
  // blocked.
  bool IsRayClear(const Vector3&, const Vector3&, Instance&) override { return true; }
  Instance* MovingPlatformOf(Instance&) override { return nullptr; }
  Instance* AttachmentOf(Instance&) override { return nullptr; }
  bool CarriesFlag(Instance& instance) override {
    const Player* player = PlayerOf(instance);
    if (player == nullptr) return false;
    Instance* carried = player->GetCarriedPortable();
    // The second portable is asked for only when there is no first one; whichever is found counts
    // as a flag if it has a flag component.
    if (carried == nullptr) carried = player->GetSecondCarriedPortable();
    return carried != nullptr && FindFlagComponent(carried) != nullptr;
  }
  // Collectibles are recorded in the player info's stats and not on the character, so a player
  // without an info has none.
  bool HasCollectible(Instance& instance, uint32_t item) override {
    const NetPlayerInfo* info = InfoOf(instance);
    return info != nullptr && info->m_dsStats.HasCollectible(item);
  }
  bool HasNotice(Instance&, uint32_t) override { return false; }

  void SendEvent(Instance& instance, const char* name) override {
    // Without an event manager the event is dropped and the caller is not told; SendMessage
    // behaves the same way.
    if (EventManager* events = GetEventManager()) events->SendByName(name, &instance, 0, nullptr, 0);
  }
  void SendMessage(Instance& instance, uint32_t messageId) override {
    if (EventManager* events = GetEventManager()) events->SendMessage(&instance, messageId, 0);
  }
  // Moves the character through its player, so an instance without one stays where it is.
  // SetRotation differs: it turns any instance directly.
  void Teleport(Instance& instance, const Vector3& position) override {
    if (Player* player = PlayerOf(instance)) player->Teleport(position);
  }
  void SetRotation(Instance& instance, const Euler& rotation) override { instance.SetRotation(rotation); }
  bool ExecuteMeleeMove(Instance&, Instance&, int32_t, Instance&) override { return false; }
  void Ping(Instance&, Instance*, const Vector3&) override {}
  void PlayCallForHelp(Instance&) override {}
  void RemoveTrait(Instance& instance, uint16_t trait) override {
    const Player* player = PlayerOf(instance);
    // One null test covers both a missing player and a player without a trait set.
    if (PlayerTraitSet* traits = player != nullptr ? player->GetTraitSet() : nullptr) traits->RemoveTrait(trait);
  }
  void SetInstanceBool(Instance& instance, const char* name, bool value) override {
    VariableRef::MakeInstanceVariable(instance, name).SetBool(value ? 1 : 0);
  }

  bool ArbitrateInteraction(NetPlayer&, Instance&, uint8_t, uint64_t) override { return false; }
  bool IsTeamPlay() override { return GameRulesManager::GetInstance().IsOfflineOrModeFlagSet(); }
  float OptionRatio() override { return 0.0f; }
  void PlayerKilled(Instance&, Instance&) override {}
  void PlayerCollected(Instance&, uint32_t) override {}
  void ShowKilledBy(NetPlayer&) override {}
};

}  // namespace

// Both statics are built on the first call. The object is declared before the slot that refers to
// it, so it is constructed first and destroyed last.
ServiceSlot<NetPlayerWorld>& NetPlayerWorldSlot() {
  static GameNetPlayerWorld game;
  static ServiceSlot<NetPlayerWorld> slot(game, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
