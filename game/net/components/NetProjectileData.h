#pragma once
// A replicated projectile's thrower, weapon and fired state; a received update applies them to
// the projectile (once).

#include <cstdint>

#include "game/net/generated/NetComponent_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetProjectileData : public Corvane::_DS_NetProjectileData {
 public:
  /// After an update: the twin's ApplyProjectileData.
  void AfterOperation(Corvane::DOOperation& operation) override;
  /// The handle of the dataset's component, set by the game and never sent.
  uint32_t m_componentHandle = 0;
};

}  // namespace zyn
