#pragma once
// The interaction profiles of a replicated interact component, by profile index. A received
// update hands them to the owner's interact component.

#include <cstdint>

#include "game/net/components/NetProfileData.h"
#include "game/net/generated/NetComponent_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetInteractComponentData : public Corvane::_DS_NetInteractComponentData {
 public:
  /// After an update: the component's ApplyProfiles.
  void AfterOperation(Corvane::DOOperation& operation) override;
  /// The handle of the dataset's component, set by the game and never sent.
  uint32_t m_componentHandle = 0;
};

}  // namespace zyn
