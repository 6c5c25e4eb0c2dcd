// The communication layer: what its construction sets in the kit (its blocks on the game
// heap among them) and gives back, a start and its state steps through the termination, a
// store session refused without the store's transport, a failed start cleaned up by the
// ticks, a stop of a layer never started, and the call-approval hook for duplicas that are
// not ready.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/memory/MemorySystem.h"
#include "game/net/objects/NetObject.h"
#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetOperationApproval.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/store/SteamSocketContext.h"
#include "game/net/store/SteamTransportAdapter.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/log/Log.h"
#include "net/kit/memory/MemoryManager.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/MasterStationRef.h"
#include "net/objects/facade/NetKit.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/streams/StreamSettings.h"
#include "platform/store/InProcessStore.h"
#include "platform/store/StoreNetworking.h"
#include "tests/game/net/session/NetSessionWorld.h"
#include "tests/game/net/session/PendingObjects.h"

namespace session_test {
namespace {

using zyn::NetComLayer;

// No NetSessionWorld is made here, so the layer's constructor alone accounts for what is read
// inside the inner scope. The closing brace destroys the layer, and the two checks after it
// compare the process-wide settings with the values saved before it existed.
TEST(NetComLayerTest, ConstructionConfiguresTheKitAndTheLayerGivesTheCompressionBack) {
  Corvane::StreamSettings& stream = Corvane::StreamSettings::ForType(Corvane::kStreamTypeDO);
  Corvane::CompressionAlgorithm* before = stream.compression;
  const Corvane::MemoryManager::AllocationHook allocateBefore = Corvane::MemoryManager::GetAllocationHook();
  {
    NetComLayer layer;
    EXPECT_NE(Corvane::MemoryManager::GetAllocationHook(), allocateBefore) << "kit blocks come from the game heap";
    // The count is taken after the layer is built, so blocks the layer itself holds stay out of
    // the difference: one allocation gives liveBefore + 1, and freeing it gives liveBefore again.
    const int32_t liveBefore = zyn::GameHeap().GetLiveBlocks();
    void* block = Corvane::MemoryManager::Allocate(Corvane::MemoryManager::GetDefault(), 24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % NetComLayer::kKitBlockAlignment, 0u);
    EXPECT_EQ(zyn::GameHeap().GetLiveBlocks(), liveBefore + 1);
    Corvane::MemoryManager::Free(Corvane::MemoryManager::GetDefault(), block);
    EXPECT_EQ(zyn::GameHeap().GetLiveBlocks(), liveBefore);
    EXPECT_EQ(layer.GetState(), NetComLayer::kStateStopped);
    EXPECT_FALSE(layer.IsActive());
    EXPECT_FALSE(layer.HasKeepAliveThread());
    EXPECT_FALSE(Corvane::IsSchedulerThreadEnabled());
    EXPECT_FALSE(Corvane::IsThreadSafetyEnabled());
    EXPECT_EQ(Corvane::GetConnectionMode(), Corvane::kConnectionModeDirect);
    EXPECT_EQ(Corvane::GetConnectionTimeout(), NetComLayer::kDefaultJoinTimeoutMs);
    EXPECT_EQ(stream.maxTransmissions, 20u);
    EXPECT_EQ(stream.pingPeriod, 1000u);
    EXPECT_EQ(stream.maxSilence, 5000u);
    EXPECT_NE(stream.compression, nullptr);
    // Both checks are needed: if the constructor had left the old pointer in place, the comparison
    // after the scope would pass without anything having been restored.
    EXPECT_NE(stream.compression, before);
    EXPECT_EQ(Corvane::EventLog::GetInstance().GetDevice(), nullptr) << "the kit's events are discarded";
  }
  EXPECT_EQ(stream.compression, before);
  EXPECT_EQ(Corvane::MemoryManager::GetAllocationHook(), allocateBefore) << "given back";
}

// Stop only asks for the end; later ticks carry it out. The states passed are running, stop
// requested, terminating, terminated and stopped, so an owner must go on ticking after Stop until
// Tick returns false.
TEST(NetComLayerTest, AStartRunsUntilTheTerminationCompletesThenStops) {
  NetSessionWorld world;
  NetComLayer& layer = world.Layer();
  ASSERT_TRUE(world.Start());
  EXPECT_EQ(layer.GetState(), NetComLayer::kStateRunning);
  EXPECT_TRUE(layer.IsActive());
  EXPECT_TRUE(layer.HasKeepAliveThread());
  EXPECT_EQ(layer.GetLastTickTime(), NetSessionWorld::kStartMs);
  EXPECT_FALSE(layer.Start(zyn::NetSessionParams::kLinkLan)) << "a facade exists";
  EXPECT_TRUE(layer.Tick());

  layer.Stop();
  EXPECT_FALSE(layer.HasKeepAliveThread()) << "the thread ends before the termination";
  EXPECT_EQ(layer.GetState(), NetComLayer::kStateStopRequested);
  EXPECT_TRUE(zyn::NetManagerBase::IsOnline()) << "online until the termination completes";
  EXPECT_TRUE(layer.Tick());
  // One tick may carry the termination past its first state, so the check is a lower bound and
  // relies on the states being numbered in the order they are reached. If the layer is already
  // terminated, the loop below runs no times.
  EXPECT_GE(layer.GetState(), NetComLayer::kStateTerminating);
  // The deadline uses real time, so a termination that never completes ends in the state assertion
  // below instead of an endless loop.
  const auto deadline = std::chrono::steady_clock::now() + NetSessionWorld::kStopDeadline;
  while (layer.GetState() == NetComLayer::kStateTerminating && std::chrono::steady_clock::now() < deadline) {
    EXPECT_TRUE(zyn::NetManagerBase::IsOnline());
    layer.Tick();
  }
  ASSERT_EQ(layer.GetState(), NetComLayer::kStateTerminated);
  EXPECT_FALSE(zyn::NetManagerBase::IsOnline()) << "the completion made the layer inactive";
  EXPECT_FALSE(layer.Tick()) << "the facade is deleted";
  EXPECT_EQ(layer.GetState(), NetComLayer::kStateStopped);
  EXPECT_EQ(layer.GetFacade(), nullptr);
  EXPECT_FALSE(layer.Tick());

  ASSERT_TRUE(world.Start()) << "a stopped layer starts again";
  EXPECT_TRUE(layer.HasKeepAliveThread());
}

TEST(NetComLayerTest, AStoreSessionNeedsTheStoresTransport) {
  NetSessionWorld world;
  platform::ScopedStoreNetworking noStore(nullptr);
  world.manager.GetSessionManager()->GetSessionParams().linkType = zyn::NetSessionParams::kLinkStore;
  // The refusal comes before anything needs terminating: the layer is still stopped and has no
  // facade. A start that fails because the kit already has a facade leaves kStateStopRequested
  // instead.
  EXPECT_FALSE(world.Start());
  EXPECT_EQ(world.Layer().GetState(), NetComLayer::kStateStopped);
  EXPECT_EQ(world.Layer().GetFacade(), nullptr);
  EXPECT_FALSE(zyn::NetManagerBase::IsOnline());
}

TEST(NetComLayerTest, AStoreSessionRunsOverTheStoresPeerPacketsUntilTheLayerStops) {
  // Declaration order matters. The world is destroyed first, while the store override is still
  // installed, and the override goes before the hub that owns the user it points to.
  platform::InProcessStore hub;
  platform::ScopedStoreNetworking useStore(&hub.AddUser(0x0110000100000011ull));
  NetSessionWorld world;
  world.manager.GetSessionManager()->GetSessionParams().linkType = zyn::NetSessionParams::kLinkStore;
  ASSERT_TRUE(world.Start());
  EXPECT_TRUE(zyn::NetManagerBase::IsOnline());
  EXPECT_NE(Corvane::SteamTransportAdapter::GetCurrent(), nullptr);
  // The addresses are compared to show that the kit really uses the store's adapter, not merely
  // that one exists.
  EXPECT_EQ(&Corvane::GetTransportAdapter(), Corvane::SteamTransportAdapter::GetCurrent());
  EXPECT_NE(Corvane::SteamSocketContext::Get(), nullptr) << "the kit opened its socket over the store";
  ASSERT_TRUE(world.Stop());
  // These three are reached through static getters, so anything the stop left set would still be
  // visible to later tests in the same process.
  EXPECT_EQ(Corvane::SteamTransportAdapter::GetCurrent(), nullptr);
  EXPECT_EQ(Corvane::GetSocketDriver(), nullptr);
  EXPECT_EQ(Corvane::SteamSocketContext::Get(), nullptr);
}

TEST(NetComLayerTest, AFailedStartIsTerminatedByTheTicksAndMayBeTriedAgain) {
  NetSessionWorld world;
  NetComLayer& layer = world.Layer();
  {
    Corvane::NetKit first;  // the kit keeps one facade: the layer's is the second
    ASSERT_TRUE(first.IsValid());
    EXPECT_FALSE(world.Start());
    EXPECT_FALSE(layer.IsActive());
    EXPECT_FALSE(layer.HasKeepAliveThread());
    // A failed start is not undone on the spot. The layer is inactive and has no thread, but its
    // state asks for a termination, so it must still be ticked before its facade is gone.
    EXPECT_EQ(layer.GetState(), NetComLayer::kStateStopRequested);
    ASSERT_TRUE(world.Stop());
    EXPECT_EQ(layer.GetFacade(), nullptr);
    EXPECT_TRUE(first.IsValid()) << "the first facade is untouched";
  }
  // The first facade was destroyed at the closing brace, which frees the kit's single place; the
  // same layer object then starts without being rebuilt.
  EXPECT_TRUE(world.Start());
  EXPECT_TRUE(layer.IsActive());
}

TEST(NetComLayerTest, StoppingALayerNeverStartedLeavesItStopped) {
  NetSessionWorld world;
  // With no facade there is nothing to terminate, so the request must not move the layer to
  // kStateStopRequested.
  world.manager.StopComLayer();
  EXPECT_EQ(world.Layer().GetState(), NetComLayer::kStateStopped);
  EXPECT_FALSE(world.Layer().Tick());
  EXPECT_EQ(world.Layer().GetState(), NetComLayer::kStateStopped);
}

TEST(NetCallApprovalTest, CallsToDuplicasNotReadyAreRefusedAndEverythingElsePasses) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  PendingClass& pending = PendingClass::Make();
  std::vector<std::string> journal;
  PendingObject* master = pending.Publish(1, journal);
  // The duplica is made directly, with its master named on station 9, which gives an object that
  // is not ready without a second station taking part.
  auto* duplica = static_cast<PendingObject*>(Corvane::DuplicatedObject::MakeDuplica(
      Corvane::DOHandle::Make(pending.GetClassID(), 2),
      Corvane::MasterStationRef(Corvane::DOHandle::Make(Corvane::DuplicatedObject::kStationClassId, 9), 2)));
  ASSERT_NE(duplica, nullptr);
  EXPECT_FALSE(duplica->IsReady());
  EXPECT_TRUE(master->IsReady()) << "a master is ready uninitialised";

  Corvane::CallMethodOperation toDuplica(duplica, 1, Corvane::DOHandle());
  Corvane::CallMethodOperation toMaster(master, 1, Corvane::DOHandle());
  Corvane::AddToStoreOperation notACall(duplica, Corvane::DOHandle(), false);
  EXPECT_FALSE(zyn::ApproveNetOperation(toDuplica));
  EXPECT_TRUE(zyn::ApproveNetOperation(toMaster));
  EXPECT_TRUE(zyn::ApproveNetOperation(notACall));
  // The same operation object is asked about again, so only the duplica's own state can have
  // changed the answer.
  duplica->Initialize();
  EXPECT_TRUE(zyn::ApproveNetOperation(toDuplica)) << "initialised";

  Corvane::OperationApproval& approval = Corvane::DOCore::GetInstance()->GetOperationApproval();
  // The calls above went straight to the function and would pass with no hook installed; this
  // reads what the kit itself holds. Switching the approval off leaves null there, and switching
  // it on puts the same function back.
  EXPECT_EQ(approval.GetApprovalFunction(), &zyn::ApproveNetOperation) << "the manager's start installs it";
  zyn::SetNetCallApproval(false);
  EXPECT_EQ(approval.GetApprovalFunction(), nullptr);
  zyn::SetNetCallApproval(true);
  EXPECT_EQ(approval.GetApprovalFunction(), &zyn::ApproveNetOperation);
  duplica->DeleteMain();
}

}  // namespace
}  // namespace session_test
