#pragma once
// The counted holder a struct-reference value points at: copies of the value share it, and
// the last release destroys it.
//
//   auto* holder = zyn::ScriptDtpStructRef::CreateEmpty();   // counted once

#include <cstddef>

#include "engine/core/refcount/RCObject.h"
#include "engine/script/ScriptHeap.h"

namespace zyn {

class ScriptDtpStructRef final : public RCObject {
 public:
  /// A new holder without data, with one reference.
  static ScriptDtpStructRef* CreateEmpty() {
    auto* holder = new ScriptDtpStructRef;
    holder->AddRef();
    return holder;
  }
  /// In the game heap: script values hold its address in a word.
  static void* operator new(size_t size) { return ScriptAlloc(size); }
  static void operator delete(void* block) { ScriptFree(block); }

  /// The struct data held, or null.
  void* data = nullptr;

 private:
  ScriptDtpStructRef() = default;
};

}  // namespace zyn
