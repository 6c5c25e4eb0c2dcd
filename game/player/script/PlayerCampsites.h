#pragma once
// The campsite the player is at, as her script names it: the menu manager gives her current
// camp by her instance's intro id and the base-camp registry finds it in the game-flow camp
// table. The HUD installs the real one; the least one knows no camp.
//
//   zyn::PlayerCampsite camp;
//   if (zyn::GetPlayerCampsites().FindCurrentCamp(*instance, camp)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// What the script reads of a camp: its name's string index (0: none) and its latitude and
/// longitude texts (null or empty: none).
struct PlayerCampsite {
  uint32_t nameIndex = 0;
  const char* latitude = nullptr;
  const char* longitude = nullptr;
};

class PlayerCampsites {
 public:
  virtual ~PlayerCampsites() = default;
  /// The player's current camp; false when it is not in the camp table.
  virtual bool FindCurrentCamp(const Instance& player, PlayerCampsite& camp) = 0;
};

class LeastPlayerCampsites final : public PlayerCampsites {
 public:
  bool FindCurrentCamp(const Instance&, PlayerCampsite&) override { return false; }
};

ServiceSlot<PlayerCampsites>& PlayerCampsitesSlot();
inline PlayerCampsites& GetPlayerCampsites() { return PlayerCampsitesSlot().Get(); }

}  // namespace zyn
