#pragma once
// Data-driven assignments and conditions on named variables (level and action data).
//
//   zyn::VariableAssignment open = {"door_open", zyn::VariableRef::kGlobal,
//                                   zyn::VariableAssignment::kBool, {.byte = 1}};
//   zyn::ApplyVariableAssignment(open, nullptr, false);
//   zyn::VariableCondition isOpen = {"door_open", 0, zyn::VariableCondition::kBool,
//                                    zyn::VariableCondition::kEqual, {.byte = 1}};
//   bool yes = zyn::EvaluateVariableCondition(isOpen, nullptr);

#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class Instance;

/// The value of an assignment or condition, by kind.
union VariableRecordValue {
  uint8_t byte;
  int32_t integer;
  float real;
  int32_t vector[3];
};

struct VariableAssignment {
  enum Kind : int32_t { kBool = 0, kInt = 1, kFloat = 2, kVector = 3 };
  const char* name;
  int32_t scope;
  int32_t kind;
  VariableRecordValue value;
};

/// An assignment as loaded data stores it: VariableAssignment with a 32-bit name pointer.
struct StoredVariableAssignment {
  Ptr32<const char> name;
  int32_t scope;
  int32_t kind;
  VariableRecordValue value;
  uint32_t unused;
};
static_assert(sizeof(StoredVariableAssignment) == 28);

struct VariableCondition {
  enum Kind : int32_t { kBool = 0, kInt = 1, kFloat = 2, kVector = 3 };
  enum Operator : int32_t { kLess = 0, kLessOrEqual = 1, kEqual = 2, kNotEqual = 3, kGreater = 4, kGreaterOrEqual = 5 };
  const char* name;
  int32_t scope;
  int32_t kind;
  int32_t op;
  VariableRecordValue value;
};

/// {symbol id, value}: one of the integers SetIntVariables sets.
struct SymbolIntPair {
  uint16_t symbolId;
  int32_t value;
};

/// Squared distance below which a vector condition counts as "within" (50 units).
constexpr float kVariableWithinDistanceSquared = 2500.0f;

/// Stores the record's value under its name; with invert, truth values swap and numbers
/// become 1 when 0 and 0 otherwise.
void ApplyVariableAssignment(const VariableAssignment& record, const Instance* instance, bool invert);
/// ApplyVariableAssignment of a stored record.
void ApplyStoredVariableAssignment(const StoredVariableAssignment& record, const Instance* instance, bool invert);
/// Compares the variable (left) with the record's value (right); vectors test "within".
bool EvaluateVariableCondition(const VariableCondition& record, const Instance* instance);
/// Sets integer variables of an instance (adding its named-value component when missing).
void SetIntVariables(const Instance& instance, const SymbolIntPair* pairs, uint32_t count);

}  // namespace zyn
