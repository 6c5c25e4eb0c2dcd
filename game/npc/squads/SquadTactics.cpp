#include "game/npc/squads/SquadTactics.h"

namespace {

// Until the squad's target tracking keeps the protected flag and its members bark: the target
// is never protected and the squad stays quiet.
class LeastSquadTactics final : public SquadTactics {
 public:
  bool IsTargetProtected(const Squad&) override { return false; }
  void PlayBark(Squad&, uint32_t) override {}
};

}  // namespace

zyn::ServiceSlot<SquadTactics>& SquadTacticsSlot() {
  static LeastSquadTactics least;
  static zyn::ServiceSlot<SquadTactics> slot(least);
  return slot;
}
