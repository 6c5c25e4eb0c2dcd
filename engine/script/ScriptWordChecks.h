#pragma once
// What a word a script hands over designates, checked before anything trusts it: a live
// collectable object of a class, a text ending inside its block, or a value that a slot of
// a given type may hold. Whatever fails reads as null.
//
//   auto* map = zyn::ObjectOf<ScriptMapImpl>(word);              // null unless a live map
//   const char* text = zyn::ScriptText(word, self);               // heap text or a literal
//   zyn::CheckArgumentWords(*callee->signature, arguments, self); // before any call

#include <cstdint>

#include "engine/script/GCObject.h"
#include "engine/script/ScriptAddress.h"
#include "engine/script/ScriptRecords.h"

namespace zyn {

class ScriptObject;

/// The live collectable object of class T the word designates, else null.
template <class T>
T* ObjectOf(uint32_t word) {
  const uint8_t* place = ScriptAddress(word);
  GCObject* object = place != nullptr ? LiveGCObjectAt(place) : nullptr;
  return object != nullptr ? dynamic_cast<T*>(object) : nullptr;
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
