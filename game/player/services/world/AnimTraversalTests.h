#pragma once
// The traversal tests her animation programs branch on: the pole attach computation, the
// ledge-hang test, the water-entry test and the traversal move test. They belong to the
// traversal and state-control layer, which answers them once it keeps the records they read;
// the least tests answer no.
//
//   if (zyn::GetAnimTraversalTests().TraversalMove(*player.instance, 30)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Markup;

class AnimTraversalTests {
 public:
  virtual ~AnimTraversalTests() = default;
  /// Whether she can attach to the pole markup (its output records start zeroed).
  virtual bool PoleAttach(Instance& player, const Markup& pole) = 0;
  /// The ledge-hang test of the markup at the parameter and point, with the flag; its low byte
  /// is the answer.
  virtual uint32_t LedgeHang(Instance& player, const Markup& ledge, float parameter, const Vector3& point,
                             uint32_t flag) = 0;
  /// The water-entry test with the flag.
  virtual bool WaterEntry(Instance& player, uint32_t flag) = 0;
  /// Whether the traversal move can be made from where she is.
  virtual bool TraversalMove(Instance& player, int32_t moveId) = 0;
};

class LeastAnimTraversalTests final : public AnimTraversalTests {
 public:
  bool PoleAttach(Instance&, const Markup&) override { return false; }
  uint32_t LedgeHang(Instance&, const Markup&, float, const Vector3&, uint32_t) override { return 0; }
  bool WaterEntry(Instance&, uint32_t) override { return false; }
  bool TraversalMove(Instance&, int32_t) override { return false; }
};

ServiceSlot<AnimTraversalTests>& AnimTraversalTestsSlot();
/// The tests in force; never null.
inline AnimTraversalTests& GetAnimTraversalTests() { return AnimTraversalTestsSlot().Get(); }

}  // namespace zyn
