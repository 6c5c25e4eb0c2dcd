/*
 * Runs a panel screen from entry to exit. Entry picks a movie, announces the change, then asks the
 * panel for its item count before the navigation grid is built and the highlight set. Direction
 * codes go through Navigate, and a successful move ends in AfterMoveFeedback, which locks input
 * briefly to pace the repeats. Exit lets go of the panel values first and then decides whether the
 * movie stays for the next state, lingers or is destroyed.
 */
#include "game/ui/menus/UiMenuStateGeneric.h"

#include <vector>

#include "engine/core/log/Log.h"
#include "game/ui/MenuStateChange.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovie.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// The auto-repeat delay after a press and the repeat rate.
constexpr float kRepeatDelaySeconds = 0.3f;
constexpr float kRepeatRateSeconds = 0.1f;
// How long a screen whose panel animates in takes no input.
constexpr float kEnterInputDelaySeconds = 0.75f;
// The safe-frame size the panels are laid out for on this platform.
constexpr double kSafeFrameSize = 1.0;
constexpr int32_t kNoMovie = -1;

}  // namespace

void UiMenuStateGeneric::TakeMovie(int32_t from) {
  // A screen on the shared movie keeps it in sharedMovie and leaves movie null, so the part of
  // OnExit that lingers or destroys movie does not touch it.
  if (usesSharedMovie) {
    if (Manager() != nullptr) sharedMovie = Manager()->Host().FindOpenMenuMovie(movieNumber);
    return;
  }
  if (movieNumber == kNoMovie) return;
  if (lingeringMovie != nullptr) {  // back within the linger time: the same movie again
    movie = lingeringMovie;
    lingeringMovie = nullptr;
    lingerTimer = -1.0f;
    return;
  }
  const UiMenuStateBase* previous = Manager() != nullptr ? Manager()->GetState(from) : nullptr;
  // A state keeps its movie pointer on exit when the next one has the same movie number, so it can
  // be picked up here instead of loading the movie again.
  if (previous != nullptr && previous->movieNumber == movieNumber)
    movie = previous->movie;
  else if (Manager() != nullptr)
    movie = Manager()->Host().LoadMenuMovie(movieNumber);
}

void UiMenuStateGeneric::TellChildInstances(int32_t from, int32_t to, bool exiting) const {
  const IScaleformMovieInstance* active = ActiveMovie();
  if (active == nullptr || active->Movie() == nullptr) return;
  // A child may open or close instances of the movie while it answers: walk a copy.
  std::vector<IScaleformMovieInstance*> children;
  for (IScaleformMovieInstance* instance : active->Movie()->Instances())
    if (instance->IsChild()) children.push_back(instance);
  for (IScaleformMovieInstance* child : children) {
    if (exiting)
      child->OnMenuStateExit(from, to);
    else
      child->OnMenuStateChanged(from, to);
  }
}

bool UiMenuStateGeneric::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateBase::OnEnter(from, to)) return false;
  if (movie != nullptr) {  // still held from an earlier visit
    if (GetScaleformManager().IsInstanceAlive(movie)) {
      ReleasePanelValues();
      DestroyLiveMovie(movie);
    }
    movie = nullptr;
  }
  TakeMovie(from);
  GetRootValue();
  TellChildInstances(from, to, false);
  BroadcastMenuStateChange(MenuStateChange::kMenuStateEntered, from, to);
  // Without a movie the entry still succeeds: listeners have been told, and the steps below only
  // concern the panel.
  if (ActiveMovie() == nullptr) return true;
  if (!rootValue.IsUndefined() && (panelClip == nullptr || !rootValue.GetMember(panelClip, &panelValue)))
    ReleasePanelValues();
  CallPanel("OnEnter", {PanelNumber(from), PanelNumber(to)});
  // Asked before BuildNavGrid so that navItemCount belongs to this panel when the grid is built.
  GetNumNavItems();
  if (!gridNavigation) BuildNavGrid();
  RegisterMouseHandler();
  CallPanel("ClearAllListboxItems");
  PopulatePanel();
  CallPanel("SetSafeFrame", {flashkit::Value(kSafeFrameSize)});
  SetHighlight(selectedIndex, 0);
  return true;
}

void UiMenuStateGeneric::OnPreExit(int32_t from, int32_t to, float delay) {
  BroadcastMenuStateChange(MenuStateChange::kMenuStateLeaving, from, to);
  if (ActiveMovie() != nullptr)
    CallPanel("OnPreExit", {PanelNumber(from), PanelNumber(to), flashkit::Value(static_cast<double>(delay))});
}

bool UiMenuStateGeneric::OnExit(int32_t from, int32_t to) {
  // Cleared ahead of the early returns, so the next entry registers again on whichever movie it
  // gets, even if this exit is refused.
  mouseHandlerRegistered_ = false;
  if (!UiMenuStateBase::OnExit(from, to)) return false;
  // An overlay closes only back to the state it was opened over, or to none.
  const int32_t under = Manager() != nullptr ? Manager()->PreviousId() : -1;
  // An overlay opened over state 5 may leave for 5 or for -1; an exit to 18 is refused here,
  // before the child instances, the listeners or the panel hear of it.
  if (!coversScreen && to != under && to != -1) return false;
  TellChildInstances(from, to, true);
  BroadcastMenuStateChange(MenuStateChange::kMenuStateLeft, from, to);
  if (ActiveMovie() != nullptr) {
    SetHighlight(-1, 0);
    CallPanel("OnExit", {PanelNumber(from), PanelNumber(to)});
  }
  ReleasePanelValues();
  if (movie != nullptr && GetScaleformManager().IsInstanceAlive(movie)) {
    const UiMenuStateBase* next = Manager() != nullptr ? Manager()->GetState(to) : nullptr;
    // The movie also stays when the next state does not cover the screen, because that state opens
    // on top of this one.
    if (next != nullptr && (next->movieNumber == movieNumber || !next->coversScreen)) {
      sharedMovie = nullptr;  // the next state runs in this movie: it stays
      hasExited = true;
      return true;
    }
    if (lingerMovieOnExit) {
      // Only one movie can linger. If a different one holds the place it is destroyed before this
      // one takes over, and the linger time starts afresh.
      if (lingeringMovie != movie) DestroyLiveMovie(lingeringMovie);
      lingeringMovie = movie;
      lingerTimer = kLingerSeconds;
    } else {
      DestroyLiveMovie(movie);
    }
  }
  movie = nullptr;
  sharedMovie = nullptr;
  hasExited = true;
  return true;
}

int32_t UiMenuStateGeneric::GetNumNavItems() {
  const flashkit::Value answer = CallPanel("GetNumNavItems");
  navItemCount = answer.IsNumber() ? NavItemCountFromPanel(answer.GetNumber()) : 0;
  // Tests the raw answer, since navItemCount has already been held to the limit and would not show
  // that items were dropped.
  if (answer.IsNumber() && answer.GetNumber() > kMaxNavItems)
    Log("MenuState: %s reports %g items; %d are kept", GetMenuStateEntry(Id()).name, answer.GetNumber(), kMaxNavItems);
  return navItemCount;
}

bool UiMenuStateGeneric::EnterWithInputDelay(int32_t from, int32_t to) {
  // Named with its class to keep the call from being virtual: a derived OnEnter that uses this
  // helper would otherwise call itself without end.
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  if (Manager() != nullptr) Manager()->LockTransitionInput(kEnterInputDelaySeconds);
  lingerMovieOnExit = true;
  return true;
}

void UiMenuStateGeneric::OnButtonDown(int32_t code, int32_t /*value*/) {
  if (Navigate(code, false)) AfterMoveFeedback(false);
  if (code == kMenuCodeSelect) OnSelect(selectedIndex);
}

void UiMenuStateGeneric::OnButtonRepeat(int32_t code, int32_t /*value*/) {
  if (Navigate(code, true)) AfterMoveFeedback(true);
}

void UiMenuStateGeneric::NavigateVertical(int32_t code, bool repeat) {
  if (NavDirectionOfCode(code) != NavDirection::kUp && NavDirectionOfCode(code) != NavDirection::kDown) return;
  if (Navigate(code, repeat)) AfterMoveFeedback(repeat);
}

void UiMenuStateGeneric::AfterMoveFeedback(bool repeat) {
  SetHighlight(selectedIndex, 0);
  LockInput(repeat ? kRepeatRateSeconds : kRepeatDelaySeconds);
  PlayMenuSound(kMenuSoundMove);
  Log("MenuState: %s highlights item %d \"%s\"", GetMenuStateEntry(Id()).name, selectedIndex, ItemLabel(selectedIndex));
}

void UiMenuStateGeneric::RegisterMouseHandler() {
  IScaleformMovieInstance* target = ActiveMovie();
  if (mouseHandlerRegistered_ || target == nullptr) return;
  // Hands over the state's id, not a pointer. The handler is static and looks the state up in the
  // manager each time the movie calls, so the lookup reflects the states as they are at that
  // moment.
  target->SetCallHandler(&UiMenuStateGeneric::OnScreenMovieCall, static_cast<uint32_t>(Id()));
  mouseHandlerRegistered_ = true;
}

int32_t UiMenuStateGeneric::OnScreenMovieCall(IScaleformMovieInstance* source, const char* method,
                                              const flashkit::Value* args, uint32_t count, uint32_t stateId) {
  UiMenuStateManagerImpl* states = UiMenuStateManagerImpl::Instance();
  if (states == nullptr) return -1;
  return states->Host().RouteMovieCall(source, method, args, count, states->GetState(static_cast<int32_t>(stateId)));
}

}  // namespace zyn
