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

#include "engine/core/math/Vector.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableSlot.h"

namespace zyn {

class VariableTable;

class VariableRef {
 public:
  enum Scope : int32_t { kNoScope = -1, kGlobal = 0, kIntro = 1, kInstance = 2, kOption = 3 };

  /// Parses "global.", "intro.", "instance." or "option." (any case); global and option
  /// names become the symbol (interned when new). Text without a prefix has no scope.
  explicit VariableRef(const char* text);
  /// A reference of a scope to a name, with owner words for instance scope.
  VariableRef(int32_t scope, const Symbol& name, uint32_t ownerSlot = 0, uint32_t ownerId = 0);
  VariableRef(const VariableRef& other) = default;
  /// Copies the scope; the owner for instance scope; the name except for intro scope.
  VariableRef& operator=(VariableRef other);

  /// The truth value; adds an empty entry for a missing name.
  bool GetBool() const;
  /// The integer value; 0 when missing or in another scope.
  int32_t GetInt() const;
  /// The float value; 0 when missing or in another scope.
  float GetFloat() const;
  /// The vector value; zero when missing or in another scope.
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
  /// The table the reference reads (global, or the owner's); null for other scopes or
  /// when the owner has none.
  VariableTable* FindTable() const { return Table(false); }
  /// Removes every entry of the name; returns how many (0 for intro and option scope).
  uint32_t Remove() const;

  int32_t Scope() const { return scope_; }
  const Symbol& Name() const { return name_; }
  uint32_t OwnerSlot() const { return owner_[0]; }
  uint32_t OwnerId() const { return owner_[1]; }

 private:
  VariableTable* Table(bool create) const;
  void Store(const VariableSlot& value) const;

  int32_t scope_ = kNoScope;
  Symbol name_;
  uint32_t owner_[2] = {0, 0};
};

}  // namespace zyn
