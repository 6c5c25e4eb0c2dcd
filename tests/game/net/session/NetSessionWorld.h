#pragma once
// What the network manager's tests run in: a manager of their own in force, made the way the
// game makes its one (its layer configures the kit), LAN sessions bound to the loopback on a
// port the transport picks, and the layer's clock in the test's hands. The kit itself starts
// only when a test asks, and is stopped through the layer's ticks when the world goes. The
// keep-alive thread runs but never times out: the test's thread is the only one in the kit.
//
//   NetSessionWorld world;
//   ASSERT_TRUE(world.Host());                 // started, and master of a new session
//   world.Advance(34); world.manager.PumpIfDue();

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "game/net/chat/NetTextCom.h"
#include "game/net/chat/NetVoiceCom.h"
#include "game/net/objects/NetGame.h"
#include "game/net/session/KeepAliveWait.h"
#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetTime.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/objects/session/SessionControl.h"
#include "platform/net/NetworkInterfaces.h"
#include "platform/threads/Event.h"

namespace session_test {

/// The test's clock, read by the layer and the manager (and by the keep-alive thread).
inline std::atomic<uint64_t> g_nowMs{0};
inline uint64_t TestNow() { return g_nowMs.load(std::memory_order_relaxed); }

/// A keep-alive wait that never runs out: the thread of a single-threaded test only ever wakes
/// for the layer's events, so it never dispatches beside the test's own kit calls.
class HeldKeepAliveWait final : public zyn::KeepAliveWait {
 public:
  Outcome Wait(platform::Event& exit, platform::Event& sync, uint32_t /*timeoutMs*/) override {
    return events_.Wait(exit, sync, platform::kWaitForever);
  }

 private:
  zyn::EventKeepAliveWait events_;
};

/// A session manager that counts its initialisations and updates, with the game's table of
/// empty state slots, so that requests move it through the state ids.
class CountingSessions final : public zyn::NetSessionManagerBase {
 public:
  void CreateStates(uint16_t /*count*/) override { SetStateCount(kGameStateCount); }
  void Initialize() override {
    ++initializeCount;
    NetSessionManagerBase::Initialize();
  }
  void Update() override {
    ++updateCount;
    NetSessionManagerBase::Update();
  }
  uint32_t initializeCount = 0;
  uint32_t updateCount = 0;
};

/// The game's manager as far as the base goes: its own session manager, then the base's
/// initialisation.
class TestNetManager final : public zyn::NetManagerBase {
 public:
  void Initialize() override {
    SetSessionManager(new CountingSessions);
    InitializeBase();
  }
  CountingSessions& Sessions() { return static_cast<CountingSessions&>(*GetSessionManager()); }
};

/// The world around a manager of the test's kind (the game's own, or the base's test one).
template <class Manager>
class BasicNetSessionWorld {
 public:
  /// The most time a stop may take through the layer's ticks.
  static constexpr std::chrono::seconds kStopDeadline{20};
  static constexpr uint64_t kStartMs = 100000;

  /// The session's start publishes the game's well-known objects, as the session states do
  /// when they create a session.
  static void PublishWellKnownObjects() {
    if (auto* chat = Corvane::_DO_NetTextCom::CreateWellKnown(Corvane::_DO_NetTextCom::GetWellKnownHandle())) {
      chat->Publish(0);
    }
    if (auto* voice = Corvane::_DO_NetVoiceCom::CreateWellKnown(Corvane::_DO_NetVoiceCom::GetWellKnownHandle())) {
      voice->Publish(0);
    }
    if (zyn::NetGame* game = zyn::NetGame::CreateMaster()) game->Publish(0);
    if (zyn::NetManagerBase* manager = zyn::NetManagerBase::GetInstance())
      manager->GetSessionManager()->CreateSessionObject();
  }

  BasicNetSessionWorld()
      : oldBind_(Corvane::BindAddress.Get()),
        oldPort_(Corvane::DefaultPort.Get()),
        oldConnectionTimeout_(Corvane::GetConnectionTimeout()) {
    Corvane::BindAddress.Get() = u"127.0.0.1";
    Corvane::DefaultPort.Get() = 0;
    g_nowMs = kStartMs;
    Corvane::SessionControl::AddSessionStartHook(&PublishWellKnownObjects);
    zyn::NetManagerBase::SetInstance(&manager);
    manager.Initialize();
    manager.GetSessionManager()->GetSessionParams().linkType = zyn::NetSessionParams::kLinkLan;
  }
  ~BasicNetSessionWorld() {
    Stop();
    Corvane::SessionControl::RemoveSessionStartHook(&PublishWellKnownObjects);
    zyn::NetManagerBase::SetInstance(nullptr);
    Corvane::BindAddress.Get() = oldBind_;
    Corvane::DefaultPort.Get() = oldPort_;
    Corvane::SetConnectionTimeout(oldConnectionTimeout_);
  }
  BasicNetSessionWorld(const BasicNetSessionWorld&) = delete;
  BasicNetSessionWorld& operator=(const BasicNetSessionWorld&) = delete;

  zyn::NetComLayer& Layer() { return *manager.GetComLayer(); }
  /// Starts the kit through the manager.
  bool Start() { return manager.StartComLayer(); }
  /// Starts the kit and creates a session this station masters.
  bool Host() {
    if (!Start()) {
      ADD_FAILURE() << "start";
      return false;
    }
    // A kit call of the main thread: under the layer's lock, as a keep-alive dispatch may run.
    zyn::ScopedKitLock hold(&Layer());
    if (!Corvane::SessionControl::CreateSession(u"harbour", true)) {
      ADD_FAILURE() << "session " << std::hex << Corvane::GetLastErrorCode();
      return false;
    }
    return true;
  }
  /// Stops the layer and ticks it until it has stopped; false when the deadline passed first.
  bool Stop() {
    manager.StopComLayer();
    const auto deadline = std::chrono::steady_clock::now() + kStopDeadline;
    while (Layer().GetState() != zyn::NetComLayer::kStateStopped && std::chrono::steady_clock::now() < deadline) {
      Layer().Tick();
    }
    return Layer().GetState() == zyn::NetComLayer::kStateStopped;
  }
  static void Advance(uint64_t ms) { g_nowMs.fetch_add(ms, std::memory_order_relaxed); }

 private:
  platform::ScopedInterfaceList interfaces_{
      std::vector<platform::InterfaceAddress>{{1, platform::InterfaceKind::kEthernet, {127, 0, 0, 1}, {255, 0, 0, 0}, {2, 0, 0, 0, 0, 1}}}};
  const char16_t* oldBind_;
  uint16_t oldPort_;
  uint32_t oldConnectionTimeout_;
  zyn::ScopedNetTimeSource time_{&TestNow};
  HeldKeepAliveWait heldWait_;
  zyn::ScopedService<zyn::KeepAliveWait> useHeldWait_{zyn::KeepAliveWaitSlot(), heldWait_};

 public:
  Manager manager;
};

using NetSessionWorld = BasicNetSessionWorld<TestNetManager>;

}  // namespace session_test
