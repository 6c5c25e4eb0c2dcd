#include "game/npc/squads/SquadTactics.h"

namespace {

// Until the squad's members bark: the squad stays quiet.
class LeastSquadTactics final : public SquadTactics {
 public:
  void PlayBark(Squad&, uint32_t) override {}
};

}  // namespace

zyn::ServiceSlot<SquadTactics>& SquadTacticsSlot() {
  static LeastSquadTactics least;
  static zyn::ServiceSlot<SquadTactics> slot(least);
  return slot;
}
