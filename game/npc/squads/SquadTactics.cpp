#include "game/npc/squads/SquadTactics.h"

#include "game/npc/squads/Squad.h"

namespace {

// Until the squads' target and engagement code answers: the squad fights, goes to the point
// itself and stays quiet.
class LeastSquadTactics final : public SquadTactics {
 public:
  bool MayFight(Squad&, zyn::Instance&) override { return true; }
  bool IsTargetProtected(const Squad&) override { return false; }
  zyn::Vector3 SurroundPosition(Squad&, zyn::Instance&, const zyn::Vector3& point) override { return point; }
  void AssignAssaultPositions(Squad& squad, const zyn::Vector3& point) override {
    for (int32_t i = 0; i < squad.memberCount; ++i) squad.OrderMember(i, point, -1, false);
  }
  void ReportAssault(Squad&, zyn::Instance&) override {}
  void Disengage(Squad& squad) override {
    squad.approachMode = 1;
    squad.engaged = false;
  }
  void PlayBark(Squad&, uint32_t) override {}
};

}  // namespace

zyn::ServiceSlot<SquadTactics>& SquadTacticsSlot() {
  static LeastSquadTactics least;
  static zyn::ServiceSlot<SquadTactics> slot(least);
  return slot;
}
