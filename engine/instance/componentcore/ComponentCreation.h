#pragma once
// A new instance's components come from its object component's block: the block is filled
// (from a spawn's saved copy, or from the definition entries the object header lists), then
// each component it names is created in a fixed order.
//
//   zyn::FillComponentBlockForSpawn(*instance, request);
//   zyn::CreateComponentsFromBlock(*instance, nullptr, 0, modelIndex, false);

#include <cstdint>

namespace zyn {

class Instance;
struct SpawnRequest;

/// Byte of the physical definition that holds its flags, and those flags: the object can be
/// carried (a portable component); the instance enters the physics world as a dynamic body.
inline constexpr uint32_t kPhysicalFlagsByte = 136;
inline constexpr uint8_t kPhysicalCarriable = 0x2;
inline constexpr uint8_t kPhysicalDynamic = 0x4;

/// Family whose spawned instances take their block from the object header's entries.
inline constexpr uint32_t kSectionFamily = 3;

/// Fills the instance's block for a spawn: the request's saved copy when it carries one
/// (every word and the count), else for the section family the header's definition entries;
/// other families keep an empty block (their birth paths assign it).
void FillComponentBlockForSpawn(Instance& instance, const SpawnRequest& request);

/// Fills the block from the object header's definition entries; false when it lists none.
bool AssignObjectComponentBlock(Instance& instance);

/// Creates the instance's components from its block: the mesh and drawable, rest pose,
/// collision, physics world entry and projectile response first, then each named component
/// in its fixed order; finally releases the script object reference a spawn passed.
void CreateComponentsFromBlock(Instance& instance, void* scriptObject, uint32_t references, uint32_t modelChoice,
                               bool useStoredModel);

}  // namespace zyn
