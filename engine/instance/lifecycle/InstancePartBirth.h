#pragma once
// Pieces of broken objects and links of effect chains are born without being announced: a
// slot, the object's use, a generated id, the components a piece needs, its family's birth
// callback and its collision, and no notifier call or message.
//
//   zyn::Instance* shard = zyn::CreatePartInstance({unitId, at, turned, &glass, 2});

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct ObjectData;

/// Arguments of CreatePartInstance.
struct PartInstanceRequest {
  uint16_t unitId = 0;
  Vector3 position = {};
  Euler rotation = {0, 0, 0, kEulerOrderDefault};
  const ObjectData* objectData = nullptr;
  uint32_t modelIndex = 0;
  bool runFragments = false;     ///< runs the object's fragment commands for event 0
  bool skipMarkup = false;
  bool collisionVariant = false;
  uint32_t boneCount = 0;        ///< nonzero: the piece gets bone matrices of its own
};

/// The header's first flag word: a piece plays animation 0 at birth and holds it.
inline constexpr uint32_t kHeaderPieceHoldsAnimation = 0x4000;

/// Creates the piece; null when no slot is free.
Instance* CreatePartInstance(const PartInstanceRequest& request);
/// A request for a piece of the owner: in its current stream unit, at its place and rotation,
/// with its object data (the model index is the caller's).
PartInstanceRequest PieceRequestOf(const Instance& owner);

}  // namespace zyn
