#pragma once
// The game's network manager: the network manager base with the game's task lists, the
// decision which instances get a replicated object, the hand-over of masters when the host
// changes, the network tuning applied when the network starts, the reset of the players'
// cached replicated objects around the network pumps, and, while it lives, the instance
// layer's view of the replicated instances, the health components', destructibles', interact
// components', weapons', projectiles' and inventories' replicated twins, the persistent node
// values sent through the instances and the replicated players' answers to the player code
// (NetPlayerServices.h).
//
//   zyn::NetManager::Create(new GameSessions);          // once, from the game's initialisation
//   per frame: PreUpdate(); game update; PostUpdate(); Update();   // Update steps the tasks
//   zyn::StartTask(new SomeTask);                      // a multi-frame operation, serial
//   if (manager->StartNetwork()) ...                   // a session is created or joined
//   manager->StartMigration(station, target);          // host change: session, then masters
//
// Main thread only; migration steps and the migration task complete there too.

#include <cstddef>
#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/components/health/HealthReplication.h"
#include "engine/instance/uber/UberReplicas.h"
#include "game/components/neighbours/MatchNeighbour.h"
#include "game/components/neighbours/NetComponentNeighbour.h"
#include "game/net/components/NetComponentTwins.h"
#include "engine/fx/EffectsNetwork.h"
#include "game/net/character/NetPlayerServices.h"
#include "game/net/components/NetDestructibleNetwork.h"
#include "game/net/components/NetEffectsNetwork.h"
#include "game/net/components/NetFlagMatch.h"
#include "game/net/components/NetHealthReplication.h"
#include "game/net/components/NetInteractNetwork.h"
#include "game/net/components/NetWeaponNetwork.h"
#include "game/net/components/ProjectileNetwork.h"
#include "game/physics/components/DestructibleParts.h"
#include "game/net/instances/InstanceUberReplicas.h"
#include "game/net/instances/ReplicatedInstanceObjects.h"
#include "game/net/inventory/NetInventoryNetwork.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetTaskLists.h"

namespace Corvane {
class CallContext;
}  // namespace Corvane

namespace zyn {

class NetManager final : public NetManagerBase {
 public:
  /// The replicated-object modes of an object's network properties.
  static constexpr uint32_t kModePlayerCharacter = 0;
  static constexpr uint32_t kModeHostReplicated = 1;
  static constexpr uint32_t kModeHostReplicatedToo = 2;
  /// A session the host may act in holds at least this many players.
  static constexpr uint32_t kMinimumPlayers = 2;
  /// The player flag of a player that has not yet re-joined after a host change.
  static constexpr uint32_t kFlagAwaitingRejoin = 11;
  /// Player session states the choice of a migration host reads.
  static constexpr uint32_t kStateNotEligible = 5;
  static constexpr uint32_t kStateRejected = 15;
  static constexpr uint32_t kStateLateFirst = 6;
  static constexpr uint32_t kStateLateLast = 8;
  /// The session flag under which players of the late states are not eligible.
  static constexpr uint32_t kSessionFlagLateStates = 10;
  /// The update intervals of the replicated instance's extrapolated position and its
  /// constant error, and those of the replicated player's datasets.
  static constexpr int64_t kPositionMinimumMs = 150;
  static constexpr int64_t kPositionMaximumMs = 1000;
  static constexpr float kPositionError = 15.0f;
  static constexpr uint32_t kPlayerMinimumMs = 333;
  static constexpr uint32_t kPlayerMaximumMs = 5000;

  NetManager();
  /// The callback, serial and parallel lists go (their flagged tasks deleted), then the base.
  ~NetManager() override;

  /// Makes the process's manager with the session manager (owned from then on; null: the
  /// base's) and initialises it, once; when one exists the session manager is deleted.
  static void Create(NetSessionManagerBase* sessions = nullptr);

  void PreUpdate() override;
  void PostUpdate() override;
  /// Through the replicated instance of the handle, for the graph owner of the intro id.
  void SetPersistentNodeValue(uint32_t netHandle, uint64_t nodeKey, uint32_t ownerId, uint32_t value) override;
  /// The base update, the task step, then the allocators' maintenance while a level loads.
  void Update() override;
  NetSessionManagerBase* GetNetSessionManager() { return GetSessionManager(); }
  /// The instance's replicated master by its object's network mode and this station's role
  /// (a player character's is the local player's NetPlayer); null offline, without a session
  /// object or network properties, or when none is made.
  NetObject* CreateInstanceNetObject(Instance* instance, bool flag) override;
  /// Not offline, a session object exists, and it has a pending operation, a host migration
  /// is under way, master hand-overs are outstanding or some player has not re-joined.
  bool IsSessionBusy() override;
  /// Host, not busy, at least two players (a store session's user signed in online) and the
  /// session not closing.
  bool IsHostReady() override;
  /// Online, host, not busy and at least two players: every master that is not a station
  /// goes to the station; whether the session is busy afterwards.
  bool MigrateObjects(Corvane::DOHandle station) override;
  /// Online, host and not busy: the session's store lobby moves to the station; once that
  /// has finished, the masters go to `target`. The session manager's answer.
  bool StartMigration(Corvane::DOHandle station, Corvane::DOHandle target) override;
  Corvane::DuplicatedObject* ChooseMigrationHost(bool excludeLocal) override;
  void OnMigrationStepDone() override;
  /// The migration task's result: 1 moves the masters (and finishes when none is left to
  /// confirm), 2 finishes at once; "finishes" raises the host-migration-finished event.
  void OnMigrationTaskDone(NetTask* task);
  /// Makes the session manager when missing, then the base's members.
  void Initialize() override;
  /// Starts the communication layer; on success the network tuning is applied.
  bool StartNetwork();
  int32_t AddTask(NetTask* task, bool serial) override;
  /// The game object's leave of a session whose connection was lost: the reason's warning,
  /// then the main menu.
  void OnConnectionLost(uint32_t kind) override;
  size_t GetTaskCount() const override { return tasks_.GetTaskCount(); }

  NetTaskLists& GetTasks() { return tasks_; }
  uint32_t GetOutstandingMigrationSteps() const { return outstandingSteps_; }
  Corvane::DOHandle GetMigrationTarget() const { return migrationTarget_; }
  /// The kit's answer to each master hand-over lands here.
  static void OnMigrationCallDone(Corvane::CallContext* context, void* manager);

 protected:
  /// What the session's player count and sign-in allow: at least two players, and for a
  /// store session the local user signed in online.
  bool HasEnoughPlayers();

 private:
  void ClearPlayerNetCaches();
  void ApplyNetworkTuning();
  void FinishMigration();

  ReplicatedInstanceObjects instanceObjects_{InstanceNetObjectsSlot().Get()};
  ScopedService<InstanceNetObjects> useInstanceObjects_{InstanceNetObjectsSlot(), instanceObjects_};
  InstanceUberReplicas uberReplicas_;
  ScopedService<UberReplicas> useUberReplicas_{UberReplicasSlot(), uberReplicas_};
  // After the replicated instances' view: the players' side forwards the rest to it.
  NetPlayerServices playerServices_;
  NetHealthReplication healthReplication_{HealthReplicationSlot().Get()};
  ScopedService<HealthReplication> useHealthReplication_{HealthReplicationSlot(), healthReplication_};
  NetDestructibleNetwork destructibleNetwork_{DestructibleNetworkSlot().Get()};
  ScopedService<DestructibleNetwork> useDestructibleNetwork_{DestructibleNetworkSlot(), destructibleNetwork_};
  NetInventoryNetwork inventoryNetwork_;
  ScopedService<NetInventoryNeighbour> useInventoryNetwork_{NetInventoryNeighbourSlot(), inventoryNetwork_};
  NetInteractNetwork interactNetwork_{NetComponentNeighbourSlot().Get()};
  ScopedService<NetComponentNeighbour> useInteractNetwork_{NetComponentNeighbourSlot(), interactNetwork_};
  NetWeaponNetwork weaponNetwork_;
  ScopedService<NetWeaponNeighbour> useWeaponNetwork_{NetWeaponNeighbourSlot(), weaponNetwork_};
  ProjectileNetwork projectileNetwork_{ProjectileNeighboursSlot().Get()};
  ScopedService<ProjectileNeighbours> useProjectileNetwork_{ProjectileNeighboursSlot(), projectileNetwork_};
  NetFlagMatch flagMatch_{MatchNeighbourSlot().Get()};
  ScopedService<MatchNeighbour> useFlagMatch_{MatchNeighbourSlot(), flagMatch_};
  NetComponentTwins componentTwins_{NetComponentNeighbourSlot().Get()};
  ScopedService<NetComponentNeighbour> useComponentTwins_{NetComponentNeighbourSlot(), componentTwins_};
  NetEffectsNetwork effectsNetwork_{EffectsNetworkSlot().Get()};
  ScopedService<EffectsNetwork> useEffectsNetwork_{EffectsNetworkSlot(), effectsNetwork_};
  NetTaskLists tasks_;
  uint32_t outstandingSteps_ = 0;
  Callback1P<NetManager, void, NetTask*> migrationDone_{this, &NetManager::OnMigrationTaskDone};
  Corvane::DOHandle migrationTarget_;
};

}  // namespace zyn
