#pragma once
// Views of the stored records of compiled script types, read in place from relocated
// section memory: pointers are 32-bit words, and an array is a pointer to its first
// element with the element count in the 32-bit word just before it.
//
//   const TypeDescriptor& type = member.type;
//   if (type.Kind() == ValueKind::kDynamicArray) ... type.ElementType() ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// What a script value is; the low four bits of a type word.
enum class ValueKind : uint8_t {
  kVoid = 0,
  kBool = 1,
  kInt = 2,
  kFloat = 3,
  kString = 4,
  kByte = 5,
  kFixedArray = 6,
  kDynamicArray = 7,
  kMap = 8,
  kElementPlaceholder = 9,
  kNativeValue = 10,
  kObjectReference = 11,
  kStruct = 12,
  kStructReference = 13,
  kPlainWord14 = 14,
  kPlainWord15 = 15,
};

/// A stored array: the count sits in the word before the first element.
template <class T>
struct CountedArray {
  Ptr32<T> first;

  uint32_t Count() const { return first.Word() == 0 ? 0 : reinterpret_cast<const uint32_t*>(first.Get())[-1]; }
  T& operator[](uint32_t i) const { return first.Get()[i]; }
};
static_assert(sizeof(CountedArray<int>) == 4);

struct StructTypeRecord;

/// The type of a value (12 bytes): kind, flags, fixed-array count, type-name symbol and a
/// pointer to the element type, the referenced script type or the struct type.
struct TypeDescriptor {
  static constexpr uint32_t kKindMask = 0xF;
  static constexpr uint32_t kFlagsShift = 4;
  static constexpr uint32_t kFlagsMask = 0xF;
  static constexpr uint32_t kCountShift = 8;
  static constexpr uint32_t kCountMask = 0xFF;

  uint32_t typeWord;
  uint16_t nameSymbol;
  uint16_t reserved;
  Ptr32<void> pointer;

  ValueKind Kind() const { return static_cast<ValueKind>(typeWord & kKindMask); }
  uint32_t Flags() const { return (typeWord >> kFlagsShift) & kFlagsMask; }
  /// Elements of a fixed array (at most 255).
  uint32_t FixedCount() const { return (typeWord >> kCountShift) & kCountMask; }
  /// The element (value) type of a fixed array, dynamic array or map.
  const TypeDescriptor* ElementType() const { return static_cast<const TypeDescriptor*>(pointer.Get()); }
  /// The struct type of a struct or struct reference.
  const StructTypeRecord* StructType() const { return static_cast<const StructTypeRecord*>(pointer.Get()); }
};
static_assert(sizeof(TypeDescriptor) == 12);
/// The value type of a container made without one.
inline constexpr TypeDescriptor kUntypedValue{0, 0, 0, nullptr};
static_assert(offsetof(TypeDescriptor, nameSymbol) == 4);
static_assert(offsetof(TypeDescriptor, pointer) == 8);

/// A member, argument or local (20 bytes): its type, its offset in the block that holds it,
/// its name and its initial-value word.
struct MemberDescriptor {
  TypeDescriptor type;
  uint16_t offset;
  uint16_t nameSymbol;
  uint32_t initialValue;
};
static_assert(sizeof(MemberDescriptor) == 20);
static_assert(offsetof(MemberDescriptor, offset) == 12);
static_assert(offsetof(MemberDescriptor, initialValue) == 16);

/// A struct type defined by a script class.
struct StructTypeRecord {
  static constexpr uint8_t kHoldsReferences = 1;
  static constexpr uint8_t kNeedsDestruction = 2;

  uint32_t word0;
  uint8_t flags;
  uint8_t reserved;
  uint16_t size;
  uint32_t word8;
  CountedArray<MemberDescriptor> members;
};
static_assert(sizeof(StructTypeRecord) == 16);
static_assert(offsetof(StructTypeRecord, flags) == 4);
static_assert(offsetof(StructTypeRecord, size) == 6);
static_assert(offsetof(StructTypeRecord, members) == 12);

}  // namespace zyn
