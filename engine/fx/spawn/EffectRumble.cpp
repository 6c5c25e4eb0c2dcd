/*
 * Carries out a rumble reference on the installed pads, for the instance's own player at full
 * strength or for each player at a strength that fades with distance. RunRumbleReference picks the
 * players and works out strength and squared distance; Rumble then picks the operation from the
 * reference's first value and reads its arguments from the raw byte fields.
 */
#include "engine/fx/spawn/EffectRumble.h"

#include <algorithm>

#include "engine/fx/spawn/EffectReference.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

/// Squared distance at which rumble by distance has faded to nothing.
constexpr float kRumbleReachSquared = 1000000.0f;

enum RumbleSubKind : int16_t { kStartPattern = 0, kPulse = 1, kShake = 2, kStop = 3 };
enum RumbleMode : int16_t { kOwnPlayer = 0, kByDistance = 1 };

/// One player's rumble at strength f (1 for the own player); d2 its squared distance.
void Rumble(EffectRumble& pads, uint32_t player, const EffectReference& r, float f, float d2) {
  switch (r.first) {
    case kStartPattern: {
      float first = EffectReference::Read<float>(r.fifth);
      // A zero or negative first parameter counts as 1; distance scales only the second.
      if (first <= 0.0f) first = 1.0f;
      pads.Start(player, r.FourthValue(), first, EffectReference::Read<float>(r.sixth) * f);
      break;
    }
    // A pulse is not scaled by distance: within reach it goes out with its values unchanged.
    case kPulse:
      if (d2 < kRumbleReachSquared) pads.Pulse(player, r.FourthValue(), EffectReference::Read<int32_t>(r.fifth));
      break;
    case kShake: {
      // The product is truncated, so a weak shake drops out: 3 at strength 0.25 gives 0.75, then
      // 0, and no call.
      const auto first = static_cast<int32_t>(static_cast<float>(r.FourthValue()) * f);
      if (first > 0) pads.Shake(player, first, EffectReference::Read<int32_t>(r.fifth));
      break;
    }
    case kStop:
      pads.Stop(player);
      break;
    default:
      break;
  }
}

}  // namespace

ServiceSlot<EffectRumble>& EffectRumbleSlot() {
  // Constructed before the slot that takes it, and so destroyed after it.
  static LeastEffectRumble least;
  static ServiceSlot<EffectRumble> slot(least);
  return slot;
}

void RunRumbleReference(const Instance& instance, const EffectReference& reference) {
  EffectRumble& pads = EffectRumbleSlot().Get();
  if (reference.second == kOwnPlayer) {
    const int32_t player = pads.PlayerOf(instance);
    if (player >= 0) Rumble(pads, static_cast<uint32_t>(player), reference, 1.0f, 0.0f);
    return;
  }
  if (reference.second != kByDistance) return;
  for (uint32_t player = 0; player < pads.PlayerCount(); ++player) {
    const Vector3 at = pads.PlayerPosition(player);
    const float dx = at.x - instance.position.x;
    const float dy = at.y - instance.position.y;
    const float dz = at.z - instance.position.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    // Linear in the squared distance: 500 units away gives 1 - 250000 / 1000000 = 0.75.
    const float f = std::clamp(1.0f - d2 / kRumbleReachSquared, 0.0f, 1.0f);
    if (f == 0.0f) continue;
    Rumble(pads, player, reference, f, d2);
  }
}

}  // namespace zyn
