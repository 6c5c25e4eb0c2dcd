#pragma once
// A replicated capture flag: who holds it, and the calls that capture it, mark it captured,
// reset it and set where it returns to.

#include <array>

#include "game/net/generated/NetComponent_DO.h"
#include "game/net/objects/NetVector3.h"
#include "net/kit/objects/DOHandle.h"

namespace zyn {

class NetFlagComponent : public Corvane::_DO_NetFlagComponent {
 public:
  using Corvane::_DO_NetFlagComponent::RMC_Capture;
  using Corvane::_DO_NetFlagComponent::RMC_Captured;
  using Corvane::_DO_NetFlagComponent::RMC_Reset;
  using Corvane::_DO_NetFlagComponent::RMC_SetResetPosition;

  /// On the master, the captor's instance takes the flag.
  void RMC_Capture(Corvane::DOHandle captor) {
    if (IsADuplicationMaster()) captor_ = captor;
  }
  void RMC_Captured() { captured_ = true; }
  void RMC_Reset() { captured_ = false; }
  /// On the master, where the flag returns to.
  void RMC_SetResetPosition(const NetVector3& vPosition) {
    if (IsADuplicationMaster()) resetPosition_ = {vPosition.m_x, vPosition.m_y, vPosition.m_z};
  }

  Corvane::DOHandle GetCaptor() const { return captor_; }
  bool IsCaptured() const { return captured_; }
  const std::array<float, 3>& GetResetPosition() const { return resetPosition_; }

 private:
  Corvane::DOHandle captor_;
  std::array<float, 3> resetPosition_{};
  bool captured_ = false;
};

}  // namespace zyn
