// The shared-set conditions on the elements of the owner's object-family record (the objects
// it touches or holds): entry 497 names the current element, the others read it.

#include <cmath>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/melee/conditions/SharedConditions.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace element_conditions {

/// Entry 497's cache word: the element index (low 16 bits) and its active flag.
constexpr uint32_t kCachedIndexMask = 0xFFFF;
constexpr uint32_t kCachedActive = 1u << 16;
/// The operand naming no element.
constexpr int32_t kNoElement = -1;
/// The bool entry that makes entry 497 echo the element it names.
constexpr int16_t kEntryEchoElement = 708;
/// The heading entry that compares "at most" (its twin compares "at least").
constexpr int16_t kEntryHeadingAtMost = 502;
/// Entry 500's tests.
constexpr int16_t kTestBodyKind = 1360;
constexpr int16_t kTestInstanceKind = 1361;
constexpr int16_t kTestKind3OrBody = 1362;
constexpr int16_t kTestFlag = 1363;
constexpr int16_t kTestKind3 = 1364;
constexpr int16_t kTestKind2 = 1365;
constexpr int16_t kTestKind1 = 1366;
constexpr int32_t kRecordKind1 = 1;
constexpr int32_t kRecordKind2 = 2;
constexpr int32_t kRecordKind3 = 3;

/// Element `index` of the owner's record, refreshed when due; true when it is active.
bool ReadElement(Instance* owner, int32_t index, PlayerProbeResult* out) {
  return owner != nullptr && index >= 0 && GetPlayerGroundProbes().RefreshElement(*owner, index, false, out) &&
         out->hit != 0;
}

/// The current element (entry 497's); true when it is active.
bool ReadCurrentElement(const StateControl* ctx, PlayerProbeResult* out) {
  return ReadElement(ctx->owner, ctx->currentElement, out);
}

/// The instance linked to a kind-2 element; null otherwise.
Instance* LinkedInstance(const PlayerProbeResult& element) {
  return element.kind == PlayerProbeResult::kInstancePart ? GetInstance(element.hitInstance) : nullptr;
}

/// The mass of the body of the element's linked instance; 0 without one.
float LinkedMass(const PlayerProbeResult& element) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(LinkedInstance(element));
  return rigid != nullptr && rigid->body != nullptr ? rigid->body->mass : 0.0f;
}

/// Entry 500's tests 1362-1366 on an active element.
bool LinkedObjectTest(const PlayerProbeResult& element, int16_t test) {
  Instance* linked = LinkedInstance(element);
  if (linked == nullptr || FindRigidbodyComponent(linked) == nullptr) return false;
  // The collision record: the collide component's settings, its obstacle mode as the kind
  // word and its alternate mode as the flag byte.
  const CollideComponent* collide = FindCollideComponent(linked);
  const CollideSettings* record = collide != nullptr ? collide->settings : nullptr;
  const int32_t k = record != nullptr ? record->obstacleMode : 0;
  const bool f = record != nullptr && record->alternateMode != 0;
  switch (test) {
    case kTestKind3OrBody: return record != nullptr ? k == kRecordKind3 && f : true;
    case kTestFlag: return f;
    case kTestKind3: return k == kRecordKind3 && f;
    case kTestKind2: return k == kRecordKind2 && f;
    case kTestKind1: return k == kRecordKind1 && f;
    default: return false;
  }
}

}  // namespace element_conditions

namespace elc = element_conditions;

bool Condition_ElementActive(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  const int32_t index = StateControlCondition::OperandInt(cond, ctx);
  const uint32_t key = static_cast<uint32_t>(index) & elc::kCachedIndexMask;
  bool active = false;
  if (index == elc::kNoElement || (StateControl::CacheValid(ctx, cache) && (cache->value & elc::kCachedIndexMask) == key)) {
    active = (cache->value & elc::kCachedActive) != 0;
  } else {
    PlayerProbeResult element;
    active = elc::ReadElement(ctx->owner, index, &element);
    StateControl::FillCache(ctx, cache, key | (active ? elc::kCachedActive : 0u));
  }
  ctx->currentElement = index;
  if (activity::ReadBool(ctx, elc::kEntryEchoElement, false)) ctx->elementEcho = index;
  return cond->Negate(active);
}

bool Condition_ElementValueAtMost(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  PlayerProbeResult element;
  if (!elc::ReadCurrentElement(ctx, &element)) return cond->Negate(false);
  return StateControl::CompareFloat(ctx, cache, cond, element.distance, StateControl::kCompareAtMost);
}

bool Condition_ElementMassAtLeast(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  PlayerProbeResult element;
  const float mass = elc::ReadCurrentElement(ctx, &element) ? elc::LinkedMass(element) : 0.0f;
  if (!(mass > 0.0f)) return cond->Negate(false);
  return StateControl::CompareFloat(ctx, cache, cond, mass, StateControl::kCompareAtLeast);
}

bool Condition_ElementKind(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  PlayerProbeResult element;
  bool value = false;
  if (elc::ReadCurrentElement(ctx, &element)) {
    const int16_t test = cond->Selector();
    if (test == elc::kTestBodyKind) {
      value = element.kind == PlayerProbeResult::kPrimitive;
    } else if (test == elc::kTestInstanceKind) {
      value = element.kind == PlayerProbeResult::kInstancePart;
    } else {
      value = elc::LinkedObjectTest(element, test);
    }
  }
  return cond->Negate(value);
}

bool Condition_ElementValueAbove(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  const int32_t index = StateControlCondition::OperandInt(cond, ctx);
  const uint32_t key = static_cast<uint32_t>(index) & elc::kCachedIndexMask;
  if (!StateControl::CacheValid(ctx, cache) || (cache->value & elc::kCachedIndexMask) != key) {
    PlayerProbeResult named;
    PlayerProbeResult current;
    const bool above = elc::ReadElement(ctx->owner, index, &named) && elc::ReadCurrentElement(ctx, &current) &&
                       named.distance > current.distance;
    StateControl::FillCache(ctx, cache, key | (above ? elc::kCachedActive : 0u));
  }
  return cond->Negate((cache->value & elc::kCachedActive) != 0);
}

bool Condition_ElementHeading(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  PlayerProbeResult element;
  if (!elc::ReadCurrentElement(ctx, &element)) return cond->Negate(false);
  // The probe's way back from its hit against the surface's normal there.
  const float degrees =
      std::fabs(HeadingDifference(activity::Sub(element.start, element.point), element.normal)) *
      activity::kDegreesPerRadian;
  return StateControl::CompareFloat(ctx, cache, cond, degrees, cond->HandlerEntry() == elc::kEntryHeadingAtMost ? StateControl::kCompareAtMost : StateControl::kCompareAtLeast);
}

}  // namespace zyn
