// The VIP respawn strategy's replicated state: its phase, the players waiting for the next
// wave and the eliminations.

#include <algorithm>

#include "game/net/rules/NetGameRules.h"

namespace zyn {

void NetGameRules::SetVipStatus(uint8_t status) {
  ds_VIPRespawnRule.m_status = static_cast<int8_t>(status);
  Send(ds_VIPRespawnRule);
}

void NetGameRules::AddVipRespawn(Corvane::DOHandle player) {
  // Nothing checks for duplicates: a player added twice is listed twice, and RemoveVipRespawn
  // takes out every equal entry at once.
  ds_VIPRespawnRule.m_playersToRespawn.push_back(player);
  Send(ds_VIPRespawnRule);
}

void NetGameRules::RemoveVipRespawn(Corvane::DOHandle player) {
  ds_VIPRespawnRule.m_playersToRespawn.remove(player);
  Send(ds_VIPRespawnRule);
}

uint64_t NetGameRules::WaveDelayMs(uint64_t waveMs, uint64_t now) {
  // The wave length comes from data: a length of 0 has no next multiple, the wave is now.
  if (waveMs == 0) return 0;
  // Time to the next multiple of the wave length strictly after now, so players who wait from
  // different moments return together. With waveMs 30000 and now 65000 the quotient is 3, giving
  // 90000 - 65000 = 25000. Exactly on a boundary, now 60000, the result is a full 30000, never 0.
  return waveMs * ((now + waveMs) / waveMs) - now;
}

void NetGameRules::AddEliminatedPlayer(Corvane::DOHandle eliminated, Corvane::DOHandle eliminator) {
  Corvane::DDLClassMetaType<Corvane::EliminatedPlayerInfo> record;
  record.value.m_Player = eliminated;
  record.value.m_Killer = eliminator;
  ds_VIPRespawnRule.m_EliminatedPlayers.PushBack(record);
  Send(ds_VIPRespawnRule);
}

Corvane::DOHandle NetGameRules::RemoveEliminatedPlayer(Corvane::DOHandle eliminated) {
  auto& records = ds_VIPRespawnRule.m_EliminatedPlayers;
  for (uint32_t i = 0; i < records.Elements().size(); ++i) {
    if (records[i].value.m_Player != eliminated) continue;
    // Copied before Erase, which takes the record holding it out of the array.
    const Corvane::DOHandle eliminator = records[i].value.m_Killer;
    records.Erase(i);
    Send(ds_VIPRespawnRule);
    return eliminator;
  }
  // No record matched: the handle is empty and nothing is sent.
  return {};
}

bool NetGameRules::IsEliminated(Corvane::DOHandle player) const {
  const auto& records = ds_VIPRespawnRule.m_EliminatedPlayers.Elements();
  return std::any_of(records.begin(), records.end(), [&](const auto& record) { return record.value.m_Player == player; });
}

bool NetGameRules::IsRespawnPending(Corvane::DOHandle player) const {
  const auto& stalled = ds_StalledRespawn.m_playersToRespawn.Elements();
  // The stalled list holds signed numbers; the cast makes a handle with its top bit set compare
  // equal again.
  const bool isStalled = std::any_of(stalled.begin(), stalled.end(),
                                     [&](int32_t handle) { return static_cast<uint32_t>(handle) == player.GetValue(); });
  const auto& wave = ds_VIPRespawnRule.m_playersToRespawn;
  return isStalled || std::find(wave.begin(), wave.end(), player) != wave.end() || IsRespawnQueued(player);
}

}  // namespace zyn
