/*
 * Answers the conditions a state control is tested by: time in state, animation progress, speed,
 * heading and the owner's health. A test reads a value from the state control, its layer or its
 * owner, compares it with the operand or picks a reading of it by selector, and applies the
 * condition's negation. Tests that use the cache refill it only when CacheValid says so, while
 * selector and operand are read anew at each call. A missing owner or layer mostly counts as zero
 * or false; a missing health component fails the test outright.
 */
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/conditions/ConditionClock.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/BaseEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn::base_entries {

namespace {

using Cond = const StateControlCondition*;
using Cache = StateControlConditionCache*;

constexpr int16_t kEntryCounterA = 220;
constexpr int16_t kEntryCounterB = 635;
constexpr uint32_t kOwnerStatusQuery = 9;
constexpr uint32_t kHealthFlagA = 0x400;
constexpr uint32_t kHealthFlagB = 4;

// Selector 0: v false; 1: v true; other selectors false; then negation.
bool TruthSelector(Cond cond, bool v) {
  const int16_t selector = cond->Selector();
  // With v true, selector 0 hands false to the negation and selector 1 hands it true. Selector 2
  // hands it false whatever v is, so a negated condition then holds.
  return cond->Negate(selector == 0 ? !v : selector == 1 && v);
}

// The cached value: the entry's integer, or the previous one when it has no value.
bool EntryEquals(StateControl* ctx, Cache cache, Cond cond, int16_t entry) {
  if (!StateControl::CacheValid(ctx, cache)) {
    auto v = static_cast<int32_t>(cache->value);
    ctx->GetPropertyInt(entry, &v);
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(v));
  }
  // The cache word is unsigned, so the cast brings the sign back: a stored -1 compares as -1
  // again.
  return cond->Negate(static_cast<int32_t>(cache->value) == StateControlCondition::OperandInt(cond, ctx));
}

// Frames since a play-clock stamp.
bool FramesSince(StateControl* ctx, Cache cache, Cond cond, uint32_t stamp) {
  // The stamp is cached, not the age, so the frame count goes on growing with the play clock while
  // the cache stays valid.
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, stamp);
  const uint32_t frames = conditions::FramesBetween(cache->value, GetShellNeighbour().PlayClockMs());
  // Widened to 64 bits so that a negative operand keeps its value: 0 frames is at least -1, which
  // an unsigned comparison would deny.
  return cond->Negate(static_cast<int64_t>(frames) >= StateControlCondition::OperandInt(cond, ctx));
}

// Picks a layer of the owner by index, unlike ctx->Layer(), which is the state control's own. The
// result may be null, and LayerTest allows for that.
StateAnimLayer* OwnerLayer(StateControl* ctx, uint32_t index) {
  return ctx->owner != nullptr ? GetStateControlOwner().Layer(*ctx->owner, index) : nullptr;
}

// Runs the given layer method only when the cache needs a value, and stores its answer as 0 or 1.
// No layer counts as a false answer, which selector 0 then turns into true.
bool LayerTest(StateControl* ctx, Cache cache, Cond cond, StateAnimLayer* layer, bool (StateAnimLayer::*test)()) {
  if (!StateControl::CacheValid(ctx, cache)) {
    StateControl::FillCache(ctx, cache, layer != nullptr && (layer->*test)() ? 1 : 0);
  }
  return TruthSelector(cond, cache->value != 0);
}

float Parameter(StateControl* ctx, uint32_t which) {
  StateAnimLayer* layer = ctx->Layer();
  return layer != nullptr ? layer->Parameter(which) : 0.0f;
}

// Layer positions are in hundredths of a frame: 1250 is cached as frame 12. Without a layer the
// frame is 0.
int32_t FrameIndex(StateControl* ctx, Cache cache) {
  if (!StateControl::CacheValid(ctx, cache)) {
    StateAnimLayer* layer = ctx->Layer();
    const int32_t v = layer != nullptr ? StateControlValue::Truncate(layer->CurrentFrame() / 100.0f) : 0;
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(v));
  }
  return static_cast<int32_t>(cache->value);
}

// The animation's progress in percent; no positive length gives 0 and no length at all.
bool Percent(StateControl* ctx, int32_t* p) {
  StateAnimLayer* layer = ctx->Layer();
  const float length = layer != nullptr ? layer->Length() : 0.0f;
  // A missing layer has length 0 here and leaves by this exit, so the division below never meets a
  // null layer or a zero length. Otherwise frame 450 of 1200 gives 0.375, then 37.5, and the floor
  // makes it 37.
  if (length <= 0.0f) {
    *p = 0;
    return false;
  }
  *p = StateControlValue::Truncate(std::floor(layer->CurrentFrame() / length * 100.0f));
  return true;
}

Vector3 OwnerVelocity(StateControl* ctx) {
  Vector3 v{};
  if (ctx->owner != nullptr) ctx->owner->GetVelocity(v);
  return v;
}

// The velocity's heading relative to the owner's facing.
float RelativeHeading(StateControl* ctx) {
  const float facing = ctx->owner != nullptr ? WrapAnglePi(ctx->owner->rotation.z) : 0.0f;
  // The difference of two wrapped angles can leave the range again, hence the outer wrap: heading
  // 3.0 less facing -3.0 is 6.0, which wraps to about -0.28.
  return WrapAnglePi(WrapAnglePi(HeadingOf(OwnerVelocity(ctx))) - facing);
}

StateHealth* OwnerHealth(StateControl* ctx) {
  return ctx->owner != nullptr ? GetStateControlOwner().Health(*ctx->owner) : nullptr;
}

// A test of the owner's health component; false without one.
template <class Test>
bool HealthTest(StateControl* ctx, Cond cond, Test test) {
  StateHealth* health = OwnerHealth(ctx);
  // The null check stands outside the negation, so without a health component a negated condition
  // is false as well.
  return health != nullptr && cond->Negate(test(*health));
}

bool HealthWordEquals(StateControl* ctx, Cond cond, uint32_t word) {
  return HealthTest(ctx, cond, [&](StateHealth& h) { return h.Word(word) == StateControlCondition::OperandInt(cond, ctx); });
}

bool HealthCounterAbove(StateControl* ctx, Cond cond, uint32_t counter) {
  return HealthTest(ctx, cond, [&](StateHealth& h) { return h.Counter(counter) > StateControlCondition::OperandFloat(cond, ctx); });
}

// The counter against a percentage (the operand) of the maximum health.
bool HealthCounterAboveShare(StateControl* ctx, Cond cond, uint32_t counter) {
  return HealthTest(ctx, cond, [&](StateHealth& h) {
    // The operand is a percentage: 25 with a maximum of 200 asks for a counter above 50, and
    // exactly 50 fails.
    return h.Counter(counter) > StateControlCondition::OperandFloat(cond, ctx) / 100.0f * static_cast<float>(h.Maximum());
  });
}

}  // namespace

// Tests the operand itself and uses no cache; this matters when the operand is read from a source
// instead of being a literal.
bool OperandNonZero(StateControl* ctx, Cache, Cond cond) {
  return cond->Negate(StateControlCondition::OperandInt(cond, ctx) != 0);
}

bool Entry220Equals(StateControl* ctx, Cache cache, Cond cond) { return EntryEquals(ctx, cache, cond, kEntryCounterA); }
bool Entry635Equals(StateControl* ctx, Cache cache, Cond cond) { return EntryEquals(ctx, cache, cond, kEntryCounterB); }

namespace {

// Kept out of line: inlined, its call would give the literal path a stack frame.
[[gnu::noinline]] bool TimeInStateAtLeastSource(StateControl* ctx, Cond cond) {
  return cond->Negate(TimeInStateFrames(ctx->timeInState) >= StateControlCondition::SourceOperandInt(cond, ctx));
}

}  // namespace

// Every timed transition runs this test: a literal operand, the common case, is read in place
// and a variable's read is a tail call, so the test needs no stack frame of its own.
bool TimeInStateAtLeast(StateControl* ctx, Cache, Cond cond) {
  // This check has to come first, because the operand field is compared as a plain number of
  // frames only when the condition reads no source.
  if (cond->ReadsSource()) return TimeInStateAtLeastSource(ctx, cond);
  return cond->Negate(TimeInStateFrames(ctx->timeInState) >= static_cast<int32_t>(cond->operand));
}

// A positive counter settles the test at once; otherwise the time in state decides. Both ways
// apply the negation, so the negated form holds only with no positive counter and too little time.
bool AnimRunningOrTime(StateControl* ctx, Cache cache, Cond cond) {
  if (ctx->work.animFrameCounter > 0) return cond->Negate(true);
  return TimeInStateAtLeast(ctx, cache, cond);
}

// Built like AnimRunningOrTime: a clear hold flag settles it, and a set one leaves the answer to
// the time in state.
bool HoldClearOrTime(StateControl* ctx, Cache cache, Cond cond) {
  if (ctx->holdFlag == 0) return cond->Negate(true);
  return TimeInStateAtLeast(ctx, cache, cond);
}

bool SinceSpeedBandChange(StateControl* ctx, Cache cache, Cond cond) {
  return FramesSince(ctx, cache, cond, ctx->work.speedBandTime);
}

bool SinceInputChange(StateControl* ctx, Cache cache, Cond cond) {
  return FramesSince(ctx, cache, cond, ctx->work.inputDirectionTime);
}

bool SinceEitherChange(StateControl* ctx, Cache cache, Cond cond) {
  const uint32_t a = ctx->work.speedBandTime, b = ctx->work.inputDirectionTime;
  // Takes the later stamp, so the frames count from the most recent of the two changes. The signed
  // difference keeps the order right when the clock wraps: a = 0xFFFFFFF0 and b = 0x10 differ by
  // 0x20, so b is later. It holds while the stamps lie less than 2^31 ms apart.
  return FramesSince(ctx, cache, cond, static_cast<int32_t>(b - a) > 0 ? b : a);
}

bool PendingTransition(StateControl* ctx, Cache cache, Cond cond) {
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, ctx->pendingTransition != nullptr);
  return TruthSelector(cond, cache->value != 0);
}

bool AnimationEnded(StateControl* ctx, Cache cache, Cond cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    StateAnimLayer* layer = ctx->Layer();
    const int32_t counter = ctx->work.animFrameCounter;
    // A finished animation counts only while graphOff is set and the counter is down to 1 or less.
    const bool ended = ctx->work.graphOff != 0 && layer != nullptr && layer->Length() <= layer->CurrentFrame() &&
                       counter <= 1;
    // An ended animation is stored as 1 even if the counter is 0, so selectors 1 and 3 hold and 0
    // and 2 do not. A counter of 4 is stored as 4 wherever the animation stands.
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(ended ? 1 : counter));
  }
  const auto v = static_cast<int32_t>(cache->value);
  switch (cond->Selector()) {
    // The value is compared as signed: a counter of -1 satisfies this selector but not selector 2.
    case 0: return cond->Negate(v <= 0);
    case 1: return cond->Negate(v > 0);
    case 2: return cond->Negate(v == 0);
    case 3: return cond->Negate(v == 1);
    default: return cond->Negate(false);
  }
}

bool LayerMotion(StateControl* ctx, Cache cache, Cond cond) {
  return LayerTest(ctx, cache, cond, ctx->Layer(), &StateAnimLayer::HasActiveMotion);
}
bool Layer0Motion(StateControl* ctx, Cache cache, Cond cond) {
  return LayerTest(ctx, cache, cond, OwnerLayer(ctx, 0), &StateAnimLayer::HasActiveMotion);
}
bool Layer1Motion(StateControl* ctx, Cache cache, Cond cond) {
  return LayerTest(ctx, cache, cond, OwnerLayer(ctx, 1), &StateAnimLayer::HasActiveMotion);
}
bool LayerFlag20(StateControl* ctx, Cache cache, Cond cond) {
  return LayerTest(ctx, cache, cond, ctx->Layer(), &StateAnimLayer::Flag20);
}

// The sign is dropped, so -30 and 30 pass alike. The parameter is read at every call, before
// CompareFloat gets the cache.
bool AbsParameter1AtLeast(StateControl* ctx, Cache cache, Cond cond) {
  return StateControl::CompareFloat(ctx, cache, cond, std::fabs(Parameter(ctx, 1)), 1);
}
bool AbsParameter2AtLeast(StateControl* ctx, Cache cache, Cond cond) {
  return StateControl::CompareFloat(ctx, cache, cond, std::fabs(Parameter(ctx, 2)), 1);
}
bool Parameter2AtLeast(StateControl* ctx, Cache cache, Cond cond) {
  return StateControl::CompareFloat(ctx, cache, cond, Parameter(ctx, 2), 1);
}
bool Parameter1AtMost(StateControl* ctx, Cache cache, Cond cond) {
  return StateControl::CompareFloat(ctx, cache, cond, Parameter(ctx, 1), 2);
}

// The index is cut to whole frames, so operand 12 matches positions from 1200 up to just below
// 1300.
bool FrameEquals(StateControl* ctx, Cache cache, Cond cond) {
  return cond->Negate(FrameIndex(ctx, cache) == StateControlCondition::OperandInt(cond, ctx));
}
bool FrameAtLeast(StateControl* ctx, Cache cache, Cond cond) {
  return cond->Negate(FrameIndex(ctx, cache) >= StateControlCondition::OperandInt(cond, ctx));
}
bool FrameAtMost(StateControl* ctx, Cache cache, Cond cond) {
  return cond->Negate(FrameIndex(ctx, cache) <= StateControlCondition::OperandInt(cond, ctx));
}

bool FramesLeftAtMost(StateControl* ctx, Cache cache, Cond cond) {
  const int32_t v = FrameIndex(ctx, cache);
  StateAnimLayer* layer = ctx->Layer();
  const int32_t length = layer != nullptr ? StateControlValue::Truncate(layer->Length()) : 0;
  return StateControl::CompareInt(ctx, cache, cond, length / 100 - v, 2);
}

bool PercentAtLeast(StateControl* ctx, Cache, Cond cond) {
  int32_t p = 0;
  // The return value can be ignored here: without a length p is 0, which passes for operands of 0
  // or less.
  Percent(ctx, &p);
  return cond->Negate(p >= StateControlCondition::OperandInt(cond, ctx));
}

bool PercentAtMost(StateControl* ctx, Cache, Cond cond) {
  int32_t p = 0;
  const bool hasLength = Percent(ctx, &p);
  const int32_t o = StateControlCondition::OperandInt(cond, ctx);
  // Without a length only operand 0 matches. Using p <= o there too would let an operand of 50
  // pass with no animation to measure.
  return cond->Negate(hasLength ? p <= o : p == o);
}

bool SpeedBand(StateControl* ctx, Cache cache, Cond cond) {
  const Vector3 v = OwnerVelocity(ctx);
  // The speed takes in all three axes, so rising or falling counts as well: (3, 0, 4) gives 5.
  return StateControl::TestSpeedBand(ctx, cache, cond, std::sqrt(Dot3(v, v)));
}

// The sector test gets the angle relative to the facing, so moving straight ahead is 0 whichever
// way the owner looks in the world.
bool VelocityHeading(StateControl* ctx, Cache cache, Cond cond) {
  return StateControl::TestHeadingSector(ctx, cache, cond, RelativeHeading(ctx), false);
}

bool VelocitySide(StateControl* ctx, Cache cache, Cond cond) {
  return StateControl::TestSideSector(ctx, cache, cond, RelativeHeading(ctx));
}

bool QueryNineBits(StateControl* ctx, Cache cache, Cond cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    const uintptr_t answer = ctx->owner != nullptr ? Instance::Query(ctx->owner, kOwnerStatusQuery) : 0;
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(answer));
  }
  const uint32_t bits = cache->value;
  // No bits at all means false before any negation, so selector 1 needs some other bit set: 0x1000
  // satisfies selectors 1 and 2, while 0 satisfies none.
  if (bits == 0) return false;
  switch (cond->Selector()) {
    case 0: return cond->Negate((bits & 0x400) != 0);
    case 1: return cond->Negate((bits & 0x400) == 0);
    case 2: return cond->Negate((bits & 0x3000) != 0);
    // Either bit of the mask, 0x4000 or 0x800, is enough.
    case 3: return cond->Negate((bits & 0x4800) != 0);
    default: return false;
  }
}

bool HealthWord0Equals(StateControl* ctx, Cache, Cond cond) { return HealthWordEquals(ctx, cond, 0); }
bool HealthWord1Equals(StateControl* ctx, Cache, Cond cond) { return HealthWordEquals(ctx, cond, 1); }
bool HealthWord2Equals(StateControl* ctx, Cache, Cond cond) { return HealthWordEquals(ctx, cond, 2); }
bool HealthCounter0Above(StateControl* ctx, Cache, Cond cond) { return HealthCounterAbove(ctx, cond, 0); }
bool HealthCounter1Above(StateControl* ctx, Cache, Cond cond) { return HealthCounterAbove(ctx, cond, 1); }
bool HealthCounter0AboveShare(StateControl* ctx, Cache, Cond cond) { return HealthCounterAboveShare(ctx, cond, 0); }
bool HealthCounter1AboveShare(StateControl* ctx, Cache, Cond cond) { return HealthCounterAboveShare(ctx, cond, 1); }

bool HealthZoneEquals(StateControl* ctx, Cache, Cond cond) {
  return HealthTest(ctx, cond, [&](StateHealth& h) {
    // The owner needs no null check here, since HealthTest calls this only with a health
    // component, and OwnerHealth finds one only through an owner.
    return StateControlCondition::OperandInt(cond, ctx) == h.ZoneAt(ctx->owner->position);
  });
}

bool HealthFlag400(StateControl* ctx, Cache, Cond cond) {
  return HealthTest(ctx, cond, [](StateHealth& h) { return h.HasFlag(kHealthFlagA); });
}

bool HealthFlag4(StateControl* ctx, Cache, Cond cond) {
  return HealthTest(ctx, cond, [](StateHealth& h) { return h.HasFlag(kHealthFlagB); });
}

bool HealthAbove(StateControl* ctx, Cache, Cond cond) {
  // The comparison is strict: a current health of 50 is not above an operand of 50.
  return HealthTest(ctx, cond, [&](StateHealth& h) { return h.Current() > StateControlCondition::OperandInt(cond, ctx); });
}

bool HealthPercentAbove(StateControl* ctx, Cache, Cond cond) {
  return HealthTest(ctx, cond, [&](StateHealth& h) {
    // A maximum of 0 or less counts as 0 percent instead of dividing by it. Both numbers become
    // floats first, as an integer division of 30 by 120 would give 0, not 0.25; that 25 percent
    // passes operand 24 but not 25.
    const float fraction = h.Maximum() > 0 ? static_cast<float>(h.Current()) / static_cast<float>(h.Maximum()) : 0.0f;
    return fraction * 100.0f > StateControlCondition::OperandFloat(cond, ctx);
  });
}

}  // namespace zyn::base_entries
