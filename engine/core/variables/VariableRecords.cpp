/*
 * Carries out data-driven assignments and conditions on named variables. MakeRef turns the
 * record's name, scope and instance into a temporary VariableRef; the record's kind then picks
 * both the union member to read and the typed setter or getter to call. An unknown kind stores
 * nothing and evaluates to false. Stored records are first rebuilt as plain ones, so both forms
 * share one path, while SetIntVariables writes slots straight into the owner's table.
 */
#include "engine/core/variables/VariableRecords.h"

#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"

namespace zyn {
namespace {

// Without an instance the owner words stay 0, 0. The name is interned when new, even if the caller
// just evaluates a condition.
VariableRef MakeRef(const char* name, int32_t scope, const Instance* instance) {
  Symbol symbol;
  Symbol::FromName(symbol, name, true);
  uint32_t owner[2] = {0, 0};
  if (instance != nullptr) GetVariableOwners().OwnerWordsOf(*instance, owner);
  return VariableRef(scope, symbol, owner[0], owner[1]);
}

template <class T>
bool Compare(int32_t op, T left, T right) {
  switch (op) {
    case VariableCondition::kLess:
      return left < right;
    case VariableCondition::kLessOrEqual:
      return left <= right;
    case VariableCondition::kEqual:
      return left == right;
    case VariableCondition::kNotEqual:
      return left != right;
    case VariableCondition::kGreater:
      return left > right;
    case VariableCondition::kGreaterOrEqual:
      return left >= right;
    // An operator outside the six makes the condition false.
    default:
      return false;
  }
}

}  // namespace

void ApplyVariableAssignment(const VariableAssignment& record, const Instance* instance, bool invert) {
  const VariableRef ref = MakeRef(record.name, record.scope, instance);
  switch (record.kind) {
    case VariableAssignment::kBool:
      ref.SetBool(invert ? (record.value.byte == 0 ? 1 : 0) : record.value.byte);
      break;
    case VariableAssignment::kInt:
      ref.SetInt(invert ? (record.value.integer == 0 ? 1 : 0) : record.value.integer);
      break;
    case VariableAssignment::kFloat:
      ref.SetFloat(invert ? (record.value.real == 0.0f ? 1.0f : 0.0f) : record.value.real);
      break;
    // Vectors are stored the same with or without invert.
    case VariableAssignment::kVector:
      ref.SetVector(static_cast<float>(record.value.vector[0]), static_cast<float>(record.value.vector[1]),
                    static_cast<float>(record.value.vector[2]));
      break;
    default:
      break;
  }
}

void ApplyStoredVariableAssignment(const StoredVariableAssignment& record, const Instance* instance, bool invert) {
  // The name alone changes form, from a 32-bit pointer; the union is copied whole because kind
  // decides later which member counts.
  VariableAssignment assignment = {};
  assignment.name = record.name.Get();
  assignment.scope = record.scope;
  assignment.kind = record.kind;
  assignment.value = record.value;
  ApplyVariableAssignment(assignment, instance, invert);
}

bool EvaluateVariableCondition(const VariableCondition& record, const Instance* instance) {
  const VariableRef ref = MakeRef(record.name, record.scope, instance);
  switch (record.kind) {
    case VariableCondition::kBool:
      // Both sides become 0 or 1 first, so a variable stored as 5 equals a record byte of 1.
      return Compare<int32_t>(record.op, ref.GetBool() ? 1 : 0, record.value.byte != 0 ? 1 : 0);
    case VariableCondition::kInt:
      // GetInt truncates, so a variable holding 2.7 equals a record value of 2.
      return Compare<int32_t>(record.op, ref.GetInt(), record.value.integer);
    case VariableCondition::kFloat:
      return Compare<float>(record.op, ref.GetFloat(), record.value.real);
    case VariableCondition::kVector: {
      const Vector4 variable = ref.GetVector();
      const float dx = variable.x - static_cast<float>(record.value.vector[0]);
      const float dy = variable.y - static_cast<float>(record.value.vector[1]);
      const float dz = variable.z - static_cast<float>(record.value.vector[2]);
      // Strictly below the limit: offsets 30, 40, 0 give 900 + 1600 = 2500, not within; 30, 39, 0
      // give 2421, within.
      const bool within = dx * dx + dy * dy + dz * dz < kVariableWithinDistanceSquared;
      if (record.op == VariableCondition::kEqual) return within;
      if (record.op == VariableCondition::kNotEqual) return !within;
      return false;
    }
    default:
      return false;
  }
}

void SetIntVariables(const Instance& instance, const SymbolIntPair* pairs, uint32_t count) {
  VariableOwners& owners = GetVariableOwners();
  uint32_t owner[2] = {0, 0};
  owners.OwnerWordsOf(instance, owner);
  for (uint32_t pair = 0; pair < count; ++pair) {
    VariableTable* table = owners.FindTable(owner, true);
    if (table == nullptr) continue;  // no named-value component can be added
    const Symbol name(pairs[pair].symbolId);
    table->FindOrAdd(name) = VariableSlot::Int(pairs[pair].value);
  }
}

}  // namespace zyn
