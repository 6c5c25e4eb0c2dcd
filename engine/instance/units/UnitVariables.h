#pragma once
// A unit's variable record and the variable and value lists it (or a runnable) names, read
// in place: which objects are not born automatically, the persistent variables set when the
// unit arrives, and the start placement's index. The lists may come from a unit or from a
// runnable file, so CheckVariableList and CheckVariableValueList hold every count and
// pointer against the file's section before anything reads them.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/instance/units/SectionSpan.h"

namespace zyn {

/// The object ids an object entry lists (the chapter replay substitutes them).
struct VariableObjectIds {
  uint8_t reserved0[8];
  Ptr32<uint16_t> ids;   // +8
  uint32_t count;        // +12
};
static_assert(sizeof(VariableObjectIds) == 16 && offsetof(VariableObjectIds, ids) == 8);

/// An object entry: intros of the object are not born automatically.
struct VariableObjectEntry {
  uint16_t objectId;               // +0
  uint8_t reserved2[6];
  Ptr32<VariableObjectIds> ids;    // +8 null: none
  uint8_t reserved12[4];
};
static_assert(sizeof(VariableObjectEntry) == 16 && offsetof(VariableObjectEntry, ids) == 8);

/// Kinds of a variable value: a boolean byte, an integer, a float.
enum : int32_t { kVariableBool = 0, kVariableInt = 1, kVariableFloat = 2 };

/// A value of a variable known by its name alone.
struct GlobalVariableValue {
  uint16_t name;         // +0 a symbol id
  uint8_t reserved2[2];
  int32_t kind;          // +4
  uint8_t reserved8[4];
  uint8_t value[4];      // +12 as the kind says
};
static_assert(sizeof(GlobalVariableValue) == 16 && offsetof(GlobalVariableValue, value) == 12);

/// A value of a variable with an owner word.
struct OwnedVariableValue {
  uint32_t owner;        // +0
  uint16_t name;         // +4 a symbol id
  uint8_t reserved6[2];
  int32_t kind;          // +8
  uint8_t value[4];      // +12
};
static_assert(sizeof(OwnedVariableValue) == 16 && offsetof(OwnedVariableValue, kind) == 8);

struct VariableList {
  Ptr32<VariableObjectEntry> objects;        // +0
  uint32_t objectCount;                      // +4
  uint8_t reserved8[16];
  Ptr32<const GlobalVariableValue> globals;  // +24
  uint32_t globalCount;                      // +28
  Ptr32<const OwnedVariableValue> owned;     // +32
  uint32_t ownedCount;                       // +36
};
static_assert(sizeof(VariableList) == 40 && offsetof(VariableList, globals) == 24);
static_assert(offsetof(VariableList, owned) == 32 && offsetof(VariableList, ownedCount) == 36);

struct VariableValueList {
  Ptr32<const GlobalVariableValue> globals;  // +0
  uint32_t globalCount;                      // +4
  Ptr32<const OwnedVariableValue> owned;     // +8
  uint32_t ownedCount;                       // +12
};
static_assert(sizeof(VariableValueList) == 16);

/// The record at UnitSettings +3572.
struct UnitVariableRecord {
  Ptr32<VariableList> defaultList;          // +0
  Ptr32<VariableList> currentList;          // +4 the default or a runnable's
  Ptr32<VariableValueList> defaultValues;   // +8
  Ptr32<VariableValueList> currentValues;   // +12
  uint8_t reserved16[4];
  uint16_t startIntroIndex;                 // +20 in the intro list
  uint8_t reserved22[2];
};
static_assert(sizeof(UnitVariableRecord) == 24 && offsetof(UnitVariableRecord, startIntroIndex) == 20);

/// True for a null list, or one whose entries, id lists and values all lie in `section`.
bool CheckVariableList(const VariableList* list, const SectionSpan& section);
bool CheckVariableValueList(const VariableValueList* list, const SectionSpan& section);
/// True when the list's object entries name `objectId`.
bool ListsObject(const VariableList* list, uint16_t objectId);

}  // namespace zyn
