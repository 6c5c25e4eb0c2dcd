/*
 * Owns the menu states and moves the game from one to the next. A request only records pendingId_
 * and, when pushed, a stack entry; ApplyPendingState, run first in Update, carries it out through
 * OnExit and OnEnter, and a refused exit takes it back. Update then routes input to the current
 * state and steps it. The used stack entries run from slot 0 without gaps, with kNone above them,
 * and pushing and popping both rely on that. Two time locks hold input back: one for repeat codes
 * and one for all presses after a change of state.
 */
#include "game/ui/menus/UiMenuStateManagerImpl.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/log/Log.h"
#include "engine/file/Language.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/UiMenuStateFrontEnd.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/multiplayer/UiMenuStateMultiplayerMenu.h"

namespace zyn {
namespace {

constexpr int32_t kNone = -1;
// No input at all reaches the menus for this long after a change of state.
constexpr float kTransitionInputLockSeconds = 0.25f;
// Longest step the current screen and the input routing are given (a long frame is cut).
constexpr float kLongestMenuStep = 1.0f / 15.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;
// The global menu sounds the manager plays itself.
constexpr uint32_t kMenuBackSound = 15;
constexpr uint32_t kMenuReplaceSound = 18;
// The screens shown over the live front-end scene.
constexpr int32_t kFrontEndSceneStates[] = {5, 6, 7, 19, 44, 61, 62, 80};
// States kept for the summary line (a long session logs the first ones).
constexpr size_t kSummaryEntriesKept = 64;
// The id without a screen of its own.
constexpr int32_t kCounterState = 13;
// A panel header's instance is the object as it is: no variant.
constexpr uint32_t kPanelHeaderSpawnValue = 0;
// The custom match's options listen to the session's ready flags (its warning and arrows).
constexpr int32_t kCustomMatchOptionsState = 31;
constexpr uint32_t kReadyFlagsChangedEvent = 0x80000;
// The multiplayer menu and the search screen opened over it by an invitation.
constexpr int32_t kMultiplayerMenuState = 19;
constexpr int32_t kMultiplayerSearchState = 32;
// The watched input codes, as inclusive ranges in registration order (288 is not watched).
struct CodeRange {
  int32_t first;
  int32_t last;
};
// These make 15, 15, 17 and 1 codes, 48 in all. Their order is also the order in which codes are
// handled within a frame, so an earlier one can keep a later one waiting.
constexpr CodeRange kWatchedCodeRanges[] = {{273, 287}, {289, 303}, {72, 88}, {202, 202}};

}  // namespace

UiMenuStateManagerImpl* UiMenuStateManagerImpl::instance_ = nullptr;

UiMenuStateManagerImpl::UiMenuStateManagerImpl(MenuStateHost& host, PanelObjects& objects)
    : host_(host), panelInstances_(objects) {
  stack_.fill(kNone);
  instance_ = this;
}

UiMenuStateManagerImpl::~UiMenuStateManagerImpl() {
  // Only the registered manager clears the pointer, so destroying an older one leaves its
  // successor registered.
  if (instance_ == this) instance_ = nullptr;
}

// Gives every id below kMenuStateCount a state object, falling back to the generic one.
// RequestState and ApplyPendingState index states_ without a null test, so this has to run before
// the first request.
void UiMenuStateManagerImpl::CreateStates() {
  for (int32_t id = 0; id < kMenuStateCount; ++id) {
    const MenuStateEntry& entry = GetMenuStateEntry(id);
    std::unique_ptr<UiMenuStateBase> state = id == kCounterState
                                                 ? std::make_unique<UiMenuStateBase>(id, entry.movie, entry.clip)
                                                 : CreateFrontEndState(id, entry.movie, entry.clip);
    if (state == nullptr) state = std::make_unique<UiMenuStateGeneric>(id, entry.movie, entry.clip);
    // The last three flags are inverted: an entry with no flags is stackable, has its own movie,
    // resets its selection, lets its movie linger and covers the screen.
    state->notStackable = (entry.flags & kMenuStateNotStackable) != 0;
    state->usesSharedMovie = (entry.flags & kMenuStateSharedMovie) != 0;
    state->resetSelectionOnLeave = (entry.flags & kMenuStateKeepsSelection) == 0;
    state->lingerMovieOnExit = (entry.flags & kMenuStateReleasesMovieAtOnce) == 0;
    state->coversScreen = (entry.flags & kMenuStateOverlay) == 0;
    if (id == kCustomMatchOptionsState) state->SubscribeSessionEvents(kReadyFlagsChangedEvent);
    SetState(std::move(state));
  }
  RegisterWatchedInputs();
}

void UiMenuStateManagerImpl::SetState(std::unique_ptr<UiMenuStateBase> state) {
  // The id is read first because the pointer is empty once it has been moved into the table.
  const int32_t id = state->Id();
  state->AttachTo(this);
  states_[id] = std::move(state);
}

void UiMenuStateManagerImpl::RegisterWatchedInputs() {
  for (const CodeRange& range : kWatchedCodeRanges)
    for (int32_t code = range.first; code <= range.last; ++code) inputCodes_.push_back(code);
  // This array runs parallel to inputCodes_ and shares its index, so it is sized after the codes
  // are in.
  codeWasDown_.assign(inputCodes_.size(), false);
}

// Records the request without changing the screen; that waits for ApplyPendingState. True means
// the id is valid, even when it is already shown or pending, in which case nothing is counted or
// pushed.
bool UiMenuStateManagerImpl::RequestState(int32_t id, bool push, bool replaceTop, float delay) {
  // The none id is refused too: on the stack it would split the run of used entries.
  if (!IsValidMenuStateId(id)) return false;
  if (id == pendingId_ || id == currentId_) return true;
  ++counts_.requests;
  pendingId_ = id;  // a request still pending is replaced
  // A positive delay also silences input until it has run out, and the current screen is told
  // ahead of its exit.
  if (delay > 0.0f) {
    transitionDelay_ = delay;
    if (UiMenuStateBase* current = GetState(currentId_)) current->OnPreExit(currentId_, pendingId_, delay);
  }
  if (!push || states_[id]->notStackable) return true;
  const auto freeSlot = std::find(stack_.begin(), stack_.end(), kNone);
  if (freeSlot == stack_.end()) return true;  // a full stack drops the push, not the request
  // With 4 and 6 on the stack, replacing by 7 gives 4, 7 and pushing gives 4, 6, 7. On an empty
  // stack there is no top to replace, so the id goes into slot 0.
  if (replaceTop && freeSlot != stack_.begin())
    *(freeSlot - 1) = id;
  else
    *freeSlot = id;
  return true;
}

bool UiMenuStateManagerImpl::PushState(int32_t id, float delay) { return RequestState(id, true, false, delay); }

bool UiMenuStateManagerImpl::ReplaceTopState(int32_t id, float delay) {
  const bool accepted = RequestState(id, true, true, delay);
  // A state that does not keep its selection starts from its default item the next time it is
  // shown.
  if (UiMenuStateBase* current = GetState(currentId_); current != nullptr && current->resetSelectionOnLeave)
    current->selectedIndex = current->defaultIndex;
  if (accepted) host_.PlayMenuSound(kMenuReplaceSound);
  return accepted;
}

// Looks for the topmost used entry above the bottom one. With 5, 19, 32 stacked and 32 current,
// slot 2 is freed and 19 requested. When the current state is not the top entry, as with one that
// is not stackable, the top itself is the target and nothing is freed. With only the bottom entry
// the result is false.
bool UiMenuStateManagerImpl::PopState(bool playSound, float delay) {
  ++counts_.pops;
  int32_t target = kNone;
  for (int32_t slot = kMenuStateStackSize - 1; slot >= 1; --slot) {  // the bottom entry stays
    if (stack_[slot] == kNone) continue;
    target = stack_[slot];
    if (target == currentId_) {
      stack_[slot] = kNone;
      target = stack_[slot - 1];
    }
    break;
  }
  bool result = false;
  if (target != kNone) {
    // Requested without a push, because the target is already on the stack and would otherwise
    // appear twice.
    result = RequestState(target, false, false, delay);
    if (UiMenuStateBase* current = GetState(currentId_); current != nullptr && current->resetSelectionOnLeave)
      current->selectedIndex = current->defaultIndex;
  }
  if (playSound) host_.PlayMenuSound(kMenuBackSound);
  return result;
}

void UiMenuStateManagerImpl::ResumePlay() {
  pendingId_ = kNone;
  if (!host_.HudKeepsPointer()) host_.SetCursorCapture(true);
}

// Keeps the topmost entry of the id and frees what lies above it: 5, 7, 19 trimmed above 7 leaves
// 5, 7. An id that is not stacked leaves the stack as it is.
void UiMenuStateManagerImpl::TrimStackAbove(int32_t id) {
  for (int32_t slot = kMenuStateStackSize - 1; slot >= 0; --slot) {
    if (stack_[slot] != id) continue;
    std::fill(stack_.begin() + slot + 1, stack_.end(), kNone);
    return;
  }
}

bool UiMenuStateManagerImpl::ApplyPendingState() {
  if (pendingId_ == kNone || pendingId_ == currentId_ || transitionDelay_ > 0.0f) return false;
  // This sets pendingId_ to kNone, so it has to come before the lookup below: pending is then
  // null, the current state is exited, and no state is entered.
  if (pendingId_ == kMenuStateResumePlay) ResumePlay();
  UiMenuStateBase* current = GetState(currentId_);
  UiMenuStateBase* pending = GetState(pendingId_);
  // An overlay does not make the state beneath exit; that state stays entered while the overlay is
  // current.
  if (current != nullptr && (pending == nullptr || pending->coversScreen)) {
    if (!current->OnExit(currentId_, pendingId_)) {
      // The refused request may already have pushed its id, so the stack is cut back to the state
      // that stays.
      pendingId_ = kNone;
      TrimStackAbove(currentId_);
      return false;
    }
    Log("MenuState: left %s", StateName(currentId_));
  }
  previousId_ = currentId_;
  currentId_ = pendingId_;
  pendingId_ = kNone;
  // Without a new state the cursor and the transition lock are left alone, so the capture
  // ResumePlay may have set survives.
  if (currentId_ == kNone) return true;
  UiMenuStateBase& entered = *states_[currentId_];
  UiMenuStateBase* previous = GetState(previousId_);
  // After an overlay, OnEnter is not called, as the state beneath it was not exited when the
  // overlay opened.
  if (previous == nullptr || previous->coversScreen) {
    entered.OnEnter(previousId_, currentId_);
    LogEntered(currentId_);
  }
  LockTransitionInput(kTransitionInputLockSeconds);
  // Done after the entry, and not under an overlay, where the previous state is still in use.
  if (previous != nullptr && entered.coversScreen) previous->DropHandedOverMovie();
  host_.SetCursorCapture(false);
  return true;
}

void UiMenuStateManagerImpl::LogEntered(int32_t id) {
  Log("MenuState: entered %s", StateName(id));
  if (enteredInOrder_.size() < kSummaryEntriesKept) enteredInOrder_.push_back(id);
}

void UiMenuStateManagerImpl::LogSummary() const {
  std::string entered;
  for (int32_t id : enteredInOrder_) entered += (entered.empty() ? "" : " ") + std::to_string(id);
  Log("Menus: states entered in order [%s], %u requests, %u pops, %u input codes routed, %u panel calls, %u option "
      "rows filled",
      entered.c_str(), counts_.requests, counts_.pops, counts_.inputCodesRouted, counts_.panelCalls,
      counts_.optionRowsFilled);
}

// Empties the stack but leaves currentId_ set, so the current state still gets its OnExit when the
// next change is applied. Without a current state the stack is emptied and nothing else happens.
void UiMenuStateManagerImpl::ExitAllStates() {
  UiMenuStateBase* current = GetState(currentId_);
  if (current != nullptr) {
    for (int32_t slot = kMenuStateStackSize - 1; slot >= 0; --slot) {
      UiMenuStateBase* stacked = GetState(stack_[slot]);
      if (stacked == nullptr) continue;
      if (stacked != current) {
        // A stacked state with the current one's movie number must not destroy that movie, since
        // the current state has yet to exit.
        if (stacked->movieNumber != current->movieNumber) {
          stacked->ReleasePanelValues();
          stacked->DestroyMovie();
        }
        stacked->DropHandedOverMovie();
      }
      stacked->OnStackCleared();
    }
  }
  stack_.fill(kNone);
}

bool UiMenuStateManagerImpl::CloseState(int32_t id) {
  if (!IsValidMenuStateId(id) || (currentId_ != id && pendingId_ != id)) return false;
  if (currentId_ == id) return PopState(false, 0.0f);
  pendingId_ = kNone;  // asked for but not yet shown: the request is taken back
  TrimStackAbove(currentId_);
  return true;
}

void UiMenuStateManagerImpl::SetPanelInstanceVisible(UiMenuStateBase& state, bool visible) {
  state.panelInstanceVisible = visible;
  if (state.panelInstance == nullptr) return;
  if (visible) {
    panelInstances_.Show(*state.panelInstance, state.panelMaterialSwapped);
    state.panelMaterialSwapped = false;
  } else {
    // A second hide may report no swap; keeping the earlier result lets the next Show still learn
    // of it.
    state.panelMaterialSwapped = panelInstances_.Hide(*state.panelInstance) || state.panelMaterialSwapped;
  }
}

void UiMenuStateManagerImpl::LoadPanelInstance(UiMenuStateBase& state, int32_t key) {
  // One header per state: either its instance is there already or the instance list is already
  // serving it.
  if (state.panelInstance != nullptr || panelInstances_.Serves(&state)) return;
  const uint16_t object = GlobalUiInfo::Current().FindThumbnail(key, GetCurrentLanguage());
  if (object == GlobalUiInfo::kNoResource) return;
  panelInstances_.Add(object, kPanelHeaderSpawnValue, &state, true, kPanelInstancePriority);
}

void UiMenuStateManagerImpl::ClearPanelInstances() {
  panelInstances_.RemoveAll();
  // The states hold plain pointers to the instances just removed, so each one is reset here.
  for (const std::unique_ptr<UiMenuStateBase>& state : states_)
    if (state != nullptr) {
      state->panelInstance = nullptr;
      state->panelMaterialSwapped = false;
    }
}

void UiMenuStateManagerImpl::ForgetMovie(const IScaleformMovieInstance* dying) {
  for (const std::unique_ptr<UiMenuStateBase>& state : states_)
    if (state != nullptr) state->ForgetMovie(dying);
}

bool UiMenuStateManagerImpl::IsStateOnStack(int32_t id) const {
  // Free slots hold kNone, so without the second test kNone would count as being on the stack.
  return std::find(stack_.begin(), stack_.end(), id) != stack_.end() && id != kNone;
}

int32_t UiMenuStateManagerImpl::FindStateByName(const char* name) const { return FindMenuStateIdByName(name); }

// Holds back repeat codes only, as RouteCode shows. The later end wins, so a short lock cannot cut
// a longer one: at 1000 ms, 0.1 seconds gives 1100, and a lock already running to 1300 stays.
void UiMenuStateManagerImpl::LockInput(float seconds) {
  const uint64_t until = host_.NowMs() + static_cast<uint64_t>(seconds * kMillisecondsPerSecond);
  inputLockUntil_ = std::max(inputLockUntil_, until);
}

// Kept apart from LockInput because DispatchInput applies this one to every press, not just to
// repeats.
void UiMenuStateManagerImpl::LockTransitionInput(float seconds) {
  const uint64_t until = host_.NowMs() + static_cast<uint64_t>(seconds * kMillisecondsPerSecond);
  transitionLockUntil_ = std::max(transitionLockUntil_, until);
}

void UiMenuStateManagerImpl::NotifySaveOperationDone() {
  if (UiMenuStateBase* current = GetState(currentId_)) current->OnSaveOperationDone();
}

void UiMenuStateManagerImpl::Update() {
  ++updateDepth_;
  const float step = host_.FrameSeconds();
  ApplyPendingState();
  UpdateCursorCapture();
  // A handler may call Update again, for instance through JumpToMultiplayerSearch. The inner call
  // applies the pending state but routes no input and steps no screen, so handlers do not nest.
  if (updateDepth_ == 1) {
    // Counted down after ApplyPendingState, so a change whose delay ends in this frame is applied
    // by the next Update.
    if (transitionDelay_ > 0.0f) transitionDelay_ = std::max(0.0f, transitionDelay_ - step);
    // A frame of 0.2 seconds gives the screen about 0.067, while the delay and the lingering
    // movies get the full 0.2.
    const float screenStep = std::min(step, kLongestMenuStep);
    DispatchInput();
    // Looked up again because a handler may have changed the current state through an inner
    // Update.
    if (UiMenuStateBase* current = GetState(currentId_)) current->Update(screenStep);
  }
  StepLingeringMovies(step);
  --updateDepth_;
}

void UiMenuStateManagerImpl::UpdateCursorCapture() {
  // Over the front-end scene the pointer follows the scene camera's wish, which the camera
  // layer does not tell the menus yet: the pointer stays free for the menus there.
  const int32_t* end = std::end(kFrontEndSceneStates);
  if (std::find(std::begin(kFrontEndSceneStates), end, currentId_) != end) host_.SetCursorCapture(false);
}

void UiMenuStateManagerImpl::DispatchInput() {
  UiMenuStateBase* state = GetState(currentId_);
  if (state == nullptr || transitionDelay_ > 0.0f || !state->inputAllowed || !state->inputReady) return;
  if (!host_.MenusMayTakeInput()) return;
  const uint64_t now = host_.NowMs();
  for (size_t i = 0; i < inputCodes_.size(); ++i) {
    // A handler's request stops the loop: one frame carries at most one request from input.
    if (pendingId_ != kNone || !state->inputReady) break;
    const int32_t code = inputCodes_[i];
    const bool down = host_.IsInputDown(code);
    const bool released = codeWasDown_[i] && !down;
    codeWasDown_[i] = down;
    // The transition lock stops presses only: the key's state is still recorded, and its release
    // is passed on below.
    if (down && now >= transitionLockUntil_) RouteCode(*state, code, now);
    if (released) {
      const bool back = code == kMenuCodeSelect && state->IsBackButtonSelected();
      state->OnButtonReleased(back ? kMenuCodeBack : code, 0);
    }
  }
}

// Repeat codes wait for the input lock, while other codes pass it, so a fresh press works even
// during a lock taken by the last move.
void UiMenuStateManagerImpl::RouteCode(UiMenuStateBase& state, int32_t code, uint64_t now) {
  if (IsMenuRepeatCode(code)) {
    if (now < inputLockUntil_) return;
    ++counts_.inputCodesRouted;
    state.OnButtonRepeat(code, 0);
    return;
  }
  ++counts_.inputCodesRouted;
  // With the back button selected, select arrives as back, so the screens need no test of their
  // own.
  const bool back = code == kMenuCodeSelect && state.IsBackButtonSelected();
  state.OnButtonDown(back ? kMenuCodeBack : code, 0);
}

void UiMenuStateManagerImpl::StepLingeringMovies(float seconds) {
  for (const std::unique_ptr<UiMenuStateBase>& state : states_)
    if (state != nullptr && state->lingerTimer >= 0.0f) state->StepLingeringMovie(seconds);
}

// Builds the stack main menu, multiplayer menu, search one state at a time. pendingId_ holds a
// single request, so each push needs its own Update before the next; two pushes in a row would
// skip the first state's entry.
void UiMenuStateManagerImpl::JumpToMultiplayerSearch() {
  // Passing through the hub's exit while the stack is rebuilt keeps its loaded characters.
  auto* hub = dynamic_cast<UiMenuStateMultiplayerMenu*>(states_[kMultiplayerMenuState].get());
  if (hub != nullptr) hub->keepInstances = true;
  if (currentId_ != kMultiplayerMenuState) {
    if (currentId_ != kMenuStateMainMenu) {
      pendingId_ = kMenuStateResumePlay;
      // Called while the old state is still current, since without one the stacked states would
      // not be released. The Update after it then exits that state.
      ExitAllStates();
      Update();
      PushState(kMenuStateMainMenu, 0.0f);
      Update();
    }
    PushState(kMultiplayerMenuState, 0.0f);
    Update();
  }
  // Shown as an overlay for its entry, the search screen leaves the multiplayer menu entered.
  UiMenuStateBase& search = *states_[kMultiplayerSearchState];
  search.coversScreen = false;
  PushState(kMultiplayerSearchState, 0.0f);
  Update();
  // Restored once the search screen is entered, so going back from it enters the multiplayer menu
  // again as after a full screen.
  search.coversScreen = true;
  if (hub != nullptr) hub->keepInstances = false;
}

// The statics are built on the first call and shared by later ones. The host comes first because
// the manager keeps a reference to it, and so it is also destroyed last.
UiMenuStateManagerImpl& CreateMenuStateManager() {
  static GameMenuStateHost host;
  static UiMenuStateManagerImpl* manager = [] {
    static UiMenuStateManagerImpl states(host);
    states.CreateStates();
    return &states;
  }();
  // A manager a test has put in its place stays.
  if (UiMenuStateManagerSlot().OnLeastDefault()) UiMenuStateManagerSlot().Install(*manager);
  return *manager;
}

}  // namespace zyn
