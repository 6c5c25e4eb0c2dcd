#pragma once
// What the two multiplayer character screens share: the player's progression (level,
// experience, prestige, salvage), each team's chosen and remembered character and loadout set,
// the roster's characters with their requirements, and saving the choices into the profile's
// loadout block (and to a running session).
//
//   teams: 4 the first team (page 0, "survivorsFrame_mc"), 5 the second (page 1,
//          "scavengersFrame_mc")

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/UiMultiplayerData.h"

namespace zyn {

class PlayerProfile;

inline constexpr int32_t kCharacterFirstTeam = 4;
inline constexpr int32_t kCharacterSecondTeam = 5;
/// Told when either character screen opens.
inline constexpr const char* kCharacterScreenEnterEvent = "uiplus_menu_multiplayer_characterselect_enter";
/// The button that swaps one character screen for the other.
inline constexpr int32_t kCodeOtherCharacterScreen = 300;
/// "SetCharacterIndex" without a direction to animate in.
inline constexpr int32_t kNoDirection = 0;

/// The text a character's requirement shows: the "_Short" forms on the profile, the "_Long"
/// forms in the selection's message.
enum class RequirementForm { kShort, kLong };

class UiMenuStateCharacterProfileBase : public UiMenuStateGeneric {
 public:
  static constexpr uint32_t kRequirementTextBytes = 1024;

  UiMenuStateCharacterProfileBase(int32_t id, int32_t movieNumber, const char* panelClip);

  /// Refused without a current profile.
  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;

  /// Shows the team's page and marks its unlocked characters seen.
  void SetTeam(int32_t newTeam);
  /// Shows the team's selected character; with `broadcast` the backdrop is told its value.
  void SelectCharacter(int32_t forTeam, int32_t direction, bool broadcast);
  /// Writes the team choices into the loadout block, tells a running session the local
  /// player's character and stores the block when it changed.
  void SaveChoices();

  /// The team's listed characters in roster order.
  static std::vector<const RosterCharacter*> TeamCharacters(int32_t forTeam);
  /// Where the character stands in its team's list; -1 when it is not listed.
  static int32_t IndexInTeam(int32_t forTeam, uint32_t nameKey);
  bool IsUnlocked(const RosterCharacter& character) const;
  bool IsOwned(const RosterCharacter& character) const;
  /// The requirement text of the character ("" when owned), at most kRequirementTextBytes.
  void RequirementText(const RosterCharacter& character, RequirementForm form, char* out, uint32_t room) const;

  PlayerProfile* profile = nullptr;
  uint32_t selectedCharacter[kLoadoutTeams] = {};    ///< name keys, by team number
  uint32_t rememberedCharacter[kLoadoutTeams] = {};  ///< name keys, by team number
  uint8_t loadoutIndex[kLoadoutTeams] = {};

 protected:
  /// Moves the screen's current item left (-1) or right (+1); true when it changed.
  virtual bool ChangeItem(int32_t step) = 0;
  void SendProgression();
  void SendCharacterDetails();
  void SendRequirement(const RosterCharacter& character);
  /// The mouse event's source is the named panel element.
  static bool IsTarget(const char* target, const char* name) {
    return target != nullptr && std::strcmp(target, name) == 0;
  }
  static bool IsTeamPage(int32_t teamNumber) {
    return teamNumber == kCharacterFirstTeam || teamNumber == kCharacterSecondTeam;
  }

 private:
  void ApplyDefaultCharacters();
};

}  // namespace zyn
