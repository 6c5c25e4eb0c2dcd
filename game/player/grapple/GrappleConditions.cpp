/*
 * Answers the state control's questions about the player's grapple. Each handler works out a truth
 * value, a class or a number from the links FindGrapple gathers, the activity flags or the target
 * slots. Truth values then go through GrappleBoolTest, classes through TestClass, numbers through
 * CompareInt and the two tracked flags through TestEdge, so the condition's selector and negation
 * come in last. Handlers that measure through Cached therefore keep the raw value, not the answer
 * to one particular test.
 */
#include "game/player/grapple/GrappleConditions.h"

#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeTuning.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/ConditionClock.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {

// Grapple state numbers: out from the first to the last; two tested by name.
constexpr uint32_t kFirstOutState = 1, kLastOutState = 7, kState5 = 5, kState6 = 6;
// The grapple's state flag tested by entry 303.
constexpr uint32_t kStateFlag4 = 0x4;
// Activity flag bits the conditions read.
constexpr uint32_t kFlagSide1 = 0x1, kFlagSide2 = 0x2, kFlagLateral1 = 0x4, kFlagLateral2 = 0x8;
constexpr uint32_t kFlag10 = 0x10, kFlag20 = 0x20, kFlag40 = 0x40, kFlag80 = 0x80, kFlag100 = 0x100;
constexpr uint32_t kFlag200 = 0x200, kFlag800 = 0x800, kFlag1000 = 0x1000, kFlag4000 = 0x4000, kFlag8000 = 0x8000;
// Entry 291: how near the slot's plane the user body must be.
constexpr float kNearPlane = 100.0f;
// Entry 300's minimum rope length (PlayerTuning byte offset).
constexpr uint32_t kTuningMinRopeLength = 2548;
// Her controllers' truth values entries 301 and 302 take, read on controller index 4 (any).
constexpr int16_t kEntryRopeChanged = 362, kEntrySideAttach = 363;
constexpr uint32_t kAnyController = 4;
// Class values and the tests that pick them.
constexpr uint32_t kClass16 = 16, kClass32 = 32, kClass1 = 1, kClass2 = 2, kClass4 = 4, kClass8 = 8;
constexpr int16_t kTest820 = 820, kTest821 = 821, kTest822 = 822, kTest823 = 823, kTest824 = 824;
constexpr int16_t kTest825 = 825, kTest826 = 826, kTest800 = 800, kTest801 = 801, kTest802 = 802;
// A direction component this near zero counts as none.
constexpr float kZeroComponent = 1.0f / 16384.0f;

/// A cached value: measured once per evaluation tick.
template <class Measure>
uint32_t Cached(StateControl* ctx, GrappleCache cache, Measure measure) {
  // The measure runs only when the entry is not valid, so a flag that changes later in the same
  // tick is not seen through an entry already filled. The store is unsigned; handlers with signed
  // numbers cast on the way in and back on the way out.
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, measure());
  return cache->value;
}

/// Each test names the class value it holds for; other tests never hold.
struct ClassTest {
  int16_t test;
  uint32_t value;
};
// A selector missing from the table leaves the answer false, and that false still passes through
// Negate. With the table of Grapple_SideClass, value 4 holds for test 821 and fails for 820 and
// 822.
template <size_t N>
bool TestClass(GrappleCond cond, uint32_t value, const ClassTest (&tests)[N]) {
  bool answer = false;
  for (const ClassTest& t : tests)
    if (cond->Selector() == t.test) answer = value == t.value;
  return cond->Negate(answer);
}

// Without an activity record the word reads 0, so each flag counts as clear; a handler that asks
// for clear flags has to test for the grapple itself.
uint32_t Flags(const StateControl* ctx) {
  const GrappleActivityState* g = GetGrappleState(ctx);
  return g != nullptr ? g->flags : 0;
}

bool HasFlag(const StateControl* ctx, uint32_t bit) { return (Flags(ctx) & bit) != 0; }

// The slot indexes the array directly, so it must be one of the slot constants of
// GrappleActivityState.
bool SlotValid(const StateControl* ctx, uint32_t slot) {
  const LedgeActivityState* ledge = GetLedgeState(ctx);
  return ledge != nullptr && ledge->grapple[slot].valid != 0;
}

bool PlayerBool(const StateControl* ctx, int16_t entry) {
  const Player* player = activity::PlayerOf(ctx);
  bool value = false;
  // Both the lookup's own result and the value it wrote must be true, so an entry that yields no
  // value reads as false.
  return player != nullptr && player->GetStateControlBool(entry, &value, kAnyController) && value;
}

/// The activity flags' attach class: `primary` set gives `second` when `secondary` is set, else
/// `other`; 0 when `primary` is clear.
uint32_t FlagClass(uint32_t flags, uint32_t primary, uint32_t secondary, uint32_t second, uint32_t other) {
  // The secondary bit counts only beside the primary one. With bits 0x10 and 0x20 and classes 16
  // and 32, flags 0x30 give 16, 0x10 gives 32 and 0x20 alone gives 0.
  if ((flags & primary) == 0) return 0;
  return (flags & secondary) != 0 ? second : other;
}

// The grapple is looked up inside the measure, so a valid entry skips that work too. A grapple
// that is missing or attached to nothing gives class 0, which the tables of classes A, B and C do
// not list, so none of their tests holds.
uint32_t AttachClass(StateControl* ctx, GrappleCache cache, uint32_t primary, uint32_t secondary, uint32_t second,
                     uint32_t other) {
  return Cached(ctx, cache, [&]() -> uint32_t {
    const GrappleLinks g = FindGrapple(ctx);
    if (g.item == nullptr || g.attached == nullptr) return 0;
    return FlagClass(Flags(ctx), primary, secondary, second, other);
  });
}

/// The grapple velocity when the rope has a user body; null otherwise.
const Vector3* RopeVelocity(const StateControl* ctx) {
  // The result points into the activity record rather than at a copy, so it is meant to be read at
  // once. Null also covers a missing record.
  const GrappleLinks g = FindGrapple(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  if (g.rope == nullptr || g.rope->userBody == nullptr || state == nullptr) return nullptr;
  return &state->velocity;
}

bool FlagNow(StateControl* ctx, GrappleCond, uint32_t bit) { return HasFlag(ctx, bit); }
// The edge test is handed a function that has no bit argument, so each tracked bit needs its own
// wrapper.
bool Bit14Now(StateControl* ctx, GrappleCond cond) { return FlagNow(ctx, cond, kFlag4000); }
bool Bit15Now(StateControl* ctx, GrappleCond cond) { return FlagNow(ctx, cond, kFlag8000); }

}  // namespace

bool Grapple_IsOut(StateControl* ctx, GrappleCache, GrappleCond cond) {
  const GrappleLinks g = FindGrapple(ctx);
  const uint32_t n = g.StateNumber();
  // StateNumber gives 0 when no grapple state was found, which lies below the range 1 to 7, so an
  // item without a state reads as not out.
  return GrappleBoolTest(cond, g.item != nullptr && n >= kFirstOutState && n <= kLastOutState);
}

bool Grapple_IsAttached(StateControl* ctx, GrappleCache, GrappleCond cond) {
  const GrappleLinks g = FindGrapple(ctx);
  return GrappleBoolTest(cond, g.item != nullptr && g.attached != nullptr);
}

bool Grapple_RopeFlag2(StateControl* ctx, GrappleCache, GrappleCond cond) {
  const GrappleLinks g = FindGrapple(ctx);
  // The flag behind this test is the rope's released mark; a grapple without a rope reads as not
  // released.
  return GrappleBoolTest(cond, g.rope != nullptr && (g.rope->flags & GrappleRope::kReleased) != 0);
}

bool Grapple_IsInState5(StateControl* ctx, GrappleCache, GrappleCond cond) {
  const GrappleLinks g = FindGrapple(ctx);
  return GrappleBoolTest(cond, g.item != nullptr && g.StateNumber() == kState5);
}

bool Grapple_IsInState6(StateControl* ctx, GrappleCache, GrappleCond cond) {
  const GrappleLinks g = FindGrapple(ctx);
  return GrappleBoolTest(cond, g.item != nullptr && g.StateNumber() == kState6);
}

bool Grapple_ActivityFlag10(StateControl* ctx, GrappleCache, GrappleCond cond) {
  return GrappleBoolTest(cond, FindGrapple(ctx).item != nullptr && HasFlag(ctx, kFlag10));
}

bool Grapple_ActivityFlag200(StateControl* ctx, GrappleCache, GrappleCond cond) {
  return GrappleBoolTest(cond, FindGrapple(ctx).item != nullptr && HasFlag(ctx, kFlag200));
}

bool Grapple_HasFirstTarget(StateControl* ctx, GrappleCache, GrappleCond cond) {
  return GrappleBoolTest(cond, FindGrapple(ctx).item != nullptr && SlotValid(ctx, GrappleActivityState::kFirstSlot));
}

bool Grapple_HasThirdTarget(StateControl* ctx, GrappleCache, GrappleCond cond) {
  return GrappleBoolTest(cond, FindGrapple(ctx).item != nullptr && SlotValid(ctx, GrappleActivityState::kThirdSlot));
}

bool Grapple_IsRopeLonger(StateControl* ctx, GrappleCache, GrappleCond cond) {
  const GrappleLinks g = FindGrapple(ctx);
  // The comparison is strict: a rope that kept its length since the previous value is not longer.
  return GrappleBoolTest(cond, g.rope != nullptr && g.rope->previousTotalLength < g.rope->totalLength);
}

bool Grapple_FramesSinceStamp(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  // A missing record counts as 0 frames, so it fails a comparison that asks for at least one
  // frame.
  const auto frames = static_cast<int32_t>(Cached(ctx, cache, [ctx] {
    const GrappleActivityState* g = GetGrappleState(ctx);
    return g != nullptr ? conditions::FramesSince(g->stamp) : 0u;
  }));
  return StateControl::CompareInt(ctx, cache, cond, frames, StateControl::kCompareAtLeast);
}

bool Grapple_IsUserNearThirdTarget(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  const bool near = Cached(ctx, cache, [ctx]() -> uint32_t {
                      const GrappleLinks g = FindGrapple(ctx);
                      const LedgeActivityState* ledge = GetLedgeState(ctx);
                      if (g.item == nullptr || ledge == nullptr || !SlotValid(ctx, GrappleActivityState::kThirdSlot)) return 0;
                      if (g.rope == nullptr || g.rope->userBody == nullptr) return 0;
                      const GrappleTargetSlot& slot = ledge->grapple[GrappleActivityState::kThirdSlot];
                      const Vector3 d = activity::Sub(slot.point, g.rope->userBody->position);
                      // This projects the offset onto the slot's direction, so only the distance
                      // from the plane counts and not the distance from the point. With direction
                      // (1, 0, 0), slot x 500 and body x 420 the result is 80, which is near
                      // whatever y and z are; exactly 100 still passes. It is a distance in units
                      // only while the direction has length 1.
                      const float along = d.x * slot.direction.x + d.y * slot.direction.y + d.z * slot.direction.z;
                      return std::fabs(along) <= kNearPlane ? 1 : 0;
                    }) != 0;
  return GrappleBoolTest(cond, near);
}

bool Grapple_CanReelTarget(StateControl* ctx, GrappleCache, GrappleCond cond) {
  const GrappleLinks g = FindGrapple(ctx);
  const Player* player = activity::PlayerOf(ctx);
  bool value = false;
  if (g.item != nullptr && g.attached != nullptr && g.rope != nullptr && player != nullptr) {
    const RopeTuningRecord* anchor = FindRopeTuningRecord(g.attached);
    // An anchor without a tuning record does not forbid the reel; only a record whose pullFlag is
    // 0 does. The record's enabled field is not consulted here, unlike in the limit getters.
    const bool anchorLets = anchor == nullptr || anchor->pullFlag != 0;
    value = anchorLets && !HasFlag(ctx, GrappleActivityState::kGiveUp) &&
            activity::TuningFloat(*player, kTuningMinRopeLength) < g.rope->totalLength;
  }
  return GrappleBoolTest(cond, value);
}

bool Grapple_RopeChangedSinceStamp(StateControl* ctx, GrappleCache, GrappleCond cond) {
  const GrappleLinks g = FindGrapple(ctx);
  // A change stamped with the present clock value does not count yet, as the comparison is strict.
  // The controllers are asked only once this part holds.
  bool value = g.rope != nullptr && g.rope->changeMs < GetShellNeighbour().GameClockMs();
  if (value) value = PlayerBool(ctx, kEntryRopeChanged);
  return GrappleBoolTest(cond, value);
}

bool Grapple_NoSideAttach(StateControl* ctx, GrappleCache, GrappleCond cond) {
  // Flags reads 0 without a record, so the item test is what keeps a player without a grapple from
  // passing as clear.
  const bool clear = FindGrapple(ctx).item != nullptr && (Flags(ctx) & (kFlag800 | kFlag1000)) == 0;
  return GrappleBoolTest(cond, clear && PlayerBool(ctx, kEntrySideAttach));
}

bool Grapple_StateFlag4(StateControl* ctx, GrappleCache, GrappleCond cond) {
  const GrappleLinks g = FindGrapple(ctx);
  // The state link is filled only for an item whose gear kind is the grapple, so for another kind
  // this reads false.
  return GrappleBoolTest(cond, g.state != nullptr && (g.state->flags & kStateFlag4) != 0);
}

bool Grapple_AttachClassA(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  return TestClass(cond, AttachClass(ctx, cache, kFlag10, kFlag20, kClass16, kClass32),
                   {{kTest825, kClass16}, {kTest826, kClass32}});
}

// Built like class A on another pair of bits: flags 0x180 give 1 and 0x80 alone gives 2.
bool Grapple_AttachClassB(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  return TestClass(cond, AttachClass(ctx, cache, kFlag80, kFlag100, kClass1, kClass2),
                   {{kTest823, kClass1}, {kTest824, kClass2}});
}

// Shares its tests and class values with class A and differs only in the secondary bit, so the two
// can disagree: flags 0x30 give 16 there but 32 here.
bool Grapple_AttachClassC(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  return TestClass(cond, AttachClass(ctx, cache, kFlag10, kFlag40, kClass16, kClass32),
                   {{kTest825, kClass16}, {kTest826, kClass32}});
}

bool Grapple_SideClass(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  const uint32_t value = Cached(ctx, cache, [ctx]() -> uint32_t {
    if (FindGrapple(ctx).item == nullptr) return 0;
    const uint32_t flags = Flags(ctx);
    // The first bit wins when both are set: flags 0x3 give 4. With neither bit, or without a
    // grapple, the value is 0 and test 820 holds.
    return (flags & kFlagSide1) != 0 ? kClass4 : (flags & kFlagSide2) != 0 ? kClass8 : 0;
  });
  return TestClass(cond, value, {{kTest820, 0}, {kTest821, kClass4}, {kTest822, kClass8}});
}

bool Grapple_LateralClass(StateControl* ctx, GrappleCache, GrappleCond cond) {
  const uint32_t flags = Flags(ctx);
  // Bit 0x4 takes precedence over 0x8, so flags 0xC give 1.
  const uint32_t value = (flags & kFlagLateral1) != 0 ? kClass1 : (flags & kFlagLateral2) != 0 ? kClass2 : 0;
  return TestClass(cond, value, {{kTest820, 0}, {kTest823, kClass1}, {kTest824, kClass2}});
}

bool Grapple_TargetSideClass(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  const uint32_t value = Cached(ctx, cache, [ctx]() -> uint32_t {
    const GrappleLinks g = FindGrapple(ctx);
    if (g.item == nullptr || g.attached == nullptr || g.rope == nullptr) return 0;
    const GrappleTargetSlot* slot = GetGrappleTargetSlot(ctx);
    // An invalid or missing slot is turned into a zero direction, so it ends in class 0 through
    // the same check as a slot that has no direction. All three components must be near zero for
    // that; one larger component is enough to go on to the side test.
    const Vector3 d = slot != nullptr && slot->valid != 0 ? slot->direction : Vector3{};
    if (std::fabs(d.x) <= kZeroComponent && std::fabs(d.y) <= kZeroComponent && std::fabs(d.z) <= kZeroComponent)
      return 0;
    // A side value of exactly 0 falls to class 1, so a usable direction always gets a side.
    return RopeSideOf(*g.rope, d) > 0.0f ? kClass2 : kClass1;
  });
  return TestClass(cond, value, {{kTest800, 0}, {kTest801, kClass1}, {kTest802, kClass2}});
}

bool Grapple_HorizontalSpeed(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  const auto speed = static_cast<int32_t>(Cached(ctx, cache, [ctx] {
    const Vector3* v = RopeVelocity(ctx);
    // The z part is left out, so falling adds nothing: velocity (3, 4, -90) gives 5. The fraction
    // is dropped, so 5.9 also gives 5.
    return static_cast<uint32_t>(v != nullptr ? static_cast<int32_t>(std::sqrt(v->x * v->x + v->y * v->y)) : 0);
  }));
  return StateControl::CompareInt(ctx, cache, cond, speed, StateControl::kCompareAtLeast);
}

bool Grapple_FallSpeed(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  const auto speed = static_cast<int32_t>(Cached(ctx, cache, [ctx] {
    const Vector3* v = RopeVelocity(ctx);
    // Downward motion counts as positive: z -250.7 gives 250. Rising gives a negative number, z
    // 120 becoming -120, and the cast back to signed after the cache keeps it below a positive
    // threshold.
    return static_cast<uint32_t>(v != nullptr ? static_cast<int32_t>(-v->z) : 0);
  }));
  return StateControl::CompareInt(ctx, cache, cond, speed, StateControl::kCompareAtLeast);
}

bool Grapple_ActivityBit14Edge(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  return StateControl::TestEdge(ctx, cache, cond, &Bit14Now);
}

bool Grapple_ActivityBit15Edge(StateControl* ctx, GrappleCache cache, GrappleCond cond) {
  return StateControl::TestEdge(ctx, cache, cond, &Bit15Now);
}

}  // namespace zyn
