// The player's riding conditions: the record of the vehicle she rides, its bike's idle
// variant and the vehicle input bytes, through the vehicle reads.

#include "engine/instance/Instance.h"
#include "game/player/conditions/CombatConditions.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/services/reads/PlayerVehicleReads.h"

namespace zyn {

namespace combat_vehicle_cond {

constexpr uint32_t kFlagBit5 = 1u << 5, kFlagBit22 = 1u << 22, kFlagBit26 = 1u << 26;
constexpr int32_t kModeOne = 1, kModeTwo = 2;
/// Entry 130's operand that also asks the vehicle check, and that check's argument.
constexpr uint32_t kOperandVehicleKind = 54;
// This value counts only together with operand kind 54; the same number under another kind leaves
// the extra check out.
constexpr uint32_t kOperandWithCheck = 2200;
constexpr int32_t kVehicleCheckArgument = 0;
/// Entry 133's selectors: 2220-2224 name variants 0-4, 2225 variant 255.
constexpr int16_t kFirstVariantSelector = 2220, kLastVariantSelector = 2224, kAnyVariantSelector = 2225;
constexpr int32_t kAnyVariant = 255;

/// What the conditions know of her vehicle: whether she rides one, and its record (zero
/// when she rides none).
struct Ridden {
  bool rides = false;
  RiddenVehicleRecord record;
};

Ridden VehicleOf(const StateControl* ctx) {
  Ridden v;
  if (ctx->owner != nullptr) v.rides = GetPlayerVehicleReads().RiddenVehicle(*ctx->owner, &v.record);
  // Clearing the record covers both a missing owner and a refused read, which might have left
  // something in it. Callers that read values without testing rides depend on these zeros.
  if (!v.rides) v.record = {};
  return v;
}

// The flag counts only on a kind-1 vehicle; on any other, or on none, the bit reads as clear.
bool KindOneFlag(const Ridden& v, uint32_t bit) { return v.rides && v.record.kindOne && (v.record.flags & bit) != 0; }

// Both bounds are exclusive: with a limit of 5, a value of 4.9 passes while 0 and 5 fail. A limit
// of 0 or less can never be met.
bool Value3InRange(const Ridden& v) {
  return v.rides && v.record.kindOne && v.record.values[2] > 0.0f && v.record.values[2] < v.record.value3Limit;
}

/// Entry 127's state test for a selector; false for a selector it does not know.
bool StateSelector(const StateControl* ctx, const Ridden& v, int16_t selector, bool* known) {
  // Without a vehicle the state is 0 because the record was cleared, so it cannot be told from a
  // ridden vehicle in state 0 without looking at rides.
  const int32_t s = v.record.state;
  *known = true;
  switch (selector) {
    case 2199: return !v.rides || s == 0;
    case 2201: return v.rides && s == 2;
    // This selector asks the vehicle reads directly and uses neither the record nor rides; it
    // needs only an owner.
    case 2202: return ctx->owner != nullptr && GetPlayerVehicleReads().VehicleModeCheck(*ctx->owner);
    case 2203: return v.rides && s == 4;
    case 2204: return v.rides && s == 5;
    case 2206: return v.rides && s == 7;
    case 2208: return v.rides && s == 9;
    case 2209: return v.rides && s == 10;
    case 2210: return v.rides && s == 11;
    case 2211: return v.rides && s == 12;
    case 2212: return v.rides && s == 13;
    // This selector and the next cover pairs that overlap the single-state ones: state 4 satisfies
    // both 2203 and 2213, while among these selectors state 6 satisfies only 2213. States 7 and 8
    // stand likewise to 2206 and 2214.
    case 2213: return v.rides && (s == 4 || s == 6);
    case 2214: return v.rides && (s == 7 || s == 8);
    case 2236: return v.rides;
    // The known flag lets the caller tell an unknown selector from a state test that failed, since
    // both return false.
    default: *known = false; return false;
  }
}

}  // namespace combat_vehicle_cond

bool Condition_VehicleState(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  bool known = false;
  const bool v = combat_vehicle_cond::StateSelector(ctx, combat_vehicle_cond::VehicleOf(ctx), cond->Selector(), &known);
  // An unknown selector fails before negation; a known one whose test failed passes when the
  // record is negated.
  return known && cond->Negate(v);
}

bool Condition_VehicleFlag26(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  bool v = combat_vehicle_cond::KindOneFlag(combat_vehicle_cond::VehicleOf(ctx), combat_vehicle_cond::kFlagBit26);
  // A true v means a vehicle was found, which requires an owner, so the owner can be dereferenced
  // below. The check then replaces v, so both the flag and the check must hold.
  if (v && cond->operandKind == combat_vehicle_cond::kOperandVehicleKind &&
      cond->operand == combat_vehicle_cond::kOperandWithCheck) {
    v = GetPlayerVehicleReads().VehicleCheck(*ctx->owner, combat_vehicle_cond::kVehicleCheckArgument);
  }
  return cond->Negate(v);
}

bool Condition_VehicleValue1Sign(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // Without a vehicle the value is 0, so selector 2219 holds on foot while 2217 and 2218 do not,
  // before negation.
  const float v = combat_vehicle_cond::VehicleOf(ctx).record.values[0];
  switch (cond->Selector()) {
    case 2217: return cond->Negate(v > 0.0f);
    case 2218: return cond->Negate(v < 0.0f);
    case 2219: return cond->Negate(v == 0.0f);
    default: return false;
  }
}

bool Condition_VehicleMode(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const combat_vehicle_cond::Ridden v = combat_vehicle_cond::VehicleOf(ctx);
  // Another kind of vehicle, or none, gives mode 0, which matches neither selector; a negated
  // record with either selector then passes.
  const int32_t mode = v.record.kindOne ? v.record.mode : 0;
  switch (cond->Selector()) {
    case 2215: return cond->Negate(mode == combat_vehicle_cond::kModeOne);
    case 2216: return cond->Negate(mode == combat_vehicle_cond::kModeTwo);
    default: return false;
  }
}

bool Condition_VehicleValue3InRange(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  return combat_vehicle_cond::Value3InRange(combat_vehicle_cond::VehicleOf(ctx));
}

bool Condition_VehicleValue2Negative(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  const combat_vehicle_cond::Ridden v = combat_vehicle_cond::VehicleOf(ctx);
  // Without a vehicle value 2 is 0, so the first test already fails.
  return v.record.values[1] < 0.0f && combat_vehicle_cond::Value3InRange(v);
}

bool Condition_VehicleFlag5(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const combat_vehicle_cond::Ridden v = combat_vehicle_cond::VehicleOf(ctx);
  // Unlike bits 22 and 26, this flag is taken from a vehicle of any kind.
  return cond->Negate(v.rides && (v.record.flags & combat_vehicle_cond::kFlagBit5) != 0);
}

bool Condition_VehicleModeTest(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const int16_t selector = cond->Selector();
  int32_t n = 0;
  if (selector >= combat_vehicle_cond::kFirstVariantSelector && selector <= combat_vehicle_cond::kLastVariantSelector) {
    // The variant is the selector's distance from 2220, so 2222 asks for variant 2.
    n = selector - combat_vehicle_cond::kFirstVariantSelector;
  } else if (selector == combat_vehicle_cond::kAnyVariantSelector) {
    n = combat_vehicle_cond::kAnyVariant;
  } else {
    // An unknown selector is treated here as a failed test and still negated, where the state,
    // sign and mode conditions return plain false.
    return cond->Negate(false);
  }
  const combat_vehicle_cond::Ridden v = combat_vehicle_cond::VehicleOf(ctx);
  // The rides test comes first because it also guarantees the owner that the call dereferences.
  return cond->Negate(v.rides && v.record.kindOne &&
                      GetPlayerVehicleReads().IsBikeIdleVariantCondition(*ctx->owner, n));
}

bool Condition_VehicleValue4(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // The vehicle's kind is not asked; without a vehicle the value is 0 and so not positive.
  return cond->Negate(combat_vehicle_cond::VehicleOf(ctx).record.values[3] > 0.0f);
}

bool Condition_VehicleFlag22(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return cond->Negate(
      combat_vehicle_cond::KindOneFlag(combat_vehicle_cond::VehicleOf(ctx), combat_vehicle_cond::kFlagBit22));
}

// The context is not used: the byte is read whether or not she rides a vehicle.
bool Condition_VehicleInputByte(StateControl*, StateControlConditionCache*, const StateControlCondition* cond) {
  uint32_t byte = 0;
  // The selectors do not follow the byte order: 2226 and 2227 read bytes 2 and 3, while 2228 and
  // 2229 read bytes 0 and 1.
  switch (cond->Selector()) {
    case 2226: byte = 2; break;
    case 2227: byte = 3; break;
    case 2228: byte = 0; break;
    case 2229: byte = 1; break;
    default: return false;
  }
  return cond->Negate(GetPlayerVehicleReads().InputByte(byte) != 0);
}

}  // namespace zyn
