#pragma once
// The damage message: a short-lived record on the query scratch buffer that a hit's feedback
// ("evCollideForce") carries. Runtime only, so its instance word is a real pointer.
//
//   zyn::DamageMessage* m = zyn::PushDamageMessage(source, damage.impulse);
//   zyn::Instance::SendMessage(player, zyn::MakeEventId("evCollideForce"), m);

#include <cstdint>

namespace zyn {

class Instance;

struct DamageMessage {
  Instance* instance;
  float impulse;
  float zeros[2];
  int32_t words[5];  // -1, 0, 0, 0, 0
  float shape[7];    // 0.125, 400, 400, 0.25, 32000, -32000, 32000
  uint32_t tail[2];
};

/// A damage message of the hit-feedback form on the query scratch buffer.
DamageMessage* PushDamageMessage(Instance* instance, float impulse);

}  // namespace zyn
