#include "game/shell/scripts/GameScriptSequenceWorld.h"

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/script/values/ScriptSequenceWorld.h"
#include "game/shell/scripts/natives/NtCinematic.h"

namespace zyn {

namespace {

class GameScriptSequenceWorld final : public ScriptSequenceWorld {
 public:
  // The layer's end is its lead channel's: the one its requests play on.
  bool AnimationLayerEnded(const Instance& instance) override {
    AnimComponent* player = FindLayeredInstance(instance);
    const AnimLayer* layer = player != nullptr ? player->GetLayer(0) : nullptr;
    return layer == nullptr || layer->channels.empty() || (layer->channels[0].status & kChannelReachedEnd) != 0;
  }
  // The owner of a cinematic wait is the cinematic record it was made from.
  Cinematic CurrentCinematic(const void* owner) override { return CinematicSeenBy(owner); }
};

}  // namespace

ScriptSequenceWorld& GameSequenceWorld() {
  static GameScriptSequenceWorld world;
  return world;
}

void InstallGameScriptSequenceWorld() { ScriptSequenceWorldSlot().Install(GameSequenceWorld()); }

}  // namespace zyn
