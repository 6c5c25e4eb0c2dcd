#pragma once
// The registry table's row of a native class, for tests that make one descriptor, and a
// built native by position.
//
//   auto descriptor = zyn::RCObjectRef<zyn::NativeScriptType>(zyn::NewTableNativeType(test::NativeRowOf("NtUnitRef")));
//   test::NativeAt(zyn::UnitRefNatives(), 2)(value, 0, nullptr, &result);

#include <cstdint>
#include <cstring>
#include <span>

#include <gtest/gtest.h>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeTypeTable.h"

namespace test {

inline uint32_t NativeRowOf(const char* className) {
  uint32_t row = 0;
  while (row < zyn::NativeTypeRows().size() && strcmp(zyn::NativeTypeRows()[row].className, className) != 0) ++row;
  return row;
}

/// The built native at a position (a failure, and an empty row, when there is none).
inline zyn::BuiltNative BuiltNativeAt(std::span<const zyn::BuiltNative> natives, uint32_t position) {
  for (const zyn::BuiltNative& native : natives)
    if (native.position == position) return native;
  ADD_FAILURE() << "no built native at " << position;
  return {};
}

/// The thunk of the built native at a position (a failure when there is none).
inline zyn::NativeThunk NativeAt(std::span<const zyn::BuiltNative> natives, uint32_t position) {
  return BuiltNativeAt(natives, position).thunk;
}

}  // namespace test
