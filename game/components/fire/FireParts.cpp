// The flammable parts the fire transitions use, answered by the game fire state, and their
// installation with the fire state's creator.
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/FlammableData.h"
#include "engine/instance/components/FlammableHost.h"
#include "engine/instance/damage/FirePool.h"
#include "game/components/fire/GameFlammableState.h"
#include "game/physics/families/reactions/FlammableParts.h"
#include "game/physics/families/reactions/ReactionCore.h"

namespace zyn {

namespace {

class GameFlammableParts final : public FlammableParts {
 public:
  FireRecord* Record(Instance& instance) override {
    GameFlammableState* fire = FindGameFlammableState(&instance);
    return fire != nullptr ? &fire->Record() : nullptr;
  }
  // The burning display and the flames come on.
  void StartFire(Instance& instance, const Vector3* /*point*/) override {
    FlammableComponent* component = FindFlammableComponent(&instance);
    GameFlammableState* fire = FindGameFlammableState(&instance);
    if (component == nullptr || fire == nullptr) return;
    component->IgniteParts(false, 0);
    for (uint32_t i = 0; i < fire->FlamePointCount(); ++i) fire->FlamePoint(i)->enabled = true;
  }
  void CreateFirePoints(Instance& instance) override {
    if (GameFlammableState* fire = FindGameFlammableState(&instance)) fire->CreatePlannerObstacles();
  }
  void ReleaseFirePoints(Instance& instance) override {
    if (GameFlammableState* fire = FindGameFlammableState(&instance)) fire->DestroyPlannerObstacles();
  }
  void EmitImmediateStimulus(Instance& instance) override {
    GameFlammableState* fire = FindGameFlammableState(&instance);
    if (fire != nullptr && fire->Data() != nullptr && fire->Data()->threatOnIgnition != 0) fire->ThreatStep(true);
  }
  // A flame's off setting.
  void ResetFireSource(void* source) override { static_cast<FireSphere*>(source)->enabled = false; }
  // The fire state owns its flames and destroys them with itself.
  void DestroyFireSource(void* source) override { ResetFireSource(source); }
  bool FindEffectKeySegment(Instance&, int16_t*) override { return false; }
  void PlayEffect(Instance& instance, uint32_t effectId, int16_t /*segmentField*/) override {
    FlammableHostSlot().Get().StartEffect(instance, effectId, 0);
  }
  void RaiseTransitionScriptEvent(Instance& instance, int32_t transition) override {
    ReactionCoreSlot().Get().RaiseScriptEvent(instance, static_cast<int16_t>(transition));
  }
  // No networked flammable component exists yet: every fire is driven here.
  bool HasNetworkObject(Instance&) override { return false; }
  bool ParentIsSettledMasterPlayer(Instance&) override { return false; }
  bool OwnIsSettledMaster(Instance&) override { return false; }
};

std::unique_ptr<FlammableState> CreateGameFlammableState(Instance& owner) {
  return std::make_unique<GameFlammableState>(owner);
}

}  // namespace

void InstallFlammableStates() {
  static GameFlammableParts parts;
  FlammablePartsSlot().Install(parts);
  SetFlammableStateCreator(CreateGameFlammableState);
}

}  // namespace zyn
