/*
 * Compares the stick, pulled back, with two stored blocking directions and answers entries 196 and
 * 197. The age of the stored contact is checked first, then the measurement is made when the
 * check's cache is not valid and kept there as 1 or 0. Selector and negation are applied on the
 * way out, so the cache holds the plain measurement.
 */
#include "game/player/handlers/graph/BlockingPushConditions.h"

#include "engine/core/math/Scalar.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace blocking_push_conditions {

constexpr int16_t kEntryInFrameOnly = 196;
constexpr int16_t kEntrySlackDegrees = 235;
constexpr float kDefaultSlackDegrees = 3.0f;
constexpr int16_t kEntryControl = 182;
constexpr int32_t kDefaultControl = 208;
constexpr float kWidestSpread = -0.9f;
constexpr float kNearZero = 1.0f / 16384.0f;

bool Near(float v) { return v > -kNearZero && v < kNearZero; }
float DotXY(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y; }

// Test 0 passes on a false value and test 1 on a true one; another selector gives false before the
// negation.
bool InlineBool(const StateControlCondition* cond, bool value) {
  const int16_t test = cond->Selector();
  return cond->Negate(test == 0 ? !value : test == 1 ? value : false);
}

/// The value for the check; false when the stick is released.
bool Measure(StateControl* ctx, const PlayerLocomotion& l) {
  const float e = Sin(activity::ReadFloat(ctx, kEntrySlackDegrees, kDefaultSlackDegrees) * kRadiansPerDegree);
  const int32_t control = activity::ReadInt(ctx, kEntryControl, kDefaultControl);
  const Vector3 m = activity::Negate(ReadControl(*ctx->owner, control).direction);
  if (Near(m.x) && Near(m.y) && Near(m.z)) return false;
  return PushesIntoBlocking(l.leftContact, l.rightContact, activity::NormalOrZero(m), e);
}

}  // namespace blocking_push_conditions

namespace bpc = blocking_push_conditions;

// With unit inputs, m counts as between l and h when it is no farther from either than they are
// from each other. For l (1, 0) and h (0, 1), c is 0: with e at 0.052, m (0.7, 0.7) passes and m
// (-0.1, 0.99) fails, as a is -0.1.
bool PushesIntoBlocking(const Vector3& l, const Vector3& h, const Vector3& m, float e) {
  const float a = bpc::DotXY(l, m), b = bpc::DotXY(h, m), c = bpc::DotXY(h, l);
  return a >= c - e && b >= c - e && c >= bpc::kWidestSpread;
}

bool Condition_StickIntoBlockingSurfaces(StateControl* ctx, StateControlConditionCache* cache,
                                         const StateControlCondition* cond) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return bpc::InlineBool(cond, false);
  const uint32_t stored = player->locomotion.lastContactTime;
  const bool fresh = cond->HandlerEntry() == bpc::kEntryInFrameOnly ? stored == activity::NowMs() : stored != 0;
  // A stale contact counts as false, which test 0 still turns into a pass before the negation.
  if (!fresh) return bpc::InlineBool(cond, false);
  if (!StateControl::CacheValid(ctx, cache))
    StateControl::FillCache(ctx, cache, bpc::Measure(ctx, player->locomotion) ? 1u : 0u);
  return bpc::InlineBool(cond, cache->value != 0);
}

}  // namespace zyn
