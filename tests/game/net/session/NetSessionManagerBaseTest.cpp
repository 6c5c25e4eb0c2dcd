// The session manager's machine and events: requests refused, held and forced, a pending
// change at its session time and an exit that holds it, leaving and cancelling by state, and
// events raised inside a subscriber or met by an unsubscription during their dispatch, and
// the voice object stepped with the session.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/net/chat/NetVoiceComBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSessionStateBase.h"
#include "game/net/session/SessionEvent.h"

namespace zyn {
namespace {

/// A state that writes what happens to it into the journal and refuses what it is told.
class JournalState final : public NetSessionStateBase {
 public:
  // The journal is kept by reference and shared by all states of a table, so its entries show the
  // order of calls across states as well as within one.
  JournalState(const char* name, std::vector<std::string>& journal) : NetSessionStateBase(name), journal_(journal) {}
  void Enter(uint16_t previous, uint16_t current) override {
    journal_.push_back(std::string("enter ") + GetName() + " " + std::to_string(previous) + ">" + std::to_string(current));
  }
  // The entry is written before the answer is given, so an exit that is held back leaves a trace
  // at every attempt. Returning false keeps the state current.
  bool Exit(uint16_t, uint16_t) override {
    journal_.push_back(std::string("exit ") + GetName());
    return !holdExit;
  }
  void Update() override { journal_.push_back(std::string("update ") + GetName()); }
  // Asking for leave writes nothing to the journal, unlike the other overrides that act, so
  // expected journals need no entries for requests.
  bool CanLeave(uint16_t) override { return !refuseLeave; }
  // Cancelling always reports success here. When a cancel request is answered false, the refusal
  // therefore comes from the manager and not from the state.
  bool Cancel() override {
    journal_.push_back(std::string("cancel ") + GetName());
    return true;
  }
  uint32_t GetFailureReason() const override { return failure; }

  bool holdExit = false;
  bool refuseLeave = false;
  uint32_t failure = 0;

 private:
  std::vector<std::string>& journal_;
};

/// The game's table: a journal state in every slot but 0.
class TableSessions final : public NetSessionManagerBase {
 public:
  void CreateStates(uint16_t) override {
    // The table is sized before any slot is filled. The loop starts at 1, which leaves slot 0
    // null, the stateless place a new manager starts from.
    SetStateCount(kGameStateCount);
    for (uint16_t id = 1; id < kGameStateCount; ++id) {
      SetState(id, std::make_unique<JournalState>(kNames[id], journal));
    }
  }
  // Valid for ids 1 to 15: slot 0 and ids past the table give a null pointer, which is
  // dereferenced here. The cast holds because CreateStates puts nothing but JournalState objects
  // in the slots.
  JournalState& State(uint16_t id) { return static_cast<JournalState&>(*GetState(id)); }
  /// Moves straight to the state.
  void MoveTo(uint16_t id) {
    // A failed ASSERT returns from this helper and not from the test that called it. Time 0 makes
    // the change due at once, so the single Update() carries it out, and clearing the journal
    // hides the entries of getting there.
    ASSERT_TRUE(RequestState(id, 0));
    Update();
    journal.clear();
  }

  std::vector<std::string> journal;

 private:
  // Indexed by state id, so the words in the expected journals can be traced back: "lobby" is 6,
  // "load" is 7 and "leave" is 15. A new state needs its name at the same position.
  static constexpr const char* kNames[kGameStateCount] = {"", "idle", "lan", "search", "create", "join", "lobby",
                                                          "load", "post", "game", "intros", "over", "round",
                                                          "level", "unload", "leave"};
};

TEST(NetSessionMachineTest, RequestsAreRefusedHeldOrForced) {
  TableSessions sessions;
  sessions.Initialize();
  EXPECT_EQ(sessions.GetStateCount(), NetSessionManagerBase::kGameStateCount);
  EXPECT_EQ(sessions.GetState(0), nullptr);
  EXPECT_EQ(sessions.GetState(16), nullptr);
  EXPECT_TRUE(sessions.IsIdle());
  EXPECT_FALSE(sessions.RequestState(16, 0)) << "out of the table";
  EXPECT_FALSE(sessions.RequestState(0, 0)) << "the current state";
  ASSERT_TRUE(sessions.RequestState(1, 0));
  EXPECT_FALSE(sessions.RequestState(1, 0)) << "the pending state";
  sessions.Update();
  // One Update() makes the change and then steps the new state. There is no exit entry, because
  // the manager leaves slot 0, which holds no state.
  EXPECT_EQ(sessions.journal, (std::vector<std::string>{"enter idle 0>1", "update idle"}));
  EXPECT_EQ(sessions.GetCurrentStateId(), 1);
  EXPECT_EQ(sessions.GetPreviousStateId(), 0);

  // From here the current state refuses to be left. The return value does not tell a refusal from
  // an accepted request, so the checks look at the pending id instead.
  sessions.State(1).refuseLeave = true;
  sessions.journal.clear();
  EXPECT_TRUE(sessions.RequestState(6, 0)) << "refused, yet answered true";
  EXPECT_EQ(sessions.GetPendingStateId(), 0) << "and nothing changed";
  // The force lasts for one request: 6 becomes pending although state 1 still refuses.
  sessions.ForceNextRequest();
  EXPECT_TRUE(sessions.RequestState(6, 0));
  EXPECT_EQ(sessions.GetPendingStateId(), 6) << "the force let it through";
  // State 1 is still current and still refuses, so this request is dropped like the first one. It
  // answers true, and the pending 6 is not replaced by 7.
  ASSERT_TRUE(sessions.RequestState(7, 0));
  EXPECT_EQ(sessions.GetPendingStateId(), 6) << "the force was used up";
}

TEST(NetSessionMachineTest, AnExitThatHoldsKeepsTheChangeUntilItAgreesAndADeadlineWaits) {
  TableSessions sessions;
  sessions.Initialize();
  sessions.MoveTo(6);
  sessions.State(6).holdExit = true;
  ASSERT_TRUE(sessions.RequestState(7, 0));
  // Every update asks the exit again, and while it holds, the old state is still stepped. Two
  // updates therefore give two pairs of "exit lobby" and "update lobby".
  sessions.Update();
  sessions.Update();
  EXPECT_EQ(sessions.GetCurrentStateId(), 6);
  EXPECT_EQ(sessions.journal, (std::vector<std::string>{"exit lobby", "update lobby", "exit lobby", "update lobby"}));
  sessions.State(6).holdExit = false;
  sessions.journal.clear();
  // Once the exit agrees, a single update does all of it in order: it leaves 6, enters 7 with the
  // ids of both, and steps 7 instead of 6.
  sessions.Update();
  EXPECT_EQ(sessions.journal, (std::vector<std::string>{"exit lobby", "enter load 6>7", "update load"}));

  // Offline the session time stays 0: a change set for a later time never comes.
  sessions.journal.clear();
  // The second argument is the session time at which the change is due. Time 0 has already been
  // reached, which is why the other requests go through at once, but 5000 has not.
  ASSERT_TRUE(sessions.RequestState(9, 5000));
  sessions.Update();
  EXPECT_EQ(sessions.GetCurrentStateId(), 7);
  EXPECT_EQ(sessions.GetPendingStateId(), 9);
}

TEST(NetSessionMachineTest, EachUpdateStepsTheCurrentVoiceObjectWhileOneLives) {
  TableSessions sessions;
  sessions.Initialize();
  // Without a voice object an update must simply skip that step. This call also comes before the
  // object is built, so it does not appear in the count of 2 below.
  sessions.Update();
  {
    // Two objects live at once to show that the later one takes over as the current one, and that
    // the earlier one is not stepped beside it.
    NetVoiceComBase older;
    NetVoiceComBase voice;
    EXPECT_EQ(NetVoiceComBase::Current(), &voice) << "the last one built";
    sessions.Update();
    sessions.Update();
    EXPECT_EQ(voice.GetUpdateCount(), 2u);
    EXPECT_EQ(older.GetUpdateCount(), 0u);
  }
  EXPECT_EQ(NetVoiceComBase::Current(), nullptr) << "gone with the object";
  // Another update after both objects have ended: a pointer kept to either would be used here.
  sessions.Update();
}

TEST(NetSessionMachineTest, LeavingFollowsTheCurrentState) {
  struct Case {
    uint16_t state;
    uint32_t failure;
    const char* cancelled;  // the state cancelled, or null
    uint16_t pending;       // the pending state after the request
  };
  // Idle, searching and already leaving change nothing, while creating and joining are cancelled
  // in place. A join that has a failure reason, 19 here, has nothing left to cancel and goes to
  // state 15 like the lobby, the game and unloading.
  const Case cases[] = {
      {1, 0, nullptr, 0},      {3, 0, nullptr, 0}, {4, 0, "cancel create", 0}, {5, 0, "cancel join", 0},
      {5, 19, nullptr, 15},    {6, 0, nullptr, 15}, {9, 0, nullptr, 15},        {14, 0, nullptr, 15},
      {15, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    TableSessions sessions;
    sessions.Initialize();
    sessions.MoveTo(c.state);
    // The reason is set after the move and before the request, since leaving state 5 depends on
    // it: with 0 the join is cancelled, with 19 the leave state becomes pending.
    sessions.State(c.state).failure = c.failure;
    sessions.RequestLeave();
    EXPECT_EQ(sessions.GetPendingStateId(), c.pending) << "state " << c.state;
    // No update follows the request, so a pending leave has not yet run the exit of the current
    // state, and the journal is empty unless Cancel() was called.
    EXPECT_EQ(sessions.journal, c.cancelled != nullptr ? std::vector<std::string>{c.cancelled} : std::vector<std::string>{})
        << "state " << c.state;
  }
  TableSessions sessions;
  sessions.Initialize();
  sessions.MoveTo(9);
  sessions.RequestLeave();
  sessions.RequestLeave();
  EXPECT_EQ(sessions.GetPendingStateId(), 15) << "a pending leave is left as it is";
}

TEST(NetSessionMachineTest, OnlySearchesCreationsAndJoinsCanBeCancelled) {
  for (uint16_t state = 1; state < NetSessionManagerBase::kGameStateCount; ++state) {
    TableSessions sessions;
    sessions.Initialize();
    sessions.MoveTo(state);
    // The cancellable range is 2 to 5, from "lan" to "join". It is wider than what RequestLeave()
    // cancels: state 3 can be cancelled by this call, yet a leave request there does nothing.
    EXPECT_EQ(sessions.CancelCurrentOperation(), state >= 2 && state <= 5) << "state " << state;
  }
}

/// A subscriber that records its calls and runs an action inside one.
struct Listener {
  // The log is held by reference and shared between listeners, so it records the order between
  // them. The callback member points back at this object, which therefore must not be moved while
  // it is subscribed.
  explicit Listener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  void On(dtp::SessionEvent event, void* data) {
    // The data pointer is written as a number and never dereferenced, which lets a test pass a
    // bare 1 and recognise it in the log.
    log.push_back(name + " " + std::to_string(event) + " " + std::to_string(reinterpret_cast<uintptr_t>(data)));
    if (action) {
      // The action is copied out and cleared before it runs. It then fires once even if it raises
      // an event that comes back to this listener, and the function being executed is not
      // destroyed under itself.
      auto run = action;
      action = nullptr;
      run();
    }
  }
  std::string name;
  std::vector<std::string>& log;
  std::function<void()> action;
  Callback2P<Listener, void, dtp::SessionEvent, void*> callback{this, &Listener::On};
};

TEST(NetSessionEventsTest, EventsRaisedInsideASubscriberComeAfterTheCurrentOneToThoseThenPresent) {
  NetSessionManagerBase sessions;
  std::vector<std::string> log;
  Listener first("first", log);
  Listener second("second", log);
  Listener late("late", log);
  sessions.Subscribe(dtp::kSessionJoined | dtp::kSessionLeft, &first.callback);
  sessions.Subscribe(dtp::kSessionJoined, &second.callback);
  // The same callback subscribed again does not get a second record. Its mask grows instead, so
  // the count stays at 2 and the callback is called once per event.
  sessions.Subscribe(dtp::kSessionLeft, &second.callback);  // ORed into its record
  EXPECT_EQ(sessions.GetSubscriptionCount(), 2u);
  // This runs while the joined event (65536) is going out. The left event (262144) raised here
  // waits until second has had the joined one. The new listener misses 65536, but is present when
  // 262144 goes out.
  first.action = [&] {
    sessions.Subscribe(dtp::kEverySessionEvent, &late.callback);
    sessions.RaiseEvent(dtp::kSessionLeft, nullptr);
  };
  sessions.RaiseEvent(dtp::kSessionJoined, reinterpret_cast<void*>(1));
  EXPECT_EQ(log, (std::vector<std::string>{"first 65536 1", "second 65536 1", "first 262144 0", "second 262144 0",
                                           "late 262144 0"}));
  log.clear();
  // Created (2048) is in neither of the two narrower masks, so first and second stay silent.
  sessions.RaiseEvent(dtp::kSessionCreated, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"late 2048 0"}) << "only the every-event mask takes it";
}

TEST(NetSessionEventsTest, ASubscriberThatUnsubscribesDuringADispatchIsNotCalledAgain) {
  NetSessionManagerBase sessions;
  std::vector<std::string> log;
  Listener first("first", log);
  Listener second("second", log);
  sessions.Subscribe(dtp::kEverySessionEvent, &first.callback);
  sessions.Subscribe(dtp::kEverySessionEvent, &second.callback);
  first.action = [&] {
    // The second listener is removed before its turn in the running dispatch, so it must be
    // skipped although its record is still there.
    EXPECT_TRUE(sessions.Unsubscribe(&second.callback));
    EXPECT_TRUE(sessions.Unsubscribe(&first.callback));
    EXPECT_FALSE(sessions.Unsubscribe(&first.callback)) << "already going";
    // By the time this event goes out both listeners have unsubscribed, so it reaches nobody and
    // the log keeps its single entry.
    sessions.RaiseEvent(dtp::kSessionLeft, nullptr);
  };
  sessions.RaiseEvent(dtp::kSessionJoined, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"first 65536 0"});
  EXPECT_EQ(sessions.GetSubscriptionCount(), 0u) << "the records went after the dispatch";
  // After the records are gone the answer is the same as for one that was already going: false,
  // with nothing changed.
  EXPECT_FALSE(sessions.Unsubscribe(&second.callback));
}

}  // namespace
}  // namespace zyn
