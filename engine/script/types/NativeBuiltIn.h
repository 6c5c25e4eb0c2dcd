#pragma once
// The built-in methods of the two script containers, as ready-made native method records
// with their signatures: "Size", "Clear", "Find", "Erase" for maps and "Size", "Clear",
// "Resize", "Remove", "Push", "Pop" for dynamic arrays. Compiled code names one by a
// built-in word (bit 0 set, the container kind in byte 1, the index in bits 16-31; never
// the listed-native form, whose low byte is 3) that linking replaces with the record's address.
//
//   const MethodRecord* push = zyn::NativeBuiltIn::Get().Resolve(zyn::BuiltInMethodWord(7, 4));
//   push->Thunk()(array, 1, &valueWord, nullptr);

#include <cstdint>

#include "engine/script/types/ScriptRecords.h"

namespace zyn {

/// Positions of the built-in methods.
enum class MapMethod : uint32_t { kSize, kClear, kFind, kErase, kCount };
enum class ArrayMethod : uint32_t { kSize, kClear, kResize, kRemove, kPush, kPop, kCount };

/// The built-in word of a method of a container kind (7 array, 8 map).
constexpr uint32_t BuiltInMethodWord(uint32_t containerKind, uint32_t index) {
  return 1u | containerKind << 8 | index << 16;
}
/// True when the word names an existing built-in method.
bool IsBuiltInMethodWord(uint32_t word);

/// A native call's word naming the native at `position` of the type at `listIndex` of the
/// calling type's referenced types: what compiled code holds before linking turns it into
/// that method record's address (a value type's natives are in its own section).
constexpr uint32_t ListedNativeWord(uint32_t listIndex, uint32_t position) {
  return 3u | listIndex << 8 | position << 16;
}
/// True for a word of the listed-native form (its list index and position are not checked).
constexpr bool IsListedNativeWord(uint32_t word) { return (word & 0xFFu) == 3u; }
constexpr uint32_t ListedNativeIndex(uint32_t word) { return (word >> 8) & 0xFFu; }
constexpr uint32_t ListedNativePosition(uint32_t word) { return word >> 16; }

class NativeBuiltIn {
 public:
  /// The one set of built-in methods, built on first use and kept for the program's life.
  static NativeBuiltIn& Get();

  /// The method records of a container kind: the array's for 7, the map's for 8, none else.
  CountedArray<MethodRecord> GetMethods(uint32_t containerKind) const;
  /// The record a built-in word names, or null.
  const MethodRecord* Resolve(uint32_t word) const;
  /// Whether a record is a built-in one: its container kind (8 first, then 7) and index.
  bool Identify(const MethodRecord* method, uint32_t* containerKind, uint32_t* index) const;

 private:
  NativeBuiltIn();
  CountedArray<MethodRecord> arrayMethods_;
  CountedArray<MethodRecord> mapMethods_;
};

}  // namespace zyn
