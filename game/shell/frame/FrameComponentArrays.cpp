/*
 * Caches the pointer of each component array the frame uses and runs passes through that cache. A
 * lookup compares the generation of the last fill with the current one; when they differ, all
 * labels are looked up again, and otherwise the answer is a plain array read.
 */
#include "game/shell/frame/FrameComponentArrays.h"

namespace zyn {

namespace {

constexpr uint32_t kFrameArrayCount = static_cast<uint32_t>(FrameArray::kCount);

// In the order of FrameArray.
constexpr const char* kLabels[kFrameArrayCount] = {
    "HealthComponentArray",           "PortableComponentArray",
    "InteractComponentArray",         "PhysicsJointComponentArray",
    "NpcComponentArray",              "AiControllerComponentArray",
    "SquadComponentArray",            "SpatialAwarenessComponentArray",
    "WeaponComponentArray",           "ProjectileComponentArray",
    "ImpaleComponentArray",           "ProxyComponentArray",
    "RagdollComponentArray",          "BendieComponentArray",
    "FlammableComponentArray",        "SensibleComponentArray",
    "InventoryMemberComponentArray",  "InventoryComponentArray",
    "HardAccessoryComponentArray",    "CapabilitiesComponentArray",
    "FlagComponentArray",             "ConsumableComponentArray",
    "NetSyncComponentArray",          "DestructibleComponentArray",
    "RigidbodyComponentArray",        "ClothComponentArray",
    "SurvivalInstinctComponentArray", "AsymmetricSurvivalInstinctComponentArray",
    "AdrenalineModeComponentArray",   "SeeThroughComponentArray",
    "DynamicMarkupComponentArray",    "AnimatedComponentArray",
};

// Main thread only.
ComponentArrayBase* g_arrays[kFrameArrayCount] = {};
// Differs from every generation but 4294967295, so the first GetFrameArray call fills the cache.
uint32_t g_generation = ~0u;

}  // namespace

ComponentArrayBase* GetFrameArray(FrameArray which) {
  const uint32_t generation = GetComponentArrayGeneration();
  if (generation != g_generation) {
    // Every slot is refreshed, also to null: an array not found now stays null until the
    // generation changes. kNpc is 4 and so takes kLabels[4], "NpcComponentArray".
    for (uint32_t i = 0; i < kFrameArrayCount; ++i) g_arrays[i] = FindComponentArray(kLabels[i]);
    g_generation = generation;
  }
  // The index is not checked, so which must be below kCount.
  return g_arrays[static_cast<uint32_t>(which)];
}

void RunFramePass(FrameArray which, ComponentPass pass, float step, void* context) {
  RunComponentPass(GetFrameArray(which), pass, step, context);
}

}  // namespace zyn
