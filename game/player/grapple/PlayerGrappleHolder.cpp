/*
 * Installs one shared holder through which the grapple reads and writes the record of whichever
 * player holds it. Each call looks the player up again from the instance, so the holder keeps no
 * state of its own.
 */
#include "game/player/grapple/PlayerGrappleHolder.h"

#include "game/components/families/gear/GrappleHolderParts.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn {

namespace {

class PlayerGrappleHolder final : public GrappleHolderParts {
 public:
  bool Facts(const Instance& instance, GrappleHolderFacts& out) override {
    const Player* player = GetPlayerList().FindPlayerOf(instance);
    // An instance that is no player's leaves out untouched; otherwise out is reset first, so facts
    // not filled here keep their defaults.
    if (player == nullptr) return false;
    const PlayerGrappleRecord& grapple = player->grapple;
    out = {};
    out.rescueTarget = (grapple.rescueFlags & PlayerGrappleRecord::kRescueTarget) != 0;
    out.rescueTargetPoint = grapple.rescueTargetPoint;
    out.rescuePoint = grapple.rescuePoint;
    out.pullMode = grapple.pullMode != 0;
    return true;
  }
  void SetGrappleTargetPoint(Instance& instance, const Vector3& point) override {
    if (Player* player = GetPlayerList().FindPlayerOf(instance)) player->grapple.grappleTargetPoint = point;
  }
};

}  // namespace

void InstallPlayerGrappleHolder() {
  // Static, so the holder outlives this call.
  static PlayerGrappleHolder holder;
  GrappleHolderPartsSlot().Install(holder);
}

}  // namespace zyn
