#pragma once
// The menu-state manager: owns the 85 screens by id, the stack of the states the player
// walked through, the current, pending and previous ids, the transition delay and the two
// input locks. Requests only record a pending change (and push or replace on the stack); the
// per-frame Update applies it, steps the current screen and routes the held input codes to it.
//
//   zyn::UiMenuStateManagerImpl& states = zyn::CreateMenuStateManager();   // once, at start-up
//   states.PushState(zyn::kMenuStatePause, 0.0f);
//   states.Update();                       // the pause screen is entered now
//   states.PopState(true, 0.5f);           // back, once its panel has animated out
//
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/PanelInstanceList.h"
#include "game/ui/menus/UiMenuStateBase.h"

namespace zyn {

class IScaleformMovieInstance;
class MenuStateHost;

/// Entries of the state stack.
inline constexpr int32_t kMenuStateStackSize = 32;
/// The pending id that closes every menu and hands control back to the game.
inline constexpr int32_t kMenuStateResumePlay = kMenuPendingExitAll;

class UiMenuStateManagerImpl final : public UiMenuStateManager {
 public:
  /// The manager made last (null once it is gone): the movies' calls find their screens by it.
  /// `objects` serve the panel instances.
  explicit UiMenuStateManagerImpl(MenuStateHost& host, PanelObjects& objects = GamePanelObjects());
  ~UiMenuStateManagerImpl() override;
  static UiMenuStateManagerImpl* Instance() { return instance_; }
  /// The game the screens ask for their movies, sounds and captions.
  MenuStateHost& Host() const { return host_; }
  UiMenuStateManagerImpl(const UiMenuStateManagerImpl&) = delete;
  UiMenuStateManagerImpl& operator=(const UiMenuStateManagerImpl&) = delete;

  /// Fills the 85 ids from the state table (generic screens until their own are built) and
  /// registers the watched input codes. Run once, right after construction.
  void CreateStates();
  /// Puts `state` in the slot of its id in place of the one there (a screen built later).
  void SetState(std::unique_ptr<UiMenuStateBase> state);

  /// The request core: false only for an id that is no state (or none).
  bool RequestState(int32_t id, bool push, bool replaceTop, float delay);
  bool PushState(int32_t id, float delay) override;
  bool ReplaceTopState(int32_t id, float delay);
  /// Back one step on the stack; false when there is nowhere to go back to.
  bool PopState(bool playSound, float delay);
  /// Applies the pending request; true when the current state changed.
  bool ApplyPendingState();

  UiMenuStateBase* GetState(int32_t id) const { return IsValidMenuStateId(id) ? states_[id].get() : nullptr; }
  UiMenuStateBase& GetStateUnchecked(int32_t id) const { return *states_[id]; }
  bool IsStateOnStack(int32_t id) const;
  int32_t FindStateByName(const char* name) const;
  /// The state's name as the table gives it ("counter" for the id without a screen).
  const char* StateName(int32_t id) const { return GetMenuStateEntry(id).name; }

  /// Holds back the repeat codes for `seconds` (the later of this and an earlier lock holds).
  void LockInput(float seconds);
  /// Holds back every code for `seconds`.
  void LockTransitionInput(float seconds);
  double GetInputLockUntil() const { return static_cast<double>(inputLockUntil_); }
  float GetTransitionLockTime() const { return static_cast<float>(transitionLockUntil_); }
  void NotifySaveOperationDone();
  /// The scene instances spawned for the screens' panels.
  PanelInstanceList& PanelInstances() { return panelInstances_; }
  /// Stores the state's wish and, when it has its panel instance, shows or hides it.
  void SetPanelInstanceVisible(UiMenuStateBase& state, bool visible);
  /// Unless the state has (or waits for) its panel instance: spawns the object of the key's
  /// header in the current language for it. A key without a header adds nothing.
  void LoadPanelInstance(UiMenuStateBase& state, int32_t key);
  /// Removes every panel instance; no state holds one after.
  void ClearPanelInstances();
  /// `dying` is being destroyed: every state that runs it or lets it linger lets it go.
  void ForgetMovie(const IScaleformMovieInstance* dying);
  /// Closes the menus and walks to the multiplayer search screen over the multiplayer menu.
  void JumpToMultiplayerSearch();

  int32_t CurrentId() const { return currentId_; }
  int32_t PendingId() const { return pendingId_; }
  int32_t PreviousId() const { return previousId_; }
  float TransitionDelay() const { return transitionDelay_; }
  int32_t StackEntry(int32_t slot) const { return stack_[slot]; }
  const std::vector<int32_t>& WatchedInputCodes() const { return inputCodes_; }

  /// What the menus did since start-up, for the log's closing line.
  struct Counts {
    uint32_t requests = 0;
    uint32_t pops = 0;
    uint32_t inputCodesRouted = 0;
    uint32_t panelCalls = 0;
    uint32_t optionRowsFilled = 0;
  };
  const Counts& GetCounts() const { return counts_; }
  /// The states entered since start, in order (the first 64), as the "Menus:" line shows them.
  const std::vector<int32_t>& EnteredInOrder() const { return enteredInOrder_; }
  /// A screen's call reached its panel's movie.
  void CountPanelCall() { ++counts_.panelCalls; }
  /// An option screen filled one of its rows (a spinner's or a slider's values) for the first
  /// time since it showed its tabs.
  void CountOptionRowFilled() { ++counts_.optionRowsFilled; }
  /// Logs the "Menus:" line: the states entered in order, the requests, pops, routed codes,
  /// panel calls and option rows filled.
  void LogSummary() const;

  // UiMenuStateManager: the game flow's view.
  void Update() override;
  bool PopState() override { return PopState(false, 0.0f); }
  bool PopStateWithBackSound() override { return PopState(true, 0.0f); }
  bool ReplaceTopState(int32_t id) override { return ReplaceTopState(id, 0.0f); }
  void ExitAllStates() override;
  bool IsOnStack(int32_t id) const override { return IsStateOnStack(id); }
  bool CloseState(int32_t id) override;
  void InputStep() override {}  // input is routed by Update, after the pending change
  uint16_t CurrentIndex() const override { return static_cast<uint16_t>(currentId_); }
  void RequestExitAll() override { pendingId_ = kMenuStateResumePlay; }

 private:
  void ResumePlay();
  /// Frees every stack entry above the topmost one holding `id`.
  void TrimStackAbove(int32_t id);
  void UpdateCursorCapture();
  void DispatchInput();
  void RouteCode(UiMenuStateBase& state, int32_t code, uint64_t now);
  void StepLingeringMovies(float seconds);
  void LogEntered(int32_t id);
  void RegisterWatchedInputs();

  static UiMenuStateManagerImpl* instance_;
  MenuStateHost& host_;
  std::array<std::unique_ptr<UiMenuStateBase>, kMenuStateCount> states_;
  std::array<int32_t, kMenuStateStackSize> stack_;
  int32_t currentId_ = -1;
  int32_t pendingId_ = -1;
  int32_t previousId_ = -1;
  std::vector<int32_t> inputCodes_;
  std::vector<bool> codeWasDown_;
  uint64_t inputLockUntil_ = 0;
  uint64_t transitionLockUntil_ = 0;
  float transitionDelay_ = 0.0f;
  int32_t updateDepth_ = 0;
  Counts counts_;
  std::vector<int32_t> enteredInOrder_;
  PanelInstanceList panelInstances_;
};

/// Builds the manager with the game's host once and fills its states; installs it as the
/// game's menu-state manager where no other has been put in place. Later calls build nothing.
UiMenuStateManagerImpl& CreateMenuStateManager();

}  // namespace zyn
