#pragma once
// The component arrays the in-game frame walks, looked up by label once and again only
// when the table of arrays changes, so a frame never searches the table.
//
//   zyn::RunFramePass(zyn::FrameArray::kHealth, zyn::ComponentPass::kUpdate);
//   zyn::RunFramePass(zyn::FrameArray::kNpc, zyn::ComponentPass::kUpdate, t);

#include <cstdint>

#include "engine/instance/componentcore/ComponentArrayBase.h"

namespace zyn {

enum class FrameArray : uint32_t {
  kHealth, kPortable, kInteract, kPhysicsJoint, kNpc, kAiController, kSquad, kSpatialAwareness,
  kWeapon, kProjectile, kImpale, kProxy, kRagdoll, kBendie, kFlammable, kSensible, kInventoryMember,
  kInventory, kHardAccessory, kCapabilities, kFlag, kConsumable, kNetSync, kDestructible, kRigidbody,
  kCloth, kSurvivalInstinct, kAsymmetricSurvivalInstinct, kAdrenalineMode, kSeeThrough, kDynamicMarkup,
  kAnimated,
  kCount
};

/// The array of a kind, or null when it has not been registered.
ComponentArrayBase* GetFrameArray(FrameArray which);
/// Runs a pass over the used slots of the array of a kind (nothing when it is missing).
void RunFramePass(FrameArray which, ComponentPass pass, float step = 0.0f, void* context = nullptr);

}  // namespace zyn
