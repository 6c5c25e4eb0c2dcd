#pragma once
// A replicated capture flag: who carries it (the carrier's replicated instance, 0 for none),
// and the calls that capture it, mark it captured, reset it and set where it returns to. The
// calls act on the flag component of the instance the twin's owner mirrors; the carrier
// follows the dataset on every station, and a carrier whose station left drops the flag.
//
//   twin->SetCarrier(player);          // settled master: the dataset goes out
//   duplica->PreUpdate();              // the flag's carrier follows what arrived

#include <array>

#include "game/net/components/NetComponent.h"
#include "game/net/generated/NetComponent_DO.h"
#include "game/net/objects/NetVector3.h"
#include "net/kit/objects/DOHandle.h"

namespace zyn {

class FlagComponent;

class NetFlagComponent : public Corvane::_DO_NetFlagComponent {
 public:
  using Corvane::_DO_NetFlagComponent::RMC_Capture;
  using Corvane::_DO_NetFlagComponent::RMC_Captured;
  using Corvane::_DO_NetFlagComponent::RMC_Reset;
  using Corvane::_DO_NetFlagComponent::RMC_SetResetPosition;

  NetFlagComponent() { ds_FlagData.m_OwnerIntroHandle = Corvane::DOHandle(); }

  /// On the settled master, the captor's instance (a live replicated instance) captures the
  /// flag.
  void RMC_Capture(Corvane::DOHandle captor);
  /// The flag is marked captured and says so.
  void RMC_Captured();
  void RMC_Reset();
  /// On the master, where the flag returns to (a position that is not finite is refused).
  void RMC_SetResetPosition(const NetVector3& vPosition);

  /// The carrier's replicated instance (0 for none) into the dataset; sent from the settled
  /// master.
  void SetCarrier(const Instance* carrier);
  /// Binds to the owner's flag component (pending while either is missing).
  void Initialize() override { BindToGameComponent(); }
  /// The host's frame: a carrier that no longer resolves (its station left) drops the flag.
  void PostUpdate() override;
  /// The duplica frame: a vanished carrier drops the flag here too; the flag's carrier then
  /// follows the dataset.
  void PreUpdate() override;
  /// The owner line, then "\n    ds_FlagData(%d)".
  void DebugDumpDataSets() override;

  Corvane::DOHandle GetCaptor() const { return captor_; }
  bool IsCaptured() const { return captured_; }
  const std::array<float, 3>& GetResetPosition() const { return resetPosition_; }

 protected:
  ISavableComponent* FindGameComponent() const override;

 private:
  FlagComponent* FindFlag() const;
  /// The owner's portable component lets go of what it holds, when it holds something.
  void DropCarried() const;

  Corvane::DOHandle captor_;
  std::array<float, 3> resetPosition_{};
  bool captured_ = false;
};

}  // namespace zyn
