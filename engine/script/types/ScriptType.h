#pragma once
// Script types: one compiled script class per script section, read in place from its
// relocated record (ScriptRecords.h). The section handler makes a type for the section's
// size, the loader fills and relocates the record, Load verifies it and enters the type
// into its package and the pending list, and the loader's link step binds every queued
// type to its native descriptor and prepares its code.
//
//   ScriptType* type = ScriptType::Create(size);   // one reference, empty record
//   memcpy(type->Record(), bytes, size);  ...relocations...
//   type->SetLoaded();  type->Load();               // verified, packaged, queued
//   ScriptSystem::LinkPending();                    // after the file's sections are built
//   ScriptObject* object = type->CreateObject();    // members initialised; then Init
//   type->Release();                                // the last reference unloads it
//
// A record that fails verification is logged with its section id and refused: it joins
// no package and is never linked, so no object of it is ever made. Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/refcount/RCObject.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/script/types/ScriptRecords.h"

namespace zyn {

struct InitialValueTable;
class NativeScriptType;
class ScriptObject;

class ScriptType : public RCObject {
 public:
  /// Byte offsets of the record's fields that fixtures write by hand.
  static constexpr uint32_t kNameOffset = offsetof(TypeRecord, nameSymbol);
  static constexpr uint32_t kBaseTypeOffset = offsetof(TypeRecord, base);
  static constexpr uint32_t kReferencedTypesOffset = offsetof(TypeRecord, referencedTypes);
  static constexpr uint32_t kLinkOrderOffset = offsetof(TypeRecord, linkOrder);
  static constexpr uint32_t kRecordVersion = TypeRecord::kVersion;
  static constexpr uint16_t kLinked = TypeRecord::kLinked;

  /// A type with a cleared record of `recordSize` bytes and one reference.
  static ScriptType* Create(uint32_t recordSize);
  /// True while `type` is a type that has not been destroyed.
  static bool IsLive(const ScriptType* type);

  /// The record the section's bytes go into.
  uint8_t* Record() const { return record_; }
  uint32_t RecordSize() const { return recordSize_; }
  /// The record's fields; only for a verified type (Load accepted it).
  TypeRecord& View() const { return *reinterpret_cast<TypeRecord*>(record_); }
  /// The script section id it was loaded from.
  uint32_t Id() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }
  /// Set once the section is in place.
  bool IsLoaded() const { return loaded_; }
  void SetLoaded() { loaded_ = true; }
  /// True once Load accepted the record (and until the record is cleared).
  bool IsVerified() const { return verified_; }
  /// The record's type-name symbol id (0 for a refused type).
  uint16_t NameSymbol() const;
  /// The record's package symbol id (0 for a refused type).
  uint16_t PackageSymbol() const;
  /// The record's link state (kLinked once linked, 0 for a refused type).
  uint16_t LinkState() const;
  /// True when linked and usable.
  bool IsLinked() const { return (LinkState() & 1) != 0; }
  /// True when the record declares a native value type (never an object).
  bool IsNativeValueType() const;
  /// The base type, null for a root class or a refused type.
  ScriptType* BaseType() const;
  /// The native descriptor bound at linking; null before.
  NativeScriptType* NativeType() const { return nativeType_; }
  void SetNativeType(NativeScriptType* descriptor) { nativeType_ = descriptor; }

  /// Checks the record and enters the type into its package and the pending list; a wrong
  /// version is fatal, any other fault refuses the type.
  void Load();
  /// The name symbols, referenced; "NotLoaded(0x...)" for a type without a loaded record.
  SymbolPair GetName() const;
  /// True when this type or one of its base types has the type-name symbol.
  bool IsA(uint16_t nameSymbol) const;
  /// True when this type or a base type has both the package and the type-name symbol.
  bool IsA(uint16_t packageSymbol, uint16_t nameSymbol) const;
  /// True when this type or one of its base types came from the section.
  bool IsFromSection(uint32_t sectionId) const;
  /// The method of that name, searched in this type and then its bases; null when none.
  MethodRecord* FindMethod(uint16_t nameSymbol) const;
  /// The method of a state handler row for a state: the row's entry for the state when it
  /// has one, else the row's state-0 entry; null for a row the table does not have.
  MethodRecord* StateHandler(uint32_t state, uint32_t handler) const;
  /// The member-index entry of that name, searched in this type and then its bases.
  const MemberIndexEntry* FindMemberBySymbol(uint16_t nameSymbol) const;
  /// The member of that name (any case), searched in this type and then its bases.
  const MemberDescriptor* FindMemberByName(const char* name) const;
  /// Calls `each(member)` for the members of this type, then of its bases, skipping a
  /// member whose offset a more derived type already gave.
  template <class Each>
  void ForEachMember(Each each) const;

  /// A new object of the linked type with its members initialised (from the table's values
  /// where it names them), not yet Init; null when the descriptor makes none. Fatal for a
  /// type without a native descriptor.
  ScriptObject* CreateObject(const InitialValueTable* initialValues = nullptr);

  /// The objects of this type (ScriptObject keeps the list).
  ScriptObject* FirstInstance() const { return instances_; }
  void SetFirstInstance(ScriptObject* object) { instances_ = object; }
  /// The types whose records reference this one.
  const Array<ScriptType*>& Dependants() const { return dependants_; }

  /// Leaves the dependants lists of the referenced types and forgets the record: the type
  /// is no longer verified, linked or bound.
  void ClearRecord();
  /// The members ForEachMember visits, worked out on first use (objects walk them often).
  const Array<const MemberDescriptor*>& VisibleMembers() const;
  /// Unloads the type and the types only it kept (the last reference went).
  void DeleteThis() override;

 private:
  friend class ScriptSystem;
  friend class ScriptTypeUnloader;
  ScriptType(uint8_t* record, uint32_t recordSize);
  ~ScriptType() override;
  // Verified types referenced by the record.
  template <class Each>
  void ForEachReferenced(Each each) const;

  uint8_t* record_;
  uint32_t recordSize_;
  NativeScriptType* nativeType_ = nullptr;
  ScriptObject* instances_ = nullptr;
  Array<ScriptType*> dependants_;
  mutable Array<const MemberDescriptor*> visibleMembers_;
  mutable bool visibleMembersKnown_ = false;
  bool unloading_ = false;
  bool loaded_ = false;
  bool verified_ = false;
  uint32_t id_ = 0;
};

template <class Each>
void ScriptType::ForEachMember(Each each) const {
  for (const MemberDescriptor* member : VisibleMembers()) each(*member);
}

template <class Each>
void ScriptType::ForEachReferenced(Each each) const {
  const TypeRecord& record = View();
  const uint32_t count = record.ReferencedCount();
  for (uint32_t i = 0; i < count; ++i) {
    ScriptType* referenced = record.referencedTypes.Get()[i].Get();
    if (referenced != nullptr) each(referenced);
  }
}

/// The types loaded since the last link.
class ScriptSystem {
 public:
  /// Links the queued types in ascending order of their link-order byte (stable), then
  /// empties the queue. The loader runs it when a file's sections are built.
  static void LinkPending();
  /// Takes a type off the queue; nothing when it is not there.
  static void RemovePending(const ScriptType* type);
  /// True while the type waits to be linked.
  static bool IsPending(const ScriptType* type);
  /// Queues a verified type.
  static void AddPending(ScriptType* type);
};

}  // namespace zyn
