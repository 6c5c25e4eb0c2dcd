#pragma once
// The animated components of the instances: at most 225, found by their owner's handle.
//
//   zyn::AnimatedComponent* animated = zyn::CreateAnimatedComponent(*deer, skeleton);  // null: none
//   animated->StartGraph(false);
//   ...
//   zyn::DestroyAnimatedComponent(*deer);

#include <cstdint>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

using AnimatedComponentArray = SparseArray<AnimatedComponent, 225>;

/// The game's array ("AnimatedComponentArray").
AnimatedComponentArray& AnimatedComponents();

/// The graph set registered for the owner's object type (and piece), or null.
AnimGraphSet* FindAnimGraphSetOf(const Instance& owner);
/// The owner's component over its type's registered graph set (see AnimGraphSets), or null when
/// all are taken or the owner already has one.
AnimatedComponent* CreateAnimatedComponent(Instance& owner, const Skeleton& skeleton);
/// The owner's component, or null.
AnimatedComponent* FindAnimatedComponent(const Instance& owner);
/// Stops and frees the owner's component (nothing when it has none).
void DestroyAnimatedComponent(const Instance& owner);

/// Calls `visit` with every component (newest first).
template <typename Visit>
void ForEachAnimatedComponent(Visit&& visit) {
  AnimatedComponentArray& array = AnimatedComponents();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    visit(*array.FindUnchecked(slot));
  }
}

}  // namespace zyn
