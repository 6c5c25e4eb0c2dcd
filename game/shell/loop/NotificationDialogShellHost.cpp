/*
 * Connects the notification system to the running shell through two hosts. The base host supplies
 * input action states, frame time and sounds; the dialog host opens the Flash movie, calls into
 * it, steers the cursor and registers the input veto. Calls coming back from the movie go first to
 * the dialog's own handler and then to the one the menu manager had set. The movie is remembered
 * by id and looked up again for each use, so a movie that has gone away turns the calls into
 * no-ops.
 */
#include "game/shell/loop/NotificationDialogShellHost.h"

#include <map>
#include <memory>

#include "engine/core/notify/NotificationHost.h"
#include "engine/file/LocalizedText.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/plex/SoundPlex.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputActionEvaluator.h"
#include "game/shell/input/InputActionTypes.h"
#include "game/shell/input/InputActionVetoListener.h"
#include "game/shell/input/PlayerInput.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/window/GameWindow.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieExternalInterface.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/notify/NotificationDisplayManager.h"

namespace zyn {
namespace {

// The string table's dialog buttons: a message's, then a prompt's first and second.
constexpr int32_t kMessageButtonText = 30;
constexpr int32_t kPromptButtonTexts[] = {31, 32};
// What the dialog movie's script listeners hear when a notification closes.
constexpr const char* kNotificationClosedEvent = "NotificationClosed";
constexpr uint32_t kNoMovie = 0;
constexpr int32_t kCallNotTaken = -1;

// The handler the menu manager gave the dialog movie: every call the dialog's own handler
// leaves goes on to it, so the movie's other calls keep their routes.
ScaleformCallHandler gMenuHandler = nullptr;
uint32_t gMenuHandlerValue = 0;

// Offers the call to the dialog first. Only an answer of -1 passes it on, with the menu handler's
// own saved value in place of the one received here; any other answer ends the routing. With no
// saved handler the -1 goes back to the caller.
int32_t HandleDialogMovieCall(IScaleformMovieInstance* instance, const char* method, const flashkit::Value* args,
                              uint32_t count, uint32_t value) {
  const int32_t taken = HandleNotificationDialogCall(instance, method, args, count, value);
  if (taken != kCallNotTaken || gMenuHandler == nullptr) return taken;
  return gMenuHandler(instance, method, args, count, gMenuHandlerValue);
}

// The base's input action states are the input layer's type states; its frame time the
// main loop's; its sounds the sound layer's, held by notification id while they play.
class ShellNotificationHost final : public NotificationHost {
 public:
  int32_t GetActionState(int32_t type) const override {
    // A type outside the table reads as state 0, and the setter below ignores it, so neither can
    // index past the array.
    return InRange(type) ? GetInputActionTypeStates().state[type] : 0;
  }
  void SetActionState(int32_t type, int32_t state) override {
    if (InRange(type)) GetInputActionTypeStates().state[type] = state;
  }
  bool LastChangeWithoutTakeover() const override { return false; }
  uint32_t FrameMilliseconds() const override { return GetGameFlowState().frameMs; }
  void PlayNotificationSound(int32_t notificationId, int32_t soundId) override {
    // Handles of sounds that ended are empty: let them go before holding another.
    for (auto entry = sounds_.begin(); entry != sounds_.end();)
      entry = entry->second.Get() == nullptr ? sounds_.erase(entry) : std::next(entry);
    // One sound per notification id: the old one stops before a new one starts. This comes before
    // the test for a negative sound id, so playing sound -1 simply silences the notification.
    StopNotificationSound(notificationId);
    if (soundId < 0) return;
    // Indexing creates an empty handle in the map for the sound layer to fill. Map entries keep
    // their address when others are added or erased.
    PlaySoundById(&sounds_[notificationId], static_cast<uint32_t>(soundId));
  }
  void StopNotificationSound(int32_t notificationId) override {
    const auto found = sounds_.find(notificationId);
    if (found == sounds_.end()) return;
    // The handle is empty once the sound has ended, so only a live owner is stopped; the entry
    // goes either way.
    if (SoundOwner* owner = found->second.Get()) owner->Stop(kSoundStopNormal);
    sounds_.erase(found);
  }

 private:
  static bool InRange(int32_t type) { return type >= 0 && type < static_cast<int32_t>(kInputActionTypeCount); }

  std::map<int32_t, SoundHandle> sounds_;
};

class DialogVeto final : public InputActionVetoListener {
 public:
  explicit DialogVeto(NotificationDisplayManager& manager) : manager_(manager) {}
  // The decision rests on the action type alone, so every slot gets the same answer.
  bool Allow(int type, int /*slot*/) override { return manager_.AllowsInputAction(type); }

 private:
  NotificationDisplayManager& manager_;
};

class ShellDialogHost final : public NotificationDialogHost {
 public:
  NotificationScreen TopLevelState() override {
    switch (GetMainTracker().currentState) {
      case MainTracker::kPlayGame: return NotificationScreen::kPlayGame;
      case MainTracker::kMainMenu: return NotificationScreen::kMainMenu;
      // Every other top-level state, whatever it is, counts as kOther.
      default: return NotificationScreen::kOther;
    }
  }
  bool OpenDialogMovie() override {
    IScaleformMovieInstance* movie = GetMenuManagerImpl().LoadPlayerMovie(kNotificationDialogMovie, nullptr, 0);
    if (movie == nullptr) return false;
    // The handler is saved only when it is not already this file's. If the movie were loaded again
    // with HandleDialogMovieCall still in place, saving it would make the function forward untaken
    // calls to itself without end.
    if (ScaleformMovieExternalInterface* external = Full(movie) != nullptr ? Full(movie)->ExternalInterface() : nullptr;
        external != nullptr && external->Handler() != &HandleDialogMovieCall) {
      gMenuHandler = external->Handler();
      gMenuHandlerValue = external->HandlerValue();
    }
    movie->SetCallHandler(&HandleDialogMovieCall, 0);
    // Kept as an id, not a pointer, because the movie can close without this host being told.
    movieId_ = movie->Id();
    return true;
  }
  void ReleaseDialogMovie() override {
    if (IScaleformMovieInstance* movie = Movie()) movie->Close(false);
    // Cleared even if the movie was already gone, so later calls find none until the next open.
    movieId_ = kNoMovie;
  }
  void InvokeDialog(const char* path, const flashkit::Value* args, uint32_t count) override {
    if (IScaleformMovieInstance* movie = Movie()) movie->Invoke(path, nullptr, args, count, "");
  }
  bool ReadDialogVariable(const char* path, flashkit::Value* out) override {
    IScaleformMovieInstance* movie = Movie();
    // False means there is no movie or the variable could not be read; without a movie the output
    // stays untouched.
    return movie != nullptr && movie->GetVariable(out, path, "");
  }
  void TellDialogListeners(int32_t id, int32_t answer, int32_t user) override {
    // Only a full instance can forward to script listeners, so a missing or child movie drops the
    // event.
    ScaleformMovieInstance* movie = Full(Movie());
    if (movie == nullptr) return;
    const flashkit::Value args[] = {flashkit::Value(static_cast<double>(id)), flashkit::Value(static_cast<double>(answer)),
                                    flashkit::Value(static_cast<double>(user))};
    movie->ForwardCallToScripts(kNotificationClosedEvent, args, 3);
  }
  const char* LocalizeText(int32_t textId) override { return GetLocalizedString(textId); }
  const char* MessageButtonText() override { return GetLocalizedString(kMessageButtonText); }
  // Button 0 picks text 31; any other number picks text 32, which keeps the index inside the two
  // entries.
  const char* PromptButtonText(int32_t button) override { return GetLocalizedString(kPromptButtonTexts[button != 0]); }
  int32_t MouseCaptureMode() override { return GetCursorMode(); }
  void SetMouseCaptureMode(int32_t mode, bool hold) override { SetCursorMode(mode, hold ? 1 : 0); }
  bool EndMouseCaptureHold() override { return ReleaseCursorModeLock(); }
  void CentreCursor() override { CenterCursor(); }
  void RegisterInputVeto(NotificationDisplayManager& manager) override {
    veto_ = std::make_unique<DialogVeto>(manager);
    if (InputActionEvaluator* evaluator = Evaluator()) evaluator->AddVetoListener(veto_.get());
  }
  void UnregisterInputVeto(NotificationDisplayManager&) override {
    // The evaluator must let go of the listener before the reset below destroys it, or it would
    // keep a dangling pointer. Without an evaluator only the object is freed.
    if (InputActionEvaluator* evaluator = Evaluator(); evaluator != nullptr && veto_ != nullptr)
      evaluator->RemoveVetoListener(veto_.get());
    veto_.reset();
  }

 private:
  // The movie while the Flash manager still holds it.
  IScaleformMovieInstance* Movie() const {
    return movieId_ == kNoMovie ? nullptr : GetScaleformManager().FindInstance(movieId_);
  }
  // A full instance (a child of another movie's instance has no interface of its own).
  static ScaleformMovieInstance* Full(IScaleformMovieInstance* movie) {
    // The child test guards the static cast, which checks nothing itself.
    return movie != nullptr && !movie->IsChild() ? static_cast<ScaleformMovieInstance*>(movie) : nullptr;
  }
  static InputActionEvaluator* Evaluator() {
    PlayerInput* input = Input::GetPlayerInput(0);
    return input != nullptr ? input->GetEvaluator() : nullptr;
  }

  uint32_t movieId_ = kNoMovie;
  std::unique_ptr<DialogVeto> veto_;
};

}  // namespace

void InstallNotificationDialogs() {
  // Both hosts are static because they are used long after this function returns. The base host is
  // put in its slot before the display manager is created.
  static ShellNotificationHost baseHost;
  static ShellDialogHost dialogHost;
  NotificationHostSlot().Install(baseHost);
  CreateNotificationDisplayManager(dialogHost);
}

}  // namespace zyn
