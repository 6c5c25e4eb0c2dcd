#pragma once
// What linking and creation by name need of the script manager: the package table with the
// loaded script types, the registry of native type descriptors by package path and type
// name, and the two default descriptors for types that have none of their own.
//
//   zyn::GetScriptRegistry().RegisterNativeType(new NtVector_ScriptType);   // start-up
//   ScriptObject* object = zyn::GetScriptRegistry().CreateObject(packageSymbol, nameSymbol);
//   if (object != nullptr) object->Init();
//
// Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/refcount/RCObject.h"
#include "engine/core/symbols/Symbol.h"

namespace zyn {

struct InitialValueTable;
class NativeScriptType;
class Package;
class ScriptObject;
class ScriptType;

class ScriptRegistry {
 public:
  ScriptRegistry();
  ScriptRegistry(const ScriptRegistry&) = delete;
  ScriptRegistry& operator=(const ScriptRegistry&) = delete;

  /// Stores the descriptor (one reference) under its package path and type name, releasing
  /// the one stored there before.
  void RegisterNativeType(NativeScriptType* descriptor);
  /// Releases the descriptor stored under the texts; nothing when none is.
  void UnregisterNativeType(const char* packagePath, const char* typeName);
  /// The descriptor of exactly these texts (case-sensitive), or null (also for null texts).
  NativeScriptType* FindNativeType(const char* packagePath, const char* typeName) const;
  /// The descriptor of object classes with none of their own.
  NativeScriptType& DefaultScript() const { return *defaultScript_; }
  /// The descriptor of native value types with none of their own.
  NativeScriptType& DefaultNative() const { return *defaultNative_; }

  /// The package of the symbol, or null.
  Package* FindPackage(uint16_t packageSymbol) const;
  /// The type of that name in the package (compared by the types' names), or null.
  ScriptType* FindType(uint16_t packageSymbol, uint16_t nameSymbol) const;
  /// A new object of the named type when it is linked and not a native value type (its
  /// members initialised, not yet Init), else null.
  ScriptObject* CreateObject(uint16_t packageSymbol, uint16_t nameSymbol) const {
    return CreateObjectWith(packageSymbol, nameSymbol, nullptr);
  }
  /// CreateObject with the members the table names taking its values.
  ScriptObject* CreateObjectWith(uint16_t packageSymbol, uint16_t nameSymbol, const InitialValueTable* initialValues) const;
  /// The packaged types that are linked and usable.
  uint32_t CountLinkedTypes() const;
  uint32_t PackageCount() const { return packages_.Count(); }
  Package* PackageAt(uint32_t position) const { return packages_[position].package; }

  /// Enters a loaded type into the package of its record (made when absent).
  void AddToPackage(ScriptType* type);
  /// Takes a type out of its package; an empty package is destroyed.
  void RemoveFromPackage(const ScriptType* type);

 private:
  struct PackageEntry {
    uint16_t symbol;
    Package* package;
  };
  struct NativeEntry {
    char* packagePath;
    char* typeName;
    NativeScriptType* descriptor;
  };
  uint32_t PackageLowerBound(uint16_t packageSymbol) const;
  uint32_t NativeLowerBound(const char* packagePath, const char* typeName) const;

  Array<PackageEntry> packages_;  // ascending by symbol id
  Array<NativeEntry> natives_;    // ascending by package path, then type name
  RCObjectRef<NativeScriptType> defaultScript_;
  RCObjectRef<NativeScriptType> defaultNative_;
};

/// The registry of the running program, made on first use.
ScriptRegistry& GetScriptRegistry();

}  // namespace zyn
