#pragma once
// The birth every NPC population spawn goes through: an instance of an object definition at a
// place in a stream unit, with its placement data, replicated when online; and the hand-over
// of a new instance to the unit activation that spawners may ask for. The default is the
// landed birth path (BirthObjectInstanceAt) and, until unit activation takes instances, a
// plain wake of the instance; tests put a fake world in its place.
//
//   zyn::Instance* made = GetSpawnBirths().Birth(definition, unitId, position, rotation, placement, false);

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
struct ObjectData;
}

class SpawnBirths {
 public:
  virtual ~SpawnBirths() = default;
  /// A new instance of the definition, or null when the birth fails; `replicated` asks for a
  /// replicated instance (online).
  virtual zyn::Instance* Birth(const zyn::ObjectData& definition, uint16_t unitId, const zyn::Vector3& position,
                               const zyn::Euler& rotation, const void* placement, bool replicated) = 0;
  /// Hands a new instance to the unit activation with the spawner's two words.
  virtual void Activate(zyn::Instance& instance, int32_t first, int32_t second) = 0;
};

zyn::ServiceSlot<SpawnBirths>& SpawnBirthsSlot();
inline SpawnBirths& GetSpawnBirths() { return SpawnBirthsSlot().Get(); }
