#pragma once
// The base of the multiplayer score screens (the status screens during play, the results and
// game-over screens between rounds): it gathers the session's players and teams into the
// scoreboard, sends it to the panel and keeps it current while players leave, change and join.
// Mouse presses on "ButtonGrid" close the screen back to the game and on "playerrow" open that
// player's store page; images it is handed go to the panel.
//
//   table steps:  BuildScoreTables, Sort, team names, "SetTeamInfo", "SetTeamPlayerInfo",
//                 "SetGameObjectives"
//   events:       2 left ("RemoveTeamPlayerInfo"), 0x200 changed ("SetUpdatedTeamPlayerInfo"),
//                 0x400 created ("SetNewTeamPlayerInfo"), each followed by the positions

#include <cstdint>
#include <vector>

#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/scores/ScoreTables.h"

namespace zyn {

class UiMenuStateScoreMenuBase : public UiMenuStateGeneric, public IImageReceiver {
 public:
  /// The session events the score screens follow.
  static constexpr uint32_t kPlayerLeftEvent = 0x2;
  static constexpr uint32_t kPlayerInfoChangedEvent = 0x200;
  static constexpr uint32_t kPlayerInfoCreatedEvent = 0x400;
  static constexpr uint32_t kScoreEvents = kPlayerLeftEvent | kPlayerInfoChangedEvent | kPlayerInfoCreatedEvent;
  /// The values per team of "SetGameObjectives".
  static constexpr int32_t kObjectiveValues = 6;

  UiMenuStateScoreMenuBase(int32_t id, int32_t movieNumber, const char* panelClip);

  /// True when the participant gets a row: not left out, and playing or at an end.
  virtual bool IncludePlayer(const ScoreParticipant& participant);
  /// Copies the name of a team type (1-12; "None ???" otherwise) with its terminator into the
  /// buffer when it fits; false, leaving the buffer, when it does not.
  virtual bool GetTeamName(uint32_t bufferSize, char* buffer, int32_t teamType);

  void OnSessionEvent(uint32_t event, void* data) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;

  /// Reads the scoreboard again through the match services.
  void BuildScoreTables();
  /// Orders the rows by the session's game mode and names the teams.
  void SortAndNameTeams();
  /// "SetTeamInfo", "SetTeamPlayerInfo" and "SetGameObjectives".
  void SendTables();
  /// Build, sort, name the teams and send the tables.
  void RunTableSteps();
  /// Opens the store page of the player the panel has selected ("GetSelectedPlayerID").
  void OpenSelectedProfile();
  /// Closes every menu back to the game.
  virtual void CloseToGame();
  /// "SetPlayerVoiceState" of every participant while the network is online.
  void SendVoiceStates();

  const ScoreTables& Tables() const { return tables_; }

 protected:
  /// Calls a panel function with the values in order.
  void CallPanelValues(const char* function, const std::vector<flashkit::Value>& values);
  void SendPositions();
  /// The panel's selected row ("GetSelectedRowIndex") is selected here too.
  void SelectPanelRow();
  /// The row the panel has selected (by "GetSelectedPlayerID"); null when none.
  const ScoreRow* SelectedRow();
  virtual void SendGameObjectives();
  int32_t Mode() const;

  ScoreTables tables_;
};

}  // namespace zyn
