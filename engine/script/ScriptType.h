#pragma once
// Script types: one compiled script class per script section. The section handler makes a
// type for the section's size, the loader fills and relocates its record, Load checks the
// record and queues the type, and the loader's pending-link step links every queued type.
//
//   ScriptType* type = ScriptType::Create(size);   // one reference, empty record
//   memcpy(type->Record() + offset, bytes, count);  // the section's bytes
//   type->SetLoaded();  type->Load();               // version 4, queued for linking
//   ScriptSystem::LinkPending();                    // after the file's sections are built
//   type->Release();                                // the last reference destroys it
//
// Types and records live in section memory, so relocated words of other records (a base
// type) hold their low addresses. Main thread only.

#include <cstdint>

#include "engine/core/refcount/RCObject.h"

namespace zyn {

class ScriptType : public RCObject {
 public:
  /// Offsets of the fields of the type record this layer reads.
  static constexpr uint32_t kVersionOffset = 0;
  static constexpr uint32_t kLinkStateOffset = 6;
  static constexpr uint32_t kNameOffset = 8;
  static constexpr uint32_t kBaseTypeOffset = 24;
  static constexpr uint32_t kLinkOrderOffset = 84;
  /// The smallest record that holds every field read here.
  static constexpr uint32_t kMinRecordSize = 88;
  static constexpr uint32_t kRecordVersion = 4;
  /// Link state after linking (bit 0: linked and usable).
  static constexpr uint16_t kLinked = 3;

  /// A type with a cleared record of `recordSize` bytes and one reference.
  static ScriptType* Create(uint32_t recordSize);

  /// The record the section's bytes go into.
  uint8_t* Record() const { return record_; }
  uint32_t RecordSize() const { return recordSize_; }
  /// The script section id it was loaded from.
  uint32_t Id() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }
  /// Set once the section is in place.
  bool IsLoaded() const { return loaded_; }
  void SetLoaded() { loaded_ = true; }
  /// The record's type-name symbol id.
  uint16_t NameSymbol() const;
  /// The record's link state (kLinked once linked).
  uint16_t LinkState() const;
  /// The record's base type, null for a root class or a word that names no live type.
  ScriptType* BaseType() const;

  /// Checks the record (fatal unless version 4 and complete) and queues it for linking.
  void Load();
  /// True when this type or one of its base types has the type-name symbol.
  bool IsA(uint16_t nameSymbol) const;

  /// Destroys the type and frees its record (section memory).
  void DeleteThis() override;

 private:
  ScriptType(uint8_t* record, uint32_t recordSize);
  ~ScriptType() override;

  uint8_t* record_;
  uint32_t recordSize_;
  uint32_t id_ = 0;
  bool loaded_ = false;
};

/// The script system's list of types loaded since the last link.
class ScriptSystem {
 public:
  /// Links the queued types in ascending order of their link-order byte (stable), then
  /// empties the queue. The loader runs it when a file's sections are built.
  static void LinkPending();
  /// Takes a type off the queue; nothing when it is not there.
  static void RemovePending(const ScriptType* type);
  /// True while the type waits to be linked.
  static bool IsPending(const ScriptType* type);
};

}  // namespace zyn
