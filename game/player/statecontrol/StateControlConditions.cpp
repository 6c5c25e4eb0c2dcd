#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/MarkupSelectorTests.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {

constexpr float kDegToRad = kPi / 180.0f;
constexpr float kFloatEqualTolerance = 1e-8f;
constexpr float kInputTurnCosine = 0.96593f;         // cos 15 degrees
constexpr float kNoHorizontalSquared = 1.1920929e-7f;
constexpr float kDefaultUpPitchDegrees = -45.0f;    // 45 degrees above level
constexpr float kDefaultDownPitchDegrees = 45.0f;   // 45 degrees below level

// Sectors.
constexpr uint32_t kFront = StateControl::kSectorFront, kBack = StateControl::kSectorBack,
                   kLeft = StateControl::kSectorLeft, kRight = StateControl::kSectorRight, kUp = 16, kDown = 32;

// Selectors.
constexpr int16_t kSelectorDataValue = 1000;
constexpr int16_t kSelectorLiteral = 1001;
constexpr int16_t kFirstHeadingSelector = 410;
constexpr int16_t kLastHeadingSelector = 434;
constexpr int16_t kSecondHeadingSelector = 424;

// Parameter entries.
constexpr int16_t kEntryLimitA = 173, kEntryLimitB = 174, kEntryLimitC = 175, kEntryLimitD = 176;
constexpr int16_t kEntryUpLimit = 177, kEntryDownLimit = 178, kEntryMargin = 179;
constexpr int16_t kEntryWeaponLimits = 180, kEntryIgnoreHorizontal = 181;
constexpr int16_t kEntrySpeedLimit1 = 207, kEntrySpeedMargin1 = 210;
constexpr int16_t kEntryMoveCode = 172, kEntryVerticalDirection = 566;

float EntryFloat(const StateControl* ctx, int16_t id, float fallback) {
  float v = fallback;
  ctx->GetPropertyFloat(id, &v);
  return v;
}

bool EntryBool(const StateControl* ctx, int16_t id) {
  uint8_t v = 0;
  return ctx->GetPropertyBool(id, &v) && v != 0;
}

float DegreesWrapped(float degrees) { return WrapAnglePi(degrees * kDegToRad); }

bool Within(float lo, float x, float hi) { return lo <= x && x <= hi; }

uint32_t PlayClock() { return GetShellNeighbour().PlayClockMs(); }

// |heading| against the operand in degrees, as a turn in [0, 2 pi).
bool HeadingWithinOperand(const StateControl* ctx, const StateControlCondition* cond, float heading) {
  return std::fabs(heading) <= WrapAngleTwoPi(StateControlCondition::OperandFloat(cond, ctx) * kDegToRad);
}

void RecordSector(StateControl* ctx, uint32_t sector) {
  if (sector != ctx->work.sectorFlags) ctx->work.sectorTime = PlayClock();
  ctx->work.sectorFlags = sector;
}

void RecordInputDirection(StateControl* ctx, const Vector3& direction) {
  if (Dot3(direction, ctx->work.inputDirection) < kInputTurnCosine) {
    ctx->work.inputDirection = direction;
    ctx->work.inputDirectionTime = PlayClock();
  }
}

bool TestMarkupSelector(StateControl* ctx, int16_t selector, uint32_t flags, const Markup* markup, float x) {
  auto bit = [flags](uint32_t n) { return (flags & (1u << n)) != 0; };
  const MarkupSelectorTests& tests = GetMarkupSelectorTests();
  switch (selector) {
    case 0: return flags == 0 || bit(31);
    case 1: return flags != 0 && !bit(31);
    case 600: return bit(4);
    case 601: return bit(26) || (bit(27) && tests.test601 != nullptr && tests.test601(markup));
    case 602: return bit(22) && tests.test602 != nullptr && tests.test602(ctx, markup);
    case 603: return bit(25) || (bit(27) && tests.test603 != nullptr && tests.test603(markup));
    case 607: return bit(15);
    case 610: return bit(30);
    case 611: return bit(22);
    case 612: return bit(27);
    case 613: return bit(19);
    case 614: return bit(24);
    case 615:
    case 626: return bit(23);
    case 616: return bit(21) || bit(29);
    case 617: return bit(20);
    case 618: return bit(14);
    case 619: return bit(13);
    case 620: return bit(4) || bit(19) || bit(22) || bit(24) || bit(25) || bit(26) || bit(27) || bit(30);
    case 623: return bit(18);
    case 624: return bit(17);
    case 625: return bit(16);
    case 628: return bit(30) && tests.test628 != nullptr && tests.test628(ctx, markup, x);
    default: return false;
  }
}

}  // namespace

MarkupSelectorTests& GetMarkupSelectorTests() {
  static MarkupSelectorTests tests;
  return tests;
}

int16_t StateControlCondition::Selector() const {
  if (operandKind == kDataValue) return kSelectorDataValue;
  if (operandKind == kLiteral) return kSelectorLiteral;
  return static_cast<int16_t>(operand & 0xFFFF);
}

int32_t StateControlCondition::SourceOperandInt(const StateControlCondition* cond, const StateControl* ctx) {
  if (cond->operandKind == kDataValue) return StateControl::ReadDataValueInt(cond, ctx);
  return StateControlValue::Truncate(
      StateControl::ReadInstanceVariable(ctx->owner, static_cast<uint16_t>(cond->operand & 0xFFFF)));
}

float StateControlCondition::SourceOperandFloat(const StateControlCondition* cond, const StateControl* ctx) {
  if (cond->operandKind == kDataValue) return StateControl::ReadDataValueFloat(cond, ctx);
  return StateControl::ReadInstanceVariable(ctx->owner, static_cast<uint16_t>(cond->operand & 0xFFFF));
}

bool StateControl::CacheValid(const StateControl* ctx, const StateControlConditionCache* cache) {
  return cache->uniqueId == static_cast<uint16_t>(ctx->uniqueId) &&
         cache->stamp == static_cast<uint16_t>(ctx->checkStamp);
}

void StateControl::FillCache(const StateControl* ctx, StateControlConditionCache* cache, uint32_t value) {
  cache->uniqueId = static_cast<uint16_t>(ctx->uniqueId);
  cache->stamp = static_cast<uint16_t>(ctx->checkStamp);
  cache->value = value;
}

bool StateControl::TestBool(const StateControlCondition* cond, bool b) {
  const int16_t selector = cond->Selector();
  if (selector != 0 && selector != 1) return false;
  return cond->Negate(selector == 0 ? !b : b);
}

bool StateControl::TestEdge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                            Predicate predicate) {
  if (!CacheValid(ctx, cache)) FillCache(ctx, cache, ((cache->value << 1) & 3) | (predicate(ctx, cond) ? 1 : 0));
  const bool now = (cache->value & 1) != 0;
  const bool before = (cache->value & 2) != 0;
  bool answer = false;
  switch (cond->Selector()) {
    case 0: answer = !now; break;
    case 1: answer = now; break;
    case 2: answer = before && !now; break;
    case 3: answer = !before && now; break;
    default: break;
  }
  return cond->Negate(answer);
}

bool StateControl::TestCountSelector(StateControl*, StateControlConditionCache* cache,
                                     const StateControlCondition* cond) {
  const uint32_t n = cache->value;
  switch (cond->Selector()) {
    case 450: return cond->Negate(n == 1);
    case 451: return cond->Negate(n == 2);
    case 452: return cond->Negate(n == 3);
    case 453: return cond->Negate(n == 4);
    case 454: return cond->Negate(n == 0);
    default: return false;
  }
}

bool StateControl::CompareInt(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond,
                              int32_t value, int32_t mode) {
  const int32_t o = StateControlCondition::OperandInt(cond, ctx);
  return cond->Negate(mode == 1 ? value >= o : mode == 2 ? value <= o : value == o);
}

bool StateControl::CompareFloat(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond,
                                float value, int32_t mode) {
  const float o = StateControlCondition::OperandFloat(cond, ctx);
  const bool answer = mode == 1   ? value >= o
                      : mode == 2 ? value <= o
                                  : std::fabs(value - o) < kFloatEqualTolerance;
  return cond->Negate(answer);
}

bool StateControl::TestFlagWord(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond,
                                uint32_t flags, const Markup* markup, float x) {
  return cond->Negate(TestMarkupSelector(ctx, cond->Selector(), flags, markup, x));
}

bool StateControl::TestTargetFlags(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond, const Markup* markup, float x) {
  if (!CacheValid(ctx, cache)) FillCache(ctx, cache, markup != nullptr && markup->IsActive() ? markup->flags : 0);
  return TestFlagWord(ctx, cache, cond, cache->value, markup, x);
}

uint32_t StateControl::ClassifyHeading(StateControl* ctx, float h) {
  float limits[5] = {0.0f, 180.0f, 180.0f, 0.0f, 0.0f};
  const bool fromWeapon = EntryBool(ctx, kEntryWeaponLimits) && ctx->owner != nullptr &&
                          GetStateControlOwner().WeaponHeadingLimits(*ctx->owner, limits);
  if (!fromWeapon) {
    limits[0] = EntryFloat(ctx, kEntryLimitA, 0.0f);
    limits[1] = EntryFloat(ctx, kEntryLimitB, 180.0f);
    limits[2] = EntryFloat(ctx, kEntryLimitC, 180.0f);
    limits[3] = EntryFloat(ctx, kEntryLimitD, 0.0f);
    limits[4] = EntryFloat(ctx, kEntryMargin, 0.0f);
  }
  float a = DegreesWrapped(limits[0]), b = DegreesWrapped(limits[1]);
  float c = DegreesWrapped(limits[2]), d = DegreesWrapped(limits[3]);
  const float t = limits[4] * kDegToRad;
  const uint32_t p = ctx->work.sectorFlags != 0 ? ctx->work.sectorFlags : kFront;
  if ((p & kBack) != 0) b -= t, c += t;
  if ((p & kFront) != 0) d -= t, a += t;
  if ((p & kLeft) != 0) a -= t, b += t;
  if ((p & kRight) != 0) c -= t, d += t;
  if (Within(d, h, a)) return kFront;
  if (Within(a, h, b)) return kLeft;
  if (Within(c, h, d)) return kRight;
  return kBack;
}

bool StateControl::TestHeadingSector(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond,
                                     float heading, bool update) {
  const uint32_t s = ClassifyHeading(ctx, heading);
  if (update) {
    RecordSector(ctx, s);
    const float facing = ctx->owner != nullptr ? ctx->owner->rotation.z : 0.0f;
    RecordInputDirection(ctx, DirectionFromHeading(WrapAnglePi(heading + facing)));
  }
  const int16_t selector = cond->Selector();
  bool answer = false;
  if (selector == kSelectorDataValue || selector == kSelectorLiteral) {
    answer = HeadingWithinOperand(ctx, cond, heading);
  } else if (selector == kSecondHeadingSelector) {
    const int16_t first = (s & kFront) != 0 ? 410 : (s & kBack) != 0 ? 411 : (s & kLeft) != 0 ? 412 : (s & kRight) != 0 ? 413 : 0;
    answer = first != 0 && TestHeadingSelector(ctx, first);
  } else if (selector >= kFirstHeadingSelector && selector <= kLastHeadingSelector) {
    switch (selector) {
      case 411: case 415: case 419: case 422: case 426: case 430: case 434: answer = s == kBack; break;
      case 412: case 416: case 420: case 427: case 431: answer = s == kLeft; break;
      case 413: case 417: case 421: case 428: case 432: answer = s == kRight; break;
      default: answer = s == kFront; break;
    }
  }
  return cond->Negate(answer);
}

namespace {

bool TestHeadingOf(StateControl* ctx, int16_t selector, bool (StateControlOwner::*heading)(Instance&, float&)) {
  float h = 0.0f;
  if (ctx->owner == nullptr || !(GetStateControlOwner().*heading)(*ctx->owner, h)) return false;
  StateControlCondition cond{};
  cond.operand = static_cast<uint16_t>(selector);
  return StateControl::TestHeadingSector(ctx, nullptr, &cond, h, false);
}

}  // namespace

bool StateControl::TestHeadingSelector(StateControl* ctx, int16_t selector) {
  return TestHeadingOf(ctx, selector, &StateControlOwner::InputHeading);
}

bool StateControl::TestHeadingSectorOfTarget(StateControl* ctx, int16_t selector) {
  return TestHeadingOf(ctx, selector, &StateControlOwner::TargetHeading);
}

bool StateControl::TestMoveSector(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond, const Vector3* direction, bool update) {
  const bool horizontal = direction->x * direction->x + direction->y * direction->y > kNoHorizontalSquared;
  const float heading = horizontal ? WrapAnglePi(HeadingOf(*direction)) : 0.0f;
  uint32_t f = cache->value;
  if (!CacheValid(ctx, cache) || !update) {
    const float a = DegreesWrapped(EntryFloat(ctx, kEntryLimitA, 45.0f));
    const float b = DegreesWrapped(EntryFloat(ctx, kEntryLimitB, 135.0f));
    const float c = DegreesWrapped(EntryFloat(ctx, kEntryLimitC, -135.0f));
    const float d = DegreesWrapped(EntryFloat(ctx, kEntryLimitD, -45.0f));
    // The pitch grows downward, so the up limit defaults below zero and the down limit above:
    // limits of +45 up and -45 down would mark every level or lowered direction "up".
    const float up = DegreesWrapped(EntryFloat(ctx, kEntryUpLimit, kDefaultUpPitchDegrees));
    const float down = DegreesWrapped(EntryFloat(ctx, kEntryDownLimit, kDefaultDownPitchDegrees));
    const float pitch = WrapAnglePi(PitchOf(*direction));
    f = pitch <= up ? kUp : pitch >= down ? kDown : 0;
    if (!(EntryBool(ctx, kEntryIgnoreHorizontal) && (f & (kUp | kDown)) != 0) && horizontal) {
      f |= Within(d, heading, a) ? kFront : Within(a, heading, b) ? kLeft : Within(c, heading, d) ? kRight : kBack;
    }
    if (update) {
      RecordSector(ctx, f);
      RecordInputDirection(ctx, *direction);
      FillCache(ctx, cache, f);
    }
  }
  const int16_t selector = cond->Selector();
  bool answer = false;
  switch (selector) {
    case kSelectorDataValue: case kSelectorLiteral: answer = horizontal && HeadingWithinOperand(ctx, cond, heading); break;
    case 410: case 414: case 418: case 425: answer = (f & kFront) != 0; break;
    case 411: case 415: case 419: case 426: answer = (f & kBack) != 0; break;
    case 412: case 416: case 420: case 427: case 452: answer = (f & kLeft) != 0; break;
    case 413: case 417: case 421: case 428: case 453: answer = (f & kRight) != 0; break;
    case 422: answer = (f & kDown) != 0; break;
    case 423: answer = (f & kUp) != 0; break;
    case 433: answer = (f & (kFront | kUp)) != 0; break;
    case 434: answer = (f & (kBack | kDown)) != 0; break;
    case 450: answer = (f & kFront) != 0 || (f & 30) == kUp; break;
    case 451: answer = (f & kBack) != 0 || (f & 45) == kDown; break;
    default: break;
  }
  return cond->Negate(answer);
}

bool StateControl::TestSideSector(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond, float heading) {
  if (!CacheValid(ctx, cache)) {
    const float t = EntryFloat(ctx, kEntryMargin, 0.0f) * kDegToRad;
    const uint32_t p = ctx->work.sectorFlags;
    const float leftMargin = (p & kLeft) != 0 ? t : 0.0f;
    const float rightMargin = (p & kRight) != 0 ? t : 0.0f;
    // The 180 bounds are degrees compared with radians, so they never exclude a heading: the
    // test splits at 0 with the margin.
    const uint32_t side = Within(-leftMargin, heading, 180.0f + leftMargin)     ? kLeft
                          : Within(-180.0f - rightMargin, heading, rightMargin) ? kRight
                                                                                 : 0;
    FillCache(ctx, cache, side);
  }
  switch (cond->Selector()) {
    case 412: case 416: return cond->Negate(cache->value == kLeft);
    case 413: case 417: return cond->Negate(cache->value == kRight);
    default: return cond->Negate(false);
  }
}

bool StateControl::TestSpeedBand(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond, float speed) {
  if (!CacheValid(ctx, cache)) {
    float s[3], m[3];
    for (int16_t i = 0; i < 3; ++i) {
      s[i] = EntryFloat(ctx, static_cast<int16_t>(kEntrySpeedLimit1 + i), 0.0f);
      m[i] = EntryFloat(ctx, static_cast<int16_t>(kEntrySpeedMargin1 + i), 0.0f);
    }
    const uint32_t q = ctx->work.speedBand != 0 ? ctx->work.speedBand : 1;
    // Widen the limits around the previous band so a speed near a limit keeps its band.
    const float sign[4][3] = {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}};
    const int row = q == 1 ? 0 : q == 2 ? 1 : q == 4 ? 2 : 3;
    for (int i = 0; i < 3; ++i) s[i] += sign[row][i] * m[i];
    const uint32_t band = speed < s[0] ? 1 : speed < s[1] ? 2 : speed < s[2] ? 4 : 8;
    FillCache(ctx, cache, band);
    if (band != ctx->work.speedBand) ctx->work.speedBandTime = PlayClock();
    ctx->work.speedBand = band;
  }
  const uint32_t band = cache->value;
  switch (cond->Selector()) {
    case 401: return cond->Negate(band == 1);
    case 402: return cond->Negate(band == 2);
    case 403: return cond->Negate(band == 4);
    case 404: case 405: return cond->Negate(band == 8);
    default: return cond->Negate(false);
  }
}

bool StateControl::AllControllersAllow(StateControl* ctx, int16_t entry) {
  if (ctx->owner == nullptr || entry < 0 || entry >= kStateControlEntryCount) return true;
  StateControlOwner& side = GetStateControlOwner();
  for (uint32_t n = 0; n < 4; ++n) {
    // A controller the player does not have has no value that could refuse.
    const StateControl* c = side.Controller(*ctx->owner, n);
    if (c == nullptr) continue;
    const StateControlValue* v = c->entries[entry].value;
    if (v != nullptr && v->type != StateControlValue::kNone && !StateControlValue::ToBool(v, c)) return false;
  }
  return true;
}

int32_t StateControl::SectorFromEntry(StateControl* ctx) {
  int32_t v = 0;
  ctx->GetPropertyInt(kEntryMoveCode, &v);
  switch (v) {
    case 410: case 414: return 1;
    case 411: case 415: return 2;
    case 412: case 416: case 452: return 3;
    case 413: case 417: case 453: return 4;
    case 419: case 423: case 450: return 5;
    case 418: case 422: case 451: return 6;
    default: return 0;
  }
}

void StateControl::DirectionFromEntry(Vector3* out, StateControl* ctx) {
  int32_t v = 0;
  ctx->GetPropertyInt(kEntryVerticalDirection, &v);
  *out = Vector3{0.0f, 0.0f, v == 423 ? 1.0f : -1.0f, 0.0f};
}

}  // namespace zyn
