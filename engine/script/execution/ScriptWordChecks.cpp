/*
 * Screens words handed over by scripts, giving back the same word or null text when a check fails.
 * CheckArgumentWords passes each argument through CheckedValueWord, which picks its test by the
 * slot's kind: ScriptText for strings, ObjectOf for objects and containers. Failure is not
 * reported separately, so a rejected word looks just like a null one.
 */
#include "engine/script/execution/ScriptWordChecks.h"

#include <cstring>

#include "engine/core/memory/MemoryPoison.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/values/ScriptDtpStructRef.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {
namespace {

// A container slot of an untyped value takes any container; a typed one only its own kind.
bool Holds(const TypeDescriptor* slotValues, const TypeDescriptor& containerValues) {
  if (slotValues == nullptr || slotValues->Kind() == ValueKind::kVoid) return true;
  return SameType(*slotValues, containerValues);
}

}  // namespace

// Only the start of a heap block counts; an address in its middle is looked up among the literals
// instead, and without `self` yields null.
const char* ScriptText(uint32_t word, const ScriptObject* self) {
  const auto* place = reinterpret_cast<const char*>(ScriptAddress(word));
  if (place == nullptr) return nullptr;
  size_t room = 0;
  if (GameHeap().IsBlockStart(place)) {
    room = UnpoisonedBytes(place, GameHeap().GetBlockSize(place));  // the slack behind a block is not its own
  } else if (self != nullptr) {
    // Climbs from the object's own type to its bases until one record contains the address. With a
    // 100-byte record and a text at offset 90, room is 10.
    for (const ScriptType* type = self->Type(); type != nullptr && room == 0; type = type->BaseType()) {
      const auto* record = reinterpret_cast<const char*>(type->Record());
      if (place >= record && place < record + type->RecordSize()) room = static_cast<size_t>(record + type->RecordSize() - place);
    }
  }
  // The search for the terminator stops at room, so unterminated text gives null rather than a
  // read past its block.
  return room != 0 && memchr(place, 0, room) != nullptr ? place : nullptr;
}

uint32_t CheckedValueWord(const TypeDescriptor& type, uint32_t word, const ScriptObject* self) {
  switch (type.Kind()) {
    case ValueKind::kString:
      return ScriptText(word, self) != nullptr ? word : 0;
    case ValueKind::kObjectReference: {  // a script object of the parameter's class
      const ScriptObject* object = ObjectOf<ScriptObject>(word);
      const ScriptType* wanted = type.ReferencedType();
      bool fits = object != nullptr;
      // Without a referenced type, any live script object fits; otherwise its type or a base must
      // be that very ScriptType.
      if (fits && wanted != nullptr) {
        fits = false;
        for (const ScriptType* t = object->Type(); t != nullptr && !fits; t = t->BaseType()) fits = t == wanted;
      }
      return fits ? word : 0;
    }
    case ValueKind::kDynamicArray: {
      const auto* array = ObjectOf<ScriptDynArrayImpl>(word);
      return array != nullptr && Holds(type.ElementType(), array->ElementType()) ? word : 0;
    }
    case ValueKind::kMap: {
      const auto* map = ObjectOf<ScriptMapImpl>(word);
      return map != nullptr && Holds(type.ElementType(), map->ValueType()) ? word : 0;
    }
    case ValueKind::kStructReference:
      return ScriptDtpStructRef::IsLive(word) ? word : 0;
    default:  // plain bits, or an address the verifier vouched for
      return word;
  }
}

// `arguments` must hold at least as many words as the signature has arguments; rejected ones are
// overwritten with 0.
void CheckArgumentWords(const SignatureRecord& signature, uint32_t* arguments, const ScriptObject* self) {
  for (uint32_t i = 0; i < signature.arguments.Count(); ++i)
    arguments[i] = CheckedValueWord(signature.arguments[i].type, arguments[i], self);
}

}  // namespace zyn
