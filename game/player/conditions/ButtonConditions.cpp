/*
 * Answers yes-or-no questions about one control of the owner: is it down, for how long, how lately
 * did it change, where does it stand and how fast does it move. The operand names the control, and
 * where one function serves several entries the handler entry picks the variant and its threshold.
 * The reading is compared with that threshold and the result passes through the condition's negate
 * flag. Without an owner the answer is false before the flag is looked at, so a negated condition
 * fails there too.
 */
#include "game/player/conditions/ButtonConditions.h"

#include "engine/instance/Instance.h"
#include "game/player/conditions/ConditionClock.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace button_conditions {

using Cond = const StateControlCondition*;
using Cache = StateControlConditionCache*;

// Entries and the properties that give their thresholds.
constexpr int16_t kEntryAlwaysA = 50, kEntryAlwaysB = 51;
constexpr int16_t kEntryHeldByData = 32, kEntryHeldByProperty = 33, kHeldThreshold = 386;
constexpr int16_t kEntryPressedInState = 34, kEntryPressedSinceStamp = 35;
constexpr int16_t kEntryPressedA = 36, kEntryReleasedA = 37, kEntryPressedB = 38, kEntryReleasedB = 39;
constexpr int16_t kLimitPressedA = 403, kLimitReleasedA = 404, kLimitPressedB = 405, kLimitReleasedB = 406;
constexpr int16_t kEntryFallingBelow = 41, kEntryRisingBelow = 42, kEntryFallingAbove = 43, kEntryRisingAbove = 44;
constexpr int16_t kFallRate = 408, kRiseRate = 409;
constexpr int16_t kEntryAbove = 45, kEntryBelow = 46, kEntryFull = 47, kEntryNearRest = 48, kEntryOffRest = 49;
constexpr int16_t kAboveValue = 411, kBelowValue = 410;
constexpr float kFullDeflection = 0.9f;
constexpr float kRestDeflection = 0.05f;

int32_t Control(const StateControl* ctx, Cond cond) { return StateControlCondition::OperandInt(cond, ctx); }

bool IsDown(const StateControl* ctx, Cond cond) { return ReadControl(*ctx->owner, Control(ctx, cond)).IsDown(); }

// GetPropertyFloat's own result is ignored: v starts at 0 so that a property without a value gives
// a defined threshold.
float Property(const StateControl* ctx, int16_t id) {
  float v = 0.0f;
  ctx->GetPropertyFloat(id, &v);
  return v;
}

}  // namespace button_conditions

using namespace button_conditions;

bool Condition_ButtonDown(StateControl* ctx, Cache, Cond cond) {
  if (ctx->owner == nullptr) return false;
  const int16_t entry = cond->HandlerEntry();
  // Entries 50 and 51 answer yes without reading the control, so with the negate flag they answer
  // no.
  return cond->Negate(entry == kEntryAlwaysA || entry == kEntryAlwaysB || IsDown(ctx, cond));
}

bool Condition_ButtonDownAlt(StateControl* ctx, Cache, Cond cond) {
  return ctx->owner != nullptr && cond->Negate(IsDown(ctx, cond));
}

bool Condition_ButtonHeld(StateControl* ctx, Cache, Cond cond) {
  if (ctx->owner == nullptr) return false;
  const int32_t n = Control(ctx, cond);
  // The added 1 makes a control that is down count at least one frame, which keeps it apart from
  // the 0 of a control that is up. With the threshold of 8, 7 frames since the press give 8 and
  // fail, 8 give 9 and pass.
  const float held = ReadControl(*ctx->owner, n).IsDown() ? FramesSinceState(*ctx->owner, n, true) + 1.0f : 0.0f;
  const int16_t entry = cond->HandlerEntry();
  const float threshold = entry == kEntryHeldByData       ? kButtonHoldThresholdFrames
                          : entry == kEntryHeldByProperty ? Property(ctx, kHeldThreshold)
                                                          : 0.0f;
  // Strict, so a control that is up fails even against a threshold of 0.
  return cond->Negate(threshold < held);
}

bool Condition_ButtonChangedWithin(StateControl* ctx, Cache, Cond cond) {
  if (ctx->owner == nullptr) return false;
  const int16_t entry = cond->HandlerEntry();
  // Entries 37 and 39 measure from the last release, the others from the last press.
  const bool down = entry != kEntryReleasedA && entry != kEntryReleasedB;
  const float t = FramesSinceState(*ctx->owner, Control(ctx, cond), down);
  float limit = 0.0f;
  switch (entry) {
    // The limit is the age of the state itself, so a press made before the state began does not
    // count.
    case kEntryPressedInState: limit = ctx->timeInState; break;
    // The limit grows with the stamp's age: 20 frames after the stamp, a press 12 frames ago
    // passes and one 30 frames ago fails.
    case kEntryPressedSinceStamp: limit = static_cast<float>(conditions::FramesSince(ctx->work.slowMotionStart)); break;
    case kEntryPressedA: limit = Property(ctx, kLimitPressedA); break;
    case kEntryReleasedA: limit = Property(ctx, kLimitReleasedA); break;
    case kEntryPressedB: limit = Property(ctx, kLimitPressedB); break;
    case kEntryReleasedB: limit = Property(ctx, kLimitReleasedB); break;
    default: break;
  }
  // An unknown entry or a property without a value leaves the limit at 0, which no elapsed time of
  // 0 or more can pass.
  return cond->Negate(limit > t);
}

bool Condition_AnalogRate(StateControl* ctx, Cache, Cond cond) {
  if (ctx->owner == nullptr) return false;
  const float r = AnalogRate(*ctx->owner, Control(ctx, cond));
  // A control that did not move answers no, whatever the negate flag says.
  if (r == 0.0f) return false;
  bool answer = false;
  switch (cond->HandlerEntry()) {
    // The falling entries flip the sign, so property 408 is written as a positive rate: a rate of
    // -0.3 is compared as 0.3.
    case kEntryFallingBelow: answer = -r < Property(ctx, kFallRate); break;
    case kEntryRisingBelow: answer = r < Property(ctx, kRiseRate); break;
    case kEntryFallingAbove: answer = -r > Property(ctx, kFallRate); break;
    case kEntryRisingAbove: answer = r > Property(ctx, kRiseRate); break;
    default: break;
  }
  return cond->Negate(answer);
}

bool Condition_AnalogValue(StateControl* ctx, Cache, Cond cond) {
  if (ctx->owner == nullptr) return false;
  const float v = ReadControl(*ctx->owner, Control(ctx, cond)).value;
  bool answer = false;
  switch (cond->HandlerEntry()) {
    case kEntryAbove: answer = v > Property(ctx, kAboveValue); break;
    case kEntryBelow: answer = v < Property(ctx, kBelowValue); break;
    // The fixed limits of entries 47 to 49 include the limit itself, unlike the strict tests
    // against properties above; a value of exactly 0.05 satisfies both 48 and 49.
    case kEntryFull: answer = v >= kFullDeflection; break;
    case kEntryNearRest: answer = v <= kRestDeflection; break;
    case kEntryOffRest: answer = v >= kRestDeflection; break;
    default: break;
  }
  return cond->Negate(answer);
}

}  // namespace zyn
