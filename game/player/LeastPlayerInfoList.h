#pragma once
// The player-info list until the player character is built: one local player at once and
// no tracked object waiting.

#include "game/player/PlayerInfoList.h"

namespace zyn {

class LeastPlayerInfoList final : public PlayerInfoList {
 public:
  void Update() override {}
  void StreamStep() override {}
  void ResetPerPlayerState() override {}
  void ResetPlayerList() override {}
  void Reset() override {}
  void Restore() override {}
  void Step() override {}
  void ResetSpawnState() override {}
  void PlaceFromSavedData() override {}
  void KeepStateAcrossLoad() override {}
  bool IsTrackedObjectWaiting() override { return false; }
  uint32_t PlayerCount() override { return 1; }  // one local player at once, so no wait spins
  void ShrinkSideArrays(uint32_t, uint32_t) override {}
  void ResetRegions() override {}
};

}  // namespace zyn
