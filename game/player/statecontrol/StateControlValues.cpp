/*
 * Converts tagged state-control values, and the script values they may carry, to int, float and
 * bool. Each conversion switches on the value's type: a variable is read through the context's
 * owner, and a script value is sorted again by its own kind. The two readers at the end fetch a
 * data value of the owner and convert it by the same kind rules. Types that a conversion has no
 * case for give zero or false, except in ToInt, which returns the payload as an integer.
 */
#include <cmath>
#include <cstring>

#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {

// Script value kinds.
constexpr uint32_t kScriptInt = 1;
constexpr uint32_t kScriptIntAlt = 2;
constexpr uint32_t kScriptFloat = 3;
constexpr uint32_t kScriptFloatBits = 4;
constexpr uint32_t kScriptBool = 5;

float WordAsFloat(uint32_t word) {
  // The bits are copied, not converted: the word 0x3F800000 gives 1.0, where a cast would give
  // 1065353216.0.
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

// Only the low byte counts, so 0x100 is false and 0x101 is true.
bool ByteOf(uint32_t word) { return (word & 0xFF) != 0; }

// The low 16 bits of the payload select the variable. A null context is accepted and passes on a
// null owner.
float Variable(const StateControlValue* value, const StateControl* ctx) {
  return StateControl::ReadInstanceVariable(ctx != nullptr ? ctx->owner : nullptr,
                                            static_cast<uint16_t>(value->payload & 0xFFFF));
}

bool IsIntKind(uint32_t kind) { return kind == kScriptInt || kind == kScriptIntAlt; }
bool IsFloatKind(uint32_t kind) { return kind == kScriptFloat || kind == kScriptFloatBits; }

}  // namespace

float StateControlValue::PayloadFloat() const { return WordAsFloat(payload); }

int32_t StateControlValue::ToInt(const StateControlValue* value, const StateControl* ctx) {
  switch (value->type) {
    case kNone: return 0;
    // The byte itself is returned, so a stored 2 gives 2, while a script bool below gives only 0
    // or 1.
    case kBool: return static_cast<int32_t>(value->payload & 0xFF);
    case kFloat:
    case kFloatAlt: return Truncate(value->PayloadFloat());
    case kVariable: return Truncate(Variable(value, ctx));
    case kScriptValue: {
      const StateControlScriptValue* s = value->PayloadScriptValue();
      if (IsFloatKind(s->kind)) return Truncate(WordAsFloat(s->payload));
      if (s->kind == kScriptBool) return ByteOf(s->payload) ? 1 : 0;
      // Every kind not caught above returns its word unchanged, so 0xFFFFFFFF gives -1.
      return static_cast<int32_t>(s->payload);
    }
    default: return value->PayloadInt();
  }
}

float StateControlValue::ToFloat(const StateControlValue* value, const StateControl* ctx) {
  switch (value->type) {
    case kFloat:
    case kFloatAlt: return value->PayloadFloat();
    case kInt:
    case kIntAlt: return static_cast<float>(value->PayloadInt());
    case kVariable: return Variable(value, ctx);
    case kScriptValue: {
      const StateControlScriptValue* s = value->PayloadScriptValue();
      // The cast to signed comes first; without it a stored -1 would become about 4.29e9.
      if (IsIntKind(s->kind)) return static_cast<float>(static_cast<int32_t>(s->payload));
      if (IsFloatKind(s->kind)) return WordAsFloat(s->payload);
      if (s->kind == kScriptBool) return ByteOf(s->payload) ? 1.0f : 0.0f;
      return 0.0f;
    }
    // A kBool value lands here and reads as 0, which is why IsFloatReadable leaves that type out.
    default: return 0.0f;
  }
}

bool StateControlValue::ToBool(const StateControlValue* value, const StateControl* ctx) {
  switch (value->type) {
    case kBool: return ByteOf(value->payload);
    case kInt: return value->payload != 0;
    case kVariable: return Variable(value, ctx) != 0.0f;
    case kScriptValue: {
      const StateControlScriptValue* s = value->PayloadScriptValue();
      // Compared as a float so that negative zero, the word 0x80000000, counts as false.
      if (s->kind == kScriptFloat) return WordAsFloat(s->payload) != 0.0f;
      if (s->kind == kScriptBool) return ByteOf(s->payload);
      return s->payload != 0;
    }
    default: return false;
  }
}

float StateControlValue::ScriptValueToFloat(const StateControlScriptValue* value, bool floatOnly) {
  if (IsFloatKind(value->kind)) return WordAsFloat(value->payload);
  // This test must stay between the float kinds and the rest: with floatOnly an int 3 gives 0,
  // without it 3.0.
  if (floatOnly) return 0.0f;
  if (IsIntKind(value->kind)) return static_cast<float>(static_cast<int32_t>(value->payload));
  if (value->kind == kScriptBool) return ByteOf(value->payload) ? 1.0f : 0.0f;
  return 0.0f;
}

// Unlike ToFloat it accepts a null value and has no case for kFloatAlt, kIntAlt or kScriptValue,
// which read as 0 here.
float StateControlValue::ToFloatOrZero(const StateControl* ctx, const StateControlValue* value) {
  if (value == nullptr) return 0.0f;
  switch (value->type) {
    case kFloat: return value->PayloadFloat();
    case kInt: return static_cast<float>(value->PayloadInt());
    case kVariable: return Variable(value, ctx);
    default: return 0.0f;
  }
}

// Matches the cases of ToFloat, plus kNone, which ToFloat reads as 0. A type added to one belongs
// in the other.
bool StateControlValue::IsFloatReadable(uint16_t type) {
  return type == kNone || type == kFloat || type == kFloatAlt || type == kInt || type == kIntAlt ||
         type == kVariable || type == kScriptValue;
}

bool StateControlValue::IsBoolReadable(uint16_t type) {
  return type == kNone || type == kBool || type == kInt || type == kVariable || type == kScriptValue;
}

bool StateControlValue::IsNumberType(uint16_t type) {
  return type == kFloat || type == kFloatAlt || type == kInt || type == kScriptValue;
}

// Only the outer type is tested, so a script value passes whatever kind it holds.
bool StateControlValue::IsFloatType(uint16_t type) {
  return type == kFloat || type == kFloatAlt || type == kScriptValue;
}

int32_t StateControl::ReadDataValueInt(const StateControlCondition* cond, const StateControl* ctx) {
  const StateControlScriptValue* s = nullptr;
  if (ctx->owner != nullptr) {
    // The low half of the operand is taken as signed: 0xFFFF asks for index -1. ctx itself must
    // not be null, but a null owner gives 0.
    s = GetStateControlOwner().DataValue(*ctx->owner, static_cast<int16_t>(cond->operand & 0xFFFF));
  }
  if (s == nullptr) return 0;
  if (IsFloatKind(s->kind)) return StateControlValue::Truncate(WordAsFloat(s->payload));
  if (s->kind == kScriptBool) return ByteOf(s->payload) ? 1 : 0;
  return static_cast<int32_t>(s->payload);
}

float StateControl::ReadDataValueFloat(const StateControlCondition* cond, const StateControl* ctx) {
  const StateControlScriptValue* s = nullptr;
  if (ctx->owner != nullptr) {
    s = GetStateControlOwner().DataValue(*ctx->owner, static_cast<int16_t>(cond->operand & 0xFFFF));
  }
  // Passing false lets int and bool kinds through as well, so an int 5 reads as 5.0.
  return s != nullptr ? StateControlValue::ScriptValueToFloat(s, false) : 0.0f;
}

}  // namespace zyn
