#pragma once
// What the code verifier knows of each value on a method's stack: a plain word, null, an
// address with the type of what lies there, a container loaded from a slot of its type, or
// the count and checked index of the bounds-checked element forms. Addresses come only from
// the instructions that take them inside a block (never from arithmetic), and each keeps
// the bytes it may reach, so stores land only on slots of their kind and address steps stay
// inside the value they were taken from.
//
//   CodeValue at = block.AddressAt(offset);        // &member, typed by the member there
//   CodeValue field = at.Step(8);                  // a field 8 bytes in, or a refused form
//   CodeValue joined = Join(a, b);                 // where two paths meet

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/script/types/ScriptRecords.h"

namespace zyn {

enum class CodeForm : uint8_t {
  kWord,       // any bits: never an address
  kNull,       // the literal 0: any address form accepts it
  kAddress,    // an address (or 0) of a value of `type`; plain bytes when type is null
  kContainer,  // a map or dynamic array loaded from a slot of `type`
  kCount,      // the element count pushed by the array-data form `origin`
  kIndex,      // an index checked against a fixed bound (`bytes`) or the count of `origin`
  kRefused,    // a form that reaches outside its value: the code is refused when it is used
};

struct CodeValue {
  CodeForm form = CodeForm::kWord;
  uint8_t writable = 0;
  /// In container storage or another object: gone at the next call or container change.
  uint8_t fleeting = 0;
  const TypeDescriptor* type = nullptr;
  /// Plain address: bytes reachable; fixed index: the bound.
  uint32_t bytes = 0;
  /// Array-data address, count and index: 1 + the instruction that made them (0: none).
  uint32_t origin = 0;

  static CodeValue Word() { return {}; }
  static CodeValue Null() { return {CodeForm::kNull}; }
  static CodeValue Plain(uint32_t bytes, bool writable, bool fleeting);
  /// The address of a whole value of the type (plain scalars become plain bytes).
  static CodeValue Of(const TypeDescriptor& type, bool writable, bool fleeting);

  /// An address usable on its own (array data is used only with its checked index).
  bool IsAddress() const { return form == CodeForm::kAddress && origin == 0; }
  bool IsPlain() const { return IsAddress() && type == nullptr; }
  /// True for an address of a value of the kind (or null).
  bool Holds(ValueKind kind) const;
  /// Bytes that can be read from the address.
  uint32_t Readable() const;
  /// The address `offset` bytes further inside the same value (kRefused when it leaves it).
  CodeValue Step(uint32_t offset) const;
  /// The word read through the address: a container when a container slot is read whole.
  CodeValue Loaded(uint32_t width) const;
};

bool operator==(const CodeValue& a, const CodeValue& b);
/// What is known where two paths meet: the weaker of the two.
CodeValue Join(const CodeValue& a, const CodeValue& b);
/// True for kinds whose values are plain bits (bool, int, float, byte, plain words).
bool IsPlainKind(ValueKind kind);

/// A block of slots (a locals or member block): its descriptors, its size and the bytes at
/// its start the code may read but not write (the state byte, the result address).
class CodeBlock {
 public:
  CodeBlock(uint32_t size, uint32_t readOnlyBytes) : size_(size), readOnly_(readOnlyBytes) {}
  void Add(const CountedArray<MemberDescriptor>& slots) { lists_.PushBack(&slots); }
  /// The address at the offset (below the size).
  CodeValue AddressAt(uint32_t offset) const;

 private:
  Array<const CountedArray<MemberDescriptor>*> lists_;
  uint32_t size_;
  uint32_t readOnly_;
};

}  // namespace zyn
