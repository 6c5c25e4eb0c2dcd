#pragma once
// A menu screen as the menu-state manager drives it: its id and panel (movie number and clip),
// the flags that say how it stacks, covers and keeps its selection, the input gates, and the
// navigation model of its panel's items. Every screen derives from it; the bare base is what
// an id without a screen of its own gets.
//
//   UiMenuStateBase& screen = *states.GetState(zyn::kMenuStatePause);
//   screen.inputReady = false;   // waiting for a save: no input reaches it

#include <cstdint>

#include "game/ui/menus/MenuNavigation.h"

namespace zyn {

class UiMenuStateManagerImpl;

class UiMenuStateBase {
 public:
  UiMenuStateBase(int32_t id, int32_t movieNumber, const char* panelClip);
  virtual ~UiMenuStateBase() = default;
  UiMenuStateBase(const UiMenuStateBase&) = delete;
  UiMenuStateBase& operator=(const UiMenuStateBase&) = delete;

  virtual void OnAccept(int32_t /*value*/) {}
  /// Entered, coming from `from`; false refuses (a target that is no state).
  virtual bool OnEnter(int32_t from, int32_t to);
  virtual void OnButtonDown(int32_t /*code*/, int32_t /*value*/) {}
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
  /// Lets go of what the state holds of its panel.
  virtual void ReleasePanelValues() {}
  /// Selects `index` when 0 <= index <= navItemCount (one past the last item is accepted).
  virtual void SetSelectedIndex(int32_t index);
  /// True when the panel's back button is the selection: select then acts as back.
  virtual bool IsBackButtonSelected() { return false; }
  /// The state's own movie goes (an exit of every state, of a state with another movie).
  virtual void DestroyMovie() {}
  /// A movie handed to the next state is forgotten once that state covers the screen.
  virtual void DropHandedOverMovie();
  /// Counts the lingering movie's time down by `seconds`; it goes when the time is up.
  virtual void StepLingeringMovie(float /*seconds*/) {}

  /// Moves the selection by a direction code: true when it moved (see the source for the
  /// list and grid rules).
  bool Navigate(int32_t code, bool repeat);
  /// Takes the panel's items (at most kMaxNavItems) and switches grid navigation on when any
  /// has a position to choose by.
  void SetNavItems(const MenuNavItem* items, int32_t count);
  const MenuNavItem& NavItem(int32_t index) const { return navItems_[index]; }

  int32_t Id() const { return stateId_; }
  /// The manager that owns the state (for its input locks); set when the manager takes it.
  void AttachTo(UiMenuStateManagerImpl* manager) { manager_ = manager; }
  UiMenuStateManagerImpl* Manager() const { return manager_; }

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
  float lingerTimer = -1.0f;
  int32_t movieNumber;
  const char* panelClip;
  int32_t wrapHold = 0;
  bool gridNavigation = false;
  bool navigationEnabled = true;
  float gridWidth = 0.0f;
  float gridHeight = 0.0f;
  int32_t listOrientation = 0;

 private:
  bool NavigateGrid(int32_t code, bool repeat);
  bool NavigateList(int32_t code, bool repeat);
  /// A repeat reaching the edge pauses there once: true while it holds.
  bool HoldAtEdge(bool repeat);
  void LockInput(float seconds);

  int32_t stateId_;
  UiMenuStateManagerImpl* manager_ = nullptr;
  MenuNavItem navItems_[kMaxNavItems];
};

}  // namespace zyn
