/*
 * Answers numbered instance queries from an object's modifiable state. ModifiableStateQuery finds
 * the component and its state, then picks the answer by query number: plain values come back as
 * themselves, while a position or a snapshot is pushed to the query scratch buffer and its address
 * returned. The interaction query also looks at the last instigator through IsFlaggedInteractor.
 */
#include "game/components/ModifiableStateQuery.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "game/components/ModifiableComponent.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/reactions/ReactionState.h"
#include "game/physics/families/spawning/TaggedRecordNumbering.h"

namespace zyn {

namespace modifiable_query {

constexpr uint32_t kFlaggedInteractorObject = 0x8;
constexpr uint32_t kFlaggedInteractorState = 0x1;
constexpr uint32_t kInteractBit = 0x1;
constexpr uint32_t kFlaggedInteractBit = 0x2;
constexpr int32_t kNoCondition = -1;

/// The state's place in the object's state list (0 for the first or one outside the list).
int32_t StateIndex(const ModifiableComponent& component, const ReactionState& state) {
  const ReactionStateDef* current = state.ActiveState();
  const std::byte* start = component.stateList.data();
  const auto* at = reinterpret_cast<const std::byte*>(current);
  // The list is raw bytes, so membership is tested by address before the distance is divided by
  // the record size; a record starting two record sizes in gives index 2.
  if (current == nullptr || start == nullptr || at < start || at >= start + component.stateList.size()) return 0;
  return static_cast<int32_t>(static_cast<size_t>(at - start) / kStateRecordSize);
}

uintptr_t FocusPosition(Instance& instance, const ReactionState& state) {
  const ReactionStateDef* current = state.ActiveState();
  Matrix segment;
  // The segment is used only if the active state names one and the lookup finds it; otherwise the
  // instance's own position is reported.
  if (current != nullptr && current->querySegment != ReactionStateDef::kNoSegment &&
      FindInstanceSegmentMatrix(&instance, kSegmentBone, current->querySegment, segment)) {
    return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushVector(segment.GetTranslation()));
  }
  return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushVector(instance.position));
}

}  // namespace modifiable_query

bool IsFlaggedInteractor(const Instance& interactor) {
  const FamilyState* family = FindFamilyState(&interactor);
  return interactor.objectData != nullptr &&
         (interactor.objectData->flagWord & modifiable_query::kFlaggedInteractorObject) != 0 && family != nullptr &&
         (family->stateFlags & modifiable_query::kFlaggedInteractorState) != 0;
}

uintptr_t ModifiableStateQuery(Instance& instance, uint32_t query) {
  using namespace modifiable_query;
  const ModifiableComponent* component = FindModifiableComponent(&instance);
  const ReactionState* state = component != nullptr ? component->state.get() : nullptr;
  // Past this point a state exists, which is why kQueryHasModifiableState can answer 1 without a
  // test. An active state may still be null, so the cases that read it check first.
  if (state == nullptr) return 0;
  const ReactionStateDef* current = state->ActiveState();
  switch (query) {
    case kQueryInteractionMask:
      // The flagged bit counts only for a flagged last instigator; failing that, the plain
      // interact bit still decides.
      if ((state->armedMask & kFlaggedInteractBit) != 0 && state->lastInstigator != nullptr &&
          IsFlaggedInteractor(*state->lastInstigator))
        return kInteractableAnswer;
      return (state->armedMask & kInteractBit) != 0 ? kInteractableAnswer : 0;
    case kQueryFocusPosition:
      return FocusPosition(instance, *state);
    case kQueryModifiableSnapshot:
      return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushWords4(
          static_cast<uint32_t>(StateIndex(*component, *state)), static_cast<uint32_t>(state->stateSet), 0, 0));
    case kQueryHasModifiableState:
      return 1;
    case kQueryModifiableStateId:
      return current != nullptr ? static_cast<uintptr_t>(static_cast<uint32_t>(current->id)) : 0;
    case kQueryLastConditionId:
      // Going through uint32_t stops sign extension: with no last reaction, -1 is answered as
      // 0xFFFFFFFF, not as a 64-bit all-ones value.
      return static_cast<uintptr_t>(static_cast<uint32_t>(
          state->lastReaction != nullptr ? state->lastReaction->scriptEvent : kNoCondition));
    case kQueryStateFlagged:
      return current != nullptr && (current->flags & ReactionStateDef::kAnsweredByQuery) != 0 ? 1 : 0;
    case kQueryWatchesDamage:
      return state->Watches(kWatchedDamageMask) ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace zyn
