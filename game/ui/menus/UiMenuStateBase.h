#pragma once
// A menu screen as the menu-state manager drives it: its id and panel (movie number and clip),
// the flags that say how it stacks, covers and keeps its selection, the input gates, the
// movie its panel lives in (own, borrowed from the state before, the menu manager's shared
// one, or lingering after exit), the panel call protocol and the navigation model of the
// panel's items. Every screen derives from it; the bare base is what an id without a screen
// of its own gets.
//
//   UiMenuStateBase& screen = *states.GetState(zyn::kMenuStatePause);
//   screen.CallPanel("ShowWaiting", {flashkit::Value(true)});   // "_root.clip_mc.ShowWaiting"
//   screen.inputReady = false;   // waiting for a save: no input reaches it

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/MenuScreenOperations.h"
#include "game/ui/menus/MenuNavigation.h"
#include "game/ui/menus/PanelInstanceList.h"
#include "platform/flash/KitValue.h"

namespace zyn {

class IScaleformMovieInstance;
struct LoadoutBlock;
class Player;
class UiMenuStateManagerImpl;

/// The kinds of menu sound a screen plays.
enum MenuSoundKind : int32_t {
  kMenuSoundMove = 0,
  kMenuSoundSlider = 1,
  kMenuSoundOption = 2,
  kMenuSoundSelect = 3,
  kMenuSoundBack = 4,
};

class UiMenuStateBase : public MenuScreenOperations, public PanelInstanceReceiver {
 public:
  /// Longest panel path formed ("_root.<clip>.<name>").
  static constexpr uint32_t kMaxPanelPath = 255;
  /// The gamer tag's room, its terminating zero included.
  static constexpr uint32_t kMaxGamerTagBytes = 193;
  /// The party text's room, its terminating zero included.
  static constexpr uint32_t kMaxPartyTextBytes = 125;
  /// The screen's team before a screen sets one.
  static constexpr int32_t kNoTeam = -1;
  /// The vote offset while no vote runs.
  static constexpr float kNoVoteOffset = -1.0f;
  /// How long a left screen's movie is kept for a quick return.
  static constexpr float kLingerSeconds = 0.5f;

  UiMenuStateBase(int32_t id, int32_t movieNumber, const char* panelClip);
  /// Lets go of the panel values and the session callback; the movie is the manager's
  /// (ForgetMovie, the linger count).
  ~UiMenuStateBase() override;
  UiMenuStateBase(const UiMenuStateBase&) = delete;
  UiMenuStateBase& operator=(const UiMenuStateBase&) = delete;

  virtual void OnAccept(int32_t /*value*/) {}
  /// Entered, coming from `from`; false refuses (a target that is no state).
  virtual bool OnEnter(int32_t from, int32_t to);
  void OnButtonDown(int32_t /*code*/, int32_t /*value*/) override {}
  virtual void OnButtonReleased(int32_t /*code*/, int32_t /*value*/) {}
  virtual void OnButtonRepeat(int32_t /*code*/, int32_t /*value*/) {}
  virtual void Update(float /*seconds*/) {}
  /// A delayed change away from this state begins.
  virtual void OnPreExit(int32_t /*from*/, int32_t /*to*/, float /*delay*/) {}
  /// Left for `to`; false refuses the change (a source that is no state).
  virtual bool OnExit(int32_t from, int32_t to);
  virtual void OnSaveOperationDone() {}
  virtual void OnMenuDataLoaded() {}
  /// The stack this state was on was emptied by an exit of every state.
  virtual void OnStackCleared() {}
  /// A session event of the subscribed mask arrived (while the state is entered).
  virtual void OnSessionEvent(uint32_t /*event*/, void* /*data*/) {}
  /// Lets go of the movie's root and panel objects; later calls go by path.
  virtual void ReleasePanelValues();
  /// Selects `index` when 0 <= index <= navItemCount (one past the last item is accepted).
  virtual void SetSelectedIndex(int32_t index);
  /// The item's accessible flag (an index outside the model reads as accessible).
  virtual bool IsNavItemAccessible(int32_t index);
  /// The highlight moves to `index` ("OnHighlight", or "OnHighlightWithDirection").
  virtual void SetHighlight(int32_t index, int32_t direction);
  virtual void OnListboxItem(int32_t /*kind*/, int32_t /*index*/) {}
  /// Fills the panel on enter (the screens' own rows).
  virtual void PopulatePanel() {}
  /// The screen's next entry counts as its first again: a screen that shows the player's
  /// saved choice on its first entry (the match set-up screens) shows it once more. Press
  /// start asks it of those screens; a screen without such a choice keeps nothing.
  virtual void MarkFirstEntry() {}
  /// Lets go of the images the screen keeps loaded between its visits (the lobby's image
  /// loader and its two image lists), as the main menu asks on every entry; a screen that
  /// keeps none has nothing to let go of.
  virtual void ReleaseKeptImages() {}
  /// A press on the panel: its arrows, labels, list items and "ok_cancel" buttons.
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  /// The pointer rolled over a label or list item.
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t /*kind*/, int32_t /*index*/, const char* /*target*/) override {}
  void OnMouseReleased(int32_t /*kind*/, int32_t /*index*/, const char* /*target*/) override {}
  /// A call of the movie the menu manager forwards to the current screen.
  void OnPanelCall(const char* /*name*/, const flashkit::Value* /*args*/, uint32_t /*count*/) override {}
  /// Plays the global menu sound of the kind (move, slider, option, select, back).
  void PlayMenuSound(int32_t kind) override;
  /// Plays word `word` of the global menu-sound record (the legal, confirm ... sounds).
  void PlayGlobalSound(uint32_t word);
  /// Asks the manager for the state, pushed after `delay` seconds.
  void RequestScreen(int32_t id, float delay = 0.0f);

  /// True when the panel's back button is the selection ("GetPcBackButtonId"): select then
  /// acts as back.
  virtual bool IsBackButtonSelected();
  /// The state's own movie goes now (an exit of every state, of a state with another movie).
  virtual void DestroyMovie();
  /// A movie handed to the next state is forgotten once that state covers the screen.
  virtual void DropHandedOverMovie();
  /// Counts the lingering movie's time down by `seconds`; it goes when the time is up.
  virtual void StepLingeringMovie(float seconds);
  /// `dying` is being destroyed: every hold of it is dropped (the manager's ForgetMovie).
  void ForgetMovie(const IScaleformMovieInstance* dying);

  // The panel call protocol.
  /// Calls the panel's function: on the panel object when it was looked up, else by the path
  /// "_root.<clip>.<name>" on the movie; dropped without a movie. False when nothing answered.
  bool Invoke(const char* function, flashkit::Value* result, const flashkit::Value* args, uint32_t count);
  /// Invoke with the arguments given in order; the call's answer (undefined for none).
  flashkit::Value CallPanel(const char* function, std::initializer_list<flashkit::Value> args = {});
  /// Invoke always by the panel path, whether or not the panel object was looked up.
  flashkit::Value CallPanelByPath(const char* function, std::initializer_list<flashkit::Value> args = {});
  /// "_root.<clip>.<name>": the path of a panel member.
  std::string MakePanelPath(const char* name) const;
  /// Reads the movie's "_root" into the root value; on failure the panel values are let go.
  void GetRootValue();
  /// The movie the panel lives in: the shared one with usesSharedMovie, else the own one.
  IScaleformMovieInstance* ActiveMovie() const { return usesSharedMovie ? sharedMovie : movie; }
  /// The label the movie declares for item `index` ("" for none), for the log.
  const char* ItemLabel(int32_t index) const;
  /// "OnSelect"(index) when the movie is there.
  void SendSelect(int32_t index);
  /// "DoKeyEvents" with the key bit of the code (-1 for codes without one).
  void DoKeyEvents(int32_t code);
  void ShowWaiting(bool on);
  /// Sets the panel's "ShowBackButton" variable.
  void ShowBackButton(bool on);
  /// Listens to the session events of the mask from the next enter on, until exit. A mask of 0,
  /// or the mask already listened to, changes nothing but the stored mask.
  void SubscribeSessionEvents(uint32_t mask);
  /// Hides or shows the player's HUD while a full-screen menu covers play; nothing without a
  /// player.
  void SetPlayerHudHidden(const Player* player, bool hidden);
  /// The selected option row shows the switch ("UpdateOption"(selectedIndex, on)).
  void UpdateOptionFlag(bool on);
  /// The named slider shows the value ("UpdateSlider"(name, value)).
  void UpdateSlider(const char* name, uint32_t value);

  // Shared panel setters (any screen may fill its panel with them).
  /// "SetTeamName"(4, name) and "SetTeamName"(5, name) from the global UI information.
  void SendTeamNames();
  /// "SetPlayerInfo"(level, prestige, salvage) of the current profile; all 0 without one.
  void SendPlayerInfo();
  /// "StartInfocast"(text); nothing for an empty or missing text.
  void StartInfocast(const char* text);
  void DisplayBreadcrumb(bool on);
  /// Clears the selection panel of the kind: 1 the map selection, 2 the lobby's, 3 the
  /// profile's; other kinds nothing.
  void ClearSelectionPanel(int32_t kind);
  /// "SetSelection"(number).
  void SendSelection(int32_t number);
  /// Empties a leaderboard-style table and shows it loading; the table is then requested.
  void ResetTablePanel();
  /// Stores the loadout index and tells the panel ("SetLoadoutIndex").
  void SetLoadoutIndex(int32_t index);
  /// "ForceContentRefresh"(the stored loadout index).
  void ForceContentRefresh();
  /// "SetLoadoutContent"(the loadout table of the local player's team in the current profile);
  /// nothing without a profile.
  void SendLoadoutContent();
  /// "SetSurvivorLoadoutContent" and "SetScavengerLoadoutContent" with the loadout tables of
  /// team 4 and team 5 of the block the screen edits.
  void SendSideLoadouts(const LoadoutBlock& block);
  /// "SetGamerTag"(the active user's name, "default" without one), at most kMaxGamerTagBytes.
  void SendGamerTag();
  /// "SetNumPartyMembers"(the localised party text with the party's size in it).
  void SendNumPartyMembers();
  /// "SetCountDown"(show, seconds) of the session's timer; once the seconds left reach the
  /// close threshold the screen is left instead.
  void SendCountDown();
  /// "SetTeamVotes"(first, second), by path.
  void SendTeamVotes();
  /// "SetObjective"(first text, second text, the game mode's key for the screen's team), by
  /// path; nothing without a current objective of kind 0 or 1.
  void SendObjective();
  /// "SetAccoladesAndAchievements"(accolades, achievements, then each accolade's text and
  /// description, then each achievement's).
  void SendAccoladesAndAchievements();
  /// Stores the sub-state, resets the vote and tells the panel ("SetSubState").
  void SetSubState(int32_t state);

  /// The instance spawned for the panel's header arrived (the manager's panel instances): it
  /// takes the screen's last visibility wish.
  void OnPanelInstance(Instance* instance, uint32_t objectId) override;

  // MenuScreenOperations: what the menu manager asks before routing a mouse event.
  int32_t Id() const override { return stateId_; }
  int32_t SelectionIndex() const override { return selectedIndex; }
  int32_t ItemCount() const override { return navItemCount; }
  /// The event is on another item: the navigation model is built anew.
  void UpdateSelectionForItem(int32_t /*item*/) override { BuildNavGrid(); }
  bool IsItemEnabled(int32_t item) override { return IsNavItemAccessible(item); }

  /// Moves the selection by a direction code: true when it moved (see the source for the
  /// list and grid rules).
  bool Navigate(int32_t code, bool repeat);
  /// Takes the panel's items (at most kMaxNavItems) and switches grid navigation on when any
  /// has a position to choose by.
  void SetNavItems(const MenuNavItem* items, int32_t count);
  /// Builds the navigation model from the panel's answers ("GetNavItemIsAccessible",
  /// "GetNavItemPosX", "GetNavItemPosY"); positions that are not numbers leave list navigation.
  void BuildNavGrid();
  const MenuNavItem& NavItem(int32_t index) const { return navItems_[index]; }

  /// The manager that owns the state (for its input locks); set when the manager takes it.
  void AttachTo(UiMenuStateManagerImpl* manager) { manager_ = manager; }
  UiMenuStateManagerImpl* Manager() const { return manager_; }
  uint32_t SessionEventMask() const { return sessionEventMask_; }

  bool notStackable = false;
  bool inputAllowed = true;
  bool inputReady = true;
  bool hasExited = false;
  bool usesSharedMovie = false;
  bool lingerMovieOnExit = true;
  bool resetSelectionOnLeave = true;
  bool coversScreen = true;
  int32_t selectedIndex = 0;
  int32_t defaultIndex = 0;
  int32_t navItemCount = 0;
  IScaleformMovieInstance* movie = nullptr;           ///< owned unless handed over
  IScaleformMovieInstance* lingeringMovie = nullptr;  ///< kept after exit for lingerTimer
  flashkit::Value rootValue;
  flashkit::Value panelValue;
  float lingerTimer = -1.0f;
  IScaleformMovieInstance* sharedMovie = nullptr;  ///< the menu manager's, not owned
  int32_t movieNumber;
  const char* panelClip;
  int32_t wrapHold = 0;
  bool gridNavigation = false;
  bool navigationEnabled = true;
  float gridWidth = 0.0f;
  float gridHeight = 0.0f;
  Instance* panelInstance = nullptr;  ///< the panel header's scene instance, when one was spawned
  bool panelInstanceVisible = true;   ///< the last wish of SetPanelInstanceVisible
  bool panelMaterialSwapped = false;  ///< the hidden header wears its object's hidden look
  int32_t listOrientation = 0;
  int32_t loadoutIndex = 0;
  bool tableRequested = false;  ///< a reset table waits for its rows
  int32_t team = kNoTeam;       ///< the team whose view the screen shows (4 survivors, 5 scavengers)
  int32_t subState = 0;         ///< 0 the scoreboard, 1 the team vote
  bool voteOpen = false;
  bool hasVoted = false;
  bool voteEligible = false;
  int32_t voteChoice = 0;        ///< 0 or 1
  int32_t lastVoteSecond = -1;   ///< the vote second last shown; -1 none yet
  float voteOffset = kNoVoteOffset;  ///< seconds between the round timer and the vote's
  /// What the screen answers the scripts once it is done, and the two words and the
  /// game-flow id they hand it before they push it.
  int32_t resultValue = 0;
  int32_t scriptParameters[2] = {};
  uint16_t gameFlowId = 0;

 protected:
  /// Holds back the repeat codes for `seconds` through the manager.
  void LockInput(float seconds);
  /// Destroys a movie the Flash manager still has alive.
  static void DestroyLiveMovie(IScaleformMovieInstance* doomed);

 private:
  bool NavigateGrid(int32_t code, bool repeat);
  bool NavigateList(int32_t code, bool repeat);
  /// A repeat reaching the edge pauses there once: true while it holds.
  bool HoldAtEdge(bool repeat);
  /// The call by path on the active movie; false when there is none or the path is too long.
  bool InvokeByPath(const char* function, flashkit::Value* result, const flashkit::Value* args, uint32_t count);
  /// Tells the owning manager that a call reached the panel's movie.
  void CountPanelCall() const;

  /// Registers the session callback, when there is one, with the session (once).
  void ListenToSession();
  /// Removes the session callback from the session when it is registered.
  void StopListeningToSession();

  using SessionCallback = Callback2P<UiMenuStateBase, void, uint32_t, void*>;
  std::unique_ptr<SessionCallback> sessionCallback_;
  uint32_t sessionEventMask_ = 0;
  bool sessionCallbackRegistered_ = false;
  int32_t stateId_;
  UiMenuStateManagerImpl* manager_ = nullptr;
  MenuNavItem navItems_[kMaxNavItems];
};

}  // namespace zyn
