#include "game/npc/squads/SquadScript.h"

namespace {

// No script is bound to squads yet: nobody hears of them.
class LeastSquadScript final : public SquadScript {
 public:
  void MemberAdded(zyn::Instance&) override {}
  void MemberLeft(zyn::Instance&, zyn::Instance&) override {}
  void SquadEmptied(zyn::Instance&) override {}
  void WaypointReached(zyn::Instance&, int32_t) override {}
  void WaypointSetFinished(zyn::Instance&) override {}
  void ReservationActivated(zyn::Instance&, const zyn::StreamUnit&, const zyn::SquadMarker&) override {}
  void ReservationReleased(zyn::Instance&, const zyn::StreamUnit&, const zyn::SquadMarker&, uint8_t) override {}
  void MemberDamaged(zyn::Instance&, zyn::Instance&) override {}
};

}  // namespace

zyn::ServiceSlot<SquadScript>& SquadScriptSlot() {
  static LeastSquadScript least;
  static zyn::ServiceSlot<SquadScript> slot(least);
  return slot;
}
