/*
 * Supplies default parts that treat each object as having no pieces, and the slot through which
 * callers reach them.
 */
#include "engine/anim/graph/AnimPieceParts.h"

namespace zyn {

namespace {

constexpr int32_t kNoPiece = -1;

class LeastAnimPieceParts final : public AnimPieceParts {
 public:
  uint32_t PieceCount(const ObjectRecord&) override { return 0; }
  const uint8_t* PieceOverrideRecord(const ObjectRecord&, uint32_t) override { return nullptr; }
  int32_t PieceNumberOf(const Instance&) override { return kNoPiece; }
};

}  // namespace

ServiceSlot<AnimPieceParts>& AnimPiecePartsSlot() {
  // Must come before `slot`, which is built on it; being constructed first, it is also destroyed
  // last.
  static LeastAnimPieceParts least;
  static ServiceSlot<AnimPieceParts> slot(least);
  return slot;
}

}  // namespace zyn
