#pragma once
// A replicated consumable with fill and drain rates: its five values (the last refill's
// quantity and time, the two rates, whether its fill was reported) are the whole replicated
// state, from which every station's consumable component reads its quantity. The calls
// change the owner's consumable on the master, when no core operation is pending on it; a
// value that is not a finite number is refused, so a broken peer cannot poison the quantity.
//
//   twin->PostUpdate();    // master: changed values go out
//   copy->PreUpdate();     // duplica: the component takes them

#include <cstdint>

#include "game/net/components/NetComponent.h"
#include "game/net/generated/NetComponent_DO.h"

namespace zyn {

class ConsumableComponent;

class NetConsumableComponent : public Corvane::_DO_NetConsumableComponent {
 public:
  using Corvane::_DO_NetConsumableComponent::RMC_AddQuantity;
  using Corvane::_DO_NetConsumableComponent::RMC_SetDrainRate;
  using Corvane::_DO_NetConsumableComponent::RMC_SetFillRate;
  using Corvane::_DO_NetConsumableComponent::RMC_SetQuantity;

  NetConsumableComponent();

  /// The quantity (clamped by the component to its definition's range), an added amount,
  /// and the two rates, on the owner's consumable.
  void RMC_SetQuantity(float quantity);
  void RMC_AddQuantity(float quantity);
  void RMC_SetDrainRate(float rate);
  void RMC_SetFillRate(float rate);

  /// The component's five values into the dataset.
  void TakeValues(const ConsumableComponent& component);
  /// Binds to the owner's consumable (pending while either is missing).
  void Initialize() override { BindToGameComponent(); }
  /// Master: values that differ from the dataset's go out.
  void PostUpdate() override;
  /// Duplica: the dataset's values into the component, every frame.
  void PreUpdate() override;
  /// The owner line, then "\n    ds_ConsumableData(%d)".
  void DebugDumpDataSets() override;

  float GetQuantity() const { return quantity_; }
  float GetDrainRate() const { return drainRate_; }
  float GetFillRate() const { return fillRate_; }

 protected:
  ISavableComponent* FindGameComponent() const override;

 private:
  bool MayChange(float value) const;
  ConsumableComponent* FindConsumable() const;

  float quantity_ = 0.0f;
  float drainRate_ = 0.0f;
  float fillRate_ = 0.0f;
};

}  // namespace zyn
