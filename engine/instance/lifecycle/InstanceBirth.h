#pragma once
// Birth from object data: something spawns an object (a projectile, a pickup, a script's
// spawn). The slot is allocated, the instance initialised (InitInstance), set up after its
// components exist (FinishInstanceBirth) and announced.
//
//   zyn::Instance* crate = zyn::BirthObjectInstanceAt(unitId, position, rotation, nullptr, &data, 0,
//                                                      true, true, nullptr);
//
// Failures (no free slot, an object that is never born) return null with nothing changed.

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct IntroPlacement;
struct ObjectData;

/// The optional network argument of the births: a replicated object's handle and a mode.
struct NetBirthRecord {
  /// The instance adopts `handle` as its replicated object.
  static constexpr uint8_t kAdoptHandle = 8;
  /// The birth asks the network manager to create the replicated object.
  static constexpr uint8_t kCreateReplica = 0x02;
  uint32_t handle = 0;
  uint8_t mode = 0;
};

/// The common initialisation of every announced birth.
void InitInstance(Instance& instance, const ObjectData* objectData, uint32_t modelIndex, uint32_t uniqueId,
                  const IntroPlacement* placement, const void* birthParams, const Vector3& position,
                  const Euler& rotation);
/// InitInstance for a spawn: only transform, stream, intro, hierarchy, effects and object
/// components before its block, no placement record.
void InitSpawnedInstance(Instance& instance, const ObjectData* objectData, uint32_t modelIndex, uint32_t uniqueId,
                         const void* birthParams, const Vector3& position, const Euler& rotation);
/// The set-up once the components exist.
void FinishInstanceBirth(Instance& instance, bool runEffects);

/// Births an instance of the object data. With a spawner, position, rotation, placement,
/// birth parameters and unit are the spawner's; a null position or rotation leaves zero.
Instance* BirthObjectInstance(Instance* spawner, const ObjectData* objectData, uint32_t modelIndex, bool runEffects,
                              uint16_t unitId, const Vector3* position, const Euler* rotation,
                              const void* birthParams, bool startScripts, const NetBirthRecord* net);
/// BirthObjectInstance without spawner.
Instance* BirthObjectInstanceAt(uint16_t unitId, const Vector3& position, const Euler& rotation,
                                const void* birthParams, const ObjectData* objectData, uint32_t modelIndex,
                                bool runEffects, bool startScripts, const NetBirthRecord* net);
/// BirthObjectInstance with a spawner, unit 0 and no position, rotation or parameters.
Instance* BirthObjectInstanceAttached(Instance* spawner, const ObjectData* objectData, uint32_t modelIndex,
                                      bool runEffects, bool startScripts, const NetBirthRecord* net);

}  // namespace zyn
