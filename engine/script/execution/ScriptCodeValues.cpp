/*
 * Describes what a value in script code may designate: a typed address, a run of plain bytes, a
 * container, null, a mere word or something refused. AddressAt starts from an offset in a block,
 * Step moves an address, Loaded tells what a read from it yields, and Join merges two descriptions
 * into one that holds for both. Inside does the shared work of finding which field, element or gap
 * an offset falls in.
 */
#include "engine/script/execution/ScriptCodeValues.h"

#include <algorithm>

#include "engine/script/values/ScriptValue.h"

namespace zyn {
namespace {

constexpr uint32_t kMaxNesting = 32;

CodeValue Refused() { return {CodeForm::kRefused}; }

// Two nulls count as the same, so plain runs match each other, but a plain run never matches a
// typed address.
bool SameTypeOrBoth(const TypeDescriptor* a, const TypeDescriptor* b) {
  if (a == b) return true;
  return a != nullptr && b != nullptr && SameType(*a, *b);
}

// The address `offset` bytes into a value of the type (offset below its size).
CodeValue Inside(const TypeDescriptor& type, uint32_t offset, bool writable, bool fleeting, uint32_t depth) {
  if (offset == 0) return CodeValue::Of(type, writable, fleeting);
  // Bounds the recursion when types nest too deeply or contain themselves.
  if (depth > kMaxNesting) return Refused();
  const uint32_t size = ValueSize(type);
  if (IsPlainKind(type.Kind())) return CodeValue::Plain(size - offset, writable, fleeting);
  if (type.Kind() == ValueKind::kFixedArray && type.ElementType() != nullptr) {
    const uint32_t elementSize = ValueSize(*type.ElementType());
    if (elementSize == 0) return Refused();
    // The element index does not matter, only the place within it: with 12-byte elements, offset
    // 28 becomes offset 4.
    return Inside(*type.ElementType(), offset % elementSize, writable, fleeting, depth + 1);
  }
  if (type.Kind() == ValueKind::kStruct && type.StructType() != nullptr) {
    const StructTypeRecord& record = *type.StructType();
    uint32_t end = record.size;
    for (uint32_t i = 0; i < record.members.Count(); ++i) {
      const MemberDescriptor& member = record.members[i];
      const uint32_t memberSize = ValueSize(member.type);
      if (offset >= member.offset && offset - member.offset < memberSize)
        return Inside(member.type, offset - member.offset, writable, fleeting, depth + 1);
      // Narrows a gap to the nearest member after it: between a one-byte member at 0 and the next
      // at 4, offset 2 leaves 2 bytes.
      if (member.offset > offset) end = std::min<uint32_t>(end, member.offset);
    }
    return CodeValue::Plain(end - offset, writable, fleeting);  // bytes between fields
  }
  return Refused();  // inside a text, object, container, holder or native value
}

}  // namespace

bool IsPlainKind(ValueKind kind) {
  switch (kind) {
    case ValueKind::kBool: case ValueKind::kInt: case ValueKind::kFloat: case ValueKind::kByte:
    case ValueKind::kPlainWord14: case ValueKind::kPlainWord15:
      return true;
    default:
      return false;
  }
}

CodeValue CodeValue::Plain(uint32_t bytes, bool writable, bool fleeting) {
  CodeValue value{CodeForm::kAddress};
  value.bytes = bytes;
  value.writable = writable ? 1 : 0;
  value.fleeting = fleeting ? 1 : 0;
  return value;
}

// Plain kinds drop their type and keep only a byte count, so different plain kinds of equal size
// compare equal. For the others bytes stays 0 and Readable takes the size from the type.
CodeValue CodeValue::Of(const TypeDescriptor& type, bool writable, bool fleeting) {
  if (IsPlainKind(type.Kind())) return Plain(ValueSize(type), writable, fleeting);
  CodeValue value = Plain(0, writable, fleeting);
  value.type = &type;
  return value;
}

bool CodeValue::Holds(ValueKind kind) const {
  // Null passes for every kind, so a true answer does not mean there is a value to read.
  return form == CodeForm::kNull || (IsAddress() && type != nullptr && type->Kind() == kind);
}

uint32_t CodeValue::Readable() const {
  if (!IsAddress()) return 0;
  return type == nullptr ? bytes : ValueSize(*type);
}

CodeValue CodeValue::Step(uint32_t offset) const {
  if (form == CodeForm::kNull) return *this;  // a null address stays null
  if (form != CodeForm::kAddress || origin != 0) return Refused();
  if (offset == 0) return *this;
  // The end itself is refused: a run of 8 bytes can be stepped by 7, leaving 1, but not by 8.
  if (type == nullptr) return offset < bytes ? Plain(bytes - offset, writable != 0, fleeting != 0) : Refused();
  if (offset >= ValueSize(*type)) return Refused();
  return Inside(*type, offset, writable != 0, fleeting != 0, 0);
}

CodeValue CodeValue::Loaded(uint32_t width) const {
  // Only a full four-byte read at the start of an array or map value keeps the type; other reads
  // give a mere word.
  if (form == CodeForm::kAddress && type != nullptr && width == sizeof(uint32_t) &&
      (type->Kind() == ValueKind::kDynamicArray || type->Kind() == ValueKind::kMap)) {
    CodeValue container{CodeForm::kContainer};
    container.type = type;
    return container;
  }
  return Word();
}

bool operator==(const CodeValue& a, const CodeValue& b) {
  return a.form == b.form && a.writable == b.writable && a.fleeting == b.fleeting && a.type == b.type &&
         a.bytes == b.bytes && a.origin == b.origin;
}

CodeValue Join(const CodeValue& a, const CodeValue& b) {
  if (a == b) return a;
  if (a.form == CodeForm::kRefused || b.form == CodeForm::kRefused) return Refused();
  // The address form survives a join with null, so it does not prove that the value is non-null.
  if (a.form == CodeForm::kNull && b.form == CodeForm::kAddress) return b;
  if (b.form == CodeForm::kNull && a.form == CodeForm::kAddress) return a;
  if (a.form != b.form) return CodeValue::Word();
  CodeValue joined = a;
  switch (a.form) {
    case CodeForm::kAddress:
      if (!SameTypeOrBoth(a.type, b.type)) return CodeValue::Word();
      // The joined address may do only what both allow: writable needs both sides, while one
      // fleeting side is enough to make it fleeting.
      joined.writable = a.writable & b.writable;
      joined.fleeting = a.fleeting | b.fleeting;
      if (a.origin != b.origin) return CodeValue::Word();
      // Only the shorter run is certain on both sides: 8 and 4 bytes join to 4.
      joined.bytes = std::min(a.bytes, b.bytes);
      return joined;
    case CodeForm::kContainer:
      return SameTypeOrBoth(a.type, b.type) ? joined : CodeValue::Word();
    case CodeForm::kCount:
      return CodeValue::Word();  // origins differ
    case CodeForm::kIndex:
      if (a.origin != 0 || b.origin != 0) return CodeValue::Word();
      // Takes the larger figure so that it covers both sides: 3 and 7 join to 7.
      joined.bytes = std::max(a.bytes, b.bytes);
      return joined;
    default:
      return CodeValue::Word();
  }
}

// The offset must lie below size_, since the length of a gap comes from an unsigned subtraction.
CodeValue CodeBlock::AddressAt(uint32_t offset) const {
  const bool writable = offset >= readOnly_;
  uint32_t end = size_;
  for (const CountedArray<MemberDescriptor>* list : lists_) {
    for (uint32_t i = 0; i < list->Count(); ++i) {
      const MemberDescriptor& slot = (*list)[i];
      const uint32_t slotSize = ValueSize(slot.type);
      if (offset >= slot.offset && offset - slot.offset < slotSize)
        return Inside(slot.type, offset - slot.offset, writable, false, 0);
      if (slot.offset > offset) end = std::min<uint32_t>(end, slot.offset);
    }
  }
  // A read-only gap must not run into writable bytes: with readOnly_ at 16 and the next slot at
  // 24, offset 12 gives 4 bytes, not 12.
  if (!writable) end = std::min(end, readOnly_);
  return CodeValue::Plain(end - offset, writable, false);
}

}  // namespace zyn
