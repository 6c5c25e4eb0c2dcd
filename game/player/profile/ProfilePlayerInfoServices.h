#pragma once
// The player-info records' profiles: a local record is linked with the current user's
// profile (both ways) when it first needs one. The session layer is not built, so there is
// no local station (offline) and no replicated player-info to send the profile data to.
//
//   zyn::GetPlayerInfoServices().CreateProfile(*info);   // info->profile set, local only

#include "game/player/progression/PlayerInfoServices.h"

namespace zyn {

class ProfilePlayerInfoServices final : public PlayerInfoServices {
 public:
  /// Links a local record without a profile with the current profile; nothing for a remote
  /// record or one that has its profile.
  void CreateProfile(PlayerInfo& info) override;
  void SendProfileData(PlayerInfo&, NetPlayerInfoFields&) override {}
  bool LocalStationId(uint32_t*) override { return false; }
};

}  // namespace zyn
