#include "game/net/session/NetComLayer.h"

#include "engine/core/memory/MemorySystem.h"
#include "game/net/session/KeepAliveWait.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/NetTime.h"
#include "game/net/store/SteamTransportAdapter.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/LogDevice.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/builtin/SessionOperations.h"
#include "net/objects/facade/NetKit.h"
#include "net/transport/compression/ZLibCompression.h"
#include "net/transport/network/Network.h"
#include "net/transport/streams/StreamSettings.h"
#include "platform/store/StoreNetworking.h"

namespace zyn {

class NetComLayer::NetLogDevice final : public Corvane::LogDevice {
 public:
  void Output(const Corvane::String& /*line*/) override {}
};

namespace {

// The kit's session hooks reach the session manager of the manager in force; before a
// manager exists there is no session to ask.
NetSessionManagerBase* CurrentSessionManager() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  return manager != nullptr ? manager->GetSessionManager() : nullptr;
}

void BeforeStationOperation(Corvane::SessionOperation& operation) {
  if (NetSessionManagerBase* sessions = CurrentSessionManager()) sessions->OnStationOperation(operation);
}

void AfterStationOperation(Corvane::SessionOperation& operation) {
  if (NetSessionManagerBase* sessions = CurrentSessionManager()) sessions->OnStationOperationDone(operation);
}

void ApproveJoinStep(Corvane::JoinSessionOperation& join) {
  if (NetSessionManagerBase* sessions = CurrentSessionManager()) sessions->ApproveJoin(join);
}

// The kit's blocks live on the game heap; every block keeps the release hook it was made
// under, so blocks from before the hook go back to the C library.
void* AllocateKitBlock(size_t bytes) { return GameHeap().AllocAligned(NetComLayer::kKitBlockAlignment, bytes, kMemMisc); }
void ReleaseKitBlock(void* block) { GameHeap().Free(block); }

// Set for the life of a keep-alive thread, on that thread only.
thread_local bool t_keepAliveThread = false;

// A dispatch is one pass over what is due, without waiting for more (no deadline, and none
// of the flags that keep dispatching or skip the ready jobs).
constexpr int32_t kDispatchTimeout = Corvane::Scheduler::kNoTimeout;
constexpr uint32_t kDispatchFlags = 0;

}  // namespace

void SetNetJoinTimeout(uint32_t milliseconds) { Corvane::SetConnectionTimeout(milliseconds); }

NetComLayer::NetComLayer() { ConfigureKit(); }

NetComLayer::~NetComLayer() {
  Stop();
  DeleteFacade();
  if (termination_ != nullptr) termination_->Release();
  Corvane::StreamSettings& stream = Corvane::StreamSettings::ForType(Corvane::kStreamTypeDO);
  if (stream.compression == compression_.get()) stream.compression = previousCompression_;
  if (Corvane::MemoryManager::GetAllocationHook() == &AllocateKitBlock) {
    Corvane::MemoryManager::SetAllocationHook(previousAllocate_);
    Corvane::MemoryManager::SetReleaseHook(previousRelease_);
  }
}

void NetComLayer::ConfigureKit() {
  previousAllocate_ = Corvane::MemoryManager::GetAllocationHook();
  previousRelease_ = Corvane::MemoryManager::GetReleaseHook();
  Corvane::MemoryManager::SetAllocationHook(&AllocateKitBlock);
  Corvane::MemoryManager::SetReleaseHook(&ReleaseKitBlock);
  // The kit runs on the main thread: no scheduler worker, none of its own locks.
  Corvane::SetSchedulerThreadEnabled(false);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::SetThreadedMode(false);
  Corvane::SetConnectionMode(Corvane::kConnectionModeDirect);
  Corvane::SessionOperations::SetOperationBeginHook(&BeforeStationOperation);
  Corvane::SessionOperations::SetOperationEndHook(&AfterStationOperation);
  Corvane::SessionOperations::SetJoinApprovalHook(&ApproveJoinStep);
  SetNetJoinTimeout(kDefaultJoinTimeoutMs);
  Corvane::StreamSettings& stream = Corvane::StreamSettings::ForType(Corvane::kStreamTypeDO);
  stream.maxTransmissions = kStreamMaxTransmissions;
  stream.pingPeriod = kStreamPingPeriodMs;
  stream.maxSilence = kStreamMaxSilenceMs;
  compression_ = std::make_unique<Corvane::ZLibCompression>();
  previousCompression_ = stream.compression;
  stream.compression = compression_.get();
  Corvane::EventLog::GetInstance().SetDevice(nullptr, true);
}

bool NetComLayer::Start(uint32_t linkType) {
  if (facade_ != nullptr) return false;
  // A store session runs over the store's peer packets: without a store in force it fails
  // before anything is made.
  const bool store = linkType == NetSessionParams::kLinkStore;
  if (!store && linkType != NetSessionParams::kLinkLan) return false;
  if (store && platform::GetStoreNetworking() == nullptr) return false;
  // Its driver is the kit's from its construction, so the facade's sockets open over it.
  if (store) storeTransport_ = std::make_unique<Corvane::SteamTransportAdapter>();
  Corvane::TraceLog& trace = Corvane::TraceLog::GetInstance();
  trace.SetDevice(new NetLogDevice, true);
  trace.SetLevel(trace.GetLevel() | kTraceCategories);

  facade_ = std::make_unique<Corvane::NetKit>();
  state_ = kStateRunning;
  if (!facade_->IsValid()) {
    Stop();
    return false;
  }
  if (storeTransport_ != nullptr) {
    // The facade's network registered the built-in adapter: the store's takes its place.
    Corvane::RegisterTransportAdapter(storeTransport_.get());
    if (Corvane::Network* network = Corvane::Network::GetInstance()) {
      storeTransport_->Install(network->GetConnectivityManager());
    }
  }
  lastTickTime_ = NetTimeMs();
  active_.store(true, std::memory_order_release);

  keepAliveWait_ = &KeepAliveWaitSlot().Get();
  keepAliveRunning_ = keepAlive_.Start("NetKeepAlive", &NetComLayer::KeepAliveEntry, this);
  return true;
}

void NetComLayer::Stop() {
  if (keepAliveRunning_) {
    exit_.Signal();
    keepAlive_.Join();
    keepAliveRunning_ = false;
    // A tick's sync left unconsumed must not wake the next thread at once.
    sync_.Reset();
    exit_.Reset();
  }
  if (state_ != kStateStopped && facade_ != nullptr) state_ = kStateStopRequested;
}

bool NetComLayer::Tick() {
  const bool result = StepState();
  if (!result || facade_ == nullptr) return result;
  if (keepAliveRunning_) {
    platform::ScopedLock hold(lock_);
    sync_.Signal();
    Dispatch();
  } else {
    Dispatch();
  }
  lastTickTime_ = NetTimeMs();
  return result;
}

bool NetComLayer::StepState() {
  switch (state_) {
    case kStateRunning:
    case kStateTerminating:
      return true;
    case kStateStopRequested: {
      if (termination_ == nullptr) termination_ = new Corvane::CallContext;
      termination_->Reset();
      termination_->RegisterCallback(&NetComLayer::OnTerminated, this, true);
      // The state moves first: a facade that ends at once completes inside the call.
      state_ = kStateTerminating;
      if (!facade_->Terminate(termination_)) {
        // A teardown that cannot begin will never complete: the facade counts as ended.
        active_.store(false, std::memory_order_release);
        state_ = kStateTerminated;
      }
      return true;
    }
    case kStateTerminated:
      termination_->Wait(Corvane::CallContext::kWaitForever);
      termination_->Reset();
      DeleteFacade();
      state_ = kStateStopped;
      return false;
    default:
      return false;
  }
}

void NetComLayer::DeleteFacade() {
  if (storeTransport_ != nullptr) {
    if (Corvane::Network* network = Corvane::Network::GetInstance()) storeTransport_->Uninstall(network->GetConnectivityManager());
  }
  facade_.reset();
  if (storeTransport_ == nullptr) return;
  Corvane::RegisterTransportAdapter(nullptr);
  storeTransport_.reset();
}

void NetComLayer::OnTerminated(Corvane::CallContext* /*context*/, void* layer) {
  auto* self = static_cast<NetComLayer*>(layer);
  self->active_.store(false, std::memory_order_release);
  self->state_ = kStateTerminated;
}

void NetComLayer::Dispatch() {
  if (Corvane::Core* core = Corvane::Core::GetInstance()) core->GetScheduler()->Dispatch(kDispatchTimeout, kDispatchFlags);
}

uint32_t NetComLayer::KeepAliveEntry(void* layer) { return static_cast<NetComLayer*>(layer)->RunKeepAlive(); }

bool NetComLayer::OnKeepAliveThread() { return t_keepAliveThread; }

uint32_t NetComLayer::RunKeepAlive() {
  t_keepAliveThread = true;
  uint32_t count = 0;
  for (;;) {
    switch (keepAliveWait_->Wait(exit_, sync_, kKeepAlivePeriodMs)) {
      case KeepAliveWait::Outcome::kExit:
        return 0;
      case KeepAliveWait::Outcome::kSync:
        count = 0;
        break;
      case KeepAliveWait::Outcome::kTimedOut:
        if (count < kMostKeepAliveDispatches) {
          platform::ScopedLock hold(lock_);
          Dispatch();
          ++count;
          // Release: a reader that sees the count sees the dispatch's effects before it.
          keepAliveDispatches_.fetch_add(1, std::memory_order_release);
        }
        break;
    }
  }
}

}  // namespace zyn
