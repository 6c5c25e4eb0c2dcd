/*
 * Numbers method signatures so that comparing two of them becomes comparing two small integers.
 * SignatureShape writes a signature as a sequence of words, looks for an equal sequence in the
 * shared table and appends it when it is new. Entries are never removed or reordered, so a number
 * stays valid once given out.
 */
#include "engine/script/types/ScriptSignatureShape.h"

#include "engine/core/containers/Array.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {

// Entry 0 is never written and stays 0, so shape 0 consumes no stack words.
uint16_t shape_detail::g_words[kMaxShapes + 1];

namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kMaxSignatureNesting = 32;

struct Shape {
  Array<uint32_t> code;
};

Array<Shape>& Shapes() {
  static auto* shapes = new Array<Shape>();
  return *shapes;
}

void PushPointer(Array<uint32_t>& out, const void* pointer) {
  const auto address = reinterpret_cast<uint64_t>(pointer);
  out.PushBack(static_cast<uint32_t>(address));
  out.PushBack(static_cast<uint32_t>(address >> 32));
}

// Writes what makes two types the same (the rules of SameType, structs by layout and
// native values by descriptor) as words.
bool Encode(const TypeDescriptor& type, Array<uint32_t>& out, uint32_t depth) {
  // Ends the recursion for struct types whose members lead back to themselves. Such a signature
  // gets shape 0.
  if (depth > kMaxSignatureNesting) return false;
  // Only the low half of the type word counts towards sameness.
  out.PushBack(type.typeWord & 0xFFFF);
  switch (type.Kind()) {
    case ValueKind::kFixedArray:
    case ValueKind::kDynamicArray:
    case ValueKind::kMap:
      if (type.ElementType() == nullptr) {
        out.PushBack(kNone);
        return true;
      }
      return Encode(*type.ElementType(), out, depth + 1);
    case ValueKind::kNativeValue: {
      out.PushBack(type.nameSymbol);
      const ScriptType* native = type.ReferencedType();
      // The descriptor is set when the native type is bound, so shapes must be computed after
      // binding; earlier, this would encode null.
      PushPointer(out, native != nullptr ? native->NativeType() : nullptr);
      return true;
    }
    case ValueKind::kObjectReference:
      out.PushBack(type.nameSymbol);
      return true;
    case ValueKind::kStruct:
    case ValueKind::kStructReference: {
      out.PushBack(type.nameSymbol);
      const StructTypeRecord* record = type.StructType();
      if (record == nullptr) {
        out.PushBack(kNone);
        return true;
      }
      out.PushBack(record->size);
      out.PushBack(record->members.Count());
      for (uint32_t i = 0; i < record->members.Count(); ++i) {
        // Offsets are part of the code, so structs with the same members placed differently get
        // different shapes.
        out.PushBack(record->members[i].offset);
        if (!Encode(record->members[i].type, out, depth + 1)) return false;
      }
      return true;
    }
    default:
      return true;
  }
}

bool SameCode(const Array<uint32_t>& a, const Array<uint32_t>& b) {
  return a.Count() == b.Count() && (a.Count() == 0 || memcmp(a.Data(), b.Data(), a.Count() * sizeof(uint32_t)) == 0);
}

}  // namespace

uint32_t SignatureShape(const SignatureRecord& signature) {
  Array<uint32_t> code;
  const uint32_t count = signature.arguments.Count();
  code.PushBack(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!Encode(signature.arguments[i].type, code, 0)) return 0;
  if (!Encode(signature.result, code, 0)) return 0;
  Array<Shape>& shapes = Shapes();
  // Positions start at 0 and shapes at 1, leaving 0 to mean failure.
  for (uint32_t i = 0; i < shapes.Count(); ++i)
    if (SameCode(shapes[i].code, code)) return i + 1;
  // A full table still answers for signatures it already holds; only new ones fail.
  if (shapes.Count() >= kMaxShapes) return 0;
  shapes.PushBack(Shape{std::move(code)});
  // The count already includes the new entry, so it is the new shape's number. Two arguments and a
  // non-void result give 2 + 1 = 3 words.
  shape_detail::g_words[shapes.Count()] = static_cast<uint16_t>(count + (signature.result.Kind() != ValueKind::kVoid ? 1 : 0));
  return shapes.Count();
}

}  // namespace zyn
