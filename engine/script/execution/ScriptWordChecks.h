#pragma once
// What a word a script hands over designates, checked before anything trusts it: a live
// collectable object of a class, a text ending inside its block, or a value that a slot of
// a given type may hold. Whatever fails reads as null.
//
//   auto* map = zyn::ObjectOf<ScriptMapImpl>(word);              // null unless a live map
//   const char* text = zyn::ScriptText(word, self);               // heap text or a literal
//   zyn::CheckArgumentWords(*callee->signature, arguments, self); // before any call

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/script/gc/GCObject.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/types/ScriptRecords.h"

namespace zyn {

class ScriptObject;

namespace word_checks_detail {
// What dynamic_cast answered for the last few dynamic types an object word had: the answer
// depends on the dynamic type alone, and asking the runtime each time cost more than the
// rest of a native call.
struct CastAnswer {
  const std::type_info* type = nullptr;
  ptrdiff_t offset = 0;  // from the object to its T part
  bool is = false;
};
constexpr uint32_t kCastAnswers = 8;
}  // namespace word_checks_detail

/// The live collectable object of class T the word designates, else null.
template <class T>
T* ObjectOf(uint32_t word) {
  const uint8_t* place = ScriptAddress(word);
  GCObject* object = place != nullptr ? LiveGCObjectAt(place) : nullptr;
  if (object == nullptr) return nullptr;
  thread_local word_checks_detail::CastAnswer answers[word_checks_detail::kCastAnswers];
  const std::type_info* type = &typeid(*object);
  word_checks_detail::CastAnswer& answer =
      answers[(reinterpret_cast<uintptr_t>(type) >> 4) & (word_checks_detail::kCastAnswers - 1)];
  if (answer.type != type) {
    T* cast = dynamic_cast<T*>(object);
    answer.type = type;
    answer.is = cast != nullptr;
    answer.offset = cast != nullptr ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(object) : 0;
  }
  return answer.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(object) + answer.offset) : nullptr;
}

/// A text word: a heap text (a block of its own) or a literal of the records of `self`'s
/// type chain, either ending inside its block; anything else is null.
const char* ScriptText(uint32_t word, const ScriptObject* self);

/// The word itself when a slot of the type may take it as its value (texts, script objects
/// of the slot's class, containers of the slot's element type, live struct-reference
/// holders; plain kinds always), else 0.
uint32_t CheckedValueWord(const TypeDescriptor& type, uint32_t word, const ScriptObject* self);

/// Checks each argument the signature takes by value (CheckedValueWord), in place.
void CheckArgumentWords(const SignatureRecord& signature, uint32_t* arguments, const ScriptObject* self);

}  // namespace zyn
