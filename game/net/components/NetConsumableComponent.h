#pragma once
// A replicated consumable with fill and drain rates: the calls change its quantity and rates
// on the master, when no core operation is pending on it; a value that is not a finite
// number is refused, so a broken peer cannot poison the quantity.

#include <cmath>

#include "game/net/generated/NetComponent_DO.h"

namespace zyn {

class NetConsumableComponent : public Corvane::_DO_NetConsumableComponent {
 public:
  using Corvane::_DO_NetConsumableComponent::RMC_AddQuantity;
  using Corvane::_DO_NetConsumableComponent::RMC_SetDrainRate;
  using Corvane::_DO_NetConsumableComponent::RMC_SetFillRate;
  using Corvane::_DO_NetConsumableComponent::RMC_SetQuantity;

  void RMC_SetQuantity(float quantity) {
    if (MayChange(quantity)) quantity_ = quantity;
  }
  void RMC_AddQuantity(float quantity) {
    if (MayChange(quantity)) quantity_ += quantity;
  }
  void RMC_SetDrainRate(float rate) {
    if (MayChange(rate)) drainRate_ = rate;
  }
  void RMC_SetFillRate(float rate) {
    if (MayChange(rate)) fillRate_ = rate;
  }

  float GetQuantity() const { return quantity_; }
  float GetDrainRate() const { return drainRate_; }
  float GetFillRate() const { return fillRate_; }

 private:
  bool MayChange(float value) const { return IsADuplicationMaster() && !HasPendingOperation() && std::isfinite(value); }

  float quantity_ = 0.0f;
  float drainRate_ = 0.0f;
  float fillRate_ = 0.0f;
};

}  // namespace zyn
