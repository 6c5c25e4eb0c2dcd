#pragma once
// Making an emitter for a particle-emitter effect and the main-thread half of its frame: its
// start from the definition, the pre-update before it is batched, and the position update that
// moves its transform and position history.
//
//   zyn::EmitterCreation c{effect, brazier, record, setId};
//   zyn::EmitterInstance* e = zyn::CreateEmitterInstance(c);     // null when refused
//   zyn::PreUpdateEmitter(*e, *e->definition, dt);                 // second pass, main thread

#include <cstdint>

#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/world/emitters/EmitterDataRecord.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

struct EffectInstance;

/// What a spawner hands for one emitter.
struct EmitterCreation {
  EffectInstance* effect = nullptr;  ///< the owning particle-emitter effect
  Instance* anchor = nullptr;
  EmitterDataRecord* record = nullptr;
  int32_t setId = 0;  ///< the effect set's resource id
  uint32_t spawnerValue = 0;
  uint8_t definitionIndex = 0;  ///< its key byte
  int16_t firstBone = 0;
  int16_t lastBone = 0;
  bool playerBound = false;  ///< follows the player's stream unit
  bool componentSet = false;  ///< from the effects component's own set
  const EffectSpawnParams* params = nullptr;
};

/// A new emitter, on its state list and counted; null (the definition use given back) without
/// an anchor, while emitters are switched off, without a usable definition, when a one-shot
/// emitter starts out of range of the first pass's view or the pool is exhausted.
EmitterInstance* CreateEmitterInstance(const EmitterCreation& creation);
/// The emitter's start from its definition: life, extra count, delay, flags, emission state and
/// position.
void InitEmitterFromDefinition(EmitterInstance& emitter, EmitterDefinition& definition);
/// Main thread, before the emitter joins a second-pass batch: life, carrier check, position.
void PreUpdateEmitter(EmitterInstance& emitter, EmitterDefinition& definition, float dt);
/// The transform by kind at the age's track position, the position history and the sort
/// threshold.
void UpdateEmitterPosition(EmitterInstance& emitter, EmitterDefinition& definition, int32_t index, float fraction);
/// Main thread: what jobs may read of the emitter's carrier, refreshed before batching.
void RefreshEmitterPlacement(EmitterInstance& emitter);

}  // namespace zyn
