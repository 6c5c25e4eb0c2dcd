// The natives every native-backed script object calls on itself: prints, random numbers,
// trigonometry, angle conversion, string helpers, engine switches and the shell's
// screenshot and raw-input reset.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/processor/PortableMath.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/random/Random.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/ScriptShellRequests.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "engine/script/natives/events/ScriptSwitches.h"

namespace zyn {

namespace {

// (pi as a float) / 180 and its inverse, worked out in double precision.
constexpr double kDegreesToRadians = 0.017453293005625408;
// The factor is a double, so the product is formed in double precision and rounded to float once,
// when the result is stored.
constexpr double kRadiansToDegrees = 57.29577791868205;
// What native 32 copies through: counts outside it are cut to it.
constexpr int32_t kPrefixBufferSize = 2000;
// The longest text is the lowest float under %f: a sign, 39 digits, a point and 6 decimals make 47
// characters, 48 with the terminator.
constexpr size_t kNumberTextSize = 64;

const char* BoolText(bool value) { return value ? "true" : "false"; }

// The screen prints share one argument layout: the value, then a float, then a flag. The log
// prints have no float, so their flag is argument 1 and not 2.
void ScreenInt(void*, uint32_t n, const uint32_t* a, void*) {
  char text[kNumberTextSize];
  snprintf(text, sizeof text, "%i", IntArgument(n, a, 0));
  AppendScreenLine(text, FloatArgument(n, a, 1), BoolArgument(n, a, 2));
}

void ScreenBool(void*, uint32_t n, const uint32_t* a, void*) {
  AppendScreenLine(BoolText(BoolArgument(n, a, 0)), FloatArgument(n, a, 1), BoolArgument(n, a, 2));
}

void ScreenFloat(void*, uint32_t n, const uint32_t* a, void*) {
  char text[kNumberTextSize];
  // Variadic calls pass floating-point values as double, which is what %f reads.
  snprintf(text, sizeof text, "%f", static_cast<double>(FloatArgument(n, a, 0)));
  AppendScreenLine(text, FloatArgument(n, a, 1), BoolArgument(n, a, 2));
}

void ScreenText(void*, uint32_t n, const uint32_t* a, void*) {
  ScreenPrintText(TextArgument(n, a, 0), FloatArgument(n, a, 1), BoolArgument(n, a, 2));
}

void LogInt(void*, uint32_t n, const uint32_t* a, void*) {
  char text[kNumberTextSize];
  snprintf(text, sizeof text, "%i", IntArgument(n, a, 0));
  AppendLogLine(text, BoolArgument(n, a, 1));
}

void LogBool(void*, uint32_t n, const uint32_t* a, void*) {
  AppendLogLine(BoolText(BoolArgument(n, a, 0)), BoolArgument(n, a, 1));
}

void LogFloat(void*, uint32_t n, const uint32_t* a, void*) {
  char text[kNumberTextSize];
  snprintf(text, sizeof text, "%f", static_cast<double>(FloatArgument(n, a, 0)));
  AppendLogLine(text, BoolArgument(n, a, 1));
}

void LogText(void*, uint32_t n, const uint32_t* a, void*) { AppendLogLine(TextArgument(n, a, 0), BoolArgument(n, a, 1)); }

// Both ends are included. For 3 and 7 the range is 5, the remainder is 0 to 4 and the result 3 to
// 7. The arithmetic stays unsigned so that negative bounds wrap instead of overflowing: -2 and 2
// also give a range of 5.
void RandomInt(void*, uint32_t n, const uint32_t* a, void* result) {
  const uint32_t lo = WordArgument(n, a, 0);
  const uint32_t range = WordArgument(n, a, 1) - lo + 1;  // unsigned: lo above hi + 1 wraps
  const uint32_t draw = GlobalRandom().Next();
  // lo == hi + 1 leaves no modulus: the draw itself stands for the full 32-bit range.
  StoreIntResult(result, static_cast<int32_t>(lo + (range == 0 ? draw : draw % range)));
}

void RandomFloat(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreFloatResult(result, GlobalRandom().NextFloatInRange(FloatArgument(n, a, 0), FloatArgument(n, a, 1)));
}

// Argument 0 is y and argument 1 is x; the answer is in radians, from -pi to pi.
void Atan2(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreFloatResult(result, std::atan2(FloatArgument(n, a, 0), FloatArgument(n, a, 1)));
}

void Cosine(void*, uint32_t n, const uint32_t* a, void* result) { StoreFloatResult(result, zyn::Cos(FloatArgument(n, a, 0))); }
void Sine(void*, uint32_t n, const uint32_t* a, void* result) { StoreFloatResult(result, zyn::Sin(FloatArgument(n, a, 0))); }

void ToRadians(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreFloatResult(result, static_cast<float>(FloatArgument(n, a, 0) * kDegreesToRadians));
}

void ToDegrees(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreFloatResult(result, static_cast<float>(FloatArgument(n, a, 0) * kRadiansToDegrees));
}

// The low bit of the raw word also answers for negative integers: -3 is 0xFFFFFFFD, whose low bit
// is 1.
void IsOdd(void*, uint32_t n, const uint32_t* a, void* result) { StoreBoolResult(result, (WordArgument(n, a, 0) & 1) != 0); }

// Only the bytes A to Z change, whatever the locale; accented letters and other multi-byte
// characters pass through as they are.
void Lower(void*, uint32_t n, const uint32_t* a, void* result) {
  const char* text = TextArgument(n, a, 0);
  // Only texts the game heap owns are lowered in place: a literal belongs to its loaded type.
  if (*text != '\0' && GameHeap().IsBlockStart(text)) {
    // The block is changed where it lies, so whatever else points at this text sees it lowered
    // too.
    for (char* at = const_cast<char*>(text); *at != '\0'; ++at)
      if (*at >= 'A' && *at <= 'Z') *at = static_cast<char>(*at - 'A' + 'a');
    StoreTextResult(result, text);
    return;
  }
  // Literals and empty texts come here, and the lowering is done on a scratch copy so that the
  // source stays as it was.
  char* copy = CopyScriptString(text);
  for (char* at = copy; at != nullptr && *at != '\0'; ++at)
    if (*at >= 'A' && *at <= 'Z') *at = static_cast<char>(*at - 'A' + 'a');
  // A null copy is answered with an empty text.
  StoreTextResult(result, copy != nullptr ? copy : "");
  // The copy must live until the store above is done; ScriptFree accepts the null case.
  ScriptFree(copy);
}

// A negative argument gives NaN, which goes to the script unchanged.
void SquareRoot(void*, uint32_t n, const uint32_t* a, void* result) { StoreFloatResult(result, std::sqrt(FloatArgument(n, a, 0))); }
void Logarithm(void*, uint32_t n, const uint32_t* a, void* result) { StoreFloatResult(result, zyn::NaturalLog(FloatArgument(n, a, 0))); }
void AnswerFalse(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }
void AnswerTrue(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, true); }

// Writes four floats, so the result must have room for 16 bytes. The fourth is set to zero rather
// than left with old contents.
void MakeVector(void*, uint32_t n, const uint32_t* a, void* result) {
  if (result == nullptr) return;
  const float value[4] = {FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2), 0.0f};
  memcpy(result, value, sizeof value);
}

void NoEffect(void*, uint32_t, const uint32_t*, void*) {}

void SetMonitorDisplay(void*, uint32_t n, const uint32_t* a, void*) { MonitorDisplaySwitch() = BoolArgument(n, a, 0); }

void Prefix(void*, uint32_t n, const uint32_t* a, void* result) {
  // Zeroing the whole buffer supplies the terminator, since strncpy writes none when it stops at
  // the count.
  char buffer[kPrefixBufferSize] = {};
  const int32_t count = IntArgument(n, a, 1);
  // At most 1999 characters are copied, which keeps the last byte zero: a count of 5000 becomes
  // 1999. Zero or a negative count skips the copy and gives an empty text; without that test -1
  // would turn into a huge size.
  if (count > 0) strncpy(buffer, TextArgument(n, a, 0), static_cast<size_t>(count < kPrefixBufferSize ? count : kPrefixBufferSize - 1));
  StoreTextResult(result, buffer);
}

// Counts bytes up to the terminator, so a character stored in several bytes counts more than once.
void Length(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreIntResult(result, static_cast<int32_t>(strlen(TextArgument(n, a, 0))));
}

void MinusOne(void*, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, -1); }

void TakeScreenshot(void*, uint32_t, const uint32_t*, void*) { GetScriptShellRequests().TakeScreenshot(); }
void ResetRawInput(void*, uint32_t, const uint32_t*, void*) { GetScriptShellRequests().ResetRawInput(); }

// The fallback service given to the slot below, so both shell natives can be called with no shell
// behind them.
class LeastScriptShellRequests final : public ScriptShellRequests {
 public:
  void TakeScreenshot() override {}
  void ResetRawInput() override {}
};

// Each entry names its position, so gaps are allowed: 24, 28 and 29 have none, and FindBuiltNative
// answers null for them. Some functions serve several positions, such as AnswerTrue at 21 to 23. A
// position must appear once, as lookups stop at the first match.
constexpr BuiltNative kCoreBaseNatives[] = {
    {0, &ScreenInt},   {1, &ScreenBool},  {2, &ScreenFloat}, {3, &ScreenText},   {4, &LogInt},
    {5, &LogBool},     {6, &LogFloat},    {7, &LogText},     {8, &RandomInt},    {9, &RandomFloat},
    {10, &Atan2},      {11, &Cosine},     {12, &Sine},       {13, &ToRadians},   {14, &ToDegrees},
    {15, &IsOdd},      {16, &Lower},      {17, &SquareRoot}, {18, &Logarithm},   {19, &AnswerFalse},
    {20, &AnswerFalse}, {21, &AnswerTrue}, {22, &AnswerTrue}, {23, &AnswerTrue},  {25, &MakeVector},
    {26, &MakeVector}, {27, &NoEffect},   {30, &TakeScreenshot}, {31, &SetMonitorDisplay}, {32, &Prefix},
    {33, &Length},     {34, &ResetRawInput}, {35, &MinusOne},
};

}  // namespace

// The fallback is declared first because the slot is built from it; statics are destroyed in
// reverse order, so it also outlives the slot. Both are made on the first call.
ServiceSlot<ScriptShellRequests>& ScriptShellRequestsSlot() {
  static LeastScriptShellRequests least;
  static ServiceSlot<ScriptShellRequests> slot(least);
  return slot;
}

ScriptShellRequests& GetScriptShellRequests() { return ScriptShellRequestsSlot().Get(); }

std::span<const BuiltNative> CoreBaseNatives() { return kCoreBaseNatives; }

}  // namespace zyn
