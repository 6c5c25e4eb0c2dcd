#pragma once
// The multibody client's links as far as the game's components answer them: the collide
// component's collision sets, its filter words as the three group mask words, the field
// that holds the instance's fixed shapes and the world matrices of its segments. The skeleton, marker, character, sound and wind
// answers stay empty until those components exist; the sound parameters go to the hook the
// sound layer sets, an NPC's proxy hooks to the one the NPC layer sets.
//
//   zyn::MultibodyInstanceLinksSlot().Install(links);   // InstallGamePhysicsServices does this
//   zyn::SetInstanceSoundParameterHook(&SetObjectSoundParameter);   // the sound layer
//   zyn::SetNpcProxyHook(&RunNpcProxyHooks);                        // the NPC layer

#include "game/physics/multibody/MultibodyInstanceLinks.h"

namespace zyn {

class GameInstanceLinks final : public MultibodyInstanceLinks {
 public:
  const CollisionSet* FindCollisionSet(Instance& instance, uint32_t index) override;
  bool GetGroupMasks(Instance& instance, uint32_t masks[3]) override;
  StaticShapeList** StaticShapesField(Instance& instance) override;
  Vector3 BoneRestPosition(Instance&, uint32_t) override { return Vector3{}; }
  bool GetSegmentMatrix(Instance& instance, uint32_t bone, Matrix* out) override;
  bool GetPreviousSegmentMatrix(Instance& instance, uint32_t bone, Matrix* out) override;
  Matrix* MatricesToMove(Instance&, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  bool GetUberSectionPosition(Instance&, Vector3*) override { return false; }
  const FamilyMarker* ModelMarkers(Instance&, uint32_t, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  bool ResolveMarkerMatrix(Instance&, uint32_t, Matrix*) override { return false; }
  bool GetPlayerAnchorMatrix(Instance&, Matrix*) override { return false; }
  bool InAlternateStance(Instance&) override { return false; }
  bool NpcStatePropertyHolds(Instance&) override { return false; }
  void RunNpcProxyHooks(Instance& instance) override;
  bool SetSoundParameter(Instance& instance, uint32_t parameter, float value) override;
  Vector3 WindAt(Instance&, const Vector3&) override { return Vector3{}; }
};

/// Sets a parameter of every sound of the instance's sound component; false without one.
using InstanceSoundParameterHook = bool (*)(Instance& instance, uint32_t parameter, float value);
/// The sound layer's answer to SetSoundParameter (null, the start: no instance has sounds).
void SetInstanceSoundParameterHook(InstanceSoundParameterHook hook);

/// The NPC layer's proxy hooks of an NPC's proxy update (null, the start: none run).
using NpcProxyHook = void (*)(Instance& npc);
void SetNpcProxyHook(NpcProxyHook hook);

}  // namespace zyn
