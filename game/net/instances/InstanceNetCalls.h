#pragma once
// What action graphs ask of an instance's replicated object beyond mastership: running a node
// on every station, resending its position, handing its master copy to a player's station,
// telling the stations of a platform attachment, sending a named event with a value and
// playing a vocal at the other stations or at the master's. The replicated instance's remote
// calls carry them; the hand-over of a master copy is refused.
//
//   zyn::InstanceNetCalls& calls = zyn::InstanceNetCallsSlot().Get();
//   if (NetInstance* object = door->GetNetObject()) calls.BroadcastWarp(*object);

#include <cstdint>
#include <functional>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventId.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class NetInstance;
struct VocalReference;

/// A migration call's completion: called once with the call's outcome.
using MigrationDone = std::function<void(uint32_t outcome)>;

class InstanceNetCalls {
 public:
  /// Outcomes of a migration call that count as completed.
  static constexpr uint32_t kMigratedOutcome = 0x60001;
  static constexpr uint32_t kMigratedLocallyOutcome = 0x10001;

  virtual ~InstanceNetCalls() = default;
  /// Asks every other station to activate the node of `nodeKey` with the net-sync reason for
  /// the instance `owner`.
  virtual void RequestNodeSync(NetInstance& object, uint64_t nodeKey, Instance& owner) = 0;
  /// Resends the position and rotation of the object's instance at once.
  virtual void BroadcastWarp(NetInstance& object) = 0;
  /// Starts moving the master copy to the station of the player's instance; the call owns
  /// `done`. False when the request is refused (then `done` is never called).
  virtual bool Migrate(NetInstance& object, Instance& player, MigrationDone done) = 0;
  /// Tells the other stations that the rider is attached to segment `segment` of the
  /// platform at `offset` from it.
  virtual void SendPlatformAttach(NetInstance& rider, Instance& platform, int32_t segment, const Vector3& offset) = 0;
  /// Sends a named event with a value (of the value's kind) to the object's copies.
  virtual void SendNetEvent(NetInstance& object, EventId event, uint32_t callFlags, const AGValue& value) = 0;
  /// Plays the vocal on the object's instance at every other station.
  virtual void PlayVocalOnPeers(NetInstance& object, const VocalReference& vocal) = 0;
  /// Asks the station that masters the object to play the vocal on its instance.
  virtual void PlayVocalOnMaster(NetInstance& object, const VocalReference& vocal) = 0;
};

/// The calls in force (the replicated instance's; tests put fakes in their place).
ServiceSlot<InstanceNetCalls>& InstanceNetCallsSlot();

}  // namespace zyn
