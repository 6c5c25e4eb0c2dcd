#include "engine/instance/components/health/CellPrimitives.h"

namespace zyn {

namespace {

class NoCellPrimitives final : public CellPrimitives {
 public:
  uint32_t Count(Instance& /*owner*/) override { return 0; }
  CellPrimitive* At(Instance& /*owner*/, uint32_t /*i*/) override { return nullptr; }
  void PrepareForCellChanges(Instance& /*owner*/) override {}
};

}  // namespace

ServiceSlot<CellPrimitives>& CellPrimitivesSlot() {
  static NoCellPrimitives least;
  static ServiceSlot<CellPrimitives> slot(least);
  return slot;
}

}  // namespace zyn
