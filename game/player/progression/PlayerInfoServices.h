#pragma once
// What the participant records ask of the code above them: the player profiles (a local
// record's profile is made when its player is bound, when its trait set is restored from a
// save and when it is bound to its replicated player-info, which then also receives the
// profile's multiplayer data) and the local station of a session. The profile folder's
// ProfilePlayerInfoServices is the default.
//
//   zyn::GetPlayerInfoServices().CreateProfile(*info);   // local records only

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerInfo;
class NetPlayerInfoFields;

class PlayerInfoServices {
 public:
  virtual ~PlayerInfoServices() = default;
  /// Makes the local record's profile when it has none (nothing for a remote record).
  virtual void CreateProfile(PlayerInfo& info) = 0;
  /// After a local record is bound: sends its profile's multiplayer data (experience,
  /// prestige, salvage, progression items, small table A) to the replicated player-info when
  /// the profile holds data.
  virtual void SendProfileData(PlayerInfo& info, NetPlayerInfoFields& net) = 0;
  /// The object id of this machine's station; false when there is none (offline).
  virtual bool LocalStationId(uint32_t* id) = 0;
};

ServiceSlot<PlayerInfoServices>& PlayerInfoServicesSlot();
inline PlayerInfoServices& GetPlayerInfoServices() { return PlayerInfoServicesSlot().Get(); }

}  // namespace zyn
