// The game base's natives of time, flags and variables: the game-globals object, the
// script's time-scale channel, the game clock, sound modes, the loading question and the
// global named variables. The event sends and the world natives have files of their own.

#include "game/shell/scripts/natives/GameBaseNatives.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/natives/game/GameGlobals.h"
#include "engine/sound/SoundModeRequests.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/shell/tracker/MainTracker.h"

namespace zyn {

namespace {

// The time-scale channel scripts own, and the channel time of the natives without one.
constexpr int32_t kScriptTimeScaleChannel = 6;
// Used by the natives that take no time argument; the timed ones pass their own.
constexpr float kScriptChannelDefaultMs = 33.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr float kNoLastChange = -1.0f;
// The game-state flag that counts as loading besides the level load itself.
constexpr uint32_t kLoadingStateFlag = 0x100;

// All six time-scale setters end here and share one channel, so the latest call decides both
// factors. With `reset` the channel is cleared and the factors and time are not used.
void GameSetScriptTimeScale(float factorA, float factorB, bool reset, float channelMs) {
  TimeScaleManager& manager = GetTimeScaleManager();
  if (reset) {
    manager.ResetChannel(kScriptTimeScaleChannel);
    return;
  }
  // The channel is filled as a local and handed over in one call, so the manager is never given a
  // half-set one.
  TimeScaleChannel channel;
  channel.Init(kScriptTimeScaleChannel, factorA, factorB);
  channel.active = 0;
  channel.pending = 1;
  // The world clock and the blend duration are both in milliseconds; the timed natives convert
  // their seconds before they call.
  channel.startTime = static_cast<float>(GetGameFlowState().worldClockMs);
  channel.blendDuration = channelMs;
  channel.lastChangeTime = kNoLastChange;
  manager.SetChannel(channel);
}

// The result gets the object's 32-bit script word, not a native pointer, which would not fit in
// one word.
void GameGlobals(void*, uint32_t, const uint32_t*, void* result) {
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(GameGlobalsObject()).Word());
}

// Fills positions 1 and 66, and leaves the result unwritten.
void GameNothing(void*, uint32_t, const uint32_t*, void*) {}

void GameAnswerFalse(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }

// The second factor goes in as 1, so one set earlier by TimeScaleSecond is not carried over: a
// second factor of 0.5 followed by a first of 0.8 asks for 0.8 and 1. A factor of exactly 1 resets
// the channel, and with it both factors.
void TimeScaleFirst(void*, uint32_t n, const uint32_t* a, void*) {
  const float factor = FloatArgument(n, a, 0);
  GameSetScriptTimeScale(factor, 1.0f, factor == 1.0f, kScriptChannelDefaultMs);
}

// The mirror of TimeScaleFirst: here the first factor goes in as 1.
void TimeScaleSecond(void*, uint32_t n, const uint32_t* a, void*) {
  const float factor = FloatArgument(n, a, 0);
  GameSetScriptTimeScale(1.0f, factor, factor == 1.0f, kScriptChannelDefaultMs);
}

// The way to hold both factors away from 1 at once. It resets only when both are exactly 1; 1 and
// 0.5 still set the channel.
void TimeScaleBoth(void*, uint32_t n, const uint32_t* a, void*) {
  const float first = FloatArgument(n, a, 0);
  const float second = FloatArgument(n, a, 1);
  GameSetScriptTimeScale(first, second, first == 1.0f && second == 1.0f, kScriptChannelDefaultMs);
}

// Argument 1 is the blend time in seconds: a factor of 0.5 over 2 gives factors 0.5 and 1 with a
// blend of 2000 ms. With a factor of 1 the time has no effect, since the reset ignores it.
void TimedTimeScaleFirst(void*, uint32_t n, const uint32_t* a, void*) {
  const float factor = FloatArgument(n, a, 0);
  GameSetScriptTimeScale(factor, 1.0f, factor == 1.0f, FloatArgument(n, a, 1) * kMillisecondsPerSecond);
}

void TimedTimeScaleSecond(void*, uint32_t n, const uint32_t* a, void*) {
  const float factor = FloatArgument(n, a, 0);
  GameSetScriptTimeScale(1.0f, factor, factor == 1.0f, FloatArgument(n, a, 1) * kMillisecondsPerSecond);
}

// With two factors in front, the time in seconds moves to argument 2.
void TimedTimeScaleBoth(void*, uint32_t n, const uint32_t* a, void*) {
  const float first = FloatArgument(n, a, 0);
  const float second = FloatArgument(n, a, 1);
  GameSetScriptTimeScale(first, second, first == 1.0f && second == 1.0f, FloatArgument(n, a, 2) * kMillisecondsPerSecond);
}

void GameTimeScale(void*, uint32_t, const uint32_t*, void* result) {
  StoreFloatResult(result, GetTimeScaleManager().GetTimeScale());
}

void GameTimeScaleSecond(void*, uint32_t, const uint32_t*, void* result) {
  StoreFloatResult(result, GetTimeScaleManager().GetFactorB());
}

// Seconds of the world clock, the same clock that stamps a channel's start: 1500 ms is answered as
// 1.5.
void GameClock(void*, uint32_t, const uint32_t*, void* result) {
  StoreFloatResult(result, static_cast<float>(GetGameFlowState().worldClockMs) / kMillisecondsPerSecond);
}

// A mode outside the known range becomes mode 0 and the request is still made, with the level
// given.
void GameSoundMode(void*, uint32_t n, const uint32_t* a, void*) {
  int32_t mode = IntArgument(n, a, 0);
  if (mode < 0 || mode >= kSoundModeCount) mode = 0;
  const float level = FloatArgument(n, a, 1);
  // Truncated toward zero; a level beyond an int's range (or not a number) asks for none.
  const bool inRange = std::isfinite(level) && std::fabs(level) < 2147483520.0f;
  // The cast is undefined for a value an int can't hold, hence the check. 2147483520 is the
  // largest float below 2^31, and it is itself left out by the strict comparison. A level of 2.9
  // becomes 2, -2.9 becomes -2, and infinity or NaN becomes 0.
  GetSoundModeRequests().SetSoundModeRequest(mode, inRange ? static_cast<int32_t>(level) : 0);
}

// True also when the argument names no object, so a script can't tell a missing object from an
// empty one by this answer.
void GameHasNoMembers(void*, uint32_t n, const uint32_t* a, void* result) {
  const ScriptObject* object = ObjectOf<ScriptObject>(WordArgument(n, a, 0));
  StoreBoolResult(result, object == nullptr || object->Members() == nullptr);
}

// Either sign is enough: the tracker being in its level-load state, or the flag being set in the
// flow state.
void GameIsLoading(void*, uint32_t, const uint32_t*, void* result) {
  const bool loadingLevel = GetMainTracker().currentState == MainTracker::kLoadLevel;
  StoreBoolResult(result, loadingLevel || (GetGameFlowState().flagsB & kLoadingStateFlag) != 0);
}

// A global variable named by the whole text: a scope prefix in it is part of the name.
VariableRef GameGlobalVariable(uint32_t n, const uint32_t* a) {
  // Getters, setters and the removal all build their reference here from argument 0, so a given
  // text leads each of them to the same variable.
  Symbol name;
  Symbol::FromName(name, TextArgument(n, a, 0), true);
  return VariableRef(VariableRef::kGlobal, name);
}

void GameSetIntVariable(void*, uint32_t n, const uint32_t* a, void*) { GameGlobalVariable(n, a).SetInt(IntArgument(n, a, 1)); }

void GameSetFloatVariable(void*, uint32_t n, const uint32_t* a, void*) {
  GameGlobalVariable(n, a).SetFloat(FloatArgument(n, a, 1));
}

// The variable stores the bool as the number 1 or 0.
void GameSetBoolVariable(void*, uint32_t n, const uint32_t* a, void*) {
  GameGlobalVariable(n, a).SetBool(BoolArgument(n, a, 1) ? 1 : 0);
}

// The vector is read before the variable is touched, so an unreadable one leaves the old value in
// place instead of storing zeros.
void GameSetVectorVariable(void*, uint32_t n, const uint32_t* a, void*) {
  float vector[3];
  if (!ReadFloats(WordArgument(n, a, 1), vector, 3)) return;
  GameGlobalVariable(n, a).SetVector(vector[0], vector[1], vector[2]);
}

void GameGetIntVariable(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreIntResult(result, GameGlobalVariable(n, a).GetInt());
}

void GameGetFloatVariable(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreFloatResult(result, GameGlobalVariable(n, a).GetFloat());
}

void GameGetBoolVariable(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreBoolResult(result, GameGlobalVariable(n, a).GetBool());
}

// Writes four floats, though the setter takes three, so the result must have room for all four
// words.
void GameGetVectorVariable(void*, uint32_t n, const uint32_t* a, void* result) {
  const Vector4 vector = GameGlobalVariable(n, a).GetVector();
  const float words[4] = {vector.x, vector.y, vector.z, vector.w};
  StoreFloatsResult(result, words, 4);
}

void GameRemoveVariable(void*, uint32_t n, const uint32_t* a, void*) { GameGlobalVariable(n, a).Remove(); }

// Each entry carries its own position, so gaps are fine here; 13 to 30 and 90, for instance, come
// from the event table. A position should appear in only one of the merged tables, because the
// sort does not remove doubles.
constexpr BuiltNative kTimeAndVariableNatives[] = {
    {0, &GameGlobals},          {1, &GameNothing},             {2, &GameAnswerFalse},          {3, &TimeScaleFirst},
    {4, &TimeScaleSecond},      {5, &GameTimeScale},       {6, &GameTimeScaleSecond},  {7, &TimeScaleBoth},
    {8, &GameClock},            {9, &GameSoundMode},           {10, &GameHasNoMembers},        {11, &GameIsLoading},
    {31, &GameSetIntVariable},      {32, &GameSetFloatVariable},   {33, &GameSetBoolVariable},     {34, &GameSetVectorVariable},
    {35, &GameGetIntVariable},      {36, &GameGetFloatVariable},   {37, &GameGetBoolVariable},     {38, &GameGetVectorVariable},
    {39, &GameRemoveVariable},      {66, &GameNothing},            {67, &TimedTimeScaleFirst}, {68, &TimedTimeScaleSecond},
    {69, &TimedTimeScaleBoth},
};

// Must cover the three tables together. The 25 entries above and the 19 event natives take 44
// places, which leaves 24 for the world natives. Raise it when adding a native, or the merge drops
// what no longer fits.
constexpr size_t kGameBaseNativeCount = 68;

}  // namespace

// The table is built once, on the first call, and lives in a static, so the span stays valid after
// the return.
std::span<const BuiltNative> GameBaseNatives() {
  static const std::array<BuiltNative, kGameBaseNativeCount> natives = [] {
    std::array<BuiltNative, kGameBaseNativeCount> all{};
    size_t at = 0;
    // The parts may come in any order, since the sort follows. The bound check keeps a surplus
    // entry from being written past the array.
    for (std::span<const BuiltNative> part :
         {std::span<const BuiltNative>(kTimeAndVariableNatives), GameBaseEventNatives(), GameBaseWorldNatives()})
      for (const BuiltNative& native : part)
        if (at < all.size()) all[at++] = native;
    // Sorts only the `at` entries that were filled. An unfilled one is zeroed and would otherwise
    // sort to the front, next to the real native at position 0.
    std::sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at),
              [](const BuiltNative& x, const BuiltNative& y) { return x.position < y.position; });
    return all;
  }();
  return natives;
}

}  // namespace zyn
