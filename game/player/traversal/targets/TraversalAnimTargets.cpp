/*
 * Reads only choice 0 of a target, so the request a caller aligns by and the requests that play
 * come from the same choice.
 */
#include "game/player/traversal/targets/TraversalAnimTargets.h"

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimTarget.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "game/player/Player.h"

namespace zyn {

Player* TraversalTargets::PlayerOfLayer(const AnimLayer& layer) {
  if (layer.component == nullptr) return nullptr;
  Instance* owner = FindLayeredOwner(*layer.component);
  return owner != nullptr ? Player::Of(owner) : nullptr;
}

const AnimSequenceEntry* TraversalTargets::FirstRequest(const AnimTarget& target) {
  const AnimChoiceEntry* choice = target.Choice(0);
  // Points into the target's own choice, not at a copy; a choice with `used` 0 gives null.
  return choice != nullptr && choice->used != 0 ? &choice->entries[0] : nullptr;
}

void TraversalTargets::PlayChoice(AnimLayer& layer, const AnimTarget& target, bool mirrored) {
  const AnimChoiceEntry* choice = target.Choice(0);
  if (choice == nullptr) return;
  if (!mirrored) {
    QueueChoiceEntry(layer, *choice);
    return;
  }
  // The flag goes on a copy: set in the target's choice, it would still be there at a later
  // unmirrored play.
  AnimChoiceEntry copy = *choice;
  for (uint32_t i = 0; i < copy.used; ++i) copy.entries[i].flags |= kQueueMirrored;
  QueueChoiceEntry(layer, copy);
}

bool TraversalTargets::LayerMirrorRequested(const AnimLayer& layer) {
  return (layer.flags & kLayerMirrorRequested) != 0;
}

}  // namespace zyn
