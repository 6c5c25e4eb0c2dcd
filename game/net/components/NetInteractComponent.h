#pragma once
// A replicated interact component: the interaction profiles of its object, and the call that
// enables or disables one of them.

#include <cstdint>
#include <map>

#include "game/net/generated/NetComponent_DO.h"

namespace zyn {

class NetInteractComponent : public Corvane::_DO_NetInteractComponent {
 public:
  using Corvane::_DO_NetInteractComponent::RMC_EnableProfile;

  /// Enables or disables interaction profile `index` of the owner instance.
  void RMC_EnableProfile(bool enable, int8_t index) { enabledProfiles_[index] = enable; }
  /// The profiles the calls enabled or disabled, by index.
  const std::map<int8_t, bool>& GetEnabledProfiles() const { return enabledProfiles_; }

 private:
  std::map<int8_t, bool> enabledProfiles_;
};

}  // namespace zyn
