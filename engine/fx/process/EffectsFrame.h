#pragma once
// The start of each effects frame, before the effect update and the first emitter pass: the
// instance layer's effect counts folded and cleared, a fresh command queue and cleared views,
// and the effect anchor moved to the instance the effects follow. The game's frame calls it each frame and at level transitions.
//
//   zyn::BeginEffectsFrame(player);
//   zyn::UpdateEffects(frameScale);        // engine/fx/spawn
//   layer.ProcessEmitters(frameScale);     // the two passes

namespace zyn {

class Instance;

/// Folds and clears the frame's instance effect counts, empties the emitter command queue (commands the effect update posts from here on survive
/// until the passes finish), clears the effects views and moves the effect anchor to `follow`.
void BeginEffectsFrame(const Instance* follow);

}  // namespace zyn
