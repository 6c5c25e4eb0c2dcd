#pragma once
// What the player's ledge and attach handlers hand to her network object, which lies above the
// player: the ledge state she holds (markup and ledge parameter) after a re-attach, and the
// snapshot of her attach record after an attach by speed. Only a network object that is the
// settled master takes the snapshot. The least network has no network objects: nothing is
// pushed and no station is a settled master.
//
//   zyn::GetPlayerLedgeNetwork().FlushLedgeState(*owner, markup, parameter);
//   if (zyn::GetPlayerLedgeNetwork().IsSettledMaster(*owner)) ... ReplicateAttachRecord(*owner, snapshot);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Markup;

/// Her attach record as it is replicated: a runtime record the network layer reads and packs.
struct AttachRecordSnapshot {
  Markup* markup = nullptr;  ///< null when the markup's owner is gone
  int32_t segment = 0;       ///< the parameter's whole part
  float time = 0.0f;         ///< the flight time
  float parameter = 0.0f;
  Vector3 position = {};     ///< the candidate point
  Vector3 travel = {};       ///< time x the flight velocity in world space
  Vector3 direction = {};    ///< the reference vectors: attach direction and offset
  Vector3 offset = {};
  int32_t markupKind = 0;    ///< the markup words
  uint32_t jumpKind = 0;
  /// The record's remaining 32-bit fields: target kind, heading, attach heading, commit
  /// heading, commit time, distance from ground, attach node difference, attach word, landing
  /// height and the flag word (moving-markup byte, flag byte, word).
  uint32_t fields[10] = {};
};

class PlayerLedgeNetwork {
 public:
  virtual ~PlayerLedgeNetwork() = default;
  /// Pushes the ledge state to her network object when she has one.
  virtual void FlushLedgeState(Instance& player, const Markup* attached, float ledgeParameter) = 0;
  /// She has a network object and it is the master with no operation pending.
  virtual bool IsSettledMaster(Instance& player) = 0;
  /// Replicates the attach record through her network object.
  virtual void ReplicateAttachRecord(Instance& player, const AttachRecordSnapshot& snapshot) = 0;
};

class LeastPlayerLedgeNetwork final : public PlayerLedgeNetwork {
 public:
  void FlushLedgeState(Instance&, const Markup*, float) override {}
  bool IsSettledMaster(Instance&) override { return false; }
  void ReplicateAttachRecord(Instance&, const AttachRecordSnapshot&) override {}
};

ServiceSlot<PlayerLedgeNetwork>& PlayerLedgeNetworkSlot();
/// The network in force; never null.
inline PlayerLedgeNetwork& GetPlayerLedgeNetwork() { return PlayerLedgeNetworkSlot().Get(); }

}  // namespace zyn
