/*
 * Holds the slot for the player list, with an empty list as its default, and finds players by
 * instance handle through a linear scan.
 */
#include "engine/camera/CameraPlayers.h"

namespace zyn {

namespace {

class LeastCameraPlayers final : public CameraPlayers {
 public:
  uint32_t Count() override { return 0; }
  CameraPlayer Get(uint32_t) override { return {}; }
  bool IsLookInverted(bool) override { return false; }
};

}  // namespace

ServiceSlot<CameraPlayers>& CameraPlayersSlot() {
  static LeastCameraPlayers least;
  static ServiceSlot<CameraPlayers> slot(least);
  return slot;
}

// The first match wins, and out is written only on a match.
bool FindCameraPlayer(InstanceHandle instance, CameraPlayer* out) {
  CameraPlayers& players = CameraPlayersSlot().Get();
  const uint32_t count = players.Count();
  for (uint32_t i = 0; i < count; ++i) {
    const CameraPlayer player = players.Get(i);
    if (player.instance == instance) {
      *out = player;
      return true;
    }
  }
  return false;
}

// Null means either an unknown instance or a player without controls.
PlayerControls* GetInstancePlayerControls(InstanceHandle instance) {
  CameraPlayer player;
  return FindCameraPlayer(instance, &player) ? player.controls : nullptr;
}

}  // namespace zyn
