#pragma once
// A planner's obstacles by number and in a list, newest first. Numbers are the 12-bit ones
// that cut areas store in their edges, so they run from 1 to 4095 (0 is none) and a freed
// number is reused before the table grows.
//
//   const int32_t number = registry.AllocateObstacleNumber();   // 0: none left
//   obstacle = new (bfx::kCategoryObstacles) BoxObstacle(planner, number, ...);
//   registry.RegisterObstacle(obstacle);
//   registry.UnregisterObstacle(obstacle);

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class ObstacleImpl;
class Space;

class ObstacleRegistry : public MemoryObject {
 public:
  /// The highest number an obstacle can have.
  static constexpr int32_t kLastNumber = 4095;

  explicit ObstacleRegistry(Space* space);
  /// Destroys every obstacle still registered.
  ~ObstacleRegistry();
  ObstacleRegistry(const ObstacleRegistry&) = delete;
  ObstacleRegistry& operator=(const ObstacleRegistry&) = delete;

  /// The lowest free number from 1 up, or 0 when 1..4095 are all in use.
  int32_t AllocateObstacleNumber();
  /// Puts the obstacle at the head of the list and in the table at its number.
  void RegisterObstacle(ObstacleImpl* obstacle);
  /// Takes the obstacle out of the list and clears its number.
  void UnregisterObstacle(ObstacleImpl* obstacle);

  /// The obstacle with this number, or null.
  ObstacleImpl* Find(int32_t number) const;
  ObstacleImpl* GetNewest() const { return newest_; }
  Space* GetSpace() const { return space_; }

 private:
  Space* space_;
  /// By number; entry 0 is never used.
  Array<ObstacleImpl*> table_;
  ObstacleImpl* newest_ = nullptr;
};

}  // namespace bfx
