#pragma once
// What the player's interaction entries ask of the interaction and advertisement managers and
// of her replicated player: the best interaction of a type for her, the object advertised to
// her, whether her replica holds its search back, and the interaction told to the replica.
// The least world in force until those managers land finds nothing and tells nothing; tests
// put a fake in force for a scope.
//
//   zyn::BestInteraction best;
//   if (zyn::GetPlayerInteractionWorld().FindBestInteraction(*instance, type, &best)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The interaction manager's answer: the object, its data record and the entry index.
struct BestInteraction {
  /// Bit of dataFlags: the replicated player is told of the interaction.
  static constexpr uint32_t kReplicated = 1u << 2;
  Instance* instance = nullptr;
  const void* data = nullptr;
  uint32_t dataFlags = 0;
  int16_t index = -1;
};

/// The advertisement manager's answer: the advertised object and its value.
struct AdvertisedObject {
  Instance* object = nullptr;
  uintptr_t value = 0;
};

class PlayerInteractionWorld {
 public:
  virtual ~PlayerInteractionWorld() = default;
  /// The best interaction of the type for the player; false when none.
  virtual bool FindBestInteraction(Instance& player, int32_t type, BestInteraction* out) = 0;
  /// The object advertised to the player for the type; false when none.
  virtual bool FindAdvertised(Instance& player, int32_t type, AdvertisedObject* out) = 0;
  /// True for a replicated player whose replica flag holds the search back.
  virtual bool IsReplicaHeld(Instance& player) = 0;
  /// Tells the player's replicated player of its interaction (online only).
  virtual void TellReplicatedInteraction(Instance& player, Instance* interaction, int16_t index) = 0;
};

ServiceSlot<PlayerInteractionWorld>& PlayerInteractionWorldSlot();
inline PlayerInteractionWorld& GetPlayerInteractionWorld() { return PlayerInteractionWorldSlot().Get(); }

}  // namespace zyn
