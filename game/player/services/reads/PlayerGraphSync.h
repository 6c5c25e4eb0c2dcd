#pragma once
// What the player's animation-graph values exchange with her replicated network object and
// read of the items she holds, both kept by layers the player does not reach: the graph
// record of her network object (the facing byte, which a follower reads and the master
// writes, and the camera bytes the master writes), and the marker indices of a held item. The
// least sync has no network object and no marker indices.
//
//   bool follower = false;
//   if (zyn::PlayerNetGraphRecord* net = zyn::GetPlayerGraphSync().NetRecord(*owner, &follower)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/player/handlers/PlayerHelpers.h"  // PackedByte

namespace zyn {

class Instance;

/// The graph values her network object carries.
struct PlayerNetGraphRecord {
  /// Her facing goal's angle: byte b stands for b / 127 x 180 degrees.
  int8_t facingAngle = 0;
  uint16_t facingKey = 0;    ///< the symbol the facing byte was last written under
  int8_t cameraWorldPitch = 0;
  PlayerHelpers::PackedByte cameraYawOffset = {0, 0};
  int8_t aimPitch = 0;
};

class PlayerGraphSync {
 public:
  virtual ~PlayerGraphSync() = default;
  /// Her network object's graph record, null without one; `follower` is set when this
  /// station is not its duplication master or it has an operation pending.
  virtual PlayerNetGraphRecord* NetRecord(Instance& player, bool* follower) = 0;
  /// The marker index of a carried portable's portable component; false without one.
  virtual bool PortableMarkerIndex(Instance& portable, int32_t* out) = 0;
  /// An item's weapon data's four marker indices (ready primary, away primary, ready
  /// secondary, away secondary); false without weapon data.
  virtual bool ItemMarkerIndices(Instance& item, int16_t out[4]) = 0;
};

class LeastPlayerGraphSync final : public PlayerGraphSync {
 public:
  PlayerNetGraphRecord* NetRecord(Instance&, bool*) override { return nullptr; }
  bool PortableMarkerIndex(Instance&, int32_t*) override { return false; }
  bool ItemMarkerIndices(Instance&, int16_t[4]) override { return false; }
};

ServiceSlot<PlayerGraphSync>& PlayerGraphSyncSlot();
inline PlayerGraphSync& GetPlayerGraphSync() { return PlayerGraphSyncSlot().Get(); }

}  // namespace zyn
