/*
 * Keeps a reference to one variable in the persistent store: a key being prepared, a registered
 * copy of it, and the table it belongs to. Binding or attaching builds the key, and the first
 * registration freezes it into the registered copy, through which reads, writes and watcher
 * changes then go to the store. Each nonzero name in either key counts as one symbol reference, so
 * keys are replaced through a counted assignment. Snapshots copy the current value into a record
 * that holds its own name reference, and replaying a record writes the value back through a
 * short-lived reference.
 */
#include "engine/script/variables/PersistentVariableRef.h"

#include <cstring>

#include "engine/core/symbols/SymbolManager.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {

namespace {

// Name 0 stands for no name, so cleared keys can be held and dropped without reaching the symbol
// manager.
void Hold(uint16_t name) {
  if (name != 0) GetSymbolManager().AddRef(name);
}

void Drop(uint16_t name) {
  if (name != 0) GetSymbolManager().Release(name);
}

// Replaces a held key by another, names counted.
void AssignKey(PersistentVariableKey& target, const PersistentVariableKey& source) {
  // The new name is held before the old one is dropped. If both keys carry the same name with a
  // count of 1, it goes 1, 2, 1; the other order would let it reach 0 in between.
  Hold(source.name);
  Drop(target.name);
  target = source;
}

// The owner-identity key of an owner that is neither an instance's nor a unit's script
// object. Objects of the designated package are named by their type's name and package
// symbols, as other owners' types are (kind 3 keeps its own kind): an object's native
// fields hold addresses, which a save would keep and a load would never match.
PersistentVariableKey TypeKey(uint16_t name, const ScriptObject& owner, uint16_t designatedPackage) {
  const ScriptType* type = owner.Type();
  // An owner without a type gives 0 for both symbols. Owners of the same type get equal keys and
  // so share one variable.
  const uint16_t typeName = type != nullptr ? type->NameSymbol() : 0;
  const uint16_t package = type != nullptr ? type->PackageSymbol() : 0;
  // A designated package of 0 means there is none; without that test, an untyped owner with
  // package 0 would match it.
  const uint8_t kind = designatedPackage != 0 && package == designatedPackage ? PersistentVariableKey::kOwnerFields
                                                                              : PersistentVariableKey::kScriptType;
  return PersistentVariableKey{typeName, package, name, kind, 0};
}

class NoSnapshotList final : public PersistentSnapshotList {
 public:
  uint8_t* AllocRecord() override { return nullptr; }
};

}  // namespace

ServiceSlot<PersistentSnapshotList>& PersistentSnapshotListSlot() {
  // The fallback list is built before the slot that is given it, so it is also destroyed after the
  // slot.
  static NoSnapshotList none;
  static ServiceSlot<PersistentSnapshotList> slot(none);
  return slot;
}

// Releases nothing, so it is only for raw storage or for a record whose names have already been
// dropped.
void PersistentVariableRef::ConstructDefault() { memset(static_cast<void*>(this), 0, sizeof *this); }

void PersistentVariableRef::Construct(uint16_t name, uint8_t withMode) {
  ConstructDefault();
  Hold(name);
  key.name = name;
  mode = withMode;
}

void PersistentVariableRef::Destroy() {
  // The registered key is needed to find the entry, so the watcher goes first, before the names
  // are dropped and the fields cleared. The cleared record has no names and no watching flag,
  // which makes a second call do nothing.
  if (watching != 0 && table != 0)
    GetPersistentVariableStore().SetWatcher(static_cast<PersistentTable>(table), registeredKey, nullptr);
  Drop(key.name);
  Drop(registeredKey.name);
  ConstructDefault();
}

void PersistentVariableRef::Assign(const PersistentVariableRef& other) {
  if (&other == this) return;
  AssignKey(key, other.key);
  AssignKey(registeredKey, other.registeredKey);
  table = other.table;
  watching = other.watching;
  mode = other.mode;
}

void PersistentVariableRef::SetKey(const PersistentVariableKey& named) { AssignKey(key, named); }

void PersistentVariableRef::NameKey(const PersistentVariableKey& named, PersistentTable with) {
  AssignKey(key, named);
  AssignKey(registeredKey, named);
  // The watching flag is left alone: on a freshly cleared record it stays 0, so destroying that
  // record does not take the watcher off the entry.
  table = static_cast<uint8_t>(with);
}

void PersistentVariableRef::Register(PersistentTable with, uint32_t defaultWord) {
  // The first registration fixes the table and the registered key. Later calls return here, so a
  // key changed afterwards does not redirect reads or writes, and a different table argument is
  // ignored.
  if (table != 0 || with == PersistentTable::kNone) return;
  AssignKey(registeredKey, key);
  table = static_cast<uint8_t>(with);
  GetPersistentVariableStore().Get(with, registeredKey, defaultWord);
}

void PersistentVariableRef::Bind(PersistentTable with, uint16_t name, uint8_t kind, int32_t owner,
                                 uint32_t defaultWord) {
  const PersistentVariableKey bound = kind == PersistentVariableKey::kGlobal
                                          ? PersistentVariableKey::Global(name)
                                          : PersistentVariableKey::Numbered(PersistentVariableKey::kNumber, name, owner);
  AssignKey(key, bound);
  Register(with, defaultWord);
  // Passing null clears whichever watcher the entry has, even one set through another reference.
  if (table != 0) GetPersistentVariableStore().SetWatcher(static_cast<PersistentTable>(table), registeredKey, nullptr);
  watching = 0;
}

void PersistentVariableRef::Attach(PersistentTable with, ScriptObject* owner) {
  if (owner == nullptr) return;
  ScriptOwnerKinds& kinds = GetScriptOwnerKinds();
  const uint16_t name = key.name;
  int32_t id = 0;
  // The mode is tested first, then instance, unit and type in that order. With intro id 7, mode 2
  // gives kind 5 and owner 7, while a mode of neither 1 nor 2 gives kind 0 and owner 7; the kinds
  // differ, so these are two separate variables.
  if (mode == kModeGlobal) {
    AssignKey(key, PersistentVariableKey::Global(name));
  } else if (mode == kModeNumberedOwner) {
    if (kinds.InstanceIntroId(*owner, &id))
      AssignKey(key, PersistentVariableKey::Numbered(PersistentVariableKey::kNumber, name, id));
  } else if (kinds.InstanceIntroId(*owner, &id)) {
    AssignKey(key, PersistentVariableKey::Numbered(PersistentVariableKey::kIntro, name, id));
  } else if (kinds.UnitId(*owner, &id)) {
    AssignKey(key, PersistentVariableKey::Numbered(PersistentVariableKey::kUnit, name, id));
  } else {
    AssignKey(key, TypeKey(name, *owner, kinds.DesignatedPackage()));
  }
  Register(with, 0);
  // An entry has room for one watcher, so of several owners attached to the same key the last one
  // hears the changes.
  if (mode == kModeGlobal || table == 0) return;
  GetPersistentVariableStore().SetWatcher(static_cast<PersistentTable>(table), registeredKey, owner);
  watching = 1;
}

uint32_t PersistentVariableRef::Get(PersistentTable with) {
  Register(with, 0);
  // With no table registered this returns the default 0, because the store answers the none table
  // without adding anything.
  return GetPersistentVariableStore().Get(static_cast<PersistentTable>(table), registeredKey, 0);
}

void PersistentVariableRef::Set(PersistentTable with, uint32_t word) {
  Register(with, 0);
  GetPersistentVariableStore().Set(static_cast<PersistentTable>(table), registeredKey, word);
}

void PersistentVariableRef::CaptureSnapshot(PersistentTable with) {
  // Reading first also registers the reference, so the table and registered key below are filled
  // in.
  const uint32_t value = Get(with);
  uint8_t* place = PersistentSnapshotListSlot().Get().AllocRecord();
  if (place == nullptr || table == 0) return;
  PersistentSnapshotRecord record = {};
  record.ownerLow = registeredKey.ownerLow;
  record.ownerHigh = registeredKey.ownerHigh;
  record.name = registeredKey.name;
  record.kind = registeredKey.kind;
  record.type = static_cast<uint32_t>(table) - 1;
  record.value = value;
  Hold(record.name);  // the record holds its name until it is replayed
  memcpy(place, &record, sizeof record);
}

void PersistentVariableRef::ApplySnapshot(const uint8_t* place) {
  if (place == nullptr) return;
  PersistentSnapshotRecord record;
  memcpy(&record, place, sizeof record);
  // A record left zeroed has name 0 and is skipped here.
  if (record.type > 2 || record.name == 0) return;
  const auto with = static_cast<PersistentTable>(record.type + 1);
  PersistentVariableRef temporary;
  temporary.ConstructDefault();
  // The recorded value doubles as the default, so a variable not yet in the table is created with
  // it.
  temporary.Bind(with, record.name, record.kind, record.ownerLow, record.value);
  temporary.Set(with, record.value);
  temporary.Destroy();
  // Gives back the reference taken at capture, so a record may be replayed only once.
  Drop(record.name);
}

}  // namespace zyn
