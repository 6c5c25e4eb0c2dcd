/*
 * Carries out gameplay's requests on an instance's effects by passing them to the effects system.
 * The two scale setters write straight into the scale blocks of the instance's emitters, while
 * sequences are effect resources' command lists run through the same window player as FX
 * instances. No play position is kept here, so the caller must hand in each stretch of frames
 * itself.
 */
#include "engine/fx/spawn/InstanceEffects.h"

#include "engine/fx/spawn/EffectClocks.h"
#include "engine/fx/spawn/EmitterEffects.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/fx/spawn/StopEffects.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/FragmentCommands.h"

namespace zyn {

// Scales are read by the emitter jobs; gameplay sets them from the main thread between
// passes, as it starts and ends effects.
void SpawnedInstanceEffects::SetIntensity(Instance& instance, float intensity) {
  ForEachEmitterOf(instance, [&](EmitterInstance& e) { e.scaleBlock.scales[kIntensityScale] = intensity; });
}

void SpawnedInstanceEffects::ClearEffects(Instance& instance) { KillEffects(&instance, -1); }

EffectSequence SpawnedInstanceEffects::FindEffectSequence(uint32_t resourceId) {
  const FragmentCommandList list = EffectCommandList(static_cast<int32_t>(resourceId));
  return {list.bytes, list.size};
}

bool SpawnedInstanceEffects::PlayEffectSequence(Instance& instance, const EffectSequence& sequence, int32_t from,
                                                int32_t to, int32_t first, int32_t second,
                                                const EffectOverrides* overrides) {
  // An empty sequence counts as ended, so a caller waiting for its end does not wait for ever.
  if (sequence.Empty()) return true;
  FragmentEffectContext context;
  // The first override vector places the sequence's effects; the others steer nothing here.
  if (overrides != nullptr && (overrides->flags & EffectOverrides::kFirstVector) != 0) {
    context.flags |= FragmentEffectContext::kHasPosition;
    context.position = overrides->first;
  }
  const FragmentCommandList list = {sequence.bytes, static_cast<uint32_t>(sequence.size)};
  // The stretch includes `from` but not `to`: 10 to 12 runs frames 10 and 11, and a command on
  // frame 12 makes the result false. Passing the last `to` as the next `from` plays each command
  // once.
  return PlayCommandWindow(instance, instance.objectData, list, static_cast<uint32_t>(first),
                           static_cast<uint32_t>(second), from, to, context);
}

int32_t SpawnedInstanceEffects::EffectFrameStep() { return GetEffectClocks().effectTicks; }

void SpawnedInstanceEffects::SetFireEmitterScale(Instance& instance, uint32_t emitter, float scale) {
  uint32_t index = 0;
  ForEachEmitterOf(instance, [&](EmitterInstance& e) {
    // The emitter number is a place in the visiting order, counted from 0. The visit goes on after
    // the match, and a number past the last emitter changes nothing.
    if (index++ != emitter) return;
    e.scaleBlock.scales[kFireCountScale] = scale;
    e.scaleBlock.scales[kFireSizeScale] = scale;
  });
}

ServiceSlot<InstanceEffects>& InstanceEffectsSlot() {
  static SpawnedInstanceEffects effects;
  static ServiceSlot<InstanceEffects> slot(effects, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
