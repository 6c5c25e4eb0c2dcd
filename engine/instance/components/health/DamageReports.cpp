#include "engine/instance/components/health/DamageReports.h"

#include "engine/instance/components/health/NetworkDeath.h"

namespace zyn {

namespace {

class SinglePlayerReports final : public DamageReports {
 public:
  bool SinglePlayer() override { return true; }
  bool AutoExperienceAward() override { return false; }
  Instance* FirstPlayerInstance() override { return nullptr; }
  Player* PlayerOf(const Instance& /*instance*/) override { return nullptr; }
  Player* ResponsiblePlayer(const DamageInfo& /*damage*/) override { return nullptr; }
  bool IsLocal(const Player& /*player*/) override { return true; }
  bool InstantDeathAllowed(Player& /*player*/) override { return false; }
  void SendInstantDeath(Player& /*player*/) override {}
  bool LinkedThroughNetwork(Instance& /*owner*/, Instance& /*responsible*/) override { return false; }
  void OnKill(Player* /*killer*/, Instance& /*victim*/, const DamageInfo& /*damage*/, bool /*instant*/) override {}
  void KillDamageHook(Player& /*killer*/, Instance& /*victim*/, const DamageInfo& /*damage*/) override {}
  bool DeathPropertySet(Player& /*player*/) override { return false; }
  void RecordPlayerDeath(Instance& /*player*/, bool /*killerIsNpc*/) override {}
  void PlayerKilled(Instance& /*player*/) override {}
  void ProgressionHit(Player& /*player*/, Instance& /*victim*/, bool /*critical*/, bool /*killed*/) override {}
  void ProgressionKill(Player& /*player*/, Instance& /*victim*/, bool /*critical*/, const DamageInfo& /*damage*/,
                       uint32_t /*firstWord*/, uint32_t /*secondWord*/) override {}
  void AddAwardProgress(Player& /*player*/, const char* /*award*/, int32_t /*amount*/) override {}
  bool FumbleKill(Instance& /*source*/, Instance& /*victim*/) override { return false; }
  Player* LocalPlayer() override { return nullptr; }
  void HostDamageReport(Player& /*player*/, const DamageInfo& /*damage*/) override {}
  void NetworkDamageReport(Instance* /*attacker*/, Instance& /*victim*/, const DamageInfo& /*damage*/) override {}
  void NpcDamageNotice(Instance& /*victim*/, int32_t /*amount*/) override {}
  bool DeadeyeTarget(Instance& /*victim*/) override { return false; }
  void NpcDamageSummary(Instance& /*owner*/, const DamageInfo& /*damage*/) override {}
};

}  // namespace

ServiceSlot<NetworkDeath>& NetworkDeathSlot() {
  static LeastNetworkDeath least;
  static ServiceSlot<NetworkDeath> slot(least);
  return slot;
}

ServiceSlot<DamageReports>& DamageReportsSlot() {
  static SinglePlayerReports least;
  static ServiceSlot<DamageReports> slot(least);
  return slot;
}

}  // namespace zyn
