/*
 * Answers the calls UI code makes on the game and on the network match from plain public fields,
 * which a test fills in first and reads afterwards. A setter writes the field its getter reads, as
 * with the pause state, or adds to a log or counter. Questions about a player, a player info or an
 * instance are looked up by the object's address, and an object nobody entered gets a neutral
 * answer such as null, zero or false. The fakes own nothing behind their raw pointers, so a test
 * keeps those objects alive while a fake can still be asked.
 */
#pragma once
// Scriptable answers of the game flow and the network match for the menu manager's tests: each
// field is what the fake answers (or records), so a test sets only what its case needs.
//
//   FakeUiMatchServices match;
//   match.online = true;
//   ScopedService<UiMatchServices> use(UiMatchServicesSlot(), match);

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"

namespace zyn::test {

// Game side of the fakes. The defaults describe a quiet game: no pause, no cinematic, no input
// down, a device present and the cursor captured.
class FakeUiGameServices final : public UiGameServices {
 public:
  // Joins both arguments into one string so that a test compares a single value: destination
  // "camp" with target 7 is noted as "camp@7". The destination must not be null, because a
  // std::string is built from it.
  void FastTravel(const char* destination, uint32_t target) override {
    travels.push_back(std::string(destination) + "@" + std::to_string(target));
  }
  void ResetInputActionType(int32_t type) override { resetActions.push_back(type); }
  // Holds and restores are counted apart rather than netted, so a test can tell one balanced pair
  // from no call at all.
  void HoldInputActions() override { ++inputHolds; }
  void RestoreInputActions() override { ++inputRestores; }
  std::vector<std::string> travels;
  std::vector<int32_t> resetActions;
  int inputHolds = 0, inputRestores = 0;
  int32_t PauseState() override { return pauseState; }
  bool IsCinematicActive() override { return cinematic; }
  // The first argument is ignored: an input in the set is down whichever value is passed there.
  bool IsInputDown(int32_t, int32_t input) override { return down.count(input) != 0; }
  // Only device 0 can be present; another number answers false even while devicePresent is true.
  bool IsInputDevicePresent(int32_t device) override { return device == 0 && devicePresent; }
  // A variable is true by having its name in the set, for whichever player is asked about. Names
  // are compared as text, not by pointer.
  bool ScriptVariable(const Player&, const char* name) override { return variables.count(name) != 0; }
  void SetCursorCapture(bool captured) override { cursorCaptured = captured; }
  void RequestQuit() override { ++quits; }
  // Writes the field PauseState() reads, so code under test sees its own change on the next
  // question.
  void SetPauseState(int32_t state) override { pauseState = state; }
  void SetSaveStorageState(int32_t state) override { saveState = state; }
  const char* GameModeName(int32_t mode) override { return Find(gameModeNames, mode); }
  uint32_t ProfileProgress() override { return progress; }
  const char* RelicImage(int32_t relicId) override { return Find(relicImages, relicId); }
  // Only stored, never called from here; a test calls saveActivity itself to play the part of the
  // save system.
  void InstallSaveActivityCallback(SaveActivityCallback callback) override { saveActivity = callback; }
  // Compares addresses, so a copy of actionPlayer counts as another player and gets null.
  const InputActionState* PlayerActionStates(const Player& player) override {
    return &player == actionPlayer ? actionStates : nullptr;
  }
  bool IsEndingNetRound() override { return endingRound; }
  // The player is ignored; the flag is set when exactly this entry and controller pair was
  // entered, so (5, 0) says nothing about (5, 1).
  bool PlayerStateFlag(const Player&, int16_t entry, uint32_t controller) override {
    return stateFlags.count({entry, controller}) != 0;
  }
  float SafeFrame() override { return safeFrame; }
  float Brightness() override { return brightness; }
  void SetBrightness(float value) override { brightness = value; }
  void SetSafeFrame(float size) override { safeFrame = size; }
  bool DisplaySwitch() override { return displaySwitch; }
  void SetDisplaySwitch(bool on) override { displaySwitch = on; }
  void RequestProfileSave(bool flag) override { profileSaves.push_back(flag); }
  int32_t ChosenLanguage() override { return language; }
  void SetChosenLanguage(int32_t chosen) override { language = chosen; }
  bool HasVoiceArchive(int32_t id) override { return voiceArchives.count(id) != 0; }
  int32_t CurrentLanguage() override { return currentLanguage; }
  // Notes the switch and makes it current at once, so CurrentLanguage() agrees straight after. The
  // chosen language is a separate field and stays as it was.
  void SwitchLanguage(int32_t switched) override {
    switches.push_back(switched);
    currentLanguage = switched;
  }
  bool IsAtMainMenu() override { return atMainMenu; }
  // The returned pointer belongs to the string in languageImages, so it holds only until that
  // vector or string is changed. An index past the end gives null.
  const char* LanguageImage(uint32_t index) override {
    return index < languageImages.size() ? languageImages[index].c_str() : nullptr;
  }
  bool ChoosesVoiceLanguage() override { return voiceMode; }
  int32_t CurrentVoiceLanguage() override { return voiceLanguage; }
  // Works as SwitchLanguage does, on its own log and field, so a test can prove that a voice
  // switch left the text language alone.
  void SwitchVoiceLanguage(int32_t switched) override {
    voiceSwitches.push_back(switched);
    voiceLanguage = switched;
  }

  int32_t pauseState = 0, saveState = 0;
  std::vector<bool> profileSaves;
  int32_t language = 0;
  int32_t currentLanguage = 0;
  std::vector<int32_t> switches;  ///< every language switched to
  bool atMainMenu = false;
  bool voiceMode = false;
  int32_t voiceLanguage = 0;
  std::vector<int32_t> voiceSwitches;
  std::vector<std::string> languageImages;
  std::set<int32_t> voiceArchives;
  float safeFrame = 1.0f, brightness = 1.0f;
  bool displaySwitch = true;
  bool cinematic = false, endingRound = false;
  bool devicePresent = true;
  std::set<int32_t> down;
  std::set<std::string> variables;
  std::set<std::pair<int16_t, uint32_t>> stateFlags;  ///< (entry, controller) set
  // Starts captured, so that a release by the code under test shows as a change.
  bool cursorCaptured = true;
  int quits = 0;
  // The maps keep bare pointers to the names; string literals suit them, while the text of a
  // temporary string would be gone before it is read.
  std::map<int32_t, const char*> gameModeNames, relicImages;
  uint32_t progress = 0;
  SaveActivityCallback saveActivity = nullptr;
  const Player* actionPlayer = nullptr;  ///< the player whose states are answered
  const InputActionState* actionStates = nullptr;

 private:
  // Uses find rather than operator[], which would insert a null entry for each unknown key and
  // could not be used on a const map.
  static const char* Find(const std::map<int32_t, const char*>& names, int32_t key) {
    const auto found = names.find(key);
    return found == names.end() ? nullptr : found->second;
  }
};

// Match side of the fakes. By default there is no network game, no running session, no game mode
// and no team, while the local user index and the network itself are available.
class FakeUiMatchServices final : public UiMatchServices {
 public:
  bool IsNetworkGame() override { return online; }
  bool IsNetworkControlled(const Player& player) override { return networkControlled.count(&player) != 0; }
  uint32_t NetPlayerHandle(const Player& player) override {
    const auto found = handles.find(&player);
    return found == handles.end() ? kNoNetPlayer : found->second;
  }
  void OnMainHudShown() override { ++mainHudShown; }
  bool IsSessionRunning() override { return running; }
  int32_t GameMode() override { return mode; }
  int32_t LocalTeam() override { return team; }
  // Leaves *out untouched when the player has no details, so a caller must look at the result
  // before using it.
  bool DescribePlayer(const Player& player, PlayerDetails* out) override {
    const auto found = details.find(&player);
    if (found == details.end()) return false;
    *out = found->second;
    return true;
  }
  bool AreAlliancesRivals() override { return rivals; }
  uint32_t PlayerCount() override { return static_cast<uint32_t>(players.size()); }
  // The index must be below PlayerCount(), as the vector is indexed directly.
  Player* PlayerAt(uint32_t index) override { return players[index]; }
  // Holds one listener: a second registration replaces the first. The event mask is kept for a
  // test to check and filters nothing here.
  void AddSessionListener(uint32_t events, SessionListener* listener) override {
    sessionMask = events;
    sessionListener = listener;
  }
  // Clears the slot only for the listener that holds it, so a late removal of a replaced listener
  // does not drop its successor. The mask stays as last set.
  void RemoveSessionListener(SessionListener* listener) override {
    if (listener == sessionListener) sessionListener = nullptr;
  }
  uint64_t SessionClockMs() override { return clockMs; }
  int32_t TeamOf(const PlayerInfo& info) override {
    const auto found = teams.find(&info);
    return found == teams.end() ? kNoTeam : found->second;
  }

  Player* DesignatedPlayer(const Player& player) override {
    const auto found = designated.find(&player);
    return found == designated.end() ? nullptr : found->second;
  }
  bool IsCarryingObjectiveItem(const Player& player) override { return carriers.count(&player) != 0; }
  float SeizeProgress(const Player& player) override {
    const auto found = seizes.find(&player);
    return found == seizes.end() ? 0.0f : found->second;
  }
  bool IsCarryingObject(const Player& player) override { return carrying.count(&player) != 0; }
  bool IsTrapped(const Player& player) override { return trapped.count(&player) != 0; }
  float ConsumableRemaining(const Instance& object) override {
    const auto found = consumables.find(&object);
    return found == consumables.end() ? 0.0f : found->second;
  }
  int32_t SessionStateOf(const PlayerInfo& info) override {
    const auto found = sessionStates.find(&info);
    return found == sessionStates.end() ? 0 : found->second;
  }
  int32_t ScoreOf(const PlayerInfo& info) override {
    const auto found = scores.find(&info);
    return found == scores.end() ? 0 : found->second;
  }
  uint32_t ScoreParticipantCount() override { return static_cast<uint32_t>(participants.size()); }
  bool ScoreParticipantAt(uint32_t index, ScoreParticipant* out) override {
    if (index >= participants.size()) return false;
    *out = participants[index];
    return true;
  }
  // A session event's player info is the participant of the slot its address gives.
  bool ScoreParticipantOf(const PlayerInfo& info, ScoreParticipant* out) override {
    // The info is never read: its address is compared with the one InfoOfSlot gives for each
    // participant. The address for slot 3 therefore finds the participant whose slot is 3,
    // wherever it stands in the vector.
    for (const ScoreParticipant& p : participants)
      if (&info == InfoOfSlot(p.slot)) {
        *out = p;
        return true;
      }
    return false;
  }
  /// The player-info address the fake stands for a slot with (never dereferenced).
  const PlayerInfo* InfoOfSlot(uint8_t slot) const { return reinterpret_cast<const PlayerInfo*>(&slotInfos[slot]); }
  uint32_t SessionTeamCount() override { return static_cast<uint32_t>(teamRecords.size()); }
  // Turns a position in teamRecords into a team id. Ids need not equal positions, which is why
  // TeamRecordOf searches by id instead of indexing.
  int32_t TeamIdOfIndex(uint32_t index) override { return index < teamRecords.size() ? teamRecords[index].teamId : kNoTeam; }
  bool TeamRecordOf(int32_t teamId, MatchTeamRecord* out) override {
    for (const MatchTeamRecord& record : teamRecords)
      if (record.teamId == teamId) {
        *out = record;
        return true;
      }
    return false;
  }
  // Copies at most capacity rounds and returns how many were written. With three scores, two wins
  // and a capacity of 5 it returns 3 and wins[2] is 0; with a capacity of 2 it returns 2. A team
  // with scores needs its own entry in roundWins, even an empty one.
  uint32_t TeamRoundTable(uint32_t teamIndex, float* scores, uint8_t* wins, uint32_t capacity) override {
    if (teamIndex >= roundScores.size()) return 0;
    const auto& table = roundScores[teamIndex];
    uint32_t n = 0;
    for (; n < table.size() && n < capacity; ++n) {
      scores[n] = table[n];
      wins[n] = n < roundWins[teamIndex].size() ? roundWins[teamIndex][n] : 0;
    }
    return n;
  }
  uint32_t RoundsPlayed() override { return roundsPlayed; }
  // Sets *open before copying, so the flag is answered even when the list is empty or the capacity
  // is 0.
  uint32_t RoundWinnerList(int32_t* out, uint32_t capacity, bool* open) override {
    *open = winnerListOpen;
    uint32_t n = 0;
    for (; n < roundWinners.size() && n < capacity; ++n) out[n] = roundWinners[n];
    return n;
  }
  bool HasLocalUserIndex() override { return localUserIndex; }
  // Derives a state from 0 to 2 from the id, so users differ without any setup: id 7 gives 1 and
  // id 9 gives 0.
  int32_t VoiceStateOf(uint64_t userId) override { return static_cast<int32_t>(userId % 3); }
  bool IsNetworkOnline() override { return networkOnline; }
  MatchRoundState RoundState() override { return roundState; }
  MatchFlowTimes FlowTimes() override { return flowTimes; }
  bool LocalPerformance(LocalMatchPerformance* out) override {
    if (!hasPerformance) return false;
    *out = performance;
    return true;
  }
  uint32_t LocalAccoladeCount() override { return static_cast<uint32_t>(accolades.size()); }
  bool LocalAccoladeAt(uint32_t index, MatchAccolade* out) override {
    if (index >= accolades.size()) return false;
    *out = accolades[index];
    return true;
  }
  void AdvanceSessionState() override { ++advances; }
  void SendVoteChoice(int32_t choice) override { voteChoices.push_back(choice); }
  // A player without an entry gets -1, which keeps "no boost known" apart from a boost that has
  // run down to 0.
  float RemainingBoost(const Player& player) override {
    const auto found = boosts.find(&player);
    return found == boosts.end() ? -1.0f : found->second;
  }
  Player* ReferencedPlayer() override { return referenced; }
  Player* QueenPlayer() override { return queen; }
  // The shift binds tighter than the mask, so this reads one bit of the player's word: with a word
  // of 5, bits 0 and 2 are set and bit 1 is not. The bit must be below 32.
  bool HasPlayerInfoFlag(const Player& player, uint32_t bit) override {
    const auto found = infoFlags.find(&player);
    return found != infoFlags.end() && (found->second >> bit & 1u) != 0;
  }
  bool ReadStateControlBool(const Player& player, StateBool which) override {
    return stateBools.count({&player, which}) != 0;
  }

  bool IsRoundRunning() override { return roundRunning; }
  uint64_t CountdownEndMs(const PlayerInfo& info) override {
    const auto found = countdownEnds.find(&info);
    return found == countdownEnds.end() ? 0 : found->second;
  }
  bool IsOwnedByLocalStation(const PlayerInfo& info) override { return ownedInfos.count(&info) != 0; }
  Player* PlayerOfInfo(const PlayerInfo& info) override {
    const auto found = infoPlayers.find(&info);
    return found == infoPlayers.end() ? nullptr : found->second;
  }
  // Same bit test as HasPlayerInfoFlag, but on words keyed by player info. The two maps are
  // independent, so a flag set in one does not show in the other.
  bool HasInfoFlag(const PlayerInfo& info, uint32_t bit) override {
    const auto found = infoWords.find(&info);
    return found != infoWords.end() && (found->second >> bit & 1u) != 0;
  }
  uint32_t RuleDurationSeconds() override { return ruleSeconds; }
  // Writes the id only when the reference is known; otherwise *collectibleId keeps what the caller
  // had in it.
  bool NetInstanceCollectible(uint32_t reference, uint32_t* collectibleId) override {
    const auto found = collectibles.find(reference);
    if (found == collectibles.end()) return false;
    *collectibleId = found->second;
    return true;
  }

  std::map<const PlayerInfo*, uint64_t> countdownEnds;
  std::set<const PlayerInfo*> ownedInfos;
  std::map<const PlayerInfo*, Player*> infoPlayers;
  std::map<const PlayerInfo*, uint32_t> infoWords;
  uint32_t ruleSeconds = 0;
  std::map<uint32_t, uint32_t> collectibles;  ///< network reference -> collectible id

  bool roundRunning = false;
  std::map<const Player*, Player*> designated;
  std::set<const Player*> carriers;
  std::map<const Player*, float> boosts;
  std::map<const PlayerInfo*, int32_t> scores, sessionStates;
  // The scoreboards: participants, team records (by team index) with their round tables.
  std::vector<ScoreParticipant> participants;
  std::vector<MatchTeamRecord> teamRecords;
  // The outer index is the team's position in teamRecords, not its team id; the inner index is the
  // round.
  std::vector<std::vector<float>> roundScores;
  // Runs parallel to roundScores; a team's list may be shorter than its scores, and the rounds it
  // lacks count as 0 wins.
  std::vector<std::vector<uint8_t>> roundWins;
  uint32_t roundsPlayed = 0;
  std::vector<int32_t> roundWinners;
  bool winnerListOpen = false;
  bool localUserIndex = true, networkOnline = true;
  // One byte for each value a uint8_t slot can take, so 256 slots get distinct addresses inside
  // the array. Only the addresses matter, not the contents.
  char slotInfos[256] = {};
  // The round's end.
  MatchRoundState roundState;
  MatchFlowTimes flowTimes;
  bool hasPerformance = false;
  LocalMatchPerformance performance;
  std::vector<MatchAccolade> accolades;
  int advances = 0;
  std::vector<int32_t> voteChoices;
  std::map<const Player*, float> seizes;
  std::set<const Player*> carrying, trapped;
  std::map<const Instance*, float> consumables;
  Player *referenced = nullptr, *queen = nullptr;
  std::map<const Player*, uint32_t> infoFlags;
  std::set<std::pair<const Player*, StateBool>> stateBools;
  bool online = false, running = false, rivals = false;
  int32_t mode = kNoGameMode, team = kNoTeam;
  int mainHudShown = 0;
  std::vector<Player*> players;
  std::set<const Player*> networkControlled;
  std::map<const Player*, uint32_t> handles;
  std::map<const Player*, PlayerDetails> details;
  uint64_t clockMs = 0;
  std::map<const PlayerInfo*, int32_t> teams;
  uint32_t sessionMask = 0;
  SessionListener* sessionListener = nullptr;
};

}  // namespace zyn::test
