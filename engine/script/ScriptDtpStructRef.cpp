/*
 * Keeps the set of holder addresses now allocated: operator new adds each block, operator delete
 * takes it out, and IsLive looks a script's word up there without dereferencing it.
 */
#include "engine/script/ScriptDtpStructRef.h"

#include "engine/core/Ptr32.h"
#include "engine/core/containers/HashTable.h"

namespace zyn {
namespace {

HashSet<uint32_t>& LiveHolders() {
  // Never freed, so holders deleted during static destruction still find it.
  static auto* live = new HashSet<uint32_t>();
  return *live;
}

}  // namespace

bool ScriptDtpStructRef::IsLive(uint32_t word) { return word != 0 && LiveHolders().Contains(word); }

void* ScriptDtpStructRef::operator new(size_t size) {
  void* block = ScriptAlloc(size);
  LiveHolders().Insert(Ptr32<void>(block).Word());
  return block;
}

void ScriptDtpStructRef::operator delete(void* block) {
  LiveHolders().Remove(Ptr32<void>(block).Word());
  ScriptFree(block);
}

}  // namespace zyn
