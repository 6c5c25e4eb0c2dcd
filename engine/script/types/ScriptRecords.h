#pragma once
// Views of the stored records of compiled script types, read in place from relocated
// section memory: pointers are 32-bit words, and an array is a pointer to its first
// element with the element count in the 32-bit word just before it.
//
//   const TypeDescriptor& type = member.type;
//   if (type.Kind() == ValueKind::kDynamicArray) ... type.ElementType() ...

#include <cstddef>
#include <cstdint>
#include <cstring>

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
class ScriptType;

/// The type of a value (12 bytes): kind, flags, fixed-array count, type-name symbol and a
/// pointer to the element type, the referenced script type or the struct type.
struct TypeDescriptor {
  static constexpr uint32_t kKindMask = 0xF;
  static constexpr uint32_t kFlagsShift = 4;
  static constexpr uint32_t kFlagsMask = 0xF;
  static constexpr uint32_t kCountShift = 8;
  static constexpr uint32_t kCountMask = 0xFF;
  /// Flag (bit 4 of the word): a native value or object held by reference.
  static constexpr uint32_t kByReferenceFlag = 1;
  /// Flag (bit 7 of the word): the pointer designates a {type, nested descriptor} pair.
  static constexpr uint32_t kPairFlag = 8;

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
  /// The script type of a native value or object reference (null: none).
  ScriptType* ReferencedType() const { return static_cast<ScriptType*>(pointer.Get()); }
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


struct SignatureRecord;
struct MethodRecord;

/// The thunk of a native method: (self, argument count, argument words, result address).
using NativeThunk = void (*)(void* self, uint32_t argumentCount, const uint32_t* arguments, void* result);
class ScriptSequence;
/// The thunk of a latent native: the sequence to wait for, or null.
using LatentThunk = ScriptSequence* (*)(void* self, uint32_t argumentCount, const uint32_t* arguments);

/// A state name: two symbol ids.
struct StateNameEntry {
  uint16_t name;
  uint16_t second;
};
static_assert(sizeof(StateNameEntry) == 4);

/// A member of the member index: its name symbol, its position in the members array, its text.
struct MemberIndexEntry {
  uint16_t nameSymbol;
  uint16_t memberIndex;
  Ptr32<const char> name;
};
static_assert(sizeof(MemberIndexEntry) == 8);

/// A native value to Attach at initialisation: its script type (its native descriptor once
/// linked) and its offset in the member or locals block.
struct AttachEntry {
  Ptr32<void> descriptor;
  uint32_t offset;
};
static_assert(sizeof(AttachEntry) == 8);

/// A method of the method index: name symbol and position in the methods array.
struct MethodIndexEntry {
  uint16_t nameSymbol;
  uint16_t position;
};
static_assert(sizeof(MethodIndexEntry) == 4);

/// A method signature (28 bytes).
struct SignatureRecord {
  /// Signature kinds: a function runs to its end; latent methods may wait.
  static constexpr uint8_t kFunction = 0;

  uint32_t word0;
  uint8_t flags;
  uint8_t kind;
  uint16_t handlerIndex;  // the row of the state handler table that reaches this method
  uint16_t nameSymbol;
  uint16_t secondName;
  CountedArray<MemberDescriptor> arguments;  // offsets into the locals block
  TypeDescriptor result;                     // kind 0: no result
};
static_assert(sizeof(SignatureRecord) == 28);
static_assert(offsetof(SignatureRecord, kind) == 5);
static_assert(offsetof(SignatureRecord, handlerIndex) == 6);
static_assert(offsetof(SignatureRecord, nameSymbol) == 8);
static_assert(offsetof(SignatureRecord, arguments) == 12);
static_assert(offsetof(SignatureRecord, result) == 16);

/// A method (28 bytes); natives get their thunk by position when their type is linked.
struct MethodRecord {
  static constexpr uint16_t kNative = 1;
  /// Link bit: the code forks, so its frames keep their locals where forks can share them.
  static constexpr uint16_t kLinkForks = 1;
  /// Link bit: every argument and local is a plain scalar starting at zero and nothing is
  /// attached, so a frame only copies its argument words.
  static constexpr uint16_t kLinkPlainFrame = 2;
  /// Link bit of a native method: its receiver is the address of a native value, not an object.
  static constexpr uint16_t kLinkValueReceiver = 4;
  /// Link bit of a native method: its thunk is a latent one (it returns a sequence).
  static constexpr uint16_t kLinkLatentThunk = 8;

  Ptr32<const SignatureRecord> signature;
  uint16_t flags;
  uint16_t localsSize;
  uint16_t linkBits;  // written at linking
  uint16_t stackWords;
  CountedArray<MemberDescriptor> locals;
  CountedArray<AttachEntry> localsAttach;
  uint32_t thunk;
  CountedArray<uint32_t> code;

  bool IsNative() const { return (flags & kNative) != 0; }
  bool Forks() const { return (linkBits & kLinkForks) != 0; }
  bool HasPlainFrame() const { return (linkBits & kLinkPlainFrame) != 0; }
  bool TakesValueReceiver() const { return (linkBits & kLinkValueReceiver) != 0; }
  bool HasLatentThunk() const { return (linkBits & kLinkLatentThunk) != 0; }
  NativeThunk Thunk() const { return reinterpret_cast<NativeThunk>(static_cast<uintptr_t>(thunk)); }
};
static_assert(sizeof(MethodRecord) == 28);
static_assert(offsetof(MethodRecord, flags) == 4);
static_assert(offsetof(MethodRecord, localsSize) == 6);
static_assert(offsetof(MethodRecord, stackWords) == 10);
static_assert(offsetof(MethodRecord, locals) == 12);
static_assert(offsetof(MethodRecord, localsAttach) == 16);
static_assert(offsetof(MethodRecord, thunk) == 20);
static_assert(offsetof(MethodRecord, code) == 24);

/// The type record: the content of a script section, relocated in place (88 bytes).
struct TypeRecord {
  static constexpr uint32_t kVersion = 4;
  /// Flag: a native value type (implemented by a native descriptor, never an object).
  static constexpr uint8_t kNativeValueType = 4;
  /// Link state once linked (bit 0: linked and usable).
  static constexpr uint16_t kLinked = 3;

  uint32_t version;
  uint8_t flags;
  uint8_t reserved5;
  uint16_t linkState;
  uint16_t nameSymbol;
  uint16_t secondName;
  Ptr32<const char> packagePath;
  Ptr32<const char> typeName;
  Ptr32<ScriptType> owner;  // back pointer to the type
  Ptr32<ScriptType> base;
  uint16_t memberSize;
  uint16_t word30;
  CountedArray<StateNameEntry> stateNames;
  CountedArray<uint8_t> array36;
  CountedArray<StructTypeRecord> structs;
  CountedArray<MemberDescriptor> members;
  CountedArray<MemberIndexEntry> memberIndex;
  CountedArray<AttachEntry> attach;
  CountedArray<SignatureRecord> signatures;
  CountedArray<MethodRecord> methods;
  CountedArray<MethodIndexEntry> methodIndex;
  uint16_t word68;
  uint8_t stateCount;
  uint8_t reserved71;
  CountedArray<Ptr32<MethodRecord>> stateEntries;
  CountedArray<Ptr32<uint8_t>> stateHandlers;  // rows: {16-bit count c, c method pointers}
  Ptr32<Ptr32<ScriptType>> referencedTypes;    // 16-bit count just before the first
  uint8_t linkOrder;
  uint8_t reserved85;
  uint16_t packageSymbol;

  /// The count of referenced types.
  uint32_t ReferencedCount() const {
    if (referencedTypes.Word() == 0) return 0;
    uint16_t count;
    memcpy(&count, reinterpret_cast<const uint8_t*>(referencedTypes.Get()) - 2, sizeof(count));
    return count;
  }
};
static_assert(sizeof(TypeRecord) == 88);
static_assert(offsetof(TypeRecord, linkState) == 6);
static_assert(offsetof(TypeRecord, nameSymbol) == 8);
static_assert(offsetof(TypeRecord, packagePath) == 12);
static_assert(offsetof(TypeRecord, typeName) == 16);
static_assert(offsetof(TypeRecord, owner) == 20);
static_assert(offsetof(TypeRecord, base) == 24);
static_assert(offsetof(TypeRecord, memberSize) == 28);
static_assert(offsetof(TypeRecord, stateNames) == 32);
static_assert(offsetof(TypeRecord, structs) == 40);
static_assert(offsetof(TypeRecord, members) == 44);
static_assert(offsetof(TypeRecord, memberIndex) == 48);
static_assert(offsetof(TypeRecord, attach) == 52);
static_assert(offsetof(TypeRecord, signatures) == 56);
static_assert(offsetof(TypeRecord, methods) == 60);
static_assert(offsetof(TypeRecord, methodIndex) == 64);
static_assert(offsetof(TypeRecord, stateCount) == 70);
static_assert(offsetof(TypeRecord, stateEntries) == 72);
static_assert(offsetof(TypeRecord, stateHandlers) == 76);
static_assert(offsetof(TypeRecord, referencedTypes) == 80);
static_assert(offsetof(TypeRecord, linkOrder) == 84);
static_assert(offsetof(TypeRecord, packageSymbol) == 86);

}  // namespace zyn
