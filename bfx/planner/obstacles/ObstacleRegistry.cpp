/*
 * Hands out obstacle numbers and owns the registered obstacles, through a table indexed by number
 * and a doubly linked list threaded through the obstacles. Allocating does not reserve: the entry
 * stays null until RegisterObstacle fills it, so a second allocation in between returns the same
 * number.
 */
#include "bfx/planner/obstacles/ObstacleRegistry.h"

#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

ObstacleRegistry::ObstacleRegistry(Space* space) : space_(space), table_(kCategoryObstacles) { table_.Push(nullptr); }

ObstacleRegistry::~ObstacleRegistry() {
  while (newest_ != nullptr) {
    ObstacleImpl* obstacle = newest_;
    // Unlinking first moves newest_ on, which is what ends the loop. The delete then reports to
    // the obstacle's planner, which must still be able to count it.
    UnregisterObstacle(obstacle);
    delete obstacle;
  }
}

int32_t ObstacleRegistry::AllocateObstacleNumber() {
  for (int32_t number = 1; number < table_.Count(); ++number) {
    if (table_[number] == nullptr) return number;
  }
  // The count includes entry 0, so 4096 entries mean that 4095 was the last number given.
  if (table_.Count() > kLastNumber) return 0;
  table_.Push(nullptr);
  return table_.Count() - 1;
}

void ObstacleRegistry::RegisterObstacle(ObstacleImpl* obstacle) {
  obstacle->previous = nullptr;
  obstacle->next = newest_;
  if (newest_ != nullptr) newest_->previous = obstacle;
  newest_ = obstacle;
  while (table_.Count() <= obstacle->id) table_.Push(nullptr);
  table_[obstacle->id] = obstacle;
}

void ObstacleRegistry::UnregisterObstacle(ObstacleImpl* obstacle) {
  if (obstacle->previous != nullptr) {
    obstacle->previous->next = obstacle->next;
  } else if (newest_ == obstacle) {
    newest_ = obstacle->next;
  }
  if (obstacle->next != nullptr) obstacle->next->previous = obstacle->previous;
  obstacle->next = nullptr;
  obstacle->previous = nullptr;
  // The entry is cleared only if it still holds this obstacle, so repeating the call cannot free a
  // number since given to another.
  if (obstacle->id > 0 && obstacle->id < table_.Count() && table_[obstacle->id] == obstacle) table_[obstacle->id] = nullptr;
}

ObstacleImpl* ObstacleRegistry::Find(int32_t number) const {
  return number > 0 && number < table_.Count() ? table_[number] : nullptr;
}

}  // namespace bfx
