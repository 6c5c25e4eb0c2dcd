// The locomotion record's birth with its NPC.
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcLocomotion.h"

namespace {

// The definition's class byte is the second byte of its flag word.
constexpr uint32_t kClassByteShift = 8;
constexpr uint32_t kByteMask = 0xFF;

}  // namespace

void NpcLocomotion::Init(NpcComponent& npc) {
  owner = &npc;
  instance = npc.instance;
  animation.instance = npc.instance;
  animation.handle = npc.instance != nullptr ? npc.instance->handle : zyn::InstanceHandle{0, 0};
  animation.initialised = true;
  const uint32_t classByte = npc.npcData != nullptr ? (npc.npcData->flags >> kClassByteShift) & kByteMask : 0;
  heightClass = static_cast<int32_t>(classByte) + kHeightClassBase;
  vectorFilter = {};
  if (npc.instance != nullptr) {
    lastPosition = npc.instance->position;
    lastSyncPosition = npc.instance->position;
  }
  stateBits = static_cast<uint8_t>((stateBits | kInitialised) & ~kCommandsCountDone);
  stateControlDefinition = npc.npcData != nullptr ? npc.npcData->stateControlDefinitions.Get() : nullptr;
}
