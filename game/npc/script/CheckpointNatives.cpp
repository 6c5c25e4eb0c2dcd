// Natives of "checkpointbase": the checkpoint (family 5) behind the script object's instance.
#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/components/families/CheckpointFamily.h"
#include "game/npc/script/PopulationNatives.h"
#include "game/player/records/PlayerList.h"

namespace {

// Three things must hold before the instance is handed out: it has an object component, its family
// is the checkpoint family, and its user data is set. The natives below rely on this and test only
// for null.
zyn::Instance* CheckpointOf(void* self) {
  zyn::Instance* instance = zyn::BoundInstance(self);
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  return object != nullptr && object->familyId == zyn::kCheckpointFamily && instance->userData != nullptr ? instance
                                                                                                          : nullptr;
}

// Does nothing unless both the checkpoint and the object in argument 0 resolve to instances.
void CheckpointTouchedBy(void* self, uint32_t n, const uint32_t* a, void*) {
  zyn::Instance* checkpoint = CheckpointOf(self);
  zyn::Instance* toucher = zyn::InstanceOfObjectWord(zyn::WordArgument(n, a, 0));
  if (checkpoint != nullptr && toucher != nullptr) zyn::ActivateCheckpoint(*checkpoint, toucher, true, false);
}

void CheckpointTouchedByPlayers(void* self, uint32_t, const uint32_t*, void*) {
  if (zyn::Instance* checkpoint = CheckpointOf(self)) zyn::GetPlayerList().TouchCheckpoint(*checkpoint, true, false);
}

// Keeps id 6 callable without any effect.
void CheckpointIgnored(void*, uint32_t, const uint32_t*, void*) {}

// Without a checkpoint the script gets false, the same answer as for one that is not passed.
void CheckpointAvailable(void* self, uint32_t, const uint32_t*, void* result) {
  const zyn::Instance* checkpoint = CheckpointOf(self);
  zyn::StoreBoolResult(result, checkpoint != nullptr && zyn::IsCheckpointPassed(*checkpoint));
}

// Each row pairs a native's id with its handler; the ids belong to the script type, so a handler
// must stay with its number.
constexpr zyn::BuiltNative kCheckpointNatives[] = {
    {4, &CheckpointTouchedBy},
    {5, &CheckpointTouchedByPlayers},
    {6, &CheckpointIgnored},
    {7, &CheckpointAvailable},
};

}  // namespace

std::span<const zyn::BuiltNative> CheckpointNatives() { return kCheckpointNatives; }
