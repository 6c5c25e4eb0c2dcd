#pragma once
// The registry table's row of a native class, for tests that make one descriptor.
//
//   auto descriptor = zyn::RCObjectRef<zyn::NativeScriptType>(zyn::NewTableNativeType(test::NativeRowOf("NtUnitRef")));

#include <cstdint>
#include <cstring>

#include "engine/script/natives/NativeTypeTable.h"

namespace test {

inline uint32_t NativeRowOf(const char* className) {
  uint32_t row = 0;
  while (row < zyn::NativeTypeRows().size() && strcmp(zyn::NativeTypeRows()[row].className, className) != 0) ++row;
  return row;
}

}  // namespace test
