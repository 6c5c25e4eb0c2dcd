/*
 * Turns input codes and mouse targets into selection changes, sounds and calls to the panel inside
 * a Flash movie. Calls go to panelValue while it is defined, otherwise by a path built from
 * panelClip on the active movie. Directions enter at Navigate, which searches a grid or steps a
 * list depending on gridNavigation, the flag BuildNavGrid and SetNavItems set. OnEnter and OnExit
 * bracket the time the session callback is registered. The screen's own movie is closed, handed on
 * or forgotten, and the panel values are let go with it.
 */
#include "game/ui/menus/UiMenuStateBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/ui/flash/IScaleformMovieInstance.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "platform/flash/MovieData.h"
#include "platform/flash/MovieView.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// A held direction that reaches the end of a list or grid waits this long before it wraps.
constexpr float kEdgeHoldSeconds = 0.3f;

// With a listOrientation other than these two, NavigateList refuses every direction.
enum ListOrientation : int32_t { kListVertical = 0, kListHorizontal = 1 };

// The words of the global menu-sound record each sound kind plays (move, slider, option,
// select, back).
constexpr uint32_t kMenuSoundWords[] = {17, 10, 11, 7, 15};

// The mouse targets of a panel and the kind of a label press that means back.
constexpr const char* kTargetNavButton = "NavButton";
constexpr const char* kTargetMenuLabel = "MenuLabel";
constexpr const char* kTargetListboxItem = "ListboxItem";
constexpr const char* kTargetOkCancel = "ok_cancel";
// The on-screen arrows 0-3 act as these direction presses.
constexpr int32_t kNavButtonCodes[] = {kMenuCodeUp, kMenuCodeDown, kMenuCodeLeft, kMenuCodeRight};
// The indices an "ok_cancel" press carries; any other index does nothing.
constexpr int32_t kOkButton = 0;
constexpr int32_t kCancelButton = 1;
// The panel's answer when it has no back button.
constexpr int32_t kNoBackButton = -1;

// The key bit "DoKeyEvents" gives the panel for a code; -1 for codes without one.
int32_t KeyEventBit(int32_t code) {
  // A repeat gives the same bit as its first press, so the panel cannot tell them apart: up and
  // up-repeat both give 2.
  switch (code) {
    case kMenuCodeBack: return 64;
    case kMenuCodeUp: case kMenuCodeUpRepeat: return 2;
    case kMenuCodeDown: case kMenuCodeDownRepeat: return 4;
    case kMenuCodeLeft: case kMenuCodeLeftRepeat: return 8;
    case kMenuCodeRight: case kMenuCodeRightRepeat: return 16;
    case kMenuCodeSelect: return 32;
    default: return -1;
  }
}

}  // namespace

// Only the clip pointer is kept, so the string must outlive the screen.
UiMenuStateBase::UiMenuStateBase(int32_t id, int32_t movieNumberOfPanel, const char* clip)
    : movieNumber(movieNumberOfPanel), panelClip(clip), stateId_(id) {}

void UiMenuStateBase::OnPanelInstance(Instance* instance, uint32_t /*objectId*/) {
  panelInstance = instance;
  // Spawned instances are drawn: one the screen already wished hidden is hidden at once.
  if (instance != nullptr && !panelInstanceVisible && manager_ != nullptr) manager_->SetPanelInstanceVisible(*this, false);
}

UiMenuStateBase::~UiMenuStateBase() {
  // The session was given a raw pointer to the callback, so it has to be removed before the member
  // that owns it is destroyed.
  StopListeningToSession();
  // Inside the destructor this runs the base version, whatever a derived screen overrides.
  ReleasePanelValues();
}

bool UiMenuStateBase::OnEnter(int32_t /*from*/, int32_t to) {
  // A refused entry returns before listening, so it leaves no registration behind.
  if (!IsValidMenuStateId(to)) return false;
  ListenToSession();
  return true;
}

bool UiMenuStateBase::OnExit(int32_t from, int32_t /*to*/) {
  if (!IsValidMenuStateId(from)) return false;
  StopListeningToSession();
  return true;
}

void UiMenuStateBase::SubscribeSessionEvents(uint32_t mask) {
  const bool unchanged = mask == sessionEventMask_ && sessionCallback_ != nullptr;
  sessionEventMask_ = mask;
  if (mask == 0 || unchanged) return;
  // The session must let go of the old callback before the assignment below frees it. The new one
  // is registered by ListenToSession, not here.
  StopListeningToSession();
  sessionCallback_ = std::make_unique<SessionCallback>(this, &UiMenuStateBase::OnSessionEvent);
}

void UiMenuStateBase::ListenToSession() {
  // A screen that never subscribed has no callback, and the flag keeps a second enter without an
  // exit between from registering twice.
  if (sessionCallback_ == nullptr || sessionCallbackRegistered_) return;
  GetUiMatchServices().AddSessionListener(sessionEventMask_, sessionCallback_.get());
  sessionCallbackRegistered_ = true;
}

void UiMenuStateBase::StopListeningToSession() {
  if (!sessionCallbackRegistered_) return;
  GetUiMatchServices().RemoveSessionListener(sessionCallback_.get());
  sessionCallbackRegistered_ = false;
}

void UiMenuStateBase::SetPlayerHudHidden(const Player* player, bool hidden) {
  if (player == nullptr || player->instance == nullptr || manager_ == nullptr) return;
  manager_->Host().SetPlayerHudVisible(player->instance->uniqueId, !hidden);
}

void UiMenuStateBase::SetSelectedIndex(int32_t index) {
  // With 4 items, 0 to 4 are taken, while -1 or 5 leave the selection as it was. Since 4 is not an
  // item, code that reads navItems_ by selectedIndex has to check the range again, as NavigateGrid
  // does.
  if (index >= 0 && index <= navItemCount) selectedIndex = index;
}

void UiMenuStateBase::ReleasePanelValues() {
  rootValue.SetUndefined();
  panelValue.SetUndefined();
}

bool UiMenuStateBase::IsNavItemAccessible(int32_t index) {
  return index < 0 || index >= kMaxNavItems || navItems_[index].accessible;
}

void UiMenuStateBase::SetHighlight(int32_t index, int32_t direction) {
  const flashkit::Value item(static_cast<double>(index));
  const flashkit::Value notFromMouse(false);
  if (direction == 0)
    CallPanel("OnHighlight", {item, notFromMouse});
  else
    CallPanel("OnHighlightWithDirection", {item, notFromMouse, flashkit::Value(static_cast<double>(direction))});
}

void UiMenuStateBase::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsPanelTarget(target, kTargetNavButton)) {
    if (index >= 0 && index < static_cast<int32_t>(std::size(kNavButtonCodes))) OnButtonDown(kNavButtonCodes[index], 0);
  } else if (IsPanelTarget(target, kTargetMenuLabel)) {
    // OnAccept is not told which label was pressed, so the selection has to move first.
    SetSelectedIndex(index);
    if (kind == kBackLabelKind)
      OnButtonDown(kMenuCodeBack, 0);
    else
      OnAccept(0);
  } else if (IsPanelTarget(target, kTargetListboxItem)) {
    // List items leave selectedIndex alone; the screen's hook gets the index instead. Arrows and
    // labels play no sound here, unlike list items and "ok_cancel".
    OnListboxItem(kind, index);
    PlayMenuSound(kMenuSoundSelect);
  } else if (IsPanelTarget(target, kTargetOkCancel)) {
    if (index == kOkButton) {
      OnAccept(0);
      PlayMenuSound(kMenuSoundSelect);
    } else if (index == kCancelButton) {
      OnButtonDown(kMenuCodeBack, 0);
      PlayMenuSound(kMenuSoundBack);
    }
  }
}

void UiMenuStateBase::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (IsPanelTarget(target, kTargetMenuLabel)) {
    SetSelectedIndex(index);
    SetHighlight(index, 0);
  } else if (IsPanelTarget(target, kTargetListboxItem) && ActiveMovie() != nullptr) {
    // Only the panel learns of a list item's highlight; selectedIndex stays on the menu label.
    CallPanel("OnListboxHighlight", {flashkit::Value(static_cast<double>(kind)), flashkit::Value(static_cast<double>(index))});
  }
}

void UiMenuStateBase::PlayMenuSound(int32_t kind) {
  // The kind is an index into the word table: select, kind 3, plays word 7.
  if (kind < 0 || kind >= static_cast<int32_t>(std::size(kMenuSoundWords)) || manager_ == nullptr) return;
  manager_->Host().PlayMenuSound(kMenuSoundWords[kind]);
}

void UiMenuStateBase::PlayGlobalSound(uint32_t word) {
  if (manager_ != nullptr) manager_->Host().PlayMenuSound(word);
}

void UiMenuStateBase::RequestScreen(int32_t id, float delay) {
  if (manager_ != nullptr) manager_->PushState(id, delay);
}

bool UiMenuStateBase::IsBackButtonSelected() {
  const flashkit::Value answer = CallPanel("GetPcBackButtonId");
  // Without a movie the answer is undefined, which counts as no back button.
  if (!answer.IsNumber()) return false;
  const int32_t button = static_cast<int32_t>(answer.GetNumber());
  // The first test matters when selectedIndex is itself -1: it would otherwise match the panel's
  // answer for no button.
  return button != kNoBackButton && button == selectedIndex;
}

void UiMenuStateBase::DestroyLiveMovie(IScaleformMovieInstance* doomed) {
  ScaleformManager& flash = GetScaleformManager();
  // The movie may already have been closed elsewhere, so only one the manager still knows is
  // closed.
  if (flash.IsInstanceAlive(doomed)) flash.CloseInstance(doomed);
}

void UiMenuStateBase::DestroyMovie() {
  if (movie == nullptr) return;
  // The values refer to objects inside the movie, so they go while it still exists.
  ReleasePanelValues();
  IScaleformMovieInstance* doomed = movie;
  movie = nullptr;  // before the close: the Flash manager's forgetting finds nothing held
  DestroyLiveMovie(doomed);
}

void UiMenuStateBase::DropHandedOverMovie() {
  // hasExited marks a movie handed over to the next state. It is dropped without closing because
  // that state uses it, and clearing the flag makes a second call do nothing.
  if (!hasExited) return;
  ReleasePanelValues();
  movie = nullptr;  // the next state runs it now
  hasExited = false;
}

void UiMenuStateBase::StepLingeringMovie(float seconds) {
  // A negative timer means nothing lingers.
  if (lingerTimer < 0.0f || lingeringMovie == nullptr) return;
  lingerTimer -= seconds;
  // The movie goes on the first step that brings the timer to 0 or below: from 0.5 with steps of
  // 0.2, that is the third.
  if (lingerTimer > 0.0f) return;
  IScaleformMovieInstance* doomed = lingeringMovie;
  // The hold is cleared before the close, as in DestroyMovie, so a ForgetMovie call during it
  // finds nothing here.
  lingeringMovie = nullptr;
  lingerTimer = -1.0f;
  DestroyLiveMovie(doomed);
}

void UiMenuStateBase::ForgetMovie(const IScaleformMovieInstance* dying) {
  if (dying == nullptr) return;
  // The three holds are tested separately because one movie may be in more than one of them.
  // Nothing is closed here, as the movie is already being destroyed.
  if (movie == dying) {
    ReleasePanelValues();
    movie = nullptr;
    hasExited = false;
  }
  if (lingeringMovie == dying) {
    lingeringMovie = nullptr;
    lingerTimer = -1.0f;
  }
  if (sharedMovie == dying) sharedMovie = nullptr;  // the menu manager's copy went
}

void UiMenuStateBase::CountPanelCall() const {
  if (manager_ != nullptr) manager_->CountPanelCall();
}

bool UiMenuStateBase::Invoke(const char* function, flashkit::Value* result, const flashkit::Value* args,
                             uint32_t count) {
  // Cleared first, so a dropped call leaves undefined rather than an earlier answer.
  if (result != nullptr) result->SetUndefined();
  if (function == nullptr) return false;
  if (!panelValue.IsUndefined()) {
    CountPanelCall();
    return panelValue.Invoke(function, result, args, count);
  }
  return InvokeByPath(function, result, args, count);
}

bool UiMenuStateBase::InvokeByPath(const char* function, flashkit::Value* result, const flashkit::Value* args,
                                   uint32_t count) {
  IScaleformMovieInstance* target = ActiveMovie();
  if (target == nullptr || panelClip == nullptr) return false;
  char path[kMaxPanelPath + 1];
  // snprintf returns the length the whole path needs even when it cuts: 255 characters fit beside
  // the terminating zero, 256 are refused below.
  const int length = std::snprintf(path, sizeof(path), "_root.%s.%s", panelClip, function);
  if (length < 0 || length > static_cast<int>(kMaxPanelPath)) return false;  // a cut path would name another function
  // Counted only once a movie and a whole path exist, so dropped calls do not add to the count.
  CountPanelCall();
  return target->Invoke(path, result, args, count, "");
}

flashkit::Value UiMenuStateBase::CallPanel(const char* function, std::initializer_list<flashkit::Value> args) {
  flashkit::Value result;
  // The success flag is not passed on: to the caller, a dropped call and a function that returns
  // nothing both read as undefined.
  Invoke(function, &result, args.begin(), static_cast<uint32_t>(args.size()));
  return result;
}

flashkit::Value UiMenuStateBase::CallPanelByPath(const char* function, std::initializer_list<flashkit::Value> args) {
  flashkit::Value result;
  // InvokeByPath does not test the name itself, so it is tested here.
  if (function != nullptr) InvokeByPath(function, &result, args.begin(), static_cast<uint32_t>(args.size()));
  return result;
}

void UiMenuStateBase::UpdateOptionFlag(bool on) {
  Log("MenuState: %s row %d shows %s", GetMenuStateEntry(Id()).name, selectedIndex, on ? "on" : "off");
  // The row is taken from selectedIndex, so the selection must be on the changed option when this
  // is called.
  CallPanelByPath("UpdateOption", {flashkit::Value(static_cast<double>(selectedIndex)), flashkit::Value(on)});
}

void UiMenuStateBase::UpdateSlider(const char* name, uint32_t value) {
  Log("MenuState: %s slider %s shows %u", GetMenuStateEntry(Id()).name, name != nullptr ? name : "", value);
  CallPanelByPath("UpdateSlider", {flashkit::Value(name != nullptr ? name : ""), flashkit::Value(static_cast<double>(value))});
}

std::string UiMenuStateBase::MakePanelPath(const char* name) const {
  // Unlike InvokeByPath, this has no length limit.
  return std::string("_root.") + (panelClip != nullptr ? panelClip : "") + "." + (name != nullptr ? name : "");
}

void UiMenuStateBase::GetRootValue() {
  rootValue.SetUndefined();
  IScaleformMovieInstance* source = ActiveMovie();
  // A failed read drops panelValue too, which sends later Invoke calls back to the path.
  if (source == nullptr || !source->GetVariable(&rootValue, "_root", "")) ReleasePanelValues();
}

const char* UiMenuStateBase::ItemLabel(int32_t index) const {
  const IScaleformMovieInstance* source = ActiveMovie();
  if (source == nullptr) return "";
  // Every running copy of a movie is made by the Flash manager as its full instance.
  const flashkit::MovieView* view = static_cast<const ScaleformMovieInstance*>(source)->View();
  // The first entry with the number wins, and the text returned is the entry's own, not a copy.
  for (const flashkit::MovieItemLabel& item : view->GetMovieDef()->Data().items)
    if (item.item == index) return item.label.c_str();
  return "";
}

void UiMenuStateBase::SendSelect(int32_t index) {
  if (ActiveMovie() != nullptr) CallPanel("OnSelect", {flashkit::Value(static_cast<double>(index))});
}

void UiMenuStateBase::DoKeyEvents(int32_t code) {
  CallPanel("DoKeyEvents", {flashkit::Value(static_cast<double>(KeyEventBit(code)))});
}

void UiMenuStateBase::ShowWaiting(bool on) { CallPanel("ShowWaiting", {flashkit::Value(on)}); }

// This sets a variable on the movie by path, so it works without panelValue and is not counted as
// a panel call.
void UiMenuStateBase::ShowBackButton(bool on) {
  if (IScaleformMovieInstance* target = ActiveMovie(); target != nullptr && panelClip != nullptr)
    target->SetVariable(MakePanelPath("ShowBackButton").c_str(), flashkit::Value(on), "");
}

void UiMenuStateBase::BuildNavGrid() {
  // navItemCount must be set beforehand and be at most kMaxNavItems, the size of navItems_. Each
  // item costs three panel calls, so 5 items make 15.
  for (int32_t i = 0; i < navItemCount; ++i) {
    const flashkit::Value index(static_cast<double>(i));
    const flashkit::Value accessible = CallPanel("GetNavItemIsAccessible", {index});
    const flashkit::Value x = CallPanel("GetNavItemPosX", {index});
    const flashkit::Value y = CallPanel("GetNavItemPosY", {index});
    // One item without a numeric position ends the build. A panel that offers no positions stops
    // at item 0, and list navigation needs nothing but the item count.
    if (!x.IsNumber() || !y.IsNumber()) {
      gridNavigation = false;
      return;
    }
    // Only an explicit false blocks an item; a panel that does not answer leaves it accessible.
    navItems_[i] = MenuNavItem{i, static_cast<float>(x.GetNumber()), static_cast<float>(y.GetNumber()),
                               !accessible.IsBoolean() || accessible.GetBool()};
  }
  MeasureNavGrid(navItems_, navItemCount, gridWidth, gridHeight);
  gridNavigation = navItemCount > 0;
}

void UiMenuStateBase::SetNavItems(const MenuNavItem* items, int32_t count) {
  navItemCount = std::clamp(count, 0, kMaxNavItems);
  // IsNavItemAccessible reads entries past navItemCount too, so flags left from a longer earlier
  // set must not remain.
  std::fill(std::begin(navItems_), std::end(navItems_), MenuNavItem{});
  std::copy(items, items + navItemCount, navItems_);
  MeasureNavGrid(navItems_, navItemCount, gridWidth, gridHeight);
  gridNavigation = navItemCount > 0;
}

bool UiMenuStateBase::Navigate(int32_t code, bool repeat) {
  // False also tells the caller that the code was no direction at all.
  if (navItemCount <= 0 || NavDirectionOfCode(code) == NavDirection::kNone) return false;
  return gridNavigation ? NavigateGrid(code, repeat) : NavigateList(code, repeat);
}

bool UiMenuStateBase::HoldAtEdge(bool repeat) {
  // The first repeat at an edge locks input, sets wrapHold and reports a hold. The next repeat
  // finds wrapHold at 1, clears it and lets the wrap happen. A fresh press has repeat false and
  // wraps without waiting.
  if (repeat && wrapHold != 1) {
    LockInput(kEdgeHoldSeconds);
    wrapHold = 1;
    return true;
  }
  wrapHold = 0;
  return false;
}

bool UiMenuStateBase::NavigateGrid(int32_t code, bool repeat) {
  // selectedIndex may be one past the last item, or negative; the search then starts from position
  // 0, 0.
  const bool hasSelection = selectedIndex >= 0 && selectedIndex < navItemCount;
  const float x = hasSelection ? navItems_[selectedIndex].x : 0.0f;
  const float y = hasSelection ? navItems_[selectedIndex].y : 0.0f;
  int32_t found = FindNearestNavItem(navItems_, navItemCount, selectedIndex, code, x, y);
  // navigationEnabled governs only the wrap here: a neighbour found directly is taken either way,
  // whereas NavigateList undoes every step when it is off.
  if (found < 0 && navigationEnabled) {
    if (HoldAtEdge(repeat)) return false;
    // Searching again from beyond the far side of the grid finds the item that wraps round.
    float fromX = x, fromY = y;
    switch (NavDirectionOfCode(code)) {
      // With gridHeight 300 and the selection at y 0, up searches again from y 301. The extra 1
      // puts the start just beyond a bottom row at 300, so that row can be found.
      case NavDirection::kUp: fromY = y + gridHeight + 1.0f; break;
      case NavDirection::kDown: fromY = y - (gridHeight + 1.0f); break;
      case NavDirection::kLeft: fromX = x + gridWidth + 1.0f; break;
      case NavDirection::kRight: fromX = x - (gridWidth + 1.0f); break;
      case NavDirection::kNone: break;
    }
    found = FindNearestNavItem(navItems_, navItemCount, selectedIndex, code, fromX, fromY);
  }
  // A plain move to a neighbour also ends a hold, so the next edge reached by repeating pauses
  // again.
  wrapHold = 0;
  if (found < 0) return false;
  SetSelectedIndex(found);
  return true;
}

bool UiMenuStateBase::NavigateList(int32_t code, bool repeat) {
  const NavDirection direction = NavDirectionOfCode(code);
  const bool vertical = listOrientation == kListVertical;
  const bool horizontal = listOrientation == kListHorizontal;
  const bool previous = (vertical && direction == NavDirection::kUp) || (horizontal && direction == NavDirection::kLeft);
  const bool next = (vertical && direction == NavDirection::kDown) || (horizontal && direction == NavDirection::kRight);
  // A direction across the list is refused, so left and right do nothing in a vertical list.
  if (!previous && !next) return false;
  const int32_t old = selectedIndex;
  const int32_t stepped = next ? selectedIndex + 1 : selectedIndex - 1;
  // With 4 items, next from 3 steps to 4 and wraps to 0, and previous from 0 steps to -1 and wraps
  // to 3.
  const bool wraps = stepped < 0 || stepped >= navItemCount;
  if (wraps) {
    if (HoldAtEdge(repeat)) return false;
    selectedIndex = next ? 0 : navItemCount - 1;
  } else {
    selectedIndex = stepped;
    wrapHold = 0;
  }
  // The step is taken back when navigation is off, but a repeat at the edge has already returned
  // above with its input lock set.
  if (!navigationEnabled) {
    selectedIndex = old;
    return false;
  }
  // In a list of one item the wrap lands on the same item, which counts as no move.
  return selectedIndex != old;
}

void UiMenuStateBase::LockInput(float seconds) {
  // The lock belongs to the manager, so a screen not attached to one gets no pause.
  if (manager_ != nullptr) manager_->LockInput(seconds);
}

}  // namespace zyn
