#include "game/shell/scripts/objects/NpcObjectNatives.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/instance/Instance.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"

using zyn::BuiltNative;

namespace npc_object_natives {
namespace {

/// The NPC component of the receiver's instance, when that instance is flagged an NPC.
NpcComponent* NpcOf(void* self) {
  const zyn::Instance* instance = zyn::BoundInstance(self);
  if (instance == nullptr || (instance->flags & zyn::Instance::kNpcFlag) == 0) return nullptr;
  return NpcComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

// 0: the control event.
void PostControlEvent(void* self, uint32_t, const uint32_t*, void*) {
  if (NpcComponent* npc = NpcOf(self)) npc->RaiseOnce(false);
}

// 1: the value's second word becomes the control word, then the control event.
void PostControlWord(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* value = zyn::ScriptAddress(zyn::WordArgument(n, a, 0));
  NpcComponent* npc = NpcOf(self);
  if (value == nullptr || npc == nullptr) return;
  std::memcpy(&npc->scriptControlWord, value + sizeof(uint32_t), sizeof npc->scriptControlWord);
  npc->RaiseOnce(false);
}

constexpr BuiltNative kNpcObjectList[] = {{0, &PostControlEvent}, {1, &PostControlWord}};
static_assert(std::size(kNpcObjectList) == 2);

}  // namespace
}  // namespace npc_object_natives

std::span<const BuiltNative> NpcObjectNatives() { return npc_object_natives::kNpcObjectList; }
