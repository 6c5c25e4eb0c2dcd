#pragma once
// A script package: the loaded script types of one package symbol, by type-name symbol.
// A package enters the registry's package table when made and leaves it when destroyed;
// the registry destroys it when its last type leaves.
//
//   Package* package = zyn::GetScriptRegistry().FindPackage(packageSymbol);
//   ScriptType* type = package != nullptr ? package->Find(nameSymbol) : nullptr;

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/refcount/RCObject.h"
#include "engine/core/symbols/Symbol.h"

namespace zyn {

class ScriptType;

class Package final : public RCObject {
 public:
  explicit Package(uint16_t nameSymbol) : name_(nameSymbol) {}

  uint16_t NameSymbol() const { return name_.Id(); }
  /// Stores the type under its name, replacing an earlier type of that name.
  void Store(uint16_t nameSymbol, ScriptType* type);
  /// Takes the type out when it is the one stored under its name.
  void Remove(uint16_t nameSymbol, const ScriptType* type);
  /// The type stored under the name, or null.
  ScriptType* Find(uint16_t nameSymbol) const;
  uint32_t Count() const { return entries_.Count(); }
  /// The type at a position of the name order.
  ScriptType* At(uint32_t position) const { return entries_[position].type; }

 private:
  struct Entry {
    Symbol name;
    ScriptType* type;
  };
  uint32_t LowerBound(uint16_t nameSymbol) const;

  Symbol name_;
  Array<Entry> entries_;  // ascending by name id
};

}  // namespace zyn
