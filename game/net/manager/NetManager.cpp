/*
 * Runs the game's side of the network each frame, decides which instances get a replicated object,
 * and moves the host role between stations. A host change starts in StartMigration, which moves
 * the session first; its result arrives in OnMigrationTaskDone, which hands over the masters
 * through MigrateObjects. Hand-overs still in progress are counted in outstandingSteps_, and that
 * count keeps IsSessionBusy true, which in turn bars another migration until it falls to zero.
 */
#include "game/net/manager/NetManager.h"

#include "game/net/character/NetPlayer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/extrapolation/EDataSetTemplate.h"
#include "game/net/instances/NetExtrapolatedPos.h"
#include "game/net/manager/NetGameObjects.h"
#include "game/net/objects/NetGame.h"
#include "game/net/objects/NetObject.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/MigrationContext.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/facade/KitDOCore.h"
#include "net/objects/facade/ProductFacade.h"

namespace zyn {
namespace {

struct HostCandidate {
  Corvane::DuplicatedObject* station;
  bool eligible;
  uint32_t order;
};

// Eligible before not eligible, then the smaller order value.
bool CompareHostCandidates(const HostCandidate& a, const HostCandidate& b) {
  if (a.eligible != b.eligible) return a.eligible;
  return a.order < b.order;
}

// False drops the station from the choice altogether, which happens when it has no known player or
// the player's state is rejected. A station that is merely not eligible stays in the list as a
// last resort.
bool FillHostCandidate(Corvane::DuplicatedObject& station, bool lateStatesBarred, HostCandidate& candidate) {
  HostCandidateFacts facts;
  if (!GetNetGameObjects().FindPlayerOfStation(station.PeekHandle().GetObjectId(), facts)) return false;
  if (facts.sessionState == NetManager::kStateRejected) return false;
  // States 6 to 8 count as late, and they cost eligibility only when the session flag is set. A
  // player in state 7 is then not eligible but is otherwise a normal candidate, while state 5 is
  // not eligible either way.
  const bool late = facts.sessionState >= NetManager::kStateLateFirst && facts.sessionState <= NetManager::kStateLateLast;
  candidate.station = &station;
  candidate.order = facts.connectionQuality;
  candidate.eligible = facts.sessionState != NetManager::kStateNotEligible && !(lateStatesBarred && late);
  return true;
}

}  // namespace

NetManager::NetManager() = default;

// The task lists go with their member; the base then deletes the session manager and the
// rest.
NetManager::~NetManager() = default;

void NetManager::Create(NetSessionManagerBase* sessions) {
  // Ownership is taken before the first test, so both early returns delete the session manager
  // that was passed in.
  std::unique_ptr<NetSessionManagerBase> owned(sessions);
  if (GetInstance() != nullptr) return;
  auto* manager = new (std::nothrow) NetManager;
  // The instance is registered before it is initialised, so code that runs during Initialize can
  // already find the manager through GetInstance.
  SetInstance(manager);
  if (manager == nullptr) return;
  manager->SetSessionManager(owned.release());
  manager->Initialize();
}

// InitializeBase makes the base's session manager when Create was given none.
void NetManager::Initialize() { InitializeBase(); }

bool NetManager::StartNetwork() {
  if (!StartComLayer()) return false;
  ApplyNetworkTuning();
  return true;
}

void NetManager::ApplyNetworkTuning() {
  auto& policy = Corvane::EDataSetTemplate<NetExtrapolatedPos>::Policy();
  policy.shortestMs = kPositionMinimumMs;
  policy.longestMs = kPositionMaximumMs;
  Corvane::EDataSetTemplate<NetExtrapolatedPos>::Tolerance().SetConstant(kPositionError);
  GetNetGameObjects().TunePlayerDataSets(kPlayerMinimumMs, kPlayerMaximumMs);
  Corvane::ProductFacade* facade = Corvane::ProductFacade::GetInstance();
  // The dataset tuning above is already in force at this point; without a facade or its core only
  // the flush job is left out.
  if (facade == nullptr || facade->GetKitDOCore() == nullptr) return;
  ScopedKitLock hold(GetComLayer());
  // The flush job looks at the clock every 50 ms (its fixed period); made when missing.
  Corvane::BundlingPolicy& bundling = facade->GetKitDOCore()->GetProtocols().GetBundlingPolicy();
  // The test keeps a second StartNetwork from starting the job again.
  if (!bundling.IsFlushJobRunning()) bundling.StartFlushJob();
}

void NetManager::SetPersistentNodeValue(uint32_t netHandle, uint64_t nodeKey, uint32_t ownerId, uint32_t value) {
  NetInstance* object = NetInstance::Find(netHandle);
  const Instance* owner = FindInstanceByIntroID(ownerId);
  // The value is dropped unless both the replicated instance and the graph's owner can be found
  // here. The cast hands the unsigned word on as a signed one, so 0xFFFFFFFF arrives as -1.
  if (object != nullptr && owner != nullptr) object->SetPersistentNodeValue(*owner, nodeKey, static_cast<int32_t>(value));
}

int32_t NetManager::AddTask(NetTask* task, bool serial) { return tasks_.Add(task, serial); }

void NetManager::ClearPlayerNetCaches() {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    // The cached pointer does not own the object, and a network pump may remove that object.
    // Clearing it after the base's work in both PreUpdate and PostUpdate keeps a stale pointer
    // from being used in the rest of the frame.
    if (Player* player = players.GetPlayer(i)) player->netPlayer = nullptr;
  }
}

void NetManager::PreUpdate() {
  NetManagerBase::PreUpdate();
  ClearPlayerNetCaches();
}

void NetManager::PostUpdate() {
  NetManagerBase::PostUpdate();
  ClearPlayerNetCaches();
}

void NetManager::Update() {
  NetManagerBase::Update();
  tasks_.Step();
  // The engine's allocators keep no per-frame maintenance of their own: a level load
  // needs nothing more here.
}

NetObject* NetManager::CreateInstanceNetObject(Instance* instance, bool flag) {
  if (instance == nullptr || instance->objectData == nullptr || instance->objectData->netProperties == nullptr) {
    return nullptr;
  }
  NetSessionManagerBase* sessions = GetSessionManager();
  if (sessions == nullptr || sessions->GetSessionObject() == nullptr) return nullptr;
  NetGameObjects& objects = GetNetGameObjects();
  switch (instance->objectData->netProperties->mode) {
    case kModePlayerCharacter:
      // Host and client both replicate their own player's character, whereas the modes below are
      // left to the host alone.
      if (!IsHost() && !IsClient()) return nullptr;
      return NetPlayer::CreateForLocalPlayer(*instance);
    case kModeHostReplicated:
    case kModeHostReplicatedToo: {
      if (!IsHost()) return nullptr;
      const Instance* parent = instance->parent;
      // Only an attached instance whose parent has mode 1 is considered for a character object; a
      // parent of mode 2 does not count. If it is not a replicated character, it still gets a
      // plain instance object.
      const bool characterPart = (instance->flags & Instance::kAttached) != 0 && parent != nullptr &&
                                 parent->objectData != nullptr && parent->objectData->netProperties != nullptr &&
                                 parent->objectData->netProperties->mode == kModeHostReplicated;
      if (characterPart && objects.IsReplicatedCharacter(*instance)) return objects.CreateCharacterObject(*instance);
      return objects.CreateInstanceObject(*instance, flag);
    }
    default:
      return nullptr;
  }
}

bool NetManager::IsSessionBusy() {
  if (IsOffline()) return false;
  NetSessionManagerBase* sessions = GetSessionManager();
  NetObject* session = sessions != nullptr ? sessions->GetSessionObject() : nullptr;
  if (session == nullptr) return false;
  return session->HasPendingOperation() || sessions->IsMigrationUnderWay() || outstandingSteps_ != 0 ||
         GetNetGameObjects().AnyPlayerWithFlag(kFlagAwaitingRejoin);
}

bool NetManager::HasEnoughPlayers() {
  NetSessionManagerBase* sessions = GetSessionManager();
  if (sessions == nullptr) return false;
  const NetSessionParams& params = sessions->GetSessionParams();
  if (params.TotalFilled() < kMinimumPlayers) return false;
  // The sign-in is asked for only when the session is a store session; with any other link type
  // two filled places are enough.
  return params.linkType != NetSessionParams::kLinkStore || GetNetShellServices().IsUserSignedInOnline();
}

bool NetManager::IsHostReady() {
  if (!NetManagerBase::IsHostReady()) return false;
  if (!HasEnoughPlayers()) return false;
  // The session manager cannot be null here, because HasEnoughPlayers has already answered false
  // without one.
  return !GetSessionManager()->IsSessionClosing();
}

// The second argument is the manager pointer given to RegisterCallback in MigrateObjects.
void NetManager::OnMigrationCallDone(Corvane::CallContext* /*context*/, void* manager) {
  static_cast<NetManager*>(manager)->OnMigrationStepDone();
}

bool NetManager::MigrateObjects(Corvane::DOHandle station) {
  if (!IsOnline() || !IsHost() || IsSessionBusy() || !HasEnoughPlayers()) return false;
  outstandingSteps_ = 0;
  {
    ScopedKitLock hold(GetComLayer());
    // Stations stay with their own stations; every game class approves a migration.
    std::vector<Corvane::DOHandle> masters;
    // Handles are gathered first and the migrations started afterwards, so that starting one
    // cannot disturb the store while it is being walked. Each handle is resolved again below, and
    // an object that has gone in the meantime is skipped.
    for (Corvane::DOIterator it(false, true); !it.IsAtEnd(); it.Advance()) {
      if (it.GetCurrentHandle().GetClassId() != Corvane::Station::StaticClassId()) {
        masters.push_back(it.GetCurrentHandle());
      }
    }
    for (Corvane::DOHandle handle : masters) {
      Corvane::RefTemplate<Corvane::DuplicatedObject> ref(handle);
      if (!ref.IsValid()) continue;
      auto* migration = new Corvane::MigrationContext(*ref.GetTyped(), station);
      migration->RegisterCallback(&NetManager::OnMigrationCallDone, this, true);
      const bool accepted = migration->StartMigration();
      // A step still in progress is counted and flagged to release its own context when it
      // completes. Any other context is released here, so each one is given up by exactly one of
      // the two branches.
      if (accepted && migration->GetState() == Corvane::CallContext::kCallInProgress) {
        ++outstandingSteps_;
        migration->AddFlags(Corvane::CallContext::kReleaseOnCompletion);
      } else {
        // Settled at once (its callback found nothing outstanding) or refused.
        migration->Release();
      }
    }
  }
  NetSessionManagerBase* sessions = GetSessionManager();
  NetObject* session = sessions != nullptr ? sessions->GetSessionObject() : nullptr;
  if (session != nullptr && session->HasPendingOperation()) sessions->OnHostMigrationStarted();
  // True means the hand-over is still going on; false tells OnMigrationTaskDone that there is
  // nothing to wait for.
  return IsSessionBusy();
}

void NetManager::OnMigrationStepDone() {
  // A callback may arrive when nothing is counted, and the test then keeps the unsigned count from
  // wrapping from 0 to its maximum, which would leave the session busy.
  if (outstandingSteps_ > 0) --outstandingSteps_;
}

bool NetManager::StartMigration(Corvane::DOHandle station, Corvane::DOHandle target) {
  if (!IsOnline() || !IsHost() || IsSessionBusy()) return false;
  outstandingSteps_ = 0;
  // The target is stored before the session move begins, because OnMigrationTaskDone reads it as
  // soon as the result comes in.
  migrationTarget_ = target;
  return GetSessionManager()->MigrateSessionToStation(station, &migrationDone_);
}

void NetManager::OnMigrationTaskDone(NetTask* task) {
  if (task == nullptr) return;
  switch (task->GetResult()) {
    case NetTask::kResultSuccess:
      // MigrateObjects also answers false when it refuses, for example with fewer than two players
      // left, so the finished event is raised in that case too.
      if (MigrateObjects(migrationTarget_)) return;
      FinishMigration();
      return;
    case NetTask::kResultFailure:
      FinishMigration();
      return;
    default:
      return;
  }
}

void NetManager::FinishMigration() {
  if (NetSessionManagerBase* sessions = GetSessionManager()) {
    sessions->RaiseEvent(dtp::kSessionMigrationFinished, GetNetGameObjects().GetLocalPlayerInfo());
  }
}

Corvane::DuplicatedObject* NetManager::ChooseMigrationHost(bool excludeLocal) {
  if (Corvane::DOCore::GetInstance() == nullptr) return nullptr;
  NetSessionManagerBase* sessions = GetSessionManager();
  const bool lateStatesBarred = sessions != nullptr && sessions->GetSessionParams().IsSet(kSessionFlagLateStates);
  const Corvane::DOHandle local = Corvane::DOCore::GetLocalStation();
  std::vector<HostCandidate> candidates;
  ScopedKitLock hold(GetComLayer());
  // The inner block ends the iterator before the filter it uses is released.
  auto* filter = new Corvane::IsAKindOfDOFilter(Corvane::Station::StaticClassId());
  {
    Corvane::DOIterator it(&Corvane::DOCore::GetInstance()->GetStore().GetAll(), filter);
    for (; !it.IsAtEnd(); it.Advance()) {
      if (excludeLocal && it.GetCurrentHandle() == local) continue;
      HostCandidate candidate{};
      if (FillHostCandidate(*it.GetCurrent(), lateStatesBarred, candidate)) candidates.push_back(candidate);
    }
  }
  filter->Release();
  if (candidates.empty()) return nullptr;
  // Given an eligible station at 80, a not eligible one at 20 and an eligible one at 45, the
  // station at 45 is chosen. The one at 20 would win only if no station were eligible. Equal
  // candidates come out in no fixed order.
  std::sort(candidates.begin(), candidates.end(), CompareHostCandidates);
  return candidates.front().station;
}

void NetManager::OnConnectionLost(uint32_t kind) { NetGame::OnConnectionLost(kind); }

}  // namespace zyn
