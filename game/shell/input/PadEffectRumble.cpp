/*
 * Connects the rumble requests of effects to the pad's direct rumble rows. Effects reach the one
 * static object through the slot that InstallPadEffectRumble fills; it finds players through the
 * player list at each call and keeps no state of its own. Start, Pulse, Shake and Stop forward to
 * the PadRumble functions, which ignore pads other than 0.
 */
#include "game/shell/input/PadEffectRumble.h"

#include <algorithm>
#include <cstdint>

#include "engine/fx/spawn/EffectRumble.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/input/PadRumble.h"

namespace zyn {

namespace {

/// The pad of the one player that has one.
constexpr uint32_t kPadPlayers = 1;
constexpr float kMostAmplitude = 1.0f;

/// The player of pad `player`; null when there is none.
Player* PadPlayer(uint32_t player) {
  PlayerList& players = GetPlayerList();
  // Both limits are tested, so an empty player list gives null instead of an access past its end.
  return player < kPadPlayers && player < players.Count() ? &players.At(player) : nullptr;
}

class PadEffectRumble final : public EffectRumble {
 public:
  uint32_t PlayerCount() override { return std::min(kPadPlayers, GetPlayerList().Count()); }
  Vector3 PlayerPosition(uint32_t player) override {
    const Player* p = PadPlayer(player);
    // A player without an instance is reported at the default position, as is a missing player.
    return p != nullptr && p->instance != nullptr ? p->instance->position : Vector3{};
  }
  int32_t PlayerOf(const Instance& instance) override {
    for (uint32_t pad = 0; pad < PlayerCount(); ++pad) {
      // PadPlayer cannot be null here, since PlayerCount keeps the index below both limits.
      const Instance* own = PadPlayer(pad)->instance;
      // Matches the player's own instance or one directly attached to it; anything deeper in the
      // hierarchy gives -1.
      if (own != nullptr && (own == &instance || own == HierarchyParentOf(&instance))) return static_cast<int32_t>(pad);
    }
    return -1;
  }
  void Start(uint32_t player, int32_t /*pattern*/, float seconds, float strength) override {
    // One strength serves both motors: 1.5 becomes 1.0 on each.
    const float amplitude = std::clamp(strength, 0.0f, kMostAmplitude);
    RequestRumble(static_cast<int>(player), amplitude, seconds, amplitude, seconds, this);
  }
  void Pulse(uint32_t player, int32_t on, int32_t frames) override {
    RequestLowRumble(static_cast<int>(player), on != 0, frames);
  }
  void Shake(uint32_t player, int32_t value, int32_t frames) override {
    RequestHighRumble(static_cast<int>(player), value, frames);
  }
  void Stop(uint32_t player) override { ResetRumble(static_cast<int>(player)); }
};

}  // namespace

EffectRumble& GetPadEffectRumble() {
  static PadEffectRumble rumble;
  return rumble;
}

void InstallPadEffectRumble() { EffectRumbleSlot().Install(GetPadEffectRumble()); }

}  // namespace zyn
