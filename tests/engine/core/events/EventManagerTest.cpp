/*
 * Sends named events through the event manager and compares the log its listeners write with the
 * expected order of calls. A send reaches immediate listeners before it returns, while queued
 * listeners get the message in a later update step. The tests therefore alternate sends and steps
 * and look at the log in between. The event system is reached through global functions, so the
 * fixture empties the log before a test and runs the system on after it, until the test's
 * registrations are gone.
 */
#include "engine/core/events/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"

namespace {

using zyn::EventId;
using zyn::EventListener;
using zyn::Msg;

// Every listener writes "<name>:<payload int>" into one shared log.
std::vector<std::string> gCalls;

// Passes a null callback and overrides HandleEvent instead; the global listener further down does
// the opposite and gives Register a function. kRegistered is added to whatever flags a test asks
// for, so constructing the object is enough to make it hear the event.
class RecordingListener : public EventListener {
 public:
  RecordingListener(const char* name, const char* event, uint8_t flags)
      : EventListener(event, 0u, nullptr, 0, 0, flags | kRegistered), name_(name) {}
  void HandleEvent(EventId, Msg* msg) override {
    // A message sent without a payload is logged as -1 rather than read through null.
    const int* value = static_cast<const int*>(msg->GetPayload());
    gCalls.push_back(name_ + ":" + std::to_string(value != nullptr ? *value : -1));
  }

 private:
  std::string name_;
};

class EventManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    zyn::InitEventSystem();
    gCalls.clear();
  }
  void TearDown() override {
    Step();  // listeners of the test are gone: their registrations go now
    Step();
  }
  static void Step() { zyn::UpdateEventSystem(1.0f / 30.0f, 0.0f); }
  // The payload is the address of this call's own parameter, which is gone once Send returns.
  // Queued listeners read it a step later, so the tests rely on the manager keeping its own copy
  // of the bytes.
  static void Send(const char* event, int value) {
    zyn::GetEventManager()->SendByName(event, nullptr, sizeof(value), &value, 0);
  }
  static zyn::EventManager& Events() { return *zyn::GetEventManager(); }
};

TEST(EventIdTest, NamesHashCaseInsensitivelyAfterTheEventScope) {
  EXPECT_EQ(zyn::HashStringNoCase("event", 0), 0x06987924u);
  EXPECT_EQ(zyn::EventManager::MakeEventId("abc"), 0x39DA90EEu);
  EXPECT_EQ(zyn::EventManager::MakeEventId("ABC"), 0x39DA90EEu);
  // Without a name the id is 0, the same id that a later test broadcasts and expects to be
  // dropped.
  EXPECT_EQ(zyn::EventManager::MakeEventId(""), 0u);
  EXPECT_EQ(zyn::EventManager::MakeEventId(nullptr), 0u);
}

TEST_F(EventManagerTest, ImmediateListenersHearTheSendQueuedOnesTheNextStep) {
  RecordingListener immediate("immediate", "Door", EventListener::kImmediate);
  RecordingListener queued("queued", "Door", 0);
  EventListener global;
  global.global = 1;
  // Registered under another name than Door, yet it hears Door because it is global. The 1 in its
  // log entry says that the id was not zero; it is not the payload, which is 5.
  global.Register(zyn::MakeEventId("any"), 0,
                  [](EventListener*, EventId id, Msg*) { gCalls.push_back("global:" + std::to_string(id != 0)); }, 0, 0,
                  EventListener::kRegistered);

  Send("Door", 5);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"immediate:5"}));
  Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"immediate:5", "queued:5", "global:1"}))
      << "after the entry's queued listeners come the global queued ones";
  Step();
  EXPECT_EQ(gCalls.size(), 3u) << "a message is delivered once";
}

TEST_F(EventManagerTest, QueuedListenersGetMessagesInSendOrderAndSendsDuringTheStepWait) {
  struct Resender : EventListener {
    Resender() : EventListener("Ping", 0u, nullptr, 0, 0, kRegistered) {}
    void HandleEvent(EventId, Msg* msg) override {
      const int value = *static_cast<const int*>(msg->GetPayload());
      gCalls.push_back("ping:" + std::to_string(value));
      // Message 1 sends 2, 2 sends 3 and there it ends; 10 sends nothing. Each of these sends
      // happens while a step is delivering and has to wait for the next step, otherwise a listener
      // that answers its own event could keep one step running without end.
      if (value < 3) {
        const int next = value + 1;
        zyn::GetEventManager()->SendByName("Ping", nullptr, sizeof(next), &next, 0);
      }
    }
  } resender;
  Send("Ping", 1);
  Send("Ping", 10);
  Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"ping:1", "ping:10"}));
  Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"ping:1", "ping:10", "ping:2"}));
  Step();
  EXPECT_EQ(gCalls.back(), "ping:3");
}

TEST_F(EventManagerTest, AListenerDestroyedDuringDispatchIsNeverCalledAgain) {
  struct SelfDestroying : EventListener {
    explicit SelfDestroying(uint8_t flags) : EventListener("Boom", 0u, nullptr, 0, 0, kRegistered | flags) {}
    void HandleEvent(EventId, Msg*) override {
      gCalls.push_back("self");
      delete this;
    }
  };
  // The order is the same in both rounds, but the delivery differs: immediate listeners are called
  // inside Send, queued ones inside Step. The second message matters most in the queued round, as
  // it is already waiting when the first one destroys its listener.
  for (uint8_t flags : {uint8_t{EventListener::kImmediate}, uint8_t{0}}) {
    gCalls.clear();
    RecordingListener other("other", "Boom", flags);  // registered first: called after
    // Has to be on the heap, as it deletes itself on its first message; no pointer is kept because
    // it would dangle after that.
    new SelfDestroying(flags);
    Send("Boom", 1);
    Send("Boom", 2);
    Step();
    Send("Boom", 3);
    Step();
    Step();
    const std::vector<std::string> expected = {"self", "other:1", "other:2", "other:3"};
    EXPECT_EQ(gCalls, expected) << (flags != 0 ? "immediate" : "queued");
  }
}

TEST_F(EventManagerTest, RemovingTheLastListenerDropsTheEntryAndItsQueuedMessages) {
  const EventId id = zyn::MakeEventId("Lonely");
  zyn::ObjectPool& messages = Events().Pools().Pool(zyn::EventSysObjMgr::kMsgPool);
  // Counts are compared with this baseline, so messages already alive in the pool do not disturb
  // the test.
  const uint32_t liveBefore = messages.LiveCount();
  {
    RecordingListener queued("queued", "Lonely", 0);
    ASSERT_NE(Events().FindEntry(id), nullptr);
    Send("Lonely", 1);
    Send("Lonely", 2);
    EXPECT_EQ(messages.LiveCount(), liveBefore + 2) << "kept for the next step";
  }
  // The listener is gone but its two messages are still queued. This step must drop the entry
  // without calling anyone, and the messages are checked for their return to the pool after one
  // more step.
  Step();
  EXPECT_EQ(Events().FindEntry(id), nullptr);
  EXPECT_TRUE(gCalls.empty()) << "the destroyed listener got nothing";
  Step();
  EXPECT_EQ(messages.LiveCount(), liveBefore);
}

TEST_F(EventManagerTest, EventsWithoutListenersOrIdAreDroppedAndTheCurrentEventIsSetOnlyDuringDispatch) {
  struct Watcher : EventListener {
    Watcher() : EventListener("Watched", 0u, nullptr, 0, 0, kRegistered | kImmediate) {}
    void HandleEvent(EventId id, Msg* msg) override {
      seen = zyn::GetEventManager()->CurrentEvent() == id;
      userWord = msg->userWord;
    }
    bool seen = false;
    uint32_t userWord = 0;
  } watcher;
  zyn::ObjectPool& messages = Events().Pools().Pool(zyn::EventSysObjMgr::kMsgPool);
  const uint32_t liveBefore = messages.LiveCount();
  Send("Unheard", 1);
  Events().Broadcast(0, nullptr, 0, nullptr, 0);
  // The listener is immediate, so its fields can be checked without a step. There is no payload
  // here: the user word 77 travels in the message itself.
  Events().BroadcastByName("Watched", nullptr, 0, nullptr, 77);
  EXPECT_TRUE(watcher.seen);
  EXPECT_EQ(watcher.userWord, 77u);
  EXPECT_EQ(Events().CurrentEvent(), 0u);
  Step();
  EXPECT_EQ(messages.LiveCount(), liveBefore);
}

TEST_F(EventManagerTest, NothingIsDeliveredInStreamingOnlyFrames) {
  // Static so that the lambda can read it without a capture. The assignment below sets it on every
  // run, since a static keeps its last value if the test is repeated.
  static bool streamingOnly;
  streamingOnly = true;
  zyn::SetStreamingOnlyQuery([] { return streamingOnly; });
  RecordingListener immediate("immediate", "Door", EventListener::kImmediate);
  RecordingListener queued("queued", "Door", 0);
  Send("Door", 1);
  Step();
  EXPECT_TRUE(gCalls.empty());
  streamingOnly = false;
  // Message 1 must not turn up late: the log holds only the two calls for message 2.
  Send("Door", 2);
  Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"immediate:2", "queued:2"}));
  // The query is set outside the fixture, which does not reset it, so it is cleared here for the
  // tests that follow.
  zyn::SetStreamingOnlyQuery(nullptr);
}

TEST_F(EventManagerTest, TheEventStepCountsFramesAndKeepsTheFrameTime) {
  const uint32_t before = zyn::GetSystemObjectState().frameCounter;
  zyn::UpdateEventSystem(0.05f, 0.0f);
  EXPECT_EQ(zyn::GetSystemObjectState().frameCounter, before + 1);
  EXPECT_FLOAT_EQ(zyn::GetSystemObjectState().frameTime, 0.05f);
  EXPECT_EQ(zyn::DrawGameRender(), 0) << "no game render object in the engine core alone";
}

}  // namespace
