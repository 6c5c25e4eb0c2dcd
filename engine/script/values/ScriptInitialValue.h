#pragma once
// Builds a value from the initial-value word a compiled record stores for it: the value
// itself for bool, byte, int, float and plain words, a text for a string, the script type
// of an object to create for an object reference, and for the composite kinds a record
// of (index, member or key) and word pairs. A zero word default-constructs.
//
//   ConstructFromInitialValue(member.type, block + member.offset, member.initialValue);
//
// A placement may give an object initial values of its own: an InitialValueTable names
// members by their name symbols; the members it does not name keep the type's values.
//
//   const uint32_t* word = table != nullptr ? table->Find(member.nameSymbol) : nullptr;

#include <cstdint>

#include "engine/script/types/ScriptRecords.h"

namespace zyn {

/// Constructs the value in raw storage from the word.
void ConstructFromInitialValue(const TypeDescriptor& type, uint8_t* value, uint32_t word);

/// One member's value in an InitialValueTable.
struct InitialValueEntry {
  uint16_t memberName;  ///< the member's name symbol
  uint16_t reserved;
  uint32_t word;        ///< an initial-value word, as a type record stores it
};
static_assert(sizeof(InitialValueEntry) == 8);

/// A placement's initial values, as stored: the count, then that many entries.
struct InitialValueTable {
  uint32_t count;

  const InitialValueEntry* Entries() const { return reinterpret_cast<const InitialValueEntry*>(this + 1); }
  /// The word the table gives the member, or null when it names none (the first entry wins).
  const uint32_t* Find(uint16_t memberName) const;
};
static_assert(sizeof(InitialValueTable) == 4);

}  // namespace zyn
