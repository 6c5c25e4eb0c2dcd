#pragma once
// A reference to a named variable: its scope, its name and, for instance scope, the owner.
//
//   zyn::VariableRef health("global.health");        // scope 0, name "health"
//   health.SetInt(100);
//   if (health.GetBool()) ...                        // an unknown name reads false (and is added)
//
// Scopes: 0 global (the global table), 1 intro, 2 instance (the owner's named-value table),
// 3 option. Intro and option variables are not held here: they read false or 0.

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableSlot.h"

namespace zyn {

class Instance;
class VariableTable;

class VariableRef {
 public:
  enum Scope : int32_t { kNoScope = -1, kGlobal = 0, kIntro = 1, kInstance = 2, kOption = 3 };

  /// Parses "global.", "intro.", "instance." or "option." (any case); global and option
  /// names become the symbol (interned when new). Text without a prefix has no scope.
  explicit VariableRef(const char* text);
  /// A reference of a scope to a name, with owner words for instance scope.
  VariableRef(int32_t scope, const Symbol& name, uint32_t ownerSlot = 0, uint32_t ownerId = 0);
  /// An instance-scope reference to the named variable of the owner (the text is interned).
  VariableRef(InstanceHandle owner, const char* name);
  /// An instance-scope reference to the named variable of the owner.
  VariableRef(InstanceHandle owner, const Symbol& name);
  /// An instance-scope reference to a variable of the instance itself.
  VariableRef(const Instance& instance, const Symbol& name);
  /// An instance-scope reference to a variable of the instance itself (the text is interned).
  static VariableRef MakeInstanceVariable(const Instance& instance, const char* name);
  VariableRef(const VariableRef& other) = default;
  /// Copies the scope; the owner for instance scope; the name except for intro scope.
  VariableRef& operator=(VariableRef other);

  // Reads of a name the table lacks add it as the float 0.0 first; a scope without a table
  // (intro, option, an owner without named values) reads the missing results below.
  /// The truth value; false when missing.
  bool GetBool() const;
  /// The integer value (floats truncated toward zero, saturating; NaN is 0); 0 when missing.
  int32_t GetInt() const;
  /// The float value; 0 when missing.
  float GetFloat() const;
  /// The vector value (x, y, z, 0); zero when missing.
  Vector4 GetVector() const;
  /// Four words (a quaternion); (0, 0, 0, 1) when missing.
  Vector4 GetQuaternion() const;

  /// Stores a truth value (type 4).
  void SetBool(uint8_t value) const;
  /// Stores an integer (type 2).
  void SetInt(int32_t value) const;
  /// Stores a float (type 3).
  void SetFloat(float value) const;
  /// Stores a vector (type 0).
  void SetVector(float x, float y, float z) const;
  /// Stores a quaternion (type 1).
  void SetQuaternion(float x, float y, float z, float w) const;
  /// Binds a computed vector (type 5): the getter is called with `data` on every read.
  void BindVectorGetter(VariableSlot::VectorGetter getter, void* data) const;
  /// Binds a computed integer (type 7).
  void BindIntGetter(VariableSlot::IntGetter getter, void* data) const;
  /// Binds a computed float (type 8).
  void BindFloatGetter(VariableSlot::FloatGetter getter, void* data) const;
  /// Binds a computed rotation (type 6): the getter fills four floats, a quaternion.
  void BindQuaternionGetter(VariableSlot::VectorGetter getter, void* data) const;
  /// Binds a computed truth value (type 9).
  void BindBoolGetter(VariableSlot::BoolGetter getter, void* data) const;
  /// The table the reference reads (global, or the owner's); null for other scopes or
  /// when the owner has none.
  VariableTable* FindTable() const { return Table(false); }
  /// Removes every entry of the name; returns how many (0 for intro and option scope).
  uint32_t Remove() const;

  int32_t Scope() const { return scope_; }
  const Symbol& Name() const { return name_; }
  uint32_t OwnerSlot() const { return owner_[0]; }
  uint32_t OwnerId() const { return owner_[1]; }
  InstanceHandle Owner() const { return InstanceHandle{owner_[0], owner_[1]}; }

 private:
  VariableTable* Table(bool create) const;
  void Store(const VariableSlot& value) const;
  /// The slot of the name, added as float 0.0 when missing; null without a table or name.
  const VariableSlot* ReadSlot() const;

  int32_t scope_ = kNoScope;
  Symbol name_;
  uint32_t owner_[2] = {0, 0};
};

}  // namespace zyn
