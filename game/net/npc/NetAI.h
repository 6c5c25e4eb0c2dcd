#pragma once
// A replicated NPC, over the generated NetAI. The NPC code joins it with the game's NPC; until
// then the calls keep what they carried: which stations see the NPC, and the cover point it
// uses.
//
//   npc->RMC_SeenOnStation(context, localStation, true);   // the stub, to the NPC's master

#include <cstdint>
#include <map>

#include "game/net/generated/NetAI_DO.h"
#include "net/kit/objects/DOHandle.h"

namespace zyn {

class NetAI : public Corvane::_DO_NetAI {
 public:
  /// A cover point: its index in its world unit.
  struct CoverPoint {
    uint32_t index = 0;
    uint32_t unitID = 0;
  };

  NetAI() = default;
  using Corvane::_DO_NetAI::RMC_CoverPointActive;
  using Corvane::_DO_NetAI::RMC_SeenOnStation;

  /// The NPC starts or stops using the cover point; while it uses one, that is its current one.
  void RMC_CoverPointActive(uint32_t coverPointIndex, uint32_t coverPointUnitID, bool bActivating);
  /// Whether the station sees the NPC; a handle that names no station changes nothing.
  void RMC_SeenOnStation(Corvane::DOHandle hStation, bool bSeen);

  /// The stations that said whether they see the NPC, by handle value.
  const std::map<uint32_t, bool>& GetSeenOnStations() const { return seenOnStations_; }
  /// Null while the NPC uses no cover point.
  const CoverPoint* GetCoverPoint() const { return hasCoverPoint_ ? &coverPoint_ : nullptr; }
  bool IsCoverPointActive() const { return coverPointActive_; }

 private:
  std::map<uint32_t, bool> seenOnStations_;
  CoverPoint coverPoint_;
  bool hasCoverPoint_ = false;
  bool coverPointActive_ = false;
};

}  // namespace zyn
