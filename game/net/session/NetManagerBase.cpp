/*
 * Drives the network through each frame and answers which role this station plays. PreUpdate and
 * PostUpdate each tick the layer and set a phase bit that makes a repeat in the same frame return
 * at once; Update clears both bits, so it must close the frame. Pending objects and instance
 * callbacks are queued only while the station is host or client; Update initialises the objects,
 * and RunInstanceCallbacks takes out and runs the callbacks of one instance. The kit's store and
 * the pending list are used under the kit lock.
 */
#include "game/net/session/NetManagerBase.h"

#include <algorithm>
#include <atomic>

#include "engine/instance/Instance.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/objects/NetObject.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/session/NetComLayer.h"
#include "engine/instance/componentcore/NetInstanceCallback.h"
#include "game/net/session/NetOperationApproval.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetTime.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DOStore.h"
#include "net/objects/DOCore.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/Session.h"

namespace zyn {
namespace {

// Set once by the game's creation before any kit thread runs; acquire so that a reader on
// the keep-alive thread sees the manager whole.
std::atomic<NetManagerBase*> g_instance{nullptr};

// Walks the store's NetObjects of one side.
template <class Visit>
void ForEachNetObject(bool duplicas, Visit visit) {
  Corvane::DOCore* core = Corvane::DOCore::GetInstance();
  if (core == nullptr) return;
  Corvane::DOStore& store = core->GetStore();
  // The filter is given up through Release, not deleted. The inner scope ends the iterator first,
  // so it never outlives the filter it was given.
  auto* filter = new Corvane::IsAKindOfDOFilter(NetObject::StaticClassId());
  {
    Corvane::DOIterator it(duplicas ? &store.GetDuplicas() : &store.GetMasters(), filter);
    // The cast holds because the filter lets through only objects of the NetObject class.
    for (; !it.IsAtEnd(); it.Advance()) visit(*static_cast<NetObject*>(it.GetCurrent()));
  }
  filter->Release();
}

}  // namespace

NetManagerBase::NetManagerBase() = default;

NetManagerBase::~NetManagerBase() {
  // The debugger leaves the kit's registry while the kit is still there.
  if (debugger_ != nullptr) debugger_->DetachFromKit();
  delete sessionManager_;
  delete comLayer_;
  delete debugger_;
  sessionManager_ = nullptr;
  comLayer_ = nullptr;
  debugger_ = nullptr;
}

NetManagerBase* NetManagerBase::GetInstance() { return g_instance.load(std::memory_order_acquire); }

// The release store pairs with the acquire load in GetInstance, so the manager must be fully built
// before it is passed here.
void NetManagerBase::SetInstance(NetManagerBase* manager) { g_instance.store(manager, std::memory_order_release); }

bool NetManagerBase::IsComLayerActive() const { return comLayer_ != nullptr && comLayer_->IsActive(); }

uint32_t NetManagerBase::GetLocalRole() const { return Corvane::Session::GetLocalRole(); }

bool NetManagerBase::IsOnline() {
  const NetManagerBase* manager = GetInstance();
  return manager != nullptr && manager->IsComLayerActive();
}

bool NetManagerBase::HasOnlineRole(uint32_t role) {
  const NetManagerBase* manager = GetInstance();
  // The role is read only once the layer is active, so offline both IsHost and IsClient are false.
  return manager != nullptr && manager->IsComLayerActive() && manager->GetLocalRole() == role;
}

bool NetManagerBase::IsHost() { return HasOnlineRole(Corvane::Session::kRoleMaster); }

bool NetManagerBase::IsClient() { return HasOnlineRole(Corvane::Session::kRoleDuplica); }

// Narrower than IsOnline: a layer can be active without being in its running state. This asks the
// layer itself, so a derived class's IsComLayerActive does not change the answer.
bool NetManagerBase::IsRunning() const {
  return comLayer_ != nullptr && comLayer_->IsActive() && comLayer_->GetState() == NetComLayer::kStateRunning;
}

void NetManagerBase::InitializeBase() {
  // A session manager set earlier through SetSessionManager is kept. A second call makes nothing
  // new but initialises the session manager again.
  if (sessionManager_ == nullptr) sessionManager_ = new NetSessionManagerBase;
  if (pauseRelease_ == nullptr) {
    pauseRelease_ = std::make_unique<Callback2P<NetManagerBase, void, dtp::SessionEvent, void*>>(
        this, &NetManagerBase::ReleasePause);
  }
  if (comLayer_ == nullptr) comLayer_ = new NetComLayer;
  if (debugger_ == nullptr) debugger_ = new NetDebugger;
  sessionManager_->Initialize();
}

void NetManagerBase::ReleasePause(dtp::SessionEvent /*event*/, void* /*data*/) {
  if (PauseManager* pause = GetPauseManager()) pause->RemoveRequest(&pauseRequester_);
}

bool NetManagerBase::StartComLayer() {
  if (comLayer_ == nullptr || sessionManager_ == nullptr) return false;
  if (!comLayer_->Start(static_cast<uint32_t>(sessionManager_->GetSessionParams().linkType))) return false;
  // SetNetCallApproval does nothing while the kit has no object core, so it follows the successful
  // start.
  SetNetCallApproval(true);
  if (debugger_ != nullptr) {
    ScopedKitLock hold(comLayer_);
    debugger_->AttachToKit();
  }
  return true;
}

void NetManagerBase::StopComLayer() {
  if (comLayer_ == nullptr) return;
  if (debugger_ != nullptr) {
    // This lock ends with the block, before Stop is called.
    ScopedKitLock hold(comLayer_);
    debugger_->DetachFromKit();
  }
  comLayer_->Stop();
}

void NetManagerBase::PreUpdate() {
  if ((phaseBits_ & kPhasePreUpdate) != 0) return;
  phaseBits_ |= kPhasePreUpdate;
  if (comLayer_ != nullptr) comLayer_->Tick();
  ScopedKitLock hold(comLayer_);
  // Deferred calls run even when the layer is not running; only the walk over the duplicas depends
  // on that.
  deferred_.Run();
  if (!IsRunning()) return;
  ForEachNetObject(true, [](NetObject& object) {
    object.RefreshDataSets();
    object.PreUpdate();
  });
}

void NetManagerBase::PostUpdate() {
  if ((phaseBits_ & kPhasePostUpdate) != 0) return;
  phaseBits_ |= kPhasePostUpdate;
  if (IsRunning()) {
    // Masters publish before the tick below, so that tick already finds this frame's changes. The
    // lock is released before it.
    ScopedKitLock hold(comLayer_);
    ForEachNetObject(false, [](NetObject& object) { object.PostUpdate(); });
  }
  if (comLayer_ != nullptr) comLayer_->Tick();
}

void NetManagerBase::Update() {
  const uint64_t now = NetTimeMs();
  // With the last update at 1000 and now at 1016, the delta is 16.
  frameDelta_ = now - lastUpdateTime_;
  lastUpdateTime_ = now;
  if (sessionManager_ != nullptr) sessionManager_->Update();
  ProcessPendingObjects();
  phaseBits_ = 0;
}

void NetManagerBase::QueuePendingObject(NetObject* object) {
  if (!IsHost() && !IsClient()) return;
  // A null object gives an empty handle. It signals the error and is queued all the same;
  // ProcessPendingObjects then finds its reference invalid and drops it.
  Corvane::DOHandle handle = object != nullptr ? object->PeekHandle() : Corvane::DOHandle();
  if (handle.GetValue() == 0) Corvane::SignalErrorCode(kErrorEmptyHandle);
  // The keep-alive thread's dispatch queues here too: the list is kept under the kit lock.
  ScopedKitLock hold(comLayer_);
  pendingObjects_.push_back(handle);
}

// Walks the whole list once per priority, so order of priority beats order of queueing: with a
// priority 0 object queued before a priority 1 object, the second is initialised first. An object
// that is not yet relevant, or that Initialize leaves uninitialised, stays for a later Update.
void NetManagerBase::ProcessPendingObjects() {
  if (!IsRunning()) return;
  ScopedKitLock hold(comLayer_);
  if (pendingObjects_.empty()) return;
  for (const int8_t pass : kInitPasses) {
    auto done = [pass](Corvane::DOHandle handle) {
      // A handle that no longer names a NetObject is dropped; the test records the kit's
      // error (empty reference or wrong class).
      Corvane::RefTemplate<NetObject> ref(handle);
      if (!ref.IsValid()) return true;
      NetObject& object = *ref.GetTyped();
      if (object.IsInitialized() || object.GetInitPriority() != pass || !object.IsRelevantForSession()) return false;
      object.Initialize();
      return object.IsInitialized();
    };
    pendingObjects_.erase(std::remove_if(pendingObjects_.begin(), pendingObjects_.end(), done), pendingObjects_.end());
  }
}

// Keeps plain pointers and owns neither object, so a callback that goes before its run must be
// withdrawn with DropInstanceCallback.
void NetManagerBase::QueueInstanceCallback(Instance& instance, NetInstanceCallback& callback) {
  if (!IsHost() && !IsClient()) return;
  instanceCallbacks_.push_back({&instance, &callback});
}

void NetManagerBase::RunInstanceCallbacks(Instance* instance) {
  if (instanceCallbacks_.empty() || instance == nullptr) return;
  bool valid = false;
  // A zero handle means no replicated object, so valid stays false. The lock covers only this test
  // and is not held while callbacks run.
  if (instance->netHandle != 0) {
    ScopedKitLock hold(comLayer_);
    valid = Corvane::RefTemplate<NetInstance>(Corvane::DOHandle(instance->netHandle)).IsValid();
  }
  // Callbacks may queue others: take this instance's pairs out first, then run them.
  std::vector<NetInstanceCallback*> due;
  // Captures by reference, so a copy of the predicate made by the algorithm still fills the same
  // list.
  auto mine = [&](const InstanceCallbackPair& pair) {
    if (pair.instance != instance) return false;
    due.push_back(pair.callback);
    return true;
  };
  instanceCallbacks_.erase(std::remove_if(instanceCallbacks_.begin(), instanceCallbacks_.end(), mine),
                           instanceCallbacks_.end());
  // The pairs are already erased here, so without a valid object they are dropped, not kept for
  // another try.
  if (!valid) return;
  // A callback may destroy a component whose turn comes later in this run: its drop clears
  // the entry here, so it is never run.
  std::vector<NetInstanceCallback*>* outer = runningCallbacks_;
  runningCallbacks_ = &due;
  for (size_t i = 0; i < due.size(); ++i)
    if (due[i] != nullptr) due[i]->Run(*instance);
  runningCallbacks_ = outer;
}

void NetManagerBase::DropInstanceCallback(NetInstanceCallback& callback) {
  auto it = std::find_if(instanceCallbacks_.begin(), instanceCallbacks_.end(),
                         [&](const InstanceCallbackPair& pair) { return pair.callback == &callback; });
  if (it != instanceCallbacks_.end()) instanceCallbacks_.erase(it);
  // The entry is nulled rather than erased, so the running loop's index and size stay true: if A
  // drops C during a run of A, B, C, the list becomes A, B, null.
  if (runningCallbacks_ != nullptr) std::replace(runningCallbacks_->begin(), runningCallbacks_->end(), &callback,
                                                 static_cast<NetInstanceCallback*>(nullptr));
}

void NetManagerBase::PumpIfDue() {
  const uint64_t now = NetTimeMs();
  if (comLayer_ != nullptr && comLayer_->IsActive()) {
    // Online the wait is measured from the layer's last tick, offline from the last Update. A gap
    // of 33 ms returns, 34 ms steps. All three steps run because Update re-arms the phases for the
    // frame that follows.
    if (now - comLayer_->GetLastTickTime() <= kPumpIntervalMs) return;
    PreUpdate();
    PostUpdate();
    Update();
    return;
  }
  if (now - lastUpdateTime_ <= kPumpIntervalMs) return;
  Update();
}

void NetManagerBase::KeepComLayerAlive() {
  if (comLayer_ == nullptr || !comLayer_->IsActive()) return;
  // Only ticks the layer: deferred calls and object updates wait for the next PreUpdate.
  if (NetTimeMs() - comLayer_->GetLastTickTime() > kKeepAliveIntervalMs) comLayer_->Tick();
}

}  // namespace zyn
