#pragma once
// How a script value of each kind is stored, built, copied, destroyed and traced, wherever
// it lives (member blocks, locals, container elements). Storage is raw script memory:
// pointers are 32-bit words, and a value's place may be unaligned.
//
//   uint8_t* element = storage + i * ValueSize(type);
//   ConstructValue(type, element);  ...  AssignValue(type, element, other);  DestroyValue(type, element);
//
// Native values take their operations from their type's native descriptor; until the type
// is linked to a descriptor they are one byte and their operations do nothing.

#include <cstdint>
#include <cstring>

#include "engine/script/types/ScriptRecords.h"

namespace zyn {

class ScriptObject;

/// Bytes a value of the type occupies.
uint32_t ValueSize(const TypeDescriptor& type);
/// True when destroying a value of the type has work to do.
bool NeedsDestruction(const TypeDescriptor& type);
/// True when a value of the type can hold collectable objects.
bool HoldsReferences(const TypeDescriptor& type);
/// Equal types, compared recursively (see SameType rules: kinds; counts and element types;
/// type-name symbols of named kinds).
bool SameType(const TypeDescriptor& a, const TypeDescriptor& b);

/// True for kinds handed to calls by the address of the value (fixed arrays, native
/// values, structs) rather than as a word.
inline bool PassedByAddress(ValueKind kind) {
  return kind == ValueKind::kFixedArray || kind == ValueKind::kNativeValue || kind == ValueKind::kStruct;
}

/// Default-constructs a value in raw storage.
void ConstructValue(const TypeDescriptor& type, uint8_t* value);
/// Constructs a value in raw storage as a copy of `source`.
void CopyConstructValue(const TypeDescriptor& type, uint8_t* value, const uint8_t* source);
/// Assigns `source` to a constructed value.
void AssignValue(const TypeDescriptor& type, uint8_t* value, const uint8_t* source);
/// Destroys a constructed value.
void DestroyValue(const TypeDescriptor& type, uint8_t* value);
/// Marks the collectable objects a value holds (GCMark).
void MarkValue(const TypeDescriptor& type, const uint8_t* value);

/// Attaches every native value with the attach flag held inside a value of the type
/// (fixed arrays, containers and structs walked) to its owner and method record.
void AttachNativeValues(const TypeDescriptor& type, uint8_t* value, ScriptObject* owner, const MethodRecord* method);

/// The 32-bit word at a possibly unaligned place of script memory.
inline uint32_t LoadWord(const uint8_t* place) {
  uint32_t word;
  memcpy(&word, place, sizeof word);
  return word;
}
inline void StoreWord(uint8_t* place, uint32_t word) { memcpy(place, &word, sizeof word); }
/// A fresh heap copy of a text (null stays null).
char* CopyScriptString(const char* text);

}  // namespace zyn
