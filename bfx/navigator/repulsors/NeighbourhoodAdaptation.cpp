/*
 * Adjusts reaches from the overlap counts of the broad phase. Setting a reach leaves the proxy box
 * alone, so growing and shrinking in the same round see the same counts, and a repulsor grown by
 * the first may be shrunk by the second.
 */
#include "bfx/navigator/repulsors/NeighbourhoodAdaptation.h"

#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/nbody/NBodySet.h"

namespace bfx {

namespace {

/// The share of the full reach one round grows or shrinks by.
constexpr float kReachStep = 0.1f;

int32_t OverlapCount(const RepulsorImpl& repulsor) { return repulsor.GetProxy()->pairs.Count(); }

}  // namespace

void GrowNeighbourhoods(const Array<RepulsorImpl*>& repulsors, int32_t limit) {
  for (RepulsorImpl* repulsor : repulsors) {
    if (OverlapCount(*repulsor) > limit) continue;
    const float grown = repulsor->GetReach() + repulsor->GetFullReach() * kReachStep;
    repulsor->SetReach(grown < repulsor->GetFullReach() ? grown : repulsor->GetFullReach());
  }
}

void ShrinkNeighbourhoods(const Array<RepulsorImpl*>& repulsors, int32_t limit) {
  Array<RepulsorImpl*> gathered(kCategoryNavigator);
  for (RepulsorImpl* repulsor : repulsors) {
    if (OverlapCount(*repulsor) <= limit) continue;
    gathered.Clear();
    repulsor->GetNeighbours(&gathered, true);
    gathered.Push(repulsor);
    // The proxy's count includes neighbours the mask filter drops, so a proxy with 25 overlaps may
    // gather only 12 here and is left alone.
    if (gathered.Count() <= limit) continue;
    RepulsorImpl* roomiest = nullptr;
    float largestSlack = 0.0f;
    for (RepulsorImpl* candidate : gathered) {
      const float slack = candidate->GetReach() - candidate->GetShape().MinimumReach();
      // Starting from 0 with a strict comparison skips candidates already at their smallest reach;
      // if all are, roomiest stays null.
      if (slack > largestSlack) {
        largestSlack = slack;
        roomiest = candidate;
      }
    }
    if (roomiest == nullptr) continue;
    const float shrunk = roomiest->GetReach() - roomiest->GetFullReach() * kReachStep;
    const float smallest = roomiest->GetShape().MinimumReach();
    // With full reach 10, reach 3.5 and smallest reach 3, shrunk is 2.5 and the result is 3.
    roomiest->SetReach(shrunk > smallest ? shrunk : smallest);
  }
}

}  // namespace bfx
