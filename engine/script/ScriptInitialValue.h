#pragma once
// Builds a value from the initial-value word a compiled record stores for it: the value
// itself for bool, byte, int, float and plain words, a text for a string, the script type
// of an object to create for an object reference, and for the composite kinds a record
// of (index, member or key) and word pairs. A zero word default-constructs.
//
//   ConstructFromInitialValue(member.type, block + member.offset, member.initialValue);

#include <cstdint>

#include "engine/script/ScriptRecords.h"

namespace zyn {

/// Constructs the value in raw storage from the word.
void ConstructFromInitialValue(const TypeDescriptor& type, uint8_t* value, uint32_t word);

}  // namespace zyn
