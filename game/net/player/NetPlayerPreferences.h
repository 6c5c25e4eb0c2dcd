#pragma once
// What a player chose before a match, carried from her own station (its master) to every
// other: the preferred character of each side, the preferred team and the loadout she spawns
// with, read from her profile's multiplayer loadout block and the loadout catalogue. Each
// station links it with her player-info.
//
//   zyn::NetPlayerPreferences* mine = zyn::CreateNetPlayerPreferences(info);   // owner's station
//   mine->Refresh();   // the profile's loadout changed: characters, team and loadout rewritten
//
// A loadout changed in game is marked to be refreshed and applied at the player's next spawn.

#include <cstdint>

#include "game/net/generated/NetPlayerPreferences_DO.h"
#include "game/player/profile/PlayerProfileData.h"

namespace zyn {

class NetPlayerInfo;
class NetPlayerPreferences;

/// The owner's station, host or client: a new preferences object bound to the player-info and
/// published with this station as master; null offline or outside a session.
NetPlayerPreferences* CreateNetPlayerPreferences(NetPlayerInfo& info);

class NetPlayerPreferences : public Corvane::_DO_NetPlayerPreferences {
 public:
  /// The survivor alliance; any other alliance plays the invader side.
  static constexpr uint8_t kSurvivorAlliance = 4;
  static constexpr uint8_t kInvaderAlliance = 5;
  /// An upgrade byte that chooses none, and the id of no upgrade or trait.
  static constexpr uint8_t kNoUpgradeByte = 255;
  static constexpr int32_t kNone = -1;
  /// The item id of a weapon the catalogue does not have.
  static constexpr int32_t kNoItem = 0;
  /// The session state in which a changed loadout waits for the next spawn.
  static constexpr uint16_t kInGameState = 9;

  NetPlayerPreferences();
  /// The info forgets it when it points here.
  ~NetPlayerPreferences() override;

  /// Handle of the player-info, characters and loadout written, the info linked to this.
  virtual void BindToPlayerInfo(NetPlayerInfo& info);
  /// Linked with the player-info its handle names.
  void Initialize() override;
  /// Removed from the store: the info forgets it when it points here.
  void OnOperationEnd(Corvane::DOOperation& operation) override;
  NetPlayerInfo* GetPlayerInfo() const;
  /// Master: the loadout block of the current profile; null without one.
  const LoadoutBlock* GetLoadoutData() const;
  /// The profile stored a loadout or changed a side's selection.
  void Refresh();
  /// Master: the preferred team, then the characters of alliances 4 and 5.
  void WriteCharacters();
  /// Master: the selected loadout of the player's side looked up in the catalogue.
  void WriteLoadout();
  bool IsRefreshRequested() const { return refreshRequested_ != 0; }
  /// The player spawned: a refreshed loadout is applied to her character (once per refresh).
  /// Her own station takes the old loadout's weapons, upgrades and traits away and gives her
  /// the new upgrades and traits; the host gives her the new weapons. Nothing without a
  /// linked player-info whose character has an inventory.
  void ApplyLoadout();
  /// The debugger's lines of the master: each dataset's updates sent so far.
  void DebugDumpDataSets() override;
  /// A received loadout that asks for a refresh marks it.
  void OnLoadoutReceived();
  /// The ids of the loadout last applied, kept so a refresh can take them away: primary
  /// grip, primary barrel, secondary grip, secondary barrel, booster, relic.
  const int32_t* GetPreviousIds() const { return previous_; }

 private:
  void UnlinkFromInfo();

  uint8_t refreshRequested_ = 0;
  int32_t previous_[6] = {kNone, kNone, kNone, kNone, kNone, kNone};
};

}  // namespace zyn
