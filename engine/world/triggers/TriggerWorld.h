#pragma once
// What the per-frame trigger pass asks of the layers above the world: the players (their
// instances, out-of-play byte, hidden drawable and team), the network (a network game,
// instances owned here, replica copies), instances' script side (player class, script
// object handle, script component and type), and the delivery of script events and of the
// tracked nodes' named outputs (the memo's kinds go straight to the TriggerGroupListener of
// each listener list entry). The least world has no players, runs offline, knows no script objects and
// delivers nothing.
//
//   zyn::ScopedService<zyn::TriggerWorld> use(zyn::TriggerWorldSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct TriggerPlane;

class TriggerWorld {
 public:
  virtual ~TriggerWorld() = default;

  virtual uint32_t PlayerCount() = 0;
  /// Player `index`'s instance, or null.
  virtual Instance* PlayerInstance(uint32_t index) = 0;
  virtual bool PlayerOutOfPlay(uint32_t index) = 0;
  /// The player instance's drawable is hidden.
  virtual bool PlayerHidden(uint32_t index) = 0;
  /// The player's team index (1 to 12; 0 or below: none).
  virtual int32_t PlayerTeam(uint32_t index) = 0;

  virtual bool IsNetworkGame() = 0;
  /// The instance is owned by this peer.
  virtual bool IsOwnedHere(Instance& instance) = 0;
  /// The instance is a replica copy mirrored from another peer.
  virtual bool IsReplicaCopy(Instance& instance) = 0;

  /// The instance's object flags have 0x8.
  virtual bool IsPlayerClass(Instance& instance) = 0;
  /// The handle id of the instance's script object; 0 for none.
  virtual uint32_t ScriptHandle(Instance& instance) = 0;
  virtual bool HasScriptComponent(Instance& instance) = 0;
  /// The instance's script type is, or derives from, the group key's type.
  virtual bool ScriptTypeMatches(Instance& instance, uint32_t groupKey) = 0;
  /// The handle still names a live script object.
  virtual bool IsHandleLive(uint32_t handle) = 0;

  /// Plane script events 0 to 5 with the other instance's script object.
  virtual void RaisePlaneEvent(TriggerPlane& plane, uint32_t event, Instance& other) = 0;
  /// Volume script event `event` of the volume's handle with two arguments.
  virtual void RaiseVolumeEvent(uint32_t volumeHandle, uint32_t event, uint32_t first, uint32_t second) = 0;
  /// An action-graph event ("OnInstanceIn", "OnInstanceOut", "OnInstanceBlue",
  /// "OnInstanceOrange") with an instance's unique id to a listener node.
  virtual void SendListenerEvent(void* listener, const char* name, uint32_t uniqueId) = 0;
};
ServiceSlot<TriggerWorld>& TriggerWorldSlot();

}  // namespace zyn
