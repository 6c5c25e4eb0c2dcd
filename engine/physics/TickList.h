#pragma once
// The engine's list of per-frame tick objects, created at game start when missing; the
// top-level frame runs every object of it.
//
//   zyn::TickList::Create();
//   zyn::GetTickList()->Add(&ticker);
//   per frame: zyn::GetTickList()->RunAll();

#include <cstdint>

namespace zyn {

class TickObject {
 public:
  virtual ~TickObject() = default;
  /// Runs once per frame.
  virtual void Tick() = 0;
};

class TickList {
 public:
  /// Creates the list unless it exists.
  static void Create();
  /// Appends an object (at most kCapacity; more are refused with false).
  bool Add(TickObject* object);
  /// Removes an object.
  void Remove(TickObject* object);
  /// Ticks every object in order.
  void RunAll();

  static constexpr uint32_t kCapacity = 64;

 private:
  TickObject* objects_[kCapacity] = {};
  uint32_t count_ = 0;
};

/// The tick list, or null before Create.
TickList* GetTickList();

}  // namespace zyn
