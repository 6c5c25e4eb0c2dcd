/*
 * Keeps two sorted tables: native descriptors by path and name, and packages by symbol. Each has a
 * binary search whose result is either the match or the place to insert, so callers compare the
 * entry found before using it. The native table owns copies of its key texts and one reference to
 * each descriptor. A package is created when its first type is added and released when its last
 * type leaves; object creation goes from package to type to the type's own CreateObject.
 */
#include "engine/script/types/ScriptRegistry.h"

#include <cstring>

#include "engine/script/types/NativeScriptType.h"
#include "engine/script/types/Package.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {
namespace {

// The caller owns the copy and frees it with delete[], as UnregisterNativeType does.
char* CopyText(const char* text) {
  const size_t size = strlen(text) + 1;
  auto* copy = new char[size];
  memcpy(copy, text, size);
  return copy;
}

// Orders by package path, then type name.
int CompareNative(const char* pathA, const char* nameA, const char* pathB, const char* nameB) {
  const int byPath = strcmp(pathA, pathB);
  return byPath != 0 ? byPath : strcmp(nameA, nameB);
}

}  // namespace

ScriptRegistry::ScriptRegistry()
    : defaultScript_(new DefaultNativeScript), defaultNative_(new DefaultNativeType) {
  packages_.Reserve(400);
}

uint32_t ScriptRegistry::NativeLowerBound(const char* packagePath, const char* typeName) const {
  uint32_t low = 0;
  uint32_t high = natives_.Count();
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    const NativeEntry& entry = natives_[middle];
    if (CompareNative(entry.packagePath, entry.typeName, packagePath, typeName) < 0) low = middle + 1;
    else high = middle;
  }
  return low;
}

void ScriptRegistry::RegisterNativeType(NativeScriptType* descriptor) {
  // The reference is taken before the old one is dropped, so registering the same descriptor twice
  // cannot release it to zero in between.
  descriptor->AddRef();
  const char* path = descriptor->PackagePath();
  const char* name = descriptor->TypeName();
  const uint32_t at = NativeLowerBound(path, name);
  if (at < natives_.Count() && CompareNative(natives_[at].packagePath, natives_[at].typeName, path, name) == 0) {
    NativeScriptType* previous = natives_[at].descriptor;
    // Only the descriptor changes; the entry keeps its own key texts, which compare equal to the
    // new ones.
    natives_[at].descriptor = descriptor;
    previous->Release();
    return;
  }
  const NativeEntry entry{CopyText(path), CopyText(name), descriptor};
  natives_.Insert(natives_.begin() + at, &entry, &entry + 1);
}

void ScriptRegistry::UnregisterNativeType(const char* packagePath, const char* typeName) {
  if (packagePath == nullptr || typeName == nullptr) return;
  const uint32_t at = NativeLowerBound(packagePath, typeName);
  if (at >= natives_.Count()) return;
  // The entry is copied, not referenced, because its texts and descriptor are still needed after
  // EraseAt has removed the slot.
  NativeEntry entry = natives_[at];
  if (CompareNative(entry.packagePath, entry.typeName, packagePath, typeName) != 0) return;
  natives_.EraseAt(at);
  delete[] entry.packagePath;
  delete[] entry.typeName;
  entry.descriptor->Release();
}

NativeScriptType* ScriptRegistry::FindNativeType(const char* packagePath, const char* typeName) const {
  if (packagePath == nullptr || typeName == nullptr) return nullptr;
  const uint32_t at = NativeLowerBound(packagePath, typeName);
  if (at >= natives_.Count()) return nullptr;
  const NativeEntry& entry = natives_[at];
  return CompareNative(entry.packagePath, entry.typeName, packagePath, typeName) == 0 ? entry.descriptor : nullptr;
}

uint32_t ScriptRegistry::PackageLowerBound(uint16_t packageSymbol) const {
  uint32_t low = 0;
  uint32_t high = packages_.Count();
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    if (packages_[middle].symbol < packageSymbol) low = middle + 1;
    else high = middle;
  }
  return low;
}

Package* ScriptRegistry::FindPackage(uint16_t packageSymbol) const {
  const uint32_t at = PackageLowerBound(packageSymbol);
  return at < packages_.Count() && packages_[at].symbol == packageSymbol ? packages_[at].package : nullptr;
}

ScriptType* ScriptRegistry::FindType(uint16_t packageSymbol, uint16_t nameSymbol) const {
  const Package* package = FindPackage(packageSymbol);
  if (package == nullptr) return nullptr;
  // Types are matched one by one on their own NameSymbol(), not through the package's sorted keys,
  // so the cost grows with the number of types in the package.
  for (uint32_t i = 0; i < package->Count(); ++i) {
    ScriptType* type = package->At(i);
    if (type->NameSymbol() == nameSymbol) return type;
  }
  return nullptr;
}

ScriptObject* ScriptRegistry::CreateObjectWith(uint16_t packageSymbol, uint16_t nameSymbol,
                                               const InitialValueTable* initialValues) const {
  ScriptType* type = FindType(packageSymbol, nameSymbol);
  // Value types are refused because their values live in storage given to the descriptor and are
  // never script objects.
  if (type == nullptr || !type->IsLinked() || type->IsNativeValueType()) return nullptr;
  return type->CreateObject(initialValues);
}

uint32_t ScriptRegistry::CountLinkedTypes() const {
  uint32_t count = 0;
  for (const PackageEntry& entry : packages_)
    for (uint32_t i = 0; i < entry.package->Count(); ++i) count += entry.package->At(i)->IsLinked() ? 1 : 0;
  return count;
}

void ScriptRegistry::AddToPackage(ScriptType* type) {
  const uint16_t symbol = type->PackageSymbol();
  Package* package = FindPackage(symbol);
  if (package == nullptr) {
    package = new Package(symbol);
    package->AddRef();
    const PackageEntry entry{symbol, package};
    // The position is searched for again because FindPackage returns only the package; inserting
    // there keeps the table ascending.
    packages_.Insert(packages_.begin() + PackageLowerBound(symbol), &entry, &entry + 1);
  }
  package->Store(type->NameSymbol(), type);
}

void ScriptRegistry::RemoveFromPackage(const ScriptType* type) {
  const uint32_t at = PackageLowerBound(type->PackageSymbol());
  if (at >= packages_.Count() || packages_[at].symbol != type->PackageSymbol()) return;
  Package* package = packages_[at].package;
  package->Remove(type->NameSymbol(), type);
  // Package::Remove leaves the entry alone when a newer type has taken the name, so the count
  // stays above zero and the package survives.
  if (package->Count() != 0) return;
  // The table entry goes before the reference does, so no lookup can reach a package that has been
  // released.
  packages_.EraseAt(at);
  package->Release();
}

ScriptRegistry& GetScriptRegistry() {
  // Allocated once and never deleted, so the registry stays usable while other static objects are
  // destroyed at exit.
  static auto* registry = new ScriptRegistry;
  return *registry;
}

}  // namespace zyn
