#pragma once
// The interaction profiles of a replicated interact component, by profile index. The
// game's hook that enables them and hands their identifiers to the interaction system
// joins it with the replicated objects.

#include <cstdint>

#include "game/net/components/NetProfileData.h"
#include "game/net/generated/NetComponent_DDL.h"

namespace zyn {

class NetInteractComponentData : public Corvane::_DS_NetInteractComponentData {
 public:
  /// The handle of the dataset's component, set by the game and never sent.
  uint32_t m_componentHandle = 0;
};

}  // namespace zyn
