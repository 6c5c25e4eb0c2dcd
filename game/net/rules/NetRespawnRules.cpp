/*
 * Answers the respawn strategies by turning players into replicated handles and passing them to
 * the current NetGameRules, which is looked up afresh when needed because the adapter keeps no
 * state. A respawn held for a wave goes through QueueRespawn into the wave's list, then
 * RespawnQueued moves it to the timed queue; ScheduleRespawn goes to that queue directly.
 * Eliminate and RemoveEliminated pair up, both telling the killer's instance by event.
 */
#include "game/net/rules/NetRespawnRules.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/rules/NetGameRules.h"
#include "game/net/rules/RulesSession.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/respawn/RespawnRules.h"
#include "net/objects/DOCore.h"

namespace zyn {
namespace {

NetPlayerInfo* InfoOf(const Player& player) {
  const PlayerInfo* record = player.GetPlayerInfo();
  return record != nullptr && record->netInfo != nullptr ? static_cast<NetPlayerInfo*>(record->netInfo) : nullptr;
}

Corvane::DOHandle HandleOf(Player& player) {
  NetInstance* net = player.GetNetPlayer();
  return net != nullptr ? net->GetHandle() : Corvane::DOHandle();
}

// The player of a replicated player's handle; null when it names no live player.
Player* PlayerOfHandle(Corvane::DOHandle handle) {
  auto* net = dynamic_cast<NetInstance*>(Corvane::DOCore::FindObject(handle));
  return net != nullptr ? GetPlayerOfInstance(net->GetGameInstance()) : nullptr;
}

// Does nothing for a null player, so callers can pass the result of PlayerOfHandle unchecked.
void SendTo(Player* player, const char* event) {
  EventManager* events = GetEventManager();
  if (events != nullptr && player != nullptr && player->instance != nullptr)
    events->SendByName(event, player->instance, 0, nullptr, 0);
}

class NetRespawnRules final : public RespawnRules {
 public:
  bool IsHost() override { return NetManagerBase::IsHost(); }
  bool HasPlayerInformation(const Player& player) override { return InfoOf(player) != nullptr; }
  bool IsVip(const Player& player) override {
    const NetPlayerInfo* info = InfoOf(player);
    return info != nullptr && info->HasFlag(NetPlayerInfo::kFlagQueen);
  }
  Player* FindVip() override { return NetPlayerInfo::FindQueenPlayer(); }
  bool AreAllied(const Player& a, const Player& b) override { return a.alliance == b.alliance; }
  uint8_t GetVipPhase() override {
    NetGameRules* rules = NetGameRules::GetCurrent();
    return rules != nullptr ? rules->GetVipStatus() : 0;
  }
  void SetVipPhase(uint8_t phase) override {
    if (NetGameRules* rules = NetGameRules::GetCurrent()) rules->SetVipStatus(phase);
  }
  bool ScheduleRespawn(Player& player, uint32_t delayMs) override {
    NetGameRules* rules = NetGameRules::GetCurrent();
    const Corvane::DOHandle handle = HandleOf(player);
    // An empty handle would queue a respawn that names nobody, so it is refused, as is a caller
    // that is not the host.
    if (rules == nullptr || handle.GetValue() == 0 || !IsHost()) return false;
    rules->QueueRespawn(handle, delayMs);
    return true;
  }
  bool QueueRespawn(Player& player) override {
    NetGameRules* rules = NetGameRules::GetCurrent();
    const Corvane::DOHandle handle = HandleOf(player);
    if (rules == nullptr || handle.GetValue() == 0) return false;
    rules->AddVipRespawn(handle);
    return true;
  }
  bool RespawnQueued(uint32_t waveMs, bool (*mayRespawn)(Player&, void*), void* context) override {
    NetGameRules* rules = NetGameRules::GetCurrent();
    if (rules == nullptr || rules->GetVipRespawns().empty()) return false;
    // Worked out once before the loop, so everyone let through in this call gets the same delay
    // and the wave stays together.
    const uint64_t delay = NetGameRules::WaveDelayMs(waveMs, RulesSessionTime());
    // A copy: the list changes as the players leave it.
    const std::list<Corvane::DOHandle> waiting = rules->GetVipRespawns();
    for (Corvane::DOHandle handle : waiting) {
      Player* player = PlayerOfHandle(handle);
      if (player == nullptr) {
        // The handle no longer leads to a player; left in, it would keep the list from becoming
        // empty.
        rules->RemoveVipRespawn(handle);
        continue;
      }
      const bool may = mayRespawn(*player, context);
      player->respawnPending = may ? 1 : 0;
      // A refused player stays listed with the pending flag cleared and is asked about again on
      // the next call.
      if (!may) continue;
      rules->RemoveVipRespawn(handle);
      rules->QueueRespawn(handle, delay);
    }
    // True means the list had entries, even if nobody was let through.
    return true;
  }
  bool IsEliminated(const Player& player) override {
    NetGameRules* rules = NetGameRules::GetCurrent();
    NetInstance* net = const_cast<Player&>(player).GetNetPlayer();
    return rules != nullptr && net != nullptr && rules->IsEliminated(net->GetHandle());
  }
  void RemoveEliminated(const Player& player) override {
    NetGameRules* rules = NetGameRules::GetCurrent();
    NetInstance* net = const_cast<Player&>(player).GetNetPlayer();
    if (rules == nullptr || net == nullptr) return;
    const Corvane::DOHandle eliminator = rules->RemoveEliminatedPlayer(net->GetHandle());
    // The killer's handle comes from the removed record; it is empty when the victim had none, and
    // then no event goes out.
    if (eliminator.GetValue() != 0) SendTo(PlayerOfHandle(eliminator), "evMPEliminatedAPlayerCancelled");
  }
  void Eliminate(Player& victim, Player& killer) override {
    NetGameRules* rules = NetGameRules::GetCurrent();
    if (rules == nullptr) return;
    // A killer without a net player is recorded with an empty handle.
    rules->AddEliminatedPlayer(HandleOf(victim), HandleOf(killer));
    SendTo(&killer, "evMPEliminatedAPlayer");
  }
};

}  // namespace

// The static outlives the call, and later calls install the same object.
void InstallNetRespawnRules() {
  static NetRespawnRules rules;
  RespawnRulesSlot().Install(rules);
}

}  // namespace zyn
