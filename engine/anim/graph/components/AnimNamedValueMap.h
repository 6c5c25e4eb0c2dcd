#pragma once
// The animated component's named values: the map through which graph inputs read and state
// graph outputs publish named values. Floats, vectors, truths and quaternions live in the
// owner's instance-scope table (so scripts see them), through a reference bound to the
// owner and the name; values of other kinds stay in the map, stored or computed.
//
//   zyn::AnimNamedValueMap values(instance, slot, id);
//   values.RegisterBuiltInValues();
//   values.SetNamedValue(speed, zyn::TypedValue::Float(2.0f));       // scripts read instance.speed
//   zyn::TypedValue v = values.GetNamedValue(speed, zyn::TypedValue::kFloat);

#include <cstdint>

#include "engine/anim/graph/components/AnimBuiltInValues.h"
#include "engine/anim/graph/components/TypedValue.h"
#include "engine/core/containers/HashTable.h"
#include "engine/core/variables/VariableRef.h"

namespace zyn {

class Instance;

class AnimNamedValueMap {
 public:
  /// Computes a value of another kind: called with the lookup context and the entry's data.
  using Getter = TypedValue (*)(const AnimLookupContext* lookup, void* data);

  /// A map for the owner instance and its words {slot, id}.
  AnimNamedValueMap(Instance* owner, uint32_t ownerSlot, uint32_t ownerId);
  AnimNamedValueMap(const AnimNamedValueMap&) = delete;
  AnimNamedValueMap& operator=(const AnimNamedValueMap&) = delete;

  /// Kinds 1, 2, 7, 8: stored through the owner's variable of the name, converted to the
  /// kind (false when the owner has no table to hold it); other kinds: kept in the map.
  bool SetNamedValue(uint16_t name, const TypedValue& value);
  /// Kinds 1, 2, 7, 8: read through the owner's variable (added as float 0 when new); other
  /// kinds: the stored value or the getter's answer; float 0 for a missing entry.
  TypedValue GetNamedValue(uint16_t name, int32_t kind);
  /// Points the lookup context at an instance and a name: a reader outside the graph that is
  /// about to read the name through the instance's variables, so a computed value answers it.
  void SetLookup(Instance* owner, uint16_t name) {
    lookup_.owner = owner;
    lookup_.name = name;
  }
  /// Makes the entry of a name computed by a getter.
  void BindGetter(uint16_t name, Getter getter, void* data);
  /// Binds the eight built-in values on the owner with this map's lookup context.
  void RegisterBuiltInValues();
  /// Undoes those bindings where they still name this map (before the map goes).
  void UnbindBuiltInValues();
  /// Entries held.
  uint32_t Count() const { return entries_.Count(); }

 private:
  enum Mode : uint32_t { kComputed = 1, kStored = 2 };
  struct Entry {
    TypedValue value;
    Getter getter = nullptr;
    void* data = nullptr;
    VariableRef reference{VariableRef::kNoScope, Symbol()};
    uint32_t mode = kStored;
  };
  Entry& FindOrAdd(uint16_t name);
  static bool LivesInTable(int32_t kind);

  AnimLookupContext lookup_;
  HashMap<uint16_t, Entry> entries_;
};

}  // namespace zyn
