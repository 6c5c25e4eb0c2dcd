#pragma once
// Where a replicated projectile is attached: the object, the segment, the position and
// rotation relative to it.

#include <cstdint>

#include "game/net/generated/NetComponent_DDL.h"

namespace zyn {

class NetProjectileAttachmentData : public Corvane::_DS_NetProjectileAttachmentData {
 public:
  /// The handle of the dataset's component, set by the game and never sent.
  uint32_t m_componentHandle = 0;
};

}  // namespace zyn
