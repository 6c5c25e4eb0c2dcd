#pragma once
// What the graph-set registry asks of multi-piece objects (object id 2): how many pieces an
// object type has, each piece's "AnimatedComponent" component-data record, and which piece of
// its composite an instance is. Until the multi-piece objects install their own, the least
// parts answer no pieces and no piece number.
//
//   zyn::ScopedService<zyn::AnimPieceParts> use(zyn::AnimPiecePartsSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct ObjectRecord;

class AnimPieceParts {
 public:
  virtual ~AnimPieceParts() = default;
  /// Pieces of the loaded multi-piece object.
  virtual uint32_t PieceCount(const ObjectRecord& record) = 0;
  /// The "AnimatedComponent" record of piece `piece`'s component data, or null.
  virtual const uint8_t* PieceOverrideRecord(const ObjectRecord& record, uint32_t piece) = 0;
  /// The instance's piece number within its composite (its piece byte less the composite's
  /// first), or -1 when the composite is missing.
  virtual int32_t PieceNumberOf(const Instance& instance) = 0;
};

/// The parts in force.
ServiceSlot<AnimPieceParts>& AnimPiecePartsSlot();

}  // namespace zyn
