/*
 * Records each holder's address when its block is allocated and drops it before the block is
 * freed, so IsLive never reads through the word.
 */
#include "engine/script/values/ScriptDtpStructRef.h"

#include "engine/core/Ptr32.h"
#include "engine/script/gc/LiveAddressSet.h"

namespace zyn {
namespace {

LiveAddressSet& LiveHolders() {
  // Never destroyed, so holders freed during program exit still find the set.
  static auto* live = new LiveAddressSet();
  return *live;
}

}  // namespace

bool ScriptDtpStructRef::IsLive(uint32_t word) { return LiveHolders().Contains(Ptr32<void>::FromWord(word).Get()); }

void* ScriptDtpStructRef::operator new(size_t size) {
  void* block = ScriptAlloc(size);
  LiveHolders().Add(block);
  return block;
}

void ScriptDtpStructRef::operator delete(void* block) {
  LiveHolders().Remove(block);
  ScriptFree(block);
}

}  // namespace zyn
