/*
 * Turns a variable reference into a tagged value by looking up its slot and switching on the
 * slot's type.
 */
#include "engine/anim/graph/components/NamedValues.h"

#include "engine/core/variables/VariableTable.h"

namespace zyn {

TypedValue GetTypedValue(const VariableRef& reference) {
  TypedValue value = TypedValue::Float(0.0f);
  VariableTable* table = reference.FindTable();
  if (table == nullptr || reference.Name().Id() == 0) return value;
  // The slot picks the case and supplies scalars; vectors and quaternions are read through the
  // reference.
  const VariableSlot slot = table->FindOrAdd(reference.Name());
  switch (slot.type) {
    case VariableSlot::kVector:
    case VariableSlot::kVectorGetter: {
      const Vector4 v = reference.GetVector();
      TypedValue::FromVector(&value, v.x, v.y, v.z);
      break;
    }
    case VariableSlot::kQuaternion:
    case VariableSlot::kQuaternionGetter: {
      const Vector4 q = reference.GetQuaternion();
      TypedValue::FromQuaternion(&value, q.x, q.y, q.z, q.w);
      break;
    }
    // A stored truth keeps its byte, so 5 stays 5; a getter's answer becomes 1 or 0.
    case VariableSlot::kBool:
      value = TypedValue::Bool(slot.byte);
      break;
    case VariableSlot::kBoolGetter:
      value = TypedValue::Bool(slot.GetBool() ? 1 : 0);
      break;
    case VariableSlot::kFloat:
      value = TypedValue::Float(slot.floats[0]);
      break;
    // Integers become floats here, since a typed value has no integer kind.
    case VariableSlot::kInt:
    case VariableSlot::kIntGetter:
    case VariableSlot::kFloatGetter:
      value = TypedValue::Float(slot.GetFloat());
      break;
    default:
      break;  // types beyond 9 do not occur; the answer stays float 0
  }
  return value;
}

}  // namespace zyn
