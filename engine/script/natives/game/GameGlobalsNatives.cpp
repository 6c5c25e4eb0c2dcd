/*
 * Translates numbered script calls into requests to the replaceable game services, and keeps a
 * small state of its own for what scripts read back. The natives unpack their arguments, call the
 * service current at that moment and store the answer in the result. The level names and the
 * difficulty copy live in one static state, shared by the natives, the level-start step and the
 * plain accessors at the end. When a level has started, its unit name is saved first and the event
 * is raised after.
 */
#include "engine/script/natives/game/GameGlobalsNatives.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/game/GameGlobals.h"
#include "engine/script/natives/game/GameGlobalsServices.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/events/TypeEvents.h"

namespace zyn {

namespace {

// PushLevelName moves entry 0 to entry 1 by hand, so a larger history also needs a longer shift
// there.
constexpr uint32_t kHistoryEntries = 2;
constexpr uint32_t kPausedState = 2;
constexpr uint32_t kPauseState5 = 5;
constexpr int32_t kMenuReturnReason = 2;
constexpr int32_t kMenuReturnArgument = 3;
constexpr int32_t kLowestDifficulty = 0;
constexpr int32_t kHighestDifficulty = 2;
// Takes the place of a stored profile difficulty outside 0 to 2 when SetDifficulty compares it
// with the new one.
constexpr int32_t kResetDifficulty = 1;

struct GameGlobalsState {
  char history[kHistoryEntries][kLevelNameBytes] = {};
  char levelStartUnit[kLevelNameBytes] = {};
  int32_t difficulty = 0;
};

GameGlobalsState& GlobalsState() {
  static GameGlobalsState state;
  return state;
}

// Names longer than an entry are cut to it.
void CopyLevelName(char (&entry)[kLevelNameBytes], const char* name) {
  // snprintf ends the text with a zero within the entry: a name of 300 characters keeps its first
  // 255. A null name gives an empty entry.
  snprintf(entry, sizeof entry, "%s", name != nullptr ? name : "");
}

// The fallback the slot is built with. It remembers only the start-unit name; since
// ProfileDifficulty answers false, SetDifficulty then changes nothing but the global copy.
class LeastGameGlobalsServices final : public GameGlobalsServices {
 public:
  const char* StartUnitName() override { return startUnit_; }
  void SetStartUnitName(const char* name) override { CopyLevelName(startUnit_, name); }
  void RequestLevelLoad(const char* level) override { Log("[Script] level load of %s asked: no game flow", level); }
  void SetLevelStartHold(bool) override {}
  void SetDeferredLeave() override {}
  void ReturnToMainMenu(int32_t, int32_t) override {}
  bool IsInMainMenu() override { return false; }
  void QueueProfileSlotLoad() override {}
  bool HasSaveInProfileSlot() override { return false; }
  void LoadSlotZeroWhenPresent() override {}
  void ToggleProfileOptionBits() override {}
  bool ProfileDifficulty(int32_t*) override { return false; }
  void SetProfileDifficulty(int32_t, bool) override {}
  void SetScriptPause(bool) override {}
  uint32_t GamePauseState() override { return 0; }
  bool IsCinematicActive() override { return false; }
  void SetDisplayGamma(float) override {}
  int32_t CurrentGameMode() override { return 0; }
  int32_t ObjectiveState(int32_t) override { return 0; }

 private:
  char startUnit_[kLevelNameBytes] = {};
};

// Asked anew for each call rather than cached, so a service put in the slot later is used from the
// next native on.
GameGlobalsServices& GlobalsServices() { return GetGameGlobalsServices(); }

void RaiseFirstEvent(void* self, uint32_t, const uint32_t*, void*) {
  RaiseTypeEvent(static_cast<ScriptObject*>(self), TypeEvent::kGlobalsFirst, 0, nullptr);
}

// Leaves the result untouched, so a caller gets no answer from it.
void GlobalsNoEffect(void*, uint32_t, const uint32_t*, void*) {}
void GlobalsAnswerTrue(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, true); }

void LoadLevel(void*, uint32_t n, const uint32_t* a, void*) { GlobalsServices().RequestLevelLoad(TextArgument(n, a, 0)); }
void SetStartUnit(void*, uint32_t n, const uint32_t* a, void*) { GlobalsServices().SetStartUnitName(TextArgument(n, a, 0)); }
void GetStartUnit(void*, uint32_t, const uint32_t*, void* result) { StoreTextResult(result, GlobalsServices().StartUnitName()); }

void PushLevelName(void*, uint32_t n, const uint32_t* a, void*) {
  GameGlobalsState& state = GlobalsState();
  // The older name has to be moved before entry 0 is overwritten. Pushing A, B and then C leaves C
  // in entry 0 and B in entry 1. An empty entry 0 is not moved, so entry 1 keeps its name.
  if (state.history[0][0] != '\0') memcpy(state.history[1], state.history[0], kLevelNameBytes);
  CopyLevelName(state.history[0], TextArgument(n, a, 0));
}

void HoldLevelStart(void*, uint32_t n, const uint32_t* a, void*) { GlobalsServices().SetLevelStartHold(BoolArgument(n, a, 0)); }
void DeferLeave(void*, uint32_t, const uint32_t*, void*) { GlobalsServices().SetDeferredLeave(); }
void LoadProfileSlot(void*, uint32_t, const uint32_t*, void*) { GlobalsServices().QueueProfileSlotLoad(); }
void HasProfileSave(void*, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, GlobalsServices().HasSaveInProfileSlot());
}
void LoadSlotZero(void*, uint32_t, const uint32_t*, void*) { GlobalsServices().LoadSlotZeroWhenPresent(); }
void BackToMainMenu(void*, uint32_t, const uint32_t*, void*) {
  GlobalsServices().ReturnToMainMenu(kMenuReturnReason, kMenuReturnArgument);
}
void ToggleOptions(void*, uint32_t, const uint32_t*, void*) { GlobalsServices().ToggleProfileOptionBits(); }

void SetDifficulty(void*, uint32_t n, const uint32_t* a, void*) {
  // The argument is the script address of the difficulty, not the number itself; a null address
  // changes neither the profile nor the global copy.
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  if (value == nullptr) return;
  const auto difficulty = static_cast<int32_t>(LoadWord(value));
  GameGlobalsServices& services = GlobalsServices();
  int32_t stored = 0;
  // The old value is read only to decide the changed flag. With 0 stored and 2 asked for, the flag
  // is true during play and false in the main menu, while the 2 is handed over in both cases.
  if (services.ProfileDifficulty(&stored)) {
    if (stored < kLowestDifficulty || stored > kHighestDifficulty) stored = kResetDifficulty;
    services.SetProfileDifficulty(difficulty, difficulty != stored && !services.IsInMainMenu());
  }
  // Set with or without a profile; GetDifficulty reads this copy and never the profile.
  GlobalsState().difficulty = difficulty;
}

void GetDifficulty(void*, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, GlobalsState().difficulty); }
void Pause(void*, uint32_t n, const uint32_t* a, void*) { GlobalsServices().SetScriptPause(BoolArgument(n, a, 0)); }
void IsPaused(void*, uint32_t, const uint32_t*, void* result) {
  // Only state 2 counts as paused here; state 5 has its own native, so the two never answer true
  // together for the same state.
  StoreBoolResult(result, GlobalsServices().GamePauseState() == kPausedState);
}
void IsPauseState5(void*, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, GlobalsServices().GamePauseState() == kPauseState5);
}
// Answers the name saved at level start, whereas GetStartUnit asks the service for the present
// one, which SetStartUnit may have changed since.
void GetLevelStartUnit(void*, uint32_t, const uint32_t*, void* result) { StoreTextResult(result, GlobalsState().levelStartUnit); }
void CinematicActive(void*, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, GlobalsServices().IsCinematicActive());
}
void SetGamma(void*, uint32_t n, const uint32_t* a, void*) { GlobalsServices().SetDisplayGamma(FloatArgument(n, a, 0)); }
void GameMode(void*, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, GlobalsServices().CurrentGameMode()); }
void Objective(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreIntResult(result, GlobalsServices().ObjectiveState(IntArgument(n, a, 0)));
}

// The numbers run from 0 to 27 without gaps. Numbers 1, 13, 14, 15 and 25 share the function
// without effect, which keeps their places filled.
constexpr BuiltNative kGameGlobalsNatives[] = {
    {0, &RaiseFirstEvent}, {1, &GlobalsNoEffect},        {2, &LoadLevel},       {3, &SetStartUnit},
    {4, &GetStartUnit},    {5, &PushLevelName},   {6, &HoldLevelStart},  {7, &DeferLeave},
    {8, &LoadProfileSlot}, {9, &HasProfileSave},  {10, &LoadSlotZero},   {11, &GlobalsAnswerTrue},
    {12, &BackToMainMenu}, {13, &GlobalsNoEffect},       {14, &GlobalsNoEffect},       {15, &GlobalsNoEffect},
    {16, &ToggleOptions},  {17, &SetDifficulty},  {18, &GetDifficulty},  {19, &Pause},
    {20, &IsPaused},       {21, &IsPauseState5},  {22, &GetLevelStartUnit}, {23, &CinematicActive},
    {24, &SetGamma},       {25, &GlobalsNoEffect},       {26, &GameMode},       {27, &Objective},
};

}  // namespace

ServiceSlot<GameGlobalsServices>& GameGlobalsServicesSlot() {
  // Built before the slot that receives it, and therefore destroyed after it, as function statics
  // go in reverse order.
  static LeastGameGlobalsServices least;
  static ServiceSlot<GameGlobalsServices> slot(least);
  return slot;
}

GameGlobalsServices& GetGameGlobalsServices() { return GameGlobalsServicesSlot().Get(); }

std::span<const BuiltNative> GameGlobalsBaseNatives() { return kGameGlobalsNatives; }

void OnLevelLoadedAndStarted() {
  // Saved before the event is raised, so a handler that asks for the level-start unit already gets
  // the name of the new level.
  CopyLevelName(GlobalsState().levelStartUnit, GlobalsServices().StartUnitName());
  RaiseTypeEvent(GameGlobalsObject(), TypeEvent::kLevelStarted, 0, nullptr);
}

const char* LevelStartUnitName() { return GlobalsState().levelStartUnit; }

// Entry 0 is the newest name and 1 the one before; a higher index gives an empty text. The pointer
// leads into the static state, so a later push changes what it shows.
const char* LevelNameHistory(uint32_t entry) { return entry < kHistoryEntries ? GlobalsState().history[entry] : ""; }

int32_t GlobalDifficulty() { return GlobalsState().difficulty; }

// Overwrites the state in place, so name pointers handed out earlier stay valid and now read as
// empty. The start-unit name kept by the services is not affected.
void ResetGameGlobalsState() { GlobalsState() = GameGlobalsState{}; }

}  // namespace zyn
