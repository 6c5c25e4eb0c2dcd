#pragma once
// The effects system's network game while the network manager lives: a replicated effects
// component's fade is its twin's master's, which sends it to the twin's duplicas before it
// runs; whether a network game runs is asked of the answer in force before.
//
//   zyn::NetEffectsNetwork effects(zyn::EffectsNetworkSlot().Get());
//   zyn::ScopedService<zyn::EffectsNetwork> use(zyn::EffectsNetworkSlot(), effects);

#include "engine/fx/EffectsNetwork.h"

namespace zyn {

class NetEffectsNetwork final : public EffectsNetwork {
 public:
  explicit NetEffectsNetwork(EffectsNetwork& others) : others_(others) {}

  bool IsOffline() override { return others_.IsOffline(); }
  bool ShareFade(FXComponent& component, const SharedFade& fade) override;

 private:
  EffectsNetwork& others_;
};

}  // namespace zyn
