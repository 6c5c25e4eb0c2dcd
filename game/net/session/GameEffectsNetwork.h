#pragma once
// The effects system's network game answered by the network manager in force: offline until
// the communication layer is online, and without a manager.
//
//   static zyn::GameEffectsNetwork effects;
//   zyn::EffectsNetworkSlot().Install(effects);   // InstallNetRoleServices does this

#include "engine/fx/EffectsNetwork.h"

namespace zyn {

class GameEffectsNetwork final : public EffectsNetwork {
 public:
  bool IsOffline() override;
};

}  // namespace zyn
