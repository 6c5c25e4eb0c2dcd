// The network manager base: its role queries with and without a manager, a kit or a session,
// the phase bits of the frame steps, the pumps of loading and window waits at their
// thresholds, the pending objects' priority passes, and the callbacks waiting for an
// instance's replicated object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/instance/Instance.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/objects/NetObject.h"
#include "game/net/objects/NetSessionCom.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/services/NetSessionRequests.h"
#include "game/net/session/NetComLayer.h"
#include "engine/instance/componentcore/NetInstanceCallback.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/NetSummary.h"
#include "game/net/session/SessionId.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/OperationRegistry.h"
#include "net/objects/DuplicatedObject.h"
#include "tests/game/net/session/NetSessionWorld.h"
#include "tests/game/net/session/PendingObjects.h"

namespace session_test {
namespace {

using zyn::NetManagerBase;

// The three answers are compared as a set, because online with neither host nor client is a valid
// combination: the layer runs but no session object exists yet.
struct Roles {
  bool online;
  bool host;
  bool client;
};

Roles AskRoles() { return {NetManagerBase::IsOnline(), NetManagerBase::IsHost(), NetManagerBase::IsClient()}; }

// A failure is reported at the lines in this helper, not at the caller, so the text in when is
// what tells the stages apart. IsOffline is checked as the exact opposite of IsOnline at every
// stage.
void ExpectRoles(const Roles& want, const char* when) {
  const Roles got = AskRoles();
  EXPECT_EQ(got.online, want.online) << when;
  EXPECT_EQ(NetManagerBase::IsOffline(), !want.online) << when;
  EXPECT_EQ(got.host, want.host) << when;
  EXPECT_EQ(got.client, want.client) << when;
}

// The manager is found through static functions, so the test first asserts that none is left over
// from elsewhere. The inner scope then bounds the manager's life, and the last check sees it gone.
TEST(NetManagerRolesTest, RolesFollowTheManagerTheLayerAndTheSessionObject) {
  ASSERT_FALSE(NetManagerBase::Exists());
  ExpectRoles({false, false, false}, "before any manager");
  {
    NetSessionWorld world;
    EXPECT_TRUE(NetManagerBase::Exists());
    EXPECT_EQ(NetManagerBase::GetInstance(), &world.manager);
    ExpectRoles({false, false, false}, "offline: the layer exists, inactive");
    ASSERT_TRUE(world.Start());
    ExpectRoles({true, false, false}, "online with no session object");
    EXPECT_FALSE(world.manager.IsHostReady());
    // The session is created through the kit instead of world.Host(), so that the online stage
    // without a session object can be seen first and the host role then follows from that object
    // alone.
    ASSERT_TRUE(Corvane::SessionControl::CreateSession(u"harbour", true));
    ExpectRoles({true, true, false}, "master of the session object");
    EXPECT_TRUE(world.manager.IsHostReady());
    ASSERT_TRUE(world.Stop());
    ExpectRoles({false, false, false}, "after the termination");
  }
  EXPECT_FALSE(NetManagerBase::Exists());
}

// The world has already initialised the manager once, as the count of 1 shows, so the call below
// is a repeat. A repeat must keep the three existing objects, whose addresses others may hold, but
// it does initialise the session manager again, which therefore has to bear being initialised
// twice.
TEST(NetManagerRolesTest, InitialisationMakesTheMachineryOnceAndInitialisesTheSessions) {
  NetSessionWorld world;
  CountingSessions* sessions = &world.manager.Sessions();
  zyn::NetComLayer* layer = world.manager.GetComLayer();
  zyn::NetDebugger* debugger = world.manager.GetNetDebugger();
  ASSERT_NE(sessions, nullptr);
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(debugger, nullptr);
  EXPECT_EQ(sessions->initializeCount, 1u);
  EXPECT_EQ(layer->GetState(), zyn::NetComLayer::kStateStopped);
  world.manager.InitializeBase();
  EXPECT_EQ(world.manager.GetSessionManager(), static_cast<zyn::NetSessionManagerBase*>(sessions)) << "made only when missing";
  EXPECT_EQ(world.manager.GetComLayer(), layer);
  EXPECT_EQ(world.manager.GetNetDebugger(), debugger);
  EXPECT_EQ(sessions->initializeCount, 2u);
}

// Callers may use these functions without checking for a manager first. Each query then has a
// neutral answer: kStateNone, mode 0, map -1, time 0 or false. The leave request and the
// subscription calls simply return.
TEST(NetSessionQueriesTest, NoManagerMeansNoSessionAndAManagersQueriesReadItsSessionManager) {
  ASSERT_FALSE(NetManagerBase::Exists());
  zyn::NetSessionManagerBase::Subscriber* none = nullptr;
  EXPECT_EQ(zyn::FindSessionManager(), nullptr);
  EXPECT_EQ(zyn::GetSessionStateId(), zyn::NetSessionManagerBase::kStateNone);
  EXPECT_EQ(zyn::GetSessionGameMode(), 0);
  EXPECT_EQ(zyn::GetSessionMapSelection(), -1);
  EXPECT_EQ(zyn::GetSessionTime(), 0u);
  EXPECT_FALSE(zyn::IsNetSessionBusy());
  EXPECT_FALSE(zyn::IsNetSessionActive());
  zyn::RequestSessionLeave();  // nothing to ask
  zyn::SubscribeSessionEvents(dtp::kSessionLeft, none);
  zyn::UnsubscribeSessionEvents(none);

  NetSessionWorld world;
  CountingSessions& sessions = world.manager.Sessions();
  EXPECT_EQ(zyn::FindSessionManager(), &sessions);
  sessions.GetSessionParams().gameMode = 6;
  EXPECT_EQ(zyn::GetSessionGameMode(), 6);
  EXPECT_EQ(zyn::GetSessionMapSelection(), -1) << "no map named";
  // The selection read back is the second argument, 12. Before this call the answer is -1, the
  // same as without a manager, so a caller cannot tell those two cases apart by this value.
  sessions.GetSessionParams().SetMap(0, 12);
  EXPECT_EQ(zyn::GetSessionMapSelection(), 12);
  EXPECT_EQ(zyn::GetSessionStateId(), sessions.GetCurrentStateId());

  int calls = 0;
  struct Listener {
    int* calls;
    void On(dtp::SessionEvent, void*) { ++*calls; }
  } listener{&calls};
  // The subscription is made and withdrawn by the callback's address. The callback is destroyed
  // before the world declared above it, so it has to be unsubscribed before the test ends.
  zyn::Callback2P<Listener, void, dtp::SessionEvent, void*> callback(&listener, &Listener::On);
  zyn::SubscribeSessionEvents(dtp::kSessionLeft, &callback);
  EXPECT_EQ(sessions.GetSubscriptionCount(), 1u);
  sessions.RaiseEvent(dtp::kSessionJoined, nullptr);
  sessions.RaiseEvent(dtp::kSessionLeft, nullptr);
  EXPECT_EQ(calls, 1) << "only the subscribed event";
  zyn::UnsubscribeSessionEvents(&callback);
  EXPECT_EQ(sessions.GetSubscriptionCount(), 0u);
}

// No world is made, so these are the requests in place by default. A request is refused at once
// instead of being left pending, and the confirmation answers true, so code that waits for it is
// not held up. The three calls in between return nothing and need only come back.
TEST(NetSessionQueriesTest, TheLeastSessionRequestsRefuseEveryRequestAndConfirmTheLoad) {
  zyn::NetSessionRequests& least = zyn::GetNetSessionRequests();
  zyn::SessionParameters parameters;
  parameters.kind = 2;
  EXPECT_FALSE(least.CreateSession(parameters));
  EXPECT_FALSE(least.RequestJoin(parameters));
  least.ResetSearch();
  least.RunPendingLobbyJoin();
  least.FinishLoadState();
  EXPECT_TRUE(least.ConfirmsSession());
}

TEST(NetManagerRolesTest, ThePauseReleaseWithdrawsTheNetworksPauseRequest) {
  // The pause manager is destroyed at the end only if this call made it. The inner scope ends the
  // world first, because the world's pause requester has been handed to the pause manager by
  // address.
  const bool made = zyn::PauseManager::Create() != nullptr;
  {
    NetSessionWorld world;
    NetManagerBase::PauseRelease* release = world.manager.GetPauseRelease();
    ASSERT_NE(release, nullptr) << "made by the initialisation";
    world.manager.InitializeBase();
    EXPECT_EQ(world.manager.GetPauseRelease(), release) << "made only when missing";
    zyn::PauseManager& pause = *zyn::GetPauseManager();
    pause.AddRequest(&world.manager.GetPauseRequester());
    // The pause manager is updated after each change and before IsPaused is read, so the test does
    // not depend on a request taking effect at once.
    pause.Update();
    EXPECT_TRUE(pause.IsPaused());
    // The release is called directly, as a session event would call it, and with null data:
    // withdrawing the request needs nothing from the event.
    release->Call(dtp::kSessionPlayerLeft, nullptr);
    pause.Update();
    EXPECT_FALSE(pause.HasRequesters());
    EXPECT_FALSE(pause.IsPaused());
  }
  if (made) zyn::PauseManager::Destroy();
}

TEST(NetManagerRolesTest, TheDebuggerCountsTheKitsOperationsWhileTheLayerRuns) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  PendingClass& pending = PendingClass::Make();
  std::vector<std::string> journal;
  PendingObject* crate = pending.Publish(7, journal);
  ASSERT_NE(crate, nullptr);
  zyn::NetDebugger& debugger = *world.manager.GetNetDebugger();
  // The statistics are looked up by the object's handle value, not by its address. The mask holds
  // one bit per kind of operation, at the position of the operation's number, and the counts are
  // indexed by operation first and then by station.
  const zyn::NetDebugger::OperationStats* stats = debugger.FindOperationStats(crate->PeekHandle().GetValue());
  ASSERT_NE(stats, nullptr) << "published by this station";
  EXPECT_NE(stats->mask & (1u << Corvane::kOpAddToStore), 0u);
  EXPECT_EQ(stats->counts[Corvane::kOpAddToStore][0], 1u) << "this station is the session's first";

  world.manager.StopComLayer();
  // Unregistering answers false when the callback is not registered, and the test uses that as its
  // query. It asks before world.Stop() has finished the termination, since the debugger must
  // already be out once the stop is requested.
  EXPECT_FALSE(Corvane::OperationRegistry::GetInstance()->UnregisterOperationCallback(&debugger.GetOperationCallback()))
      << "it left the kit when the layer was asked to stop";
  ASSERT_TRUE(world.Stop());
}

TEST(NetSessionObjectTest, TheSessionManagerKeepsOneSessionObjectWhileItIsInTheStore) {
  NetSessionWorld world;
  zyn::NetSessionManagerBase& sessions = *world.manager.GetSessionManager();
  EXPECT_FALSE(sessions.SetSessionObject(nullptr));
  EXPECT_EQ(sessions.GetSessionObject(), nullptr);
  ASSERT_TRUE(world.Host());
  EXPECT_NE(sessions.GetSessionCom(), nullptr) << "the session's start makes its well-known object";
  // Hosting has already filled the single place with the session's own object. Without forgetting
  // it, the first SetSessionObject below would be refused like the second.
  sessions.ForgetSessionObject();
  PendingClass& pending = PendingClass::Make();
  std::vector<std::string> journal;
  PendingObject* first = pending.Publish(1, journal);
  PendingObject* second = pending.Publish(2, journal);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_TRUE(sessions.SetSessionObject(first));
  EXPECT_FALSE(sessions.SetSessionObject(second)) << "one is kept already";
  EXPECT_EQ(sessions.GetSessionObject(), first);

  ASSERT_TRUE(first->Delete());
  // The tick lets the layer carry the deletion through before the lookup. The old object is then
  // forgotten explicitly before the next one is set, which is the order to follow when replacing
  // it.
  world.Layer().Tick();
  EXPECT_EQ(sessions.GetSessionObject(), nullptr) << "gone from the store";
  sessions.ForgetSessionObject();
  EXPECT_TRUE(sessions.SetSessionObject(second));
  EXPECT_EQ(sessions.GetSessionObject(), second);
}

TEST(NetSessionObjectTest, AHostsSessionCreatesItsCommunicationObjectOnceWhileTheKitRuns) {
  NetSessionWorld world;
  zyn::NetSessionManagerBase& sessions = *world.manager.GetSessionManager();
  // Without a running kit the call returns with nothing made, so it may be made too early without
  // harm.
  sessions.CreateSessionObject();
  EXPECT_EQ(sessions.GetSessionObject(), nullptr) << "the kit is not running";
  ASSERT_TRUE(world.Host());
  {
    // Hosting has already made the object, so this call and the one further down must both leave
    // it in place; the pointer comparison at the end would show a replacement. The braces release
    // the kit lock before the object is examined.
    zyn::ScopedKitLock hold(&world.Layer());
    sessions.CreateSessionObject();
  }
  zyn::NetSessionCom* sessionCom = sessions.GetSessionCom();
  ASSERT_NE(sessionCom, nullptr);
  EXPECT_TRUE(sessionCom->IsSettledMaster());
  // The test has set no session id and made no state request, so both sizes come from the object's
  // creation: the id has its full length and the request slots all exist from the start.
  EXPECT_EQ(sessionCom->m_SessionInfo.m_OnlineSID.Length(), zyn::kSessionIdLength);
  EXPECT_EQ(sessionCom->m_SessionRequests.m_pendingStateRequests.Size(), zyn::NetSessionCom::kStepRequestSlots);
  {
    zyn::ScopedKitLock hold(&world.Layer());
    sessions.CreateSessionObject();
  }
  EXPECT_EQ(sessions.GetSessionCom(), sessionCom) << "one per session";
}

// With the last tick at T, the first pre-update ticks the layer at T+5, and the one at T+10 is
// ignored because its bit is set. The post-update has a bit of its own, so it ticks at T+10, and
// its repeat at T+15 is ignored. The update clears both bits, and the next pre-update ticks at
// T+15.
TEST(NetManagerFrameTest, EachHookRunsOnceAFrameAndTheUpdateReArmsThem) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  const uint64_t started = world.Layer().GetLastTickTime();
  world.Advance(5);
  world.manager.PreUpdate();
  EXPECT_EQ(world.manager.GetPhaseBits(), NetManagerBase::kPhasePreUpdate);
  EXPECT_EQ(world.Layer().GetLastTickTime(), started + 5) << "the pre-update ticks the layer";
  world.Advance(5);
  world.manager.PreUpdate();
  EXPECT_EQ(world.Layer().GetLastTickTime(), started + 5) << "a second pre-update in the frame does nothing";
  world.manager.PostUpdate();
  EXPECT_EQ(world.manager.GetPhaseBits(), NetManagerBase::kPhasePreUpdate | NetManagerBase::kPhasePostUpdate);
  EXPECT_EQ(world.Layer().GetLastTickTime(), started + 10);
  world.Advance(5);
  world.manager.PostUpdate();
  EXPECT_EQ(world.Layer().GetLastTickTime(), started + 10);
  world.manager.Update();
  EXPECT_EQ(world.manager.GetPhaseBits(), 0);
  world.manager.PreUpdate();
  EXPECT_EQ(world.Layer().GetLastTickTime(), started + 15) << "re-armed";
}

TEST(NetManagerFrameTest, TheUpdateMeasuresTheFrameAndStepsTheSessions) {
  NetSessionWorld world;
  // The first update only gives the second one a time to measure from; 16 ms later the difference
  // is the frame delta of 16.
  world.manager.Update();
  world.Advance(16);
  world.manager.Update();
  EXPECT_EQ(world.manager.GetFrameDelta(), 16u);
  EXPECT_EQ(world.manager.Sessions().updateCount, 2u) << "offline too";
}

TEST(NetManagerFrameTest, MastersPublishAfterTheGameUpdateAndOnlyThem) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  PendingClass& pending = PendingClass::Make();
  std::vector<std::string> journal;
  ASSERT_NE(pending.Publish(7, journal), nullptr);
  world.manager.PreUpdate();
  EXPECT_TRUE(journal.empty()) << "the pre-update runs on duplicas only";
  world.manager.PostUpdate();
  // The whole journal is compared, so the entry proves that object 7 ran exactly once in the
  // frame, and in the post-update.
  EXPECT_EQ(journal, std::vector<std::string>{"post 7"});
}

// The interval must be exceeded, not just reached. A pump refused at 33 ms must also leave the
// start of the interval alone: a single further millisecond then makes 34 and lets the next call
// through, where a restarted interval would have counted 1.
TEST(NetManagerPumpTest, ALoadingWaitStepsTheNetworkOnlyAfterMoreThan33Ms) {
  NetSessionWorld world;
  CountingSessions& sessions = world.manager.Sessions();
  world.manager.Update();
  const uint32_t offlineBase = sessions.updateCount;
  world.Advance(NetManagerBase::kPumpIntervalMs);
  world.manager.PumpIfDue();
  EXPECT_EQ(sessions.updateCount, offlineBase) << "offline, exactly 33 ms is not enough";
  world.Advance(1);
  world.manager.PumpIfDue();
  EXPECT_EQ(sessions.updateCount, offlineBase + 1) << "offline, 34 ms: the update alone";

  ASSERT_TRUE(world.Host());
  // Hosting may have updated the sessions and ticked the layer on its own, so both starting values
  // are read again after it.
  const uint64_t ticked = world.Layer().GetLastTickTime();
  const uint32_t onlineBase = sessions.updateCount;
  world.Advance(NetManagerBase::kPumpIntervalMs);
  world.manager.PumpIfDue();
  EXPECT_EQ(sessions.updateCount, onlineBase);
  EXPECT_EQ(world.Layer().GetLastTickTime(), ticked);
  world.Advance(1);
  world.manager.PumpIfDue();
  EXPECT_EQ(sessions.updateCount, onlineBase + 1) << "online, 34 ms: the three frame steps";
  EXPECT_EQ(world.Layer().GetLastTickTime(), ticked + NetManagerBase::kPumpIntervalMs + 1);
  // The pre-update and post-update set their bits and the update clears them, so it has to come
  // last in a pump. Otherwise the next real frame would find its hooks already marked as run and
  // skip them.
  EXPECT_EQ(world.manager.GetPhaseBits(), 0) << "the update closed the pumped frame";
}

TEST(NetManagerPumpTest, AWindowWaitTicksTheLayerAfterMoreThan250Ms) {
  NetSessionWorld world;
  // The wait is far beyond the 250 ms interval, so the missing tick can only be due to the layer
  // being offline.
  world.Advance(1000);
  world.manager.KeepComLayerAlive();
  EXPECT_EQ(world.Layer().GetLastTickTime(), 0u) << "offline: nothing";
  ASSERT_TRUE(world.Host());
  const uint64_t ticked = world.Layer().GetLastTickTime();
  world.Advance(NetManagerBase::kKeepAliveIntervalMs);
  world.manager.KeepComLayerAlive();
  EXPECT_EQ(world.Layer().GetLastTickTime(), ticked);
  // As with the pump, the refused call at exactly 250 ms must not restart the wait, so 1 ms more
  // is enough for the tick at 251.
  world.Advance(1);
  world.manager.KeepComLayerAlive();
  EXPECT_EQ(world.Layer().GetLastTickTime(), ticked + NetManagerBase::kKeepAliveIntervalMs + 1);
}

TEST(NetManagerPendingTest, ReadyObjectsAreInitialisedByPriorityInOneFrame) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  PendingClass& pending = PendingClass::Make();
  std::vector<std::string> journal;
  PendingObject* low = pending.Publish(1, journal, -1);
  PendingObject* middle = pending.Publish(2, journal, 0);
  PendingObject* high = pending.Publish(3, journal, 1);
  ASSERT_TRUE(low != nullptr && middle != nullptr && high != nullptr);
  // The objects are queued from lowest to highest priority, so the expected order cannot be the
  // queue's own. The journal's init entries carry the priority, not the object's number: "init 1"
  // is object 3 and "init -1" is object 1.
  for (PendingObject* object : {low, middle, high}) world.manager.QueuePendingObject(object);
  ASSERT_EQ(world.manager.GetPendingObjectCount(), 3u);
  world.manager.Update();
  EXPECT_EQ(journal, (std::vector<std::string>{"init 1", "init 0", "init -1"}));
  EXPECT_EQ(world.manager.GetPendingObjectCount(), 0u);
  EXPECT_TRUE(low->IsInitialized() && middle->IsInitialized() && high->IsInitialized());
}

TEST(NetManagerPendingTest, ObjectsNotReadyStayAndGoneOnesAreDropped) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  PendingClass& pending = PendingClass::Make();
  std::vector<std::string> journal;
  PendingObject* outOfState = pending.Publish(1, journal);
  // Bit n of the mask stands for state index n. 0x300 has bits 8 and 9 set, so at index 0 the
  // object is not relevant and waits in the queue without being tried.
  outOfState->mask = 0x300;  // session states 8 and 9 only; the session is at state index 0
  PendingObject* holding = pending.Publish(2, journal);
  // This object is relevant and its initialisation is run, but it does not finish. It must stay
  // queued and be tried again at the next update.
  holding->holdInitialisation = true;
  PendingObject* gone = pending.Publish(3, journal);
  for (PendingObject* object : {outOfState, holding, gone}) world.manager.QueuePendingObject(object);
  ASSERT_TRUE(gone->Delete());
  world.Layer().Tick();
  // The kit's last error is cleared just before the update, so the non-zero code read afterwards
  // comes from that update meeting the deleted object's handle.
  Corvane::SignalErrorCode(0);
  world.manager.Update();
  EXPECT_EQ(journal, std::vector<std::string>{"init 0"}) << "only the relevant one ran, and it held";
  EXPECT_EQ(world.manager.GetPendingObjectCount(), 2u);
  EXPECT_FALSE(outOfState->IsInitialized());
  EXPECT_NE(Corvane::GetLastErrorCode(), 0u) << "the gone object's handle signalled the kit's error";
  holding->holdInitialisation = false;
  world.manager.Update();
  EXPECT_EQ(world.manager.GetPendingObjectCount(), 1u);
  EXPECT_TRUE(holding->IsInitialized());

  ASSERT_TRUE(world.manager.GetSessionManager()->RequestState(8, 0));
  // State 8 must be in force before this update reaches the pending objects: 0x300 & (1 << 8) is
  // 0x100, so the waiting object becomes relevant and leaves the queue in the same call.
  world.manager.Update();
  EXPECT_EQ(world.manager.GetSessionManager()->GetStateIndex(), 8u);
  EXPECT_TRUE(outOfState->IsInitialized()) << "the session reached a state of its mask";
  EXPECT_EQ(world.manager.GetPendingObjectCount(), 0u);
}

TEST(NetManagerPendingTest, NothingIsQueuedOrProcessedOutsideASession) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Start());
  PendingClass& pending = PendingClass::Make();
  std::vector<std::string> journal;
  PendingObject* object = pending.Publish(1, journal);
  ASSERT_NE(object, nullptr);
  // Publishing works as soon as the kit runs, but queueing also needs a session role. The object
  // is dropped here, not kept until a session begins, so the count of 1 further down does not
  // include it.
  world.manager.QueuePendingObject(object);
  EXPECT_EQ(world.manager.GetPendingObjectCount(), 0u) << "online but neither host nor client";
  ASSERT_TRUE(Corvane::SessionControl::CreateSession(u"harbour", true));
  world.manager.QueuePendingObject(nullptr);
  EXPECT_EQ(Corvane::GetLastErrorCode(), NetManagerBase::kErrorEmptyHandle);
  EXPECT_EQ(world.manager.GetPendingObjectCount(), 1u) << "an empty handle is kept as 0";
  world.manager.Update();
  EXPECT_EQ(world.manager.GetPendingObjectCount(), 0u) << "and dropped at the next update";
}

// Keeps the addresses in the order of the runs, so a test can check both how often the callback
// ran and for which instance.
class CountingCallback final : public zyn::NetInstanceCallback {
 public:
  void Run(zyn::Instance& instance) override { ran.push_back(&instance); }
  std::vector<zyn::Instance*> ran;
};

TEST(NetManagerInstanceCallbackTest, CallbacksRunOnceTheObjectResolvesAndAreDroppedOtherwise) {
  NetSessionWorld world;
  zyn::Instance instance;
  CountingCallback callback;
  world.manager.QueueInstanceCallback(instance, callback);
  EXPECT_EQ(world.manager.GetInstanceCallbackCount(), 0u) << "offline stores nothing";

  ASSERT_TRUE(world.Host());
  zyn::Instance other;
  CountingCallback dropped;
  // One callback may wait for several instances, and one instance for several callbacks. Of the
  // three pairs queued, dropping a callback removes the one that names it, and a run for a null
  // instance matches none, which leaves two.
  world.manager.QueueInstanceCallback(instance, callback);
  world.manager.QueueInstanceCallback(other, callback);
  world.manager.QueueInstanceCallback(instance, dropped);
  world.manager.DropInstanceCallback(dropped);
  world.manager.RunInstanceCallbacks(nullptr);
  EXPECT_EQ(world.manager.GetInstanceCallbackCount(), 2u);

  // The run takes out the pairs of this instance whether or not its object resolves. A run made
  // too early therefore loses the callback, so it must come after the instance has received its
  // handle.
  world.manager.RunInstanceCallbacks(&instance);
  EXPECT_TRUE(callback.ran.empty()) << "no replicated object: removed without running";
  EXPECT_EQ(world.manager.GetInstanceCallbackCount(), 1u) << "the other instance's pair stays";

  auto* object = Corvane::DuplicatedObject::CreateWithID(Corvane::DOCore::GetLocalStation(),
                                                         zyn::NetInstance::StaticClassId(), 40);
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(object->Publish(0));
  // The handle value is the link between the two: the run resolves it to the published object and
  // only then calls the callback.
  other.netHandle = object->PeekHandle().GetValue();
  world.manager.RunInstanceCallbacks(&other);
  EXPECT_EQ(callback.ran, std::vector<zyn::Instance*>{&other});
  EXPECT_EQ(world.manager.GetInstanceCallbackCount(), 0u);
  EXPECT_TRUE(dropped.ran.empty());
  other.netHandle = 0;
}

// The first callback of a run drops the second, as destroying its component does.
class DroppingCallback final : public zyn::NetInstanceCallback {
 public:
  // Both arguments are kept as references, so the manager and the victim must outlive this
  // callback.
  DroppingCallback(zyn::NetManagerBase& manager, zyn::NetInstanceCallback& victim) : manager_(manager), victim_(victim) {}
  // This changes the manager's list from inside RunInstanceCallbacks. The run must therefore
  // notice an entry that disappears under it; working through a copy of the pairs made beforehand
  // would still call the victim.
  void Run(zyn::Instance&) override { manager_.DropInstanceCallback(victim_); }

 private:
  zyn::NetManagerBase& manager_;
  zyn::NetInstanceCallback& victim_;
};

TEST(NetManagerInstanceCallbackTest, ACallbackDroppedDuringARunIsNotRun) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  zyn::Instance instance;
  CountingCallback victim;
  DroppingCallback dropper(world.manager, victim);
  // The dropper has to be queued first. In the other order the victim would already have run by
  // the time it is dropped, and the test would show nothing.
  world.manager.QueueInstanceCallback(instance, dropper);
  world.manager.QueueInstanceCallback(instance, victim);
  auto* object = Corvane::DuplicatedObject::CreateWithID(Corvane::DOCore::GetLocalStation(),
                                                         zyn::NetInstance::StaticClassId(), 41);
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(object->Publish(0));
  instance.netHandle = object->PeekHandle().GetValue();
  world.manager.RunInstanceCallbacks(&instance);
  EXPECT_TRUE(victim.ran.empty()) << "its component went before its turn";
  EXPECT_EQ(world.manager.GetInstanceCallbackCount(), 0u);
  instance.netHandle = 0;
}

TEST(NetSummaryTest, TheLineGivesTheRoleTheLayerAndTheObjectsByClass) {
  char line[1024];
  zyn::FormatNetSummary(line, sizeof line);
  EXPECT_STREQ(line, "[Net] no network manager");
  NetSessionWorld world;
  zyn::FormatNetSummary(line, sizeof line);
  // The line prints the layer state as its number: 4 for stopped here and 0 for running below.
  // Renumbering the states changes this text.
  EXPECT_STREQ(line, "[Net] role offline, layer state 4 (inactive), pending objects 0, tasks 0, replicated objects 0");
  ASSERT_TRUE(world.Host());
  PendingClass& pending = PendingClass::Make();
  std::vector<std::string> journal;
  world.manager.QueuePendingObject(pending.Publish(5, journal));
  world.manager.QueuePendingObject(pending.Publish(6, journal));
  zyn::FormatNetSummary(line, sizeof line);
  const std::string text = line;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. It stops before the total number of objects, because hosting makes objects of its own
  // besides the two published here.
  EXPECT_EQ(text.rfind("[Net] role host, layer state 0 (active), pending objects 2, tasks 0, replicated objects ", 0), 0u) << text;
  EXPECT_NE(text.find("PendingObject 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Session 1"), std::string::npos) << text;
  char cut[16];
  zyn::FormatNetSummary(cut, sizeof cut);
  // The expected text has 15 characters, which with the terminating zero exactly fill the 16
  // bytes. A longer line is cut and still terminated.
  EXPECT_STREQ(cut, "[Net] role host") << "cut to the buffer";
}

}  // namespace
}  // namespace session_test
