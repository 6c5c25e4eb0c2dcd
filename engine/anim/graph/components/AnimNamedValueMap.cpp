/*
 * Routes a named value by its kind: the four kinds LivesInTable accepts go through a variable
 * reference into the owner's table, the rest stay in the map entry as a stored value or a getter.
 * Entries are created on first use by FindOrAdd, and one lookup context, updated on each read, is
 * handed to the getters.
 */
#include "engine/anim/graph/components/AnimNamedValueMap.h"

#include "engine/anim/graph/components/NamedValues.h"

namespace zyn {

namespace {
constexpr uint32_t kMapBuckets = 17;
}  // namespace

AnimNamedValueMap::AnimNamedValueMap(Instance* owner, uint32_t ownerSlot, uint32_t ownerId)
    : lookup_{owner, 0, ownerSlot, ownerId}, entries_(kMapBuckets) {}

bool AnimNamedValueMap::LivesInTable(int32_t kind) {
  return kind == TypedValue::kFloat || kind == TypedValue::kVector || kind == TypedValue::kBool ||
         kind == TypedValue::kQuaternion;
}

AnimNamedValueMap::Entry& AnimNamedValueMap::FindOrAdd(uint16_t name) {
  if (Entry* found = entries_.FindValue(name)) return *found;
  Entry added;
  added.value = TypedValue::Float(0.0f);
  added.reference = VariableRef(VariableRef::kInstance, Symbol(name), lookup_.ownerSlot, lookup_.ownerId);
  return entries_.Add(name, added).GetNode()->value;
}

bool AnimNamedValueMap::SetNamedValue(uint16_t name, const TypedValue& value) {
  Entry& entry = FindOrAdd(name);
  switch (value.kind) {
    case TypedValue::kFloat:
      entry.reference.SetFloat(value.ToFloat());
      break;
    case TypedValue::kVector: {
      const Vector4 v = value.ToVector();
      entry.reference.SetVector(v.x, v.y, v.z);
      break;
    }
    case TypedValue::kBool:
      entry.reference.SetBool(value.ToBool() ? 1 : 0);
      break;
    case TypedValue::kQuaternion: {
      const Vector4 q = value.ToQuaternion();
      entry.reference.SetQuaternion(q.x, q.y, q.z, q.w);
      break;
    }
    default:
      entry.value = value;
      // Storing a value ends an earlier BindGetter: the getter stays in the entry, but
      // GetNamedValue asks it only in computed mode.
      entry.mode = kStored;
      return true;
  }
  return entry.reference.FindTable() != nullptr;
}

TypedValue AnimNamedValueMap::GetNamedValue(uint16_t name, int32_t kind) {
  // Set before the kind is tested, since a getter receives this context and its own data but no
  // name argument.
  lookup_.name = name;
  if (LivesInTable(kind)) return GetTypedValue(FindOrAdd(name).reference);
  Entry* entry = entries_.FindValue(name);
  // Reading an unknown name of these kinds adds no entry, unlike a read of a table kind, which
  // goes through FindOrAdd.
  if (entry == nullptr) return TypedValue::Float(0.0f);
  if (entry->mode == kComputed && entry->getter != nullptr) return entry->getter(&lookup_, entry->data);
  return entry->value;
}

void AnimNamedValueMap::BindGetter(uint16_t name, Getter getter, void* data) {
  Entry& entry = FindOrAdd(name);
  entry.getter = getter;
  entry.data = data;
  entry.mode = kComputed;
}

void AnimNamedValueMap::RegisterBuiltInValues() { RegisterAnimBuiltInValues(&lookup_); }

void AnimNamedValueMap::UnbindBuiltInValues() { UnbindAnimBuiltInValues(&lookup_); }

}  // namespace zyn
