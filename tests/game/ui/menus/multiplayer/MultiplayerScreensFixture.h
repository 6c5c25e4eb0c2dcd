/*
 * Gives the multiplayer screen tests a scripted session layer and a fixture that puts the screens
 * to work on it. Tests set the fake's public fields to decide its answers and read its counters
 * and lists to see what was asked. The constructors define the movies first and then load the
 * hub's movie and create the managers; the destructor undoes this with the states leaving first.
 * Calls turns a movie's call log into plain strings, and Press, RunFor and OpenHub move the
 * screens along.
 */
#pragma once
// The multiplayer menus over real movies: the hub's movie (62, shared, with the quick pop-ups),
// the set-up movie (69: the four set-up screens and the pop-ups), the results movie (47), the
// match options' movie (51), the accolades' (87), the player profile's (88),
// the leaderboards' (42), the status screens' (75), the results screens' (56), the in-game
// loadout selector's (74) and the loadout overview's and edit views' (73): the bench's own
// small bodies, or the sample data's movies.
// The match layer is a scripted fake that notes what the screens ask; the user is signed in
// online unless a test says otherwise; the error manager, the notification display and a
// current profile are there.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/notify/ErrorManager.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/file/FileSystem.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/UiOnlineServices.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"
#include "tests/game/ui/menus/NotedMessages.h"
#include "tests/game/ui/menus/ScriptedOnline.h"

namespace zyn::test {

// The leading arguments of a movie call these screens' tests compare.
inline constexpr uint32_t kScreenComparedArgs = 6;

// Answers as scripted and notes every request.
class ScriptedMatch final : public UiMatchSessions {
 public:
  int32_t SessionState() override { return state; }
  // Notes the request before deciding, so refused ones are in discoveries too. Only one discovery
  // runs at a time: after a success, a second start is refused until the flag is cleared.
  bool StartDiscovery(const MatchSetupParams& params) override {
    discoveries.push_back(params);
    if (discoveryRunning || refuseDiscovery) return false;
    discoveryRunning = true;
    return true;
  }
  bool IsDiscoveryRunning() override { return discoveryRunning; }
  bool IsDiscoveryLoading() override { return discoveryLoading; }
  int32_t DiscoveryStage() override { return stage; }
  // Clears the running flag but sends no session event. A test that needs the closing event calls
  // OnSessionEvent itself.
  void CancelDiscovery() override {
    ++discoveryCancels;
    discoveryRunning = false;
  }
  // A refused creation is noted but leaves the state alone; an accepted one moves it to
  // kStateCreating. Going on to the lobby is up to the test, which sets state.
  bool CreateSession(const MatchSetupParams& params, uint32_t characterValue) override {
    creations.push_back(params);
    createdWith.push_back(characterValue);
    if (refuseCreation) return false;
    state = kStateCreating;
    return true;
  }
  bool HasInviteTarget() override { return inviteTarget; }
  bool StartInviteJoin() override { return inviteJoinStarts; }
  void SetInviteJoinEnabled(bool enabled) override { inviteSwitch.push_back(enabled); }
  // Counts only. The state and the session stay as scripted, so a test sets them itself if a
  // screen is to see the session gone.
  void CancelOrLeave() override { ++cancelOrLeaves; }
  uint32_t FoundSessionCount() override { return static_cast<uint32_t>(found.size()); }
  // The index must be below FoundSessionCount. The pointer belongs to the string in found, so it
  // holds only until that list is changed.
  const char* FoundSessionName(uint32_t index) override { return found[index].c_str(); }
  // Accepts any index without comparing it with found; the noted pair is what a test checks.
  bool JoinFoundSession(uint32_t index, uint32_t characterValue) override {
    joins.emplace_back(index, characterValue);
    return true;
  }
  // Writes nothing to *out when there is no session, so the caller's values stay as they were.
  bool CurrentSession(MatchSessionSummary* out) override {
    if (!hasSession) return false;
    *out = session;
    return true;
  }
  // Reads session even while hasSession is false, so a test can script the mode alone.
  int32_t CurrentGameMode() override { return session.gameMode; }
  bool CanStartMatch() override { return canStart; }
  void HandStateToRoot() override { ++handedToRoot; }
  bool IsBeyondLobby() override { return beyondLobby; }
  // Answers only in the lobby state. A test that fills lobby but forgets state gets false.
  bool DescribeLobby(LobbySession* out) override {
    if (state != kStateLobby) return false;
    *out = lobby;
    return true;
  }
  MatchStartTimer MapVoteTimer() override { return voteTimer; }
  uint32_t LobbyPlayerCount() override { return static_cast<uint32_t>(players.size()); }
  bool LobbyPlayerAt(uint32_t index, LobbyPlayer* out) override {
    if (index >= players.size()) return false;
    *out = players[index];
    return true;
  }
  bool LocalMayReady() override { return mayReady; }
  bool IsLocalReady() override { return ready; }
  // Counts every call, including one that sets the value it already had, so readyChanges stays 0
  // only if no call was made.
  void SetLocalReady(bool value) override {
    ready = value;
    ++readyChanges;
  }
  int32_t LocalPlayerTeam() override { return team; }
  void SetLocalPlayerTeam(int32_t value) override { team = value; }
  void SendLocalCharacter(uint16_t characterId, int32_t forTeam) override { sentCharacters.emplace_back(characterId, forTeam); }
  float TeamSwitchLockSeconds(int32_t) override { return 1.5f; }
  void VoteForMap(int32_t slot) override { votes.push_back(slot); }
  // Follows from the noted votes: the first VoteForMap makes it true, and a test can script an
  // earlier vote by filling votes.
  bool HasLocalVote() override { return !votes.empty(); }
  // Records whether a balance was asked for before this moment. A RequestTeamBalance that comes
  // later does not change lockedBalanced.
  void LockAndStart() override {
    ++lockAndStarts;
    lockedBalanced = balanceRequests > 0;
  }
  void RequestTeamBalance() override { ++balanceRequests; }
  bool IsAutoBalanceActive() override { return autoBalance; }
  // Everyone stays except the player whose number equals movingPlayer. With movingPlayer 2, player
  // 1 gets true and player 2 gets false.
  bool WillPlayerStay(uint8_t playerNumber) override { return playerNumber != movingPlayer; }
  void OpenInviteDialog() override { ++invites; }
  void StopLobbyVoice() override { ++voiceStops; }
  // Succeeds for any index and uses it as the part, so a test can read the chosen backdrop
  // straight from the active part.
  bool LobbyBackdropAt(int32_t index, LobbyBackdrop* out) override {
    out->unit = 70;
    out->part = index;
    return true;
  }
  uint32_t LobbyHintCount() override { return static_cast<uint32_t>(hints.size()); }
  // The index is not checked, so it must be below LobbyHintCount. The list holds bare pointers,
  // and the texts have to outlive it, as string literals do.
  const char* LobbyHintAt(uint32_t index) override { return hints[index]; }
  float LobbyHintSeconds() override { return 4.0f; }
  // Gives each player a different state, 1 for the first and 2 for the second, so swapped players
  // would be noticed.
  int32_t LobbyVoiceState(uint32_t index) override { return static_cast<int32_t>(index) + 1; }
  bool IsLocalPlayerHost() override { return host; }
  MatchStartTimer StartTimer() override { return timer; }
  int32_t OptionsLockSeconds() override { return lockSeconds; }
  uint32_t MatchOptionCount() override { return static_cast<uint32_t>(options.size()); }
  // The index must be below MatchOptionCount. The option number is kept apart from the index by
  // the + 10, so code that confuses the two reads or writes the wrong value.
  bool MatchOptionAt(uint32_t index, MatchOptionDefinition* out, uint32_t* optionNumber) override {
    *out = options[index];
    *optionNumber = index + 10;
    return true;
  }
  // An option without a scripted value reads as 0, and reading it adds that entry to the map.
  int32_t RootOptionValue(uint32_t optionNumber) override { return rootValues[optionNumber]; }
  // Notes the write and applies it too, so a later RootOptionValue returns the new value.
  void WriteRootOptionValue(uint32_t optionNumber, int32_t value) override {
    written.emplace_back(optionNumber, value);
    rootValues[optionNumber] = value;
  }
  bool IsGameFlowLoaded() override { return flowLoaded; }
  void QuickMatchValues(int32_t* first, int32_t* second) override {
    *first = quickValues[0];
    *second = quickValues[1];
  }
  int32_t FindMatchValue() override { return findValue; }
  // Builds the mask from the mode so that a test can tell which mode was asked about: mode 2 gives
  // 0x102.
  uint32_t ContentMask(int32_t gameMode) override { return 0x100u + static_cast<uint32_t>(gameMode); }
  // The name is kept in modeNames because the returned pointer must outlive the call. Entries of a
  // std::map do not move when others are added, so names handed out for other modes stay valid.
  const char* GameModeName(int32_t gameMode) override {
    modeNames[gameMode] = "mode " + std::to_string(gameMode);
    return modeNames[gameMode].c_str();
  }
  // A mode without scripted maps counts 0; the lookup adds an empty list for it.
  uint32_t MapCount(int32_t gameMode) override { return static_cast<uint32_t>(maps[gameMode].size()); }
  // Past the end of the mode's list it returns false and leaves *out untouched.
  bool MapAt(int32_t gameMode, uint32_t index, MatchMapEntry* out) override {
    if (index >= maps[gameMode].size()) return false;
    *out = maps[gameMode][index];
    return true;
  }
  bool ReadSetupChoices(MatchSetupChoices* out) override {
    if (!hasChoices) return false;
    *out = choices;
    return true;
  }
  // Replaces the scripted choices and marks them as present, so a later ReadSetupChoices returns
  // what the screen saved.
  void StoreSetupChoices(const MatchSetupChoices& stored) override {
    choices = stored;
    hasChoices = true;
    ++choiceSaves;
  }
  void CountMatchStart(MatchKind kind) override { starts.push_back(kind); }
  bool HasUnseenCharacter() override { return unseenCharacter; }
  bool HasUnseenLoadoutItem() override { return unseenItem; }
  void SetMultiplayerBackdropActive(bool active) override { backdrop.push_back(active); }
  void LoadMultiplayerScene() override { ++sceneLoads; }
  void DropOtherQueuedMovies() override { ++movieDrops; }

  // From here on are the script and the notes. The defaults describe an idle station that is no
  // host, has no session and may get ready.
  int32_t state = kStateIdle;
  bool discoveryRunning = false, refuseDiscovery = false, discoveryLoading = false;
  int32_t stage = 0;
  int discoveryCancels = 0;
  bool refuseCreation = false;
  bool inviteTarget = false, inviteJoinStarts = false;
  std::vector<bool> inviteSwitch;
  int cancelOrLeaves = 0;
  std::vector<std::string> found;
  std::vector<std::pair<uint32_t, uint32_t>> joins;
  bool hasSession = false;
  MatchSessionSummary session;
  bool canStart = false, beyondLobby = false;
  int handedToRoot = 0;
  LobbySession lobby;
  MatchStartTimer voteTimer;
  std::vector<LobbyPlayer> players;
  bool mayReady = true, ready = false;
  int readyChanges = 0;
  // The same number as the host's team in the lobby tests' script; the two have to agree for the
  // local player to match the list.
  int32_t team = 4;
  std::vector<std::pair<uint16_t, int32_t>> sentCharacters;
  std::vector<int32_t> votes;
  int lockAndStarts = 0, invites = 0, voiceStops = 0;
  int balanceRequests = 0;
  bool lockedBalanced = false;  ///< the teams were evened before the lock
  bool autoBalance = false;
  uint8_t movingPlayer = 0;  ///< the arrival number the balance would move (0 none)
  std::vector<const char*> hints;
  bool host = false;
  MatchStartTimer timer;
  // The limit in seconds for the start countdown, which the lobby and options tests approach from
  // both sides.
  int32_t lockSeconds = 10;
  std::vector<MatchOptionDefinition> options;
  std::map<uint32_t, int32_t> rootValues;  ///< by option number (the index + 10)
  std::vector<std::pair<uint32_t, int32_t>> written;
  bool flowLoaded = true;
  int32_t quickValues[2] = {21, 22};
  int32_t findValue = 31;
  std::map<int32_t, std::string> modeNames;
  // Keyed by game mode number, not by the index on the mode screen: deathmatch is 2 here and 1
  // there.
  std::map<int32_t, std::vector<MatchMapEntry>> maps;
  bool hasChoices = false;
  MatchSetupChoices choices;
  int choiceSaves = 0;
  std::vector<MatchKind> starts;
  bool unseenCharacter = false, unseenItem = false;
  std::vector<bool> backdrop;
  int sceneLoads = 0, movieDrops = 0;
  std::vector<MatchSetupParams> discoveries;
  std::vector<MatchSetupParams> creations;
  // Runs parallel to creations: entry n is the character value sent with request n.
  std::vector<uint32_t> createdWith;
};

class MultiplayerScreensFixture : public MenuScreenFixture {
 protected:
  MultiplayerScreensFixture() {
    // The movies must be defined first, because SetUpScreens loads movie 62 at once.
    DefineBenchMovies();
    SetUpScreens();
  }
  /// The screens over the sample data's movies (`sampleDataDir` is the source data folder).
  explicit MultiplayerScreensFixture(const std::string& sampleDataDir) {
    DefineSampleMovies(sampleDataDir);
    SetUpScreens();
  }
  ~MultiplayerScreensFixture() override {
    // The states leave first, while the movies, the managers and the fake services they may use
    // still exist. Members are destroyed only after this body has run.
    states_.ExitAllStates();
    GetEffectsLayer().ClearFadeChannels();
    // Puts the earlier file system back before files_ is destroyed; otherwise the global pointer
    // would be left on a dead object.
    SetFileSystem(previousFiles_);
    PlayerProfileManager::Destroy();
    ErrorManager::Destroy();
  }
  // Each body lists the clips a screen looks for and the functions it calls for a number, with the
  // number to answer. A screen's panel path must appear here exactly as its code builds it, for
  // instance _root.menu_mc.
  void DefineBenchMovies() {
    movieBodies_[62] =
        "clip _root\nclip _root.menu_mc\nfunction _root.menu_mc.GetNumNavItems 7\nclip _root.state_popup_mc\n";
    movieBodies_[69] =
        "clip _root\nclip _root.state_matchmaking_mc\nfunction _root.state_matchmaking_mc.GetNumNavItems 4\n"
        "clip _root.state_popup_mc\n";
    movieBodies_[51] = "clip _root\nclip _root.state_matchoptions_mc\nfunction _root.state_matchoptions_mc.GetNumNavItems 3\n";
    movieBodies_[87] = "clip _root\nclip _root.State_Accolades_mc\nfunction _root.State_Accolades_mc.GetNumNavItems 3\n";
    movieBodies_[88] = "clip _root\nclip _root.State_PlayerProfile_mc\n";
    movieBodies_[42] =
        "clip _root\nclip _root.State_Leaderboards_mc\nfunction _root.State_Leaderboards_mc.GetNbRowsPerPage 3\n";
    // Adds the lobby's panel to the body assigned above, so it must stay after that assignment,
    // which would otherwise overwrite it. The lobby and the match options share this movie.
    movieBodies_[51] += "clip _root.State_Lobby_mc\n";
    movieBodies_[47] = "clip _root\nclip _root.State_SearchResults_mc\nclip _root.State_Coop_mc\n";
    movieBodies_[60] = 
        "clip _root\nclip _root.State_CharacterProfile_mc\nfunction _root.State_CharacterProfile_mc.GetNumNavItems 2\n"
        "clip _root.State_CharacterSelection_mc\n";
    movieBodies_[75] =
        "clip _root\nclip _root.State_StatusCompetitive_mc\nfunction _root.State_StatusCompetitive_mc.GetNumNavItems 8\n"
        "clip _root.State_StatusIndividual_mc\nclip _root.State_StatusCoop_mc\n";
    movieBodies_[56] =
        "clip _root\nclip _root.State_CompetitiveResults_mc\nfunction _root.State_CompetitiveResults_mc.GetNumNavItems 3\n"
        "clip _root.State_CompetitiveResults_mc.countdown_clock_mc\n"
        "text _root.State_CompetitiveResults_mc.countdown_clock_mc.timer_txt \"\"\n"
        "text _root.State_CompetitiveResults_mc.countdown_clock_mc.timer2_txt \"\"\nlabel clock_end 5\n"
        "clip _root.State_IndividiualPlayersResults_mc\nclip _root.State_CompGameOver\n"
        "clip _root.State_GameOverIndividual_mc\nclip _root.State_RoundHighlights_mc\n"
        "function _root.State_RoundHighlights_mc.GetNumNavItems 4\n";
    movieBodies_[74] = "clip _root\nclip _root.State_WeaponLoadoutSelector_mc\n";
    movieBodies_[73] =
        "clip _root\nclip _root.State_LoadoutOverview_mc\n"
        "clip _root.State_LoadoutWeaponEditView_mc\nfunction _root.State_LoadoutWeaponEditView_mc.GetSectionCount 3\n"
        "function _root.State_LoadoutWeaponEditView_mc.GetNumNavItems 9\n"
        "clip _root.State_LoadoutAccessoriesEditView_mc\n"
        "function _root.State_LoadoutAccessoriesEditView_mc.GetNumNavItems 2\n";
    // Holds the number of every body set above; a new body needs its number added to this list.
    DefineMovies({62, 69, 47, 51, 87, 88, 42, 60, 75, 56, 74, 73});
  }
  void SetUpScreens() {
    // Loaded once and kept, so that the hub's screens share one instance. The callback below hands
    // it out for 62 and gives null for any other number.
    hubMovie_ = menus_.LoadMovie(62, kAnyPlayerFilter, nullptr, 0);
    host_.findOpenMovie = [this](int32_t number) { return number == 62 ? hubMovie_ : nullptr; };
    online_.signinState = UiOnlineServices::kSignedInOnline;
    online_.slot = 0;
    ErrorManager::Create();
    PlayerProfileManager::Create();
    // Called for its effect, and the result is not needed: after this a current profile exists.
    // The test for a missing profile creates the manager again and leaves this call out.
    PlayerProfileManager::GetCurrentProfile();
    // Saved before the replacement, so the destructor can restore it.
    previousFiles_ = GetFileSystem();
    SetFileSystem(&files_);
  }
  /// The movie a state's panel lives in while it is shown.
  IScaleformMovieInstance* MovieOf(int32_t id) { return State(id).ActiveMovie(); }
  /// The calls of `name` on the panel of state `id` since the movie's log was last cleared,
  /// each with its arguments written out.
  std::vector<std::string> Calls(int32_t id, const std::string& name) {
    std::vector<std::string> calls;
    IScaleformMovieInstance* movie = MovieOf(id);
    // A state that shows no movie gives an empty list, just like a movie without matching calls,
    // so a test that expects no calls should first make sure the screen is open.
    if (movie == nullptr) return calls;
    // The whole path is compared, so a function of the same name on another panel in the same
    // movie is not counted.
    const std::string path = std::string("_root.") + State(id).panelClip + "." + name;
    for (const flashkit::CallRecord& call : Full(movie)->View()->GetCallLog()) {
      if (path != call.path) continue;
      std::string line;
      // Later arguments are cut off: a call with nine flags is written with its first six.
      for (uint32_t i = 0; i < call.argCount && i < kScreenComparedArgs; ++i) {
        const flashkit::CallRecord::Arg& arg = call.args[i];
        // The space depends on the line so far, not on the argument. An empty argument in the
        // middle leaves two spaces in a row, and one at the end leaves a trailing space, as in "0
        // On ".
        if (!line.empty()) line += " ";
        // Numbers are cut to whole ones, so 7.9 would be written as 7 and a difference in the
        // fraction does not show.
        if (arg.kind == flashkit::Value::kNumber)
          line += std::to_string(static_cast<int>(arg.number));
        else if (arg.kind == flashkit::Value::kBoolean)
          line += arg.boolean ? "true" : "false";
        else
          line += arg.text;
      }
      calls.push_back(line);
    }
    return calls;
  }
  void ClearCalls(int32_t id) {
    // Empties the whole log of that movie and not the calls of one function, and does nothing if
    // no movie is shown.
    if (IScaleformMovieInstance* movie = MovieOf(id)) Full(movie)->View()->ClearCallLog();
  }
  /// Presses a code on the current state and applies what it asked for.
  void Press(int32_t code) {
    // Passes no time, so a screen that is still in its input lock stays in it. Callers use RunFor
    // before pressing on a new screen.
    State(states_.CurrentId()).OnButtonDown(code, 0);
    states_.Update();
  }
  /// Opens the hub over the main menu, past its input lock.
  void OpenHub() {
    // The main menu goes in first, so the hub has a state beneath it to return to.
    Show(kMenuStateMainMenu);
    Show(kMenuStateMultiplayerHub);
    RunFor(0.4f);
  }
  std::vector<std::string> Notices() const { return messages_.Texts(); }
  /// Puts image resources where the screens' requests look (asked for, never resolved here).
  void AddImages(std::initializer_list<const char*> names) {
    // One byte is enough as content, since a request only has to find the file. The name must
    // equal the imageName a test scripts.
    for (const char* name : names) files_.Add(std::string("Design\\Image Resources\\") + name + ".drm", {1});
  }

  IScaleformMovieInstance* hubMovie_ = nullptr;
  MemoryFileSystem files_;
  FileSystem* previousFiles_ = nullptr;
  ScriptedMatch match_;
  // Declared after match_ because it is built from it. Members are destroyed in reverse order, so
  // the service goes out of force while the fake still exists; the pairs below keep the same
  // order.
  ScopedService<UiMatchSessions> matchInForce_{UiMatchSessionsSlot(), match_};
  ScriptedOnline online_;
  ScopedService<UiOnlineServices> onlineInForce_{UiOnlineServicesSlot(), online_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  NotedMessages messages_;
};

}  // namespace zyn::test
