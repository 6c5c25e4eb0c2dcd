#include "game/net/npc/NetAI.h"

#include "net/objects/DOCore.h"
#include "net/objects/DuplicatedObject.h"

namespace zyn {

void NetAI::RMC_CoverPointActive(uint32_t coverPointIndex, uint32_t coverPointUnitID, bool bActivating) {
  coverPointActive_ = bActivating;
  hasCoverPoint_ = bActivating;
  coverPoint_ = bActivating ? CoverPoint{coverPointIndex, coverPointUnitID} : CoverPoint{};
}

void NetAI::RMC_SeenOnStation(Corvane::DOHandle hStation, bool bSeen) {
  const bool station = hStation.GetClassId() == Corvane::DuplicatedObject::kStationClassId &&
                       Corvane::DOCore::FindObject(hStation) != nullptr;
  if (station) seenOnStations_[hStation.GetValue()] = bSeen;
}

}  // namespace zyn
