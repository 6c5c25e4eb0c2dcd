/*
 * Answers the computed named values of an animated instance. Registration binds three getters, one
 * per value type, to the owner's variables with the same lookup context as data. On a read, the
 * getter compares the context's current name with the interned names and asks the installed
 * sources for the answer. A reader must therefore set the context's name first, and the context
 * must stay alive until its bindings are undone.
 */
#include "engine/anim/graph/components/AnimBuiltInValues.h"

#include <cmath>

#include "engine/anim/graph/components/LeastAnimBuiltInSources.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"

namespace zyn {

namespace {

// Each enumerator is the index of its name in kAnimBuiltInNames, so the two must keep the same
// order and length.
enum BuiltIn : uint32_t {
  kWorldSpeed,
  kRealPlayerSpeed,
  kDamagedPrimitive,
  kDamagedBallistic,
  kDamagedDirection,
  kDamagedAngle,
  kAttackerVictimAngle,
  kUsesSourceOverride,
  kBuiltInCount,
};
constexpr uint16_t kBallisticFlag = 0x04;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegreesPerRadian = 57.295776f;

bool Is(const AnimLookupContext* lookup, BuiltIn which) { return lookup->name == AnimBuiltInName(which); }
const AnimBuiltInSources& Sources() { return AnimBuiltInSourcesSlot().Get(); }

float FloatGetter(void* data) {
  const auto* lookup = static_cast<const AnimLookupContext*>(data);
  float first = 1.0f;
  float second = 1.0f;
  if (Is(lookup, kWorldSpeed) || Is(lookup, kRealPlayerSpeed)) {
    Sources().TimeScaleFactors(&first, &second);
    // World speed is the product of both factors, the real player's speed the second alone:
    // factors 0.5 and 2 give 1 and 2.
    return Is(lookup, kWorldSpeed) ? first * second : second;
  }
  AnimDamageView damage = {};
  if (Is(lookup, kDamagedAngle)) return Sources().LastDamage(lookup->owner, &damage) ? damage.directionAngle : 0.0f;
  if (Is(lookup, kAttackerVictimAngle)) {
    if (!Sources().LastDamage(lookup->owner, &damage) || !damage.hasSource) return 0.0f;
    const float towardSource = std::atan2(damage.sourcePosition.y - damage.victimPosition.y,
                                          damage.sourcePosition.x - damage.victimPosition.x);
    // Both terms lie on a circle, so their difference can pass half a turn and is wrapped into
    // (-pi, pi]. Direction 3.0 less heading -3.0 is 6.0, which wraps to about -0.283, or -16.2
    // degrees.
    float angle = towardSource - damage.victimHeading;
    while (angle > kPi) angle -= kTwoPi;
    while (angle <= -kPi) angle += kTwoPi;
    return angle * kDegreesPerRadian;
  }
  return 0.0f;
}

int32_t IntGetter(void* data) {
  const auto* lookup = static_cast<const AnimLookupContext*>(data);
  AnimDamageView damage = {};
  // Without a damage the group is -1, while the two yes-or-no values below fall back to 0.
  if (Is(lookup, kDamagedPrimitive)) return Sources().LastDamage(lookup->owner, &damage) ? damage.primitiveGroup : -1;
  if (Is(lookup, kDamagedBallistic)) {
    return Sources().LastDamage(lookup->owner, &damage) && (damage.flags & kBallisticFlag) != 0 ? 1 : 0;
  }
  if (Is(lookup, kUsesSourceOverride)) return Sources().UsesSourceOverride(lookup->owner) ? 1 : 0;
  return -1;
}

const float* VectorGetter(float* buffer, void* data) {
  const auto* lookup = static_cast<const AnimLookupContext*>(data);
  AnimDamageView damage = {};
  if (Is(lookup, kDamagedDirection) && Sources().LastDamage(lookup->owner, &damage)) {
    buffer[0] = damage.direction.x;
    buffer[1] = damage.direction.y;
    buffer[2] = damage.direction.z;
    buffer[3] = damage.direction.w;
  }
  return buffer;  // unchanged without a damage: the caller's default
}

}  // namespace

ServiceSlot<AnimBuiltInSources>& AnimBuiltInSourcesSlot() {
  // Declared before the slot because the slot is constructed from it.
  static LeastAnimBuiltInSources least;
  static ServiceSlot<AnimBuiltInSources> slot(least);
  return slot;
}

uint16_t AnimBuiltInName(uint32_t index) {
  // Interned once and never released: the names live for the whole run.
  static const auto* symbols = [] {
    auto* interned = new Symbol[kBuiltInCount];
    for (uint32_t i = 0; i < kBuiltInCount; ++i) Symbol::FromName(interned[i], kAnimBuiltInNames[i], true);
    return interned;
  }();
  return symbols[index].Id();
}

void RegisterAnimBuiltInValues(AnimLookupContext* lookup) {
  for (uint32_t i = 0; i < kBuiltInCount; ++i) {
    const VariableRef ref(VariableRef::kInstance, Symbol(AnimBuiltInName(i)), lookup->ownerSlot, lookup->ownerId);
    switch (i) {
      case kDamagedPrimitive:
      case kDamagedBallistic:
      case kUsesSourceOverride:
        ref.BindIntGetter(&IntGetter, lookup);
        break;
      case kDamagedDirection:
        ref.BindVectorGetter(&VectorGetter, lookup);
        break;
      // The remaining four values are floats; a new value of another type needs its own case
      // above.
      default:
        ref.BindFloatGetter(&FloatGetter, lookup);
        break;
    }
  }
}

void UnbindAnimBuiltInValues(const AnimLookupContext* lookup) {
  for (uint32_t i = 0; i < kBuiltInCount; ++i) {
    const VariableRef ref(VariableRef::kInstance, Symbol(AnimBuiltInName(i)), lookup->ownerSlot, lookup->ownerId);
    VariableTable* table = ref.FindTable();
    if (table == nullptr) return;  // the owner's table went first: nothing bound is left
    VariableSlot* slot = table->Find(Symbol(AnimBuiltInName(i)));
    // Getter kinds are taken to start at kVectorGetter in the type order; the context is read only
    // for those.
    const bool computed = slot != nullptr && slot->type >= VariableSlot::kVectorGetter;
    // A slot since bound with another context, or overwritten with a plain value, is left alone.
    if (computed && slot->getter.context == lookup) *slot = VariableSlot::Float(0.0f);
  }
}

}  // namespace zyn
