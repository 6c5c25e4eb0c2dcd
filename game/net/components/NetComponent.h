#pragma once
// The replicated counterpart of a game component, over the generated NetComponent: its one
// dataset names the replicated object of the instance that owns the component.

#include <cstdint>

#include "game/net/generated/NetComponentBase_DO.h"

namespace zyn {

/// The host waits as long as it takes for a new twin's object id.
inline constexpr uint32_t kWaitForTwinObjectId = 0xFFFFFFFFu;

class NetComponent : public Corvane::_DO_NetComponent {
 public:
  NetComponent() { m_ComponentOwner.m_Handle = Corvane::DOHandle(); }
};

}  // namespace zyn
