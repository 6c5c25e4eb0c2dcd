/*
 * Lets gameplay components mirror an instance's first animation layer or drop its layered
 * animation, through one static object installed in the neighbour slot.
 */
#include "game/shell/objectmodel/GameAnimNeighbour.h"

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "game/components/neighbours/AnimNeighbour.h"

namespace zyn {

namespace {

class GameAnimNeighbour final : public AnimNeighbour {
 public:
  void SetLayerMirror(Instance& instance, bool mirrored) override {
    AnimComponent* anim = FindLayeredInstance(instance);
    AnimLayer* layer = anim != nullptr ? anim->GetLayer(0) : nullptr;
    if (layer == nullptr) return;
    // Changes only the request bit and keeps the layer's other flags; ResolveMirror has to follow
    // for the request to be acted on.
    layer->flags = static_cast<uint16_t>(mirrored ? layer->flags | kLayerMirrorRequested
                                                  : layer->flags & ~kLayerMirrorRequested);
    layer->ResolveMirror();
  }
  void ReleaseAnimation(Instance& instance) override { DestroyLayeredInstance(instance); }
};

}  // namespace

void InstallGameAnimNeighbour() {
  static GameAnimNeighbour neighbour;
  AnimNeighbourSlot().Install(neighbour);
}

}  // namespace zyn
