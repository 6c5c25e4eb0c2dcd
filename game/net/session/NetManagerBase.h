#pragma once
// The network manager: the one object through which the program learns whether a multiplayer
// session runs and which role this station plays, and the owner of the game layer's network
// machinery (the session manager, the communication layer, the network debugger, the pending
// objects and the callbacks waiting for an instance's replicated object). The game derives
// its manager from it; exactly one exists per process, reached through GetInstance.
//
//   if (zyn::NetManagerBase::IsHost()) ...            // offline, host, client or neither
//   per frame: manager->PreUpdate(); game update; manager->PostUpdate(); manager->Update();
//   loading waits: manager->PumpIfDue();   window waits: manager->KeepComLayerAlive();
//
// Threads: everything runs on the main thread, except that kit handlers run by the
// keep-alive thread's dispatch may ask the role queries and queue pending objects.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/pause/PauseManager.h"
#include "game/net/session/NetDeferredCalls.h"
#include "game/net/session/SessionEvent.h"
#include "net/kit/objects/DOHandle.h"

namespace Corvane {
class DuplicatedObject;
}  // namespace Corvane

namespace zyn {

class Instance;
class NetComLayer;
class NetDebugger;
class NetInstanceCallback;
class NetObject;
class NetSessionManagerBase;
class NetTask;

class NetManagerBase {
 public:
  /// A callback of the session events' form that withdraws the network's pause request.
  using PauseRelease = CallbackBase2P<void, dtp::SessionEvent, void*>;
  /// Phase bits: the pre-update and the post-update ran this frame.
  static constexpr uint8_t kPhasePreUpdate = 0x1;
  static constexpr uint8_t kPhasePostUpdate = 0x2;
  /// A loading wait's pump steps the network only after more than this since the last step.
  static constexpr uint64_t kPumpIntervalMs = 33;
  /// A window wait ticks the layer only after more than this since its last tick.
  static constexpr uint64_t kKeepAliveIntervalMs = 250;
  /// The initialisation passes of the pending objects, in their order.
  static constexpr int8_t kInitPasses[] = {1, 0, -1};
  /// The error of an empty handle queued as a pending object.
  static constexpr uint32_t kErrorEmptyHandle = 0xE000000Eu;

  NetManagerBase();
  /// Deletes the session manager, the communication layer and the debugger.
  virtual ~NetManagerBase();
  NetManagerBase(const NetManagerBase&) = delete;
  NetManagerBase& operator=(const NetManagerBase&) = delete;

  /// Once a frame before the world update: ticks the layer, runs the deferred calls, then lets
  /// every NetObject duplica refresh its extrapolated datasets and apply what it received.
  virtual void PreUpdate();
  /// Once a frame after the game update: every NetObject master publishes, then the layer
  /// ticks again.
  virtual void PostUpdate();
  /// Measures the frame, steps the session manager, initialises the pending objects and
  /// re-arms both phases.
  virtual void Update();
  virtual NetSessionManagerBase* GetSessionManager() { return sessionManager_; }
  /// The game makes the instance's replicated master; the base makes none.
  virtual NetObject* CreateInstanceNetObject(Instance* /*instance*/, bool /*flag*/) { return nullptr; }
  /// True during a host migration or a pending session operation (the game's to say).
  virtual bool IsSessionBusy() { return false; }
  /// Host and not busy.
  virtual bool IsHostReady() { return IsHost() && !IsSessionBusy(); }
  /// The game's host migration: hands every master to the station; whether the session is
  /// still busy afterwards (the base moves nothing: false).
  virtual bool MigrateObjects(Corvane::DOHandle /*station*/) { return false; }
  /// Starts the session's move to the station, whose objects then go to `target` (the base
  /// starts nothing: false).
  virtual bool StartMigration(Corvane::DOHandle /*station*/, Corvane::DOHandle /*target*/) { return false; }
  /// The station best placed to become host (the local one left out when asked), or null.
  virtual Corvane::DuplicatedObject* ChooseMigrationHost(bool /*excludeLocal*/) { return nullptr; }
  virtual NetDebugger* GetNetDebugger() { return debugger_; }
  /// Registers a multi-frame task in the serial or the parallel list; its id, or -1 when
  /// refused (the base keeps no task lists: always).
  virtual int32_t AddTask(NetTask* /*task*/, bool /*serial*/) { return -1; }
  /// The tasks the lists hold (the base keeps none).
  virtual size_t GetTaskCount() const { return 0; }
  /// The game network object's leave of a session whose connection was lost, by kind (the
  /// base has no game object: nothing).
  virtual void OnConnectionLost(uint32_t /*kind*/) {}
  /// The game's override makes its session manager, then calls InitializeBase.
  virtual void Initialize() {}
  /// One master hand-over of a migration was confirmed.
  virtual void OnMigrationStepDone() {}
  /// A level change clears the table of replicated objects (the game's; the base keeps none).
  virtual void ClearReplicatedObjects() {}
  /// Sends a persistent graph node's new value to the other stations through the replicated
  /// object of the handle, with the graph owner's intro id; each station activates its node
  /// of the same persistent key with the value (a net-sync activation). The base has no
  /// replicated objects to send through: nothing.
  virtual void SetPersistentNodeValue(uint32_t /*netHandle*/, uint64_t /*nodeKey*/, uint32_t /*ownerId*/,
                                      uint32_t /*value*/) {}

  /// The manager, or null before the game made it.
  static NetManagerBase* GetInstance();
  static bool Exists() { return GetInstance() != nullptr; }
  /// Makes the manager the process's one (the game's creation; a test's own manager, and
  /// null after it).
  static void SetInstance(NetManagerBase* manager);

  /// The layer is active: from a successful start until its termination completes.
  static bool IsOnline();
  /// Online and master of the session object.
  static bool IsHost();
  /// Online and holding a duplica of the session object.
  static bool IsClient();
  static bool IsOffline() { return !IsOnline(); }

  /// Makes, each only when missing: the session manager, the pause release, the
  /// communication layer and the debugger; then initialises the session manager.
  void InitializeBase();
  /// Starts the layer for the session manager's link type and, on success, installs the
  /// call-approval hook and lets the debugger count the kit's operations.
  bool StartComLayer();
  /// The debugger stops counting, then the layer stops.
  void StopComLayer();

  /// Host or client only: the callback runs once the instance's replicated object resolves.
  void QueueInstanceCallback(Instance& instance, NetInstanceCallback& callback);
  /// Runs the instance's queued callbacks when its replicated object is valid and drops them
  /// in every case.
  void RunInstanceCallbacks(Instance* instance);
  /// Drops the first pair of the callback (its owner is going).
  void DropInstanceCallback(NetInstanceCallback& callback);
  /// Host or client only: the object waits for its initialisation.
  void QueuePendingObject(NetObject* object);

  /// A loading wait's network step: when more than 33 ms passed since the last step, the
  /// three frame steps online, the update alone offline.
  void PumpIfDue();
  /// A window wait's tick of the layer, when online and more than 250 ms since its last.
  void KeepComLayerAlive();

  NetComLayer* GetComLayer() { return comLayer_; }
  /// The network's own requester at the pause manager (it acts on none of the codes).
  PauseManager::Object& GetPauseRequester() { return pauseRequester_; }
  /// Withdraws the network's pause request when invoked; null before InitializeBase.
  PauseRelease* GetPauseRelease() { return pauseRelease_.get(); }
  /// What the keep-alive thread's dispatches leave for the main thread: run by the
  /// pre-update after its tick.
  NetDeferredCalls& GetDeferredCalls() { return deferred_; }
  uint8_t GetPhaseBits() const { return phaseBits_; }
  uint64_t GetFrameDelta() const { return frameDelta_; }
  size_t GetPendingObjectCount() const { return pendingObjects_.size(); }
  size_t GetInstanceCallbackCount() const { return instanceCallbacks_.size(); }
  /// The layer is running (active, state word 0).
  bool IsRunning() const;

 protected:
  /// The derived manager makes its own kind before InitializeBase runs.
  void SetSessionManager(NetSessionManagerBase* sessions) { sessionManager_ = sessions; }
  /// What the role queries read: whether the layer is active, and the kit's role of this
  /// station for the session object (Corvane::Session's kRole values). A test's manager
  /// answers its own.
  virtual bool IsComLayerActive() const;
  virtual uint32_t GetLocalRole() const;

 private:
  struct InstanceCallbackPair {
    Instance* instance;
    NetInstanceCallback* callback;
  };

  /// Online, and the station's role is `role`.
  static bool HasOnlineRole(uint32_t role);
  void ReleasePause(dtp::SessionEvent event, void* data);
  void OnPauseEvent(unsigned /*code*/) {}
  void ProcessPendingObjects();

  NetSessionManagerBase* sessionManager_ = nullptr;
  std::unique_ptr<Callback2P<NetManagerBase, void, dtp::SessionEvent, void*>> pauseRelease_;
  Callback1P<NetManagerBase, void, unsigned> pauseRequester_{this, &NetManagerBase::OnPauseEvent};
  NetComLayer* comLayer_ = nullptr;
  NetDebugger* debugger_ = nullptr;
  std::vector<InstanceCallbackPair> instanceCallbacks_;
  /// The callbacks of the run in progress (null between runs).
  std::vector<NetInstanceCallback*>* runningCallbacks_ = nullptr;
  std::vector<Corvane::DOHandle> pendingObjects_;
  NetDeferredCalls deferred_;
  uint64_t frameDelta_ = 0;
  uint64_t lastUpdateTime_ = 0;
  uint8_t phaseBits_ = 0;
};

}  // namespace zyn
