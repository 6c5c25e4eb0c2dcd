#pragma once
// What the vision mode asks of the players: the local players with their instinct input this
// frame and vision slot, the instinct block of a player object, the HUD screens that hide the
// mode, the instinct trait and whether the game is single-player. The players' own answer
// (PlayerVisionModePlayers) is the default: each local player's instinct record, her HUD
// through the player's status reads, the trait the progression data names, and the player
// network's offline test. Tests replace it through a scoped service.
//
//   zyn::VisionPlayerInput players[zyn::kVisionLocalPlayers];
//   const uint32_t n = zyn::GetVisionModePlayers().CollectLocalPlayers(players, zyn::kVisionLocalPlayers);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// At most this many local players are asked for each frame.
inline constexpr uint32_t kVisionLocalPlayers = 4;

/// A local player's instinct input of this frame.
struct VisionPlayerInput {
  Instance* instance = nullptr;
  int32_t visionSlot = 0;   ///< the word index of her entry in the vision cue and level tables
  bool pressed = false;     ///< the instinct input went down this frame
  bool held = false;        ///< the instinct input is down
  bool ability = false;     ///< her instinct ability flag is set
};

class VisionModePlayers {
 public:
  virtual ~VisionModePlayers() = default;
  /// Fills `out` with up to `capacity` local players (control kind 1); returns the count.
  virtual uint32_t CollectLocalPlayers(VisionPlayerInput* out, uint32_t capacity) = 0;
  /// The vision slot of the player instance (0 for one without a player record).
  virtual int32_t VisionSlotOf(const Instance& player) = 0;
  /// A player object whose player record has its instinct blocked.
  virtual bool IsInstinctBlocked(const Instance& instance) = 0;
  /// The HUD of the instance's player shows the element.
  virtual bool HasHudElement(Instance& instance, int32_t element) = 0;
  /// The character holds the instinct trait of the progression data.
  virtual bool HasInstinctTrait(const Instance& instance) = 0;
  /// A single-player game.
  virtual bool IsOffline() = 0;
};

/// The answer over the player list and each player's instinct record.
class PlayerVisionModePlayers final : public VisionModePlayers {
 public:
  /// The list's local players in list order, each with her instinct record of this frame.
  uint32_t CollectLocalPlayers(VisionPlayerInput* out, uint32_t capacity) override;
  int32_t VisionSlotOf(const Instance& player) override;
  bool IsInstinctBlocked(const Instance& instance) override;
  bool HasHudElement(Instance& instance, int32_t element) override;
  bool HasInstinctTrait(const Instance& instance) override;
  bool IsOffline() override;
};

ServiceSlot<VisionModePlayers>& VisionModePlayersSlot();
inline VisionModePlayers& GetVisionModePlayers() { return VisionModePlayersSlot().Get(); }

}  // namespace zyn
