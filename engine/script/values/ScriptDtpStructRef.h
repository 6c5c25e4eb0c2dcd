#pragma once
// The counted holder a struct-reference value points at: copies of the value share it, and
// the last release destroys it.
//
//   auto* holder = zyn::ScriptDtpStructRef::CreateEmpty();   // counted once
//   if (zyn::ScriptDtpStructRef::IsLive(word)) ...            // a word scripts handed over
//
// Every holder alive is known by address, so a word from a script is taken as a holder
// only when it is one: counting a stray word would write into whatever it points at.

#include <cstddef>
#include <cstdint>

#include "engine/core/refcount/RCObject.h"
#include "engine/script/gc/ScriptHeap.h"

namespace zyn {

class ScriptDtpStructRef final : public RCObject {
 public:
  /// A new holder without data, with one reference.
  static ScriptDtpStructRef* CreateEmpty() {
    auto* holder = new ScriptDtpStructRef;
    holder->AddRef();
    return holder;
  }
  /// True when the word is the address of a holder alive now.
  static bool IsLive(uint32_t word);

  /// In the game heap: script values hold its address in a word.
  static void* operator new(size_t size);
  static void operator delete(void* block);

  /// The struct data held, or null.
  void* data = nullptr;

 private:
  ScriptDtpStructRef() = default;
};

}  // namespace zyn
