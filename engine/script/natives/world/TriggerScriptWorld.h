#pragma once
// The script layer's answers to the world's trigger pass: instances' script objects (their
// handles, types and liveness), the trigger bases' events and the tracked action-graph
// nodes' "OnInstanceIn" / "OnInstanceOut" / "OnInstanceBlue" / "OnInstanceOrange" outputs;
// and the collector's strong references that keep a tracked instance's script object and
// the script objects a queued trigger event names alive until the world lets them go.
// Players and the network answer as the least world (no players, offline) until the game's
// player and network layers install a world of their own.
//
//   zyn::InstallScriptTriggerWorld();       // the game's script layer at start-up

#include <cstdint>
#include <unordered_map>

#include "engine/world/triggers/TriggerObjects.h"
#include "engine/world/triggers/TriggerWorld.h"

namespace zyn {

class ScriptTriggerWorld : public TriggerWorld {
 public:
  uint32_t PlayerCount() override { return 0; }
  Instance* PlayerInstance(uint32_t) override { return nullptr; }
  bool PlayerOutOfPlay(uint32_t) override { return false; }
  bool PlayerHidden(uint32_t) override { return false; }
  int32_t PlayerTeam(uint32_t) override { return 0; }
  bool IsNetworkGame() override { return false; }
  bool IsOwnedHere(Instance&) override { return true; }
  bool IsReplicaCopy(Instance&) override { return false; }
  bool IsPlayerClass(Instance&) override { return false; }

  /// The word of the instance's script object; 0 for none.
  uint32_t ScriptHandle(Instance& instance) override;
  bool HasScriptComponent(Instance& instance) override;
  /// The instance's script type, or a base of it, came from the key's section.
  bool ScriptTypeMatches(Instance& instance, uint32_t groupKey) override;
  bool IsHandleLive(uint32_t handle) override;
  /// The plane object's event with the other instance's script object.
  void RaisePlaneEvent(TriggerPlane& plane, uint32_t event, Instance& other) override;
  void RaiseVolumeEvent(uint32_t volumeHandle, uint32_t event, uint32_t first, uint32_t second) override;
  /// Fires the tracked node's output of that name with the instance's unique id.
  void SendListenerEvent(void* listener, const char* name, uint32_t uniqueId) override;
};

class GCObject;

/// Each retain holds one strong reference per instance or handle, taken on the first retain
/// and dropped on the matching last release, on the object named then: an instance whose
/// script object changes between the two drops the one it held. A release with no retain
/// before it does nothing, and an object freed meanwhile is not touched.
class ScriptTriggerRefs final : public TriggerScriptRefs {
 public:
  void RetainInstanceObject(Instance& instance) override;
  void ReleaseInstanceObject(Instance& instance) override;
  void RetainHandle(uint32_t handle) override;
  void ReleaseHandle(uint32_t handle) override;

 private:
  struct Held {
    GCObject* object = nullptr;
    uint32_t count = 0;
  };
  template <class Key>
  static void Retain(std::unordered_map<Key, Held>& held, const Key& key, GCObject* object);
  template <class Key>
  static void Release(std::unordered_map<Key, Held>& held, const Key& key);

  std::unordered_map<const Instance*, Held> instances_;
  std::unordered_map<uint32_t, Held> handles_;
};

/// Makes the script layer's trigger world the one the trigger pass asks, and its references
/// the ones the trigger links and queued events take.
void InstallScriptTriggerWorld();

}  // namespace zyn
