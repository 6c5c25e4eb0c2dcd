/*
 * Keeps one space's movers and steps them, and passes their box requests on to the planner. Update
 * splits the frame's time into sub-steps, running Think over the whole list before Advance;
 * Simulate then lets the movers finish and serves one waiting request. Both work on a list that
 * movers join and leave themselves, in creation order. A request and its requester share one
 * HandleBlock, whose count tells whether the requester still wants the obstacle and whose binding
 * tells it that the obstacle exists.
 */
#include "bfx/mover/core/MoverSpaceComponent.h"

#include "bfx/mover/core/MovementInstance.h"
#include "bfx/mover/core/MoverImpl.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/debug/DebugRenderer.h"
#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/Space.h"

namespace bfx {
namespace {

constexpr float kFullChannel = 1.0f;
constexpr float kHalfChannel = 0.5f;
constexpr uint32_t kDimBit = 8;

// One colour channel from one id bit, dimmed by the fourth bit: id 5 gives red and blue at 1.0, id
// 13 the same pair at 0.5, and id 8 black.
float Channel(uint32_t id, uint32_t bit) {
  if ((id & bit) == 0) return 0.0f;
  return (id & kDimBit) != 0 ? kHalfChannel : kFullChannel;
}

}  // namespace

// The module has to outlive the component, as the destructor goes back to its list.
MoverSpaceComponent::MoverSpaceComponent(Space* space, MovementInstance* module)
    : space_(space), module_(module), movers_(kCategoryMover) {
  module_->spaceComponents.Push(this);
}

MoverSpaceComponent::~MoverSpaceComponent() {
  Array<MoverSpaceComponent*>& components = module_->spaceComponents;
  for (int32_t i = 0; i < components.Count(); ++i) {
    if (components[i] != this) continue;
    // Shifting down rather than swapping in the last entry keeps the remaining components in
    // order.
    for (int32_t j = i + 1; j < components.Count(); ++j) components[j - 1] = components[j];
    components.PopBack();
    break;
  }
  // Each mover takes itself off the list as it goes.
  while (movers_.Count() > 0) delete movers_[movers_.Count() - 1];
  while (!queue_.IsEmpty()) Drop(queue_.Head());
}

// A mover that is not on the list leaves it unchanged.
void MoverSpaceComponent::RemoveMover(MoverImpl* mover) {
  for (int32_t i = 0; i < movers_.Count(); ++i) {
    if (movers_[i] != mover) continue;
    for (int32_t j = i + 1; j < movers_.Count(); ++j) movers_[j - 1] = movers_[j];
    movers_.PopBack();
    return;
  }
}

void MoverSpaceComponent::ColourMovers() {
  for (MoverImpl* mover : movers_) {
    const uint32_t id = mover->GetId();
    mover->SetDebugColour({Channel(id, 1), Channel(id, 2), Channel(id, 4), 1.0f});
  }
}

void MoverSpaceComponent::Update(float dt) {
  // Stored before any mover thinks, so FrameTimeOf already answers with this frame's time during
  // the calls below.
  frameTime_ = dt;
  if (g_colorizeAllMovers) ColourMovers();
  if (dt == 0.0f) {
    for (MoverImpl* mover : movers_) mover->Think(0.0f);
  }
  // With nothing carried, a dt of 0.12 runs as 0.05, 0.05 and 0.02; a dt of 0.052 runs one step of
  // 0.05 and carries about 0.002. What is carried stays below kShortestStep, so a dt of 0 never
  // enters the loop.
  accumulator_ += dt;
  while (accumulator_ >= kShortestStep) {
    const float step = accumulator_ < kLongestStep ? accumulator_ : kLongestStep;
    // Every mover steers from where the others stood at the end of the last sub-step.
    for (MoverImpl* mover : movers_) mover->Think(step);
    for (MoverImpl* mover : movers_) mover->Advance(step);
    accumulator_ -= step;
  }
}

void MoverSpaceComponent::Simulate(float dt) {
  for (MoverImpl* mover : movers_) mover->Finish(dt);
  if (IsMoverDrawingOn()) {
    Renderer& renderer = GetDebugRenderer();
    for (MoverImpl* mover : movers_) mover->DrawDebug(renderer);
  }
  if (dt != 0.0f) MakeFirstQueuedObstacle();
}

ResourceHandle MoverSpaceComponent::QueueObstacle(const Vec3& centre, const Quaternion& orientation, const Vec3& size,
                                                  const ObstacleDat& data) {
  HandleBlock* block = HandleBlock::Create();
  block->AddRef();  // the queue's
  // Inserting in front of the sentinel puts the request at the tail, so requests are served in the
  // order they came.
  queue_.InsertBefore(queue_.Sentinel(), ObstacleRequest{centre, orientation, size, data, block});
  block->AddRef();  // the caller's
  return ResourceHandle::Adopt(block);
}

// Matches by block identity. Once the request has been served or dropped nothing matches and the
// call does nothing; the caller's own reference is untouched either way.
void MoverSpaceComponent::DequeueObstacle(const ResourceHandle& reference) {
  for (auto* node = queue_.Head(); node != queue_.Sentinel(); node = node->next) {
    if (node->value.reference != reference.GetBlock()) continue;
    Drop(node);
    return;
  }
}

int32_t MoverSpaceComponent::GetQueuedObstacleCount() const {
  int32_t count = 0;
  for (auto* node = queue_.Head(); node != queue_.Sentinel(); node = node->next) ++count;
  return count;
}

void MoverSpaceComponent::Drop(PooledList<ObstacleRequest>::Node* node) {
  // Read before Unlink, so that nothing is taken from the node after it has left the list.
  HandleBlock* block = node->value.reference;
  queue_.Unlink(node);
  block->Release();
}

void MoverSpaceComponent::MakeFirstQueuedObstacle() {
  // A request whose requester let go is held by the queue alone: an obstacle made for it
  // would have no one to remove it.
  while (!queue_.IsEmpty() && queue_.Head()->value.reference->GetCount() <= 1) Drop(queue_.Head());
  if (queue_.IsEmpty()) return;
  const ObstacleRequest request = queue_.Head()->value;
  Planner* planner = GetPlanner(space_);
  PlannerInstance* planners = GetPlannerInstance();
  if (planner != nullptr && planners != nullptr) {
    // Bound while the queue still holds its reference, so the block is alive here; Drop gives that
    // reference up afterwards.
    request.reference->Bind(
        planner->InsertObstacle(request.centre, request.orientation, request.size, request.data,
                                planners->obstacleCounter++));
  }
  Drop(queue_.Head());
}

float MoverSpaceComponent::FrameTimeOf(Space* space) {
  const MoverSpaceComponent* component = GetMoverSpaceComponent(space);
  return component != nullptr ? component->frameTime_ : 0.0f;
}

MoverSpaceComponent* GetMoverSpaceComponent(Space* space) {
  // The cast relies on kMovementSlot holding no other type of component.
  return space != nullptr ? static_cast<MoverSpaceComponent*>(space->GetComponent(kMovementSlot)) : nullptr;
}

}  // namespace bfx
