// Forced interactions: where each handler is bound, the start through an object's profile
// (offline and online, a busy network object, a replicated profile, a composite's sections),
// the start and end checks against the triggering event, the commit, the replicated-profile,
// finish and cooldown tests, the advertisement controller 1 answers, the resume, the confirm
// raised only offline, the end, and a player whose state follows the events sent to her.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/interact/AdvertiseEntry.h"
#include "game/components/interact/ForcedInteractionRequest.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/player/handlers/ForcedInteraction.h"
#include "game/player/handlers/InteractExit.h"
#include "game/player/services/PlayerInteractionServices.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/FakeInteractionServices.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

namespace forced_interaction_test {

using zyn::Instance;
using zyn::InstanceHandle;

// Placements of this test's objects.
constexpr uint32_t kLeverId = 5310, kTowerId = 5311, kWingIds[3] = {5312, 5313, 5314}, kSignId = 5315;

using FakeServices = test_interaction::FakeInteractionServices;

/// Counts the confirm events raised to the hero.
class ConfirmCounter final : public zyn::EventListener {
 public:
  // Delivery has to be immediate because the tests read the count straight after the handler
  // returns, without updating the event system in between.
  explicit ConfirmCounter(const Instance& hero)
      : zyn::EventListener(zyn::ForcedInteraction::kConfirmEvent, &hero, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count; }
  int count = 0;
};

// Says yes to the composite question and 0 to other queries, which is what makes the start check
// look at the tower's sections.
uintptr_t AnswersAsComposite(Instance*, uint32_t query) { return query == zyn::kQueryIsUberComposite ? 1 : 0; }

// Holds a lever with two profiles, a fake of the interaction services, and helpers that put an
// event into controller 0's work area and ask a condition about it.
class ForcedInteractionTest : public ::testing::Test {
 protected:
  ForcedInteractionTest() : use_(zyn::PlayerInteractionServicesSlot(), services) {
    // The component array must exist before Usable adds the lever's component to it.
    zyn::InteractComponentArray().Construct("InteractComponentArray");
    open.name = "open";
    // Just "open" is replicated, so a test picks the networked or the plain path by the profile's
    // name.
    open.flags = zyn::InteractProfile::kReplicated;
    close.name = "close";
    openEntry.profile = &open;
    openEntry.index = 3;
    closeEntry.profile = &close;
    closeEntry.index = 5;
    lever = &rig.p.rig.world.Add(kLeverId);
    // "close" is listed first, so finding "open" takes a comparison of names and cannot succeed by
    // taking the first entry.
    Usable(*lever, {&closeEntry, &openEntry});
  }
  ~ForcedInteractionTest() override { zyn::InteractComponentArray().Reset(); }

  /// Gives the object an interact component listing the entries.
  static void Usable(Instance& object, std::initializer_list<zyn::InteractProfileEntry*> entries) {
    zyn::InteractComponent* component = zyn::AddFor(zyn::InteractComponentArray(), object);
    // A failed assertion leaves this helper alone, not the calling test, which would go on with an
    // object that has no entries.
    ASSERT_NE(component, nullptr);
    for (zyn::InteractProfileEntry* entry : entries) component->entries.PushBack(entry);
  }
  // The record in the activity data is the interaction she is in, and the pending one on the
  // player is what was found for her. Start fills both, the commit copies pending into the record,
  // and the resume copies the record back.
  zyn::PlayerInteractionRecord& Forced() { return rig.p.Owner().activityData->interaction; }
  zyn::PlayerInteraction& Pending() { return rig.player->interaction; }
  void Online(bool host = false) {
    rig.p.rig.neighbours.offline = false;
    rig.p.rig.neighbours.host = host;
  }

  /// The condition with the test number or operand (and the negate bit), in a new check.
  bool Holds(zyn::ConditionHandler handler, uint32_t operand, bool negate = false) {
    // A new stamp makes this a separate check, so the condition cache, which lives as long as the
    // fixture, cannot answer with a result from an earlier call.
    ++rig.sc->checkStamp;
    zyn::StateControlCondition cond = {};
    cond.operand = operand;
    cond.flags = negate ? zyn::StateControlCondition::kNegate : 0;
    return handler(rig.sc, &cache_, &cond);
  }
  /// The event of the current check carries a request for the object and profile.
  void Trigger(Instance* object, const char* profile) {
    const zyn::ForcedInteractionRequest request{object, profile};
    // The request is a local, so its bytes are copied into the block, which lives as long as the
    // fixture and can still be read when the condition runs.
    std::memcpy(block_.GetPayload(), &request, sizeof request);
    message_.payload = &block_;
    rig.sc->work.lastEvent = zyn::MakeEventId("ForceInteractStart");
    rig.sc->work.lastEventMessage = &message_;
  }
  // Leaves the event and its message stored and drops just the payload. The checks treat this
  // differently from no event at all, which NoTrigger sets up.
  void TriggerWithoutPayload() {
    Trigger(nullptr, nullptr);
    message_.payload = nullptr;
  }
  void NoTrigger() {
    // Both the id and the message go, since together they are the stored event.
    rig.sc->work.lastEvent = 0;
    rig.sc->work.lastEventMessage = nullptr;
  }
  /// A handle of the object's slot that no longer resolves.
  static InstanceHandle Stale(const Instance& object) { return {object.handle.slotIndex, object.handle.uniqueId + 1}; }

  test_activities::ActivityRig rig;
  FakeServices services;
  zyn::InteractProfile open{}, close{};
  zyn::InteractProfileEntry openEntry, closeEntry;
  Instance* lever = nullptr;

 private:
  // Private but declared after services, so the scope ends before the fake it points to is
  // destroyed.
  zyn::ScopedService<zyn::PlayerInteractionServices> use_;
  zyn::StateControlConditionCache cache_ = {};
  // Backs the payload pointer of message_; both must outlive the check that reads them.
  zyn::SafePayloadBlock16 block_;
  zyn::Msg message_;
};

// --- Where the handlers are bound --------------------------------------------------------------

zyn::ConditionHandler BoundCondition(uint32_t set, int32_t entry) {
  // The list ends at a record with id 0. An entry missing from the controller's list gives null,
  // which the binding test uses to prove absence.
  for (const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(set).conditions; r->id != 0; ++r)
    if (r->id == entry) return r->condition;
  return nullptr;
}

TEST(ForcedInteractionBindings, EachEntryIsBoundInTheControllersItsTableNames) {
  struct Condition {
    int32_t entry;
    zyn::ConditionHandler handler;
    bool in0, in1;
  };
  // The start check belongs to controller 0 alone and the advertisement to controller 1 alone; the
  // other five are shared. Binding an entry where its flag is false fails just as a missing
  // binding does.
  const Condition conditions[] = {
      {516, &zyn::ForceInteract_IsStartValid, true, false},
      {517, &zyn::ForceInteract_IsEndValid, true, true},
      {513, &zyn::ForceInteract_Commit, true, true},
      {514, &zyn::ForceInteract_IsReplicatedProfile, true, true},
      {515, &zyn::ForceInteract_IsFinished, true, true},
      {19, &zyn::ForceInteract_HasCooledDown, true, true},
      {518, &zyn::Advertise_SelectEntry, false, true},
  };
  for (const Condition& c : conditions) {
    EXPECT_EQ(BoundCondition(0, c.entry), c.in0 ? c.handler : nullptr) << "controller 0, entry " << c.entry;
    EXPECT_EQ(BoundCondition(1, c.entry), c.in1 ? c.handler : nullptr) << "controller 1, entry " << c.entry;
  }
  using test_activities::BoundHandler;
  using test_activities::Role;
  struct Activity {
    int32_t entry;
    Role role;
    zyn::StateHandler handler;
  };
  // The three activities run in different roles: the confirm is an update and repeats while its
  // state lasts, whereas resume and end run once on entering.
  const Activity activities[] = {
      {274, Role::kEnter, &zyn::ForceInteract_Resume},
      {275, Role::kUpdate, &zyn::ForceInteract_Confirm},
      {276, Role::kEnter, &zyn::ForceInteract_End},
  };
  for (const Activity& a : activities) {
    EXPECT_EQ(BoundHandler(0, a.entry, a.role), a.handler) << "controller 0, entry " << a.entry;
    EXPECT_EQ(BoundHandler(1, a.entry, a.role), nullptr) << "controller 1, entry " << a.entry;
  }
}

// --- ForcedInteraction::Start -------------------------------------------------------------------

TEST_F(ForcedInteractionTest, StartRecordsTheProfileAndSendsOnlyAReplicatedRequestThroughHerNetworkObject) {
  struct Case {
    const char* what;
    bool online, hasNet, busy;
    const char* profile;
    bool withInstance;
    bool started;
    size_t requests;
  };
  // A request goes out when she is online, has a network object, the profile is replicated and
  // there is an object to name; drop one of these and the start still succeeds without a request.
  // A busy network object refuses the start, but not offline.
  const Case cases[] = {
      {"offline", false, true, false, "open", true, true, 0},
      {"online without a network object", true, false, false, "open", true, true, 0},
      {"online, replicated profile", true, true, false, "open", true, true, 1},
      {"online, plain profile", true, true, false, "close", true, true, 0},
      {"online, busy network object", true, true, true, "open", true, false, 0},
      {"offline, busy network object does not count", false, true, true, "open", true, true, 0},
      {"no such profile", false, false, false, "lift", true, false, 0},
      {"no object", true, true, false, "open", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.p.rig.neighbours.offline = !c.online;
    services.hasNet = c.hasNet;
    services.net.busy = c.busy;
    services.requests.clear();
    Pending() = {};
    Forced() = {};
    // A filled slot reference, so that clearing it on a successful start can be seen.
    Forced().slot = {lever->handle, 4, 9};
    // The first argument is the object recorded as the partner and the second is the one whose
    // profiles are searched. That is why the row without an object still finds "open" on the
    // lever, and why a composite can be recorded while a section supplies the profile.
    const bool started = zyn::ForcedInteraction::Start(c.withInstance ? lever : nullptr, *lever, *rig.player, c.profile);
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(services.requests.size(), c.requests);
    if (c.requests != 0) {
      // The request carries the lever's id and the entry's own index 3, not its place in the
      // lever's list, which is 1.
      EXPECT_EQ(services.requests[0], (std::pair<uint32_t, uint32_t>{kLeverId, 3}));
    }
    // A refused start must leave both records as they were reset, with nothing half filled for a
    // later commit to pick up.
    if (!c.started) {
      EXPECT_FALSE(Pending().found);
      EXPECT_EQ(Forced().valid, 0);
      EXPECT_EQ(Forced().entryIndex, zyn::PlayerInteractionRecord::kNoEntryIndex);
      continue;
    }
    const zyn::InteractProfileEntry& entry = std::strcmp(c.profile, "open") == 0 ? openEntry : closeEntry;
    // With no partner the start records the zero handle in both places.
    const InstanceHandle handle = c.withInstance ? lever->handle : InstanceHandle{0, 0};
    EXPECT_TRUE(Pending().found);
    EXPECT_EQ(Pending().instance, handle);
    EXPECT_EQ(Pending().data, entry.profile);
    EXPECT_EQ(Pending().index, entry.index);
    EXPECT_EQ(Forced().object, handle);
    EXPECT_EQ(Forced().entry, entry.profile);
    // The record keeps the index in 16 bits, hence the cast.
    EXPECT_EQ(Forced().entryIndex, static_cast<uint16_t>(entry.index));
    EXPECT_EQ(Forced().valid, 1);
    EXPECT_EQ(Forced().slot.owner, (InstanceHandle{0, 0})) << "the slot reference is cleared";
    EXPECT_EQ(Forced().slot.slotKey, 0);
  }
}

// --- Entries 516 and 517: the triggering event ---------------------------------------------------

TEST_F(ForcedInteractionTest, TheStartAndEndChecksNeedAStoredEventNamingAnObjectAndAProfile) {
  // Both checks must read the event in the same way, so one sequence is run against each of them.
  for (zyn::ConditionHandler check : {&zyn::ForceInteract_IsStartValid, &zyn::ForceInteract_IsEndValid}) {
    NoTrigger();
    EXPECT_FALSE(Holds(check, 1));
    // Without a stored event the handler answers before the test number or the negate bit is
    // applied, so asking the opposite does not turn the answer into true.
    EXPECT_FALSE(Holds(check, 0)) << "no stored event: false for every test";
    EXPECT_FALSE(Holds(check, 1, true)) << "and whatever the negate bit";
    TriggerWithoutPayload();
    EXPECT_FALSE(Holds(check, 1));
    // Once an event is stored, a missing payload, instance or profile makes the predicate false,
    // and the negate bit or the test number then inverts it as usual.
    EXPECT_TRUE(Holds(check, 1, true)) << "an event without payload: the predicate is false";
    EXPECT_TRUE(Holds(check, 0));
    Trigger(nullptr, "open");
    EXPECT_FALSE(Holds(check, 1));
    EXPECT_TRUE(Holds(check, 1, true)) << "without an instance";
    Trigger(lever, nullptr);
    EXPECT_FALSE(Holds(check, 1));
    // Test number 1 asks whether the predicate holds; the other numbers tried here, 0 and 7, ask
    // whether it does not.
    EXPECT_TRUE(Holds(check, 7)) << "without a profile; test 7 asks the opposite";
  }
  EXPECT_FALSE(Pending().found) << "nothing was started";
}

// Asking the condition is what starts the interaction: a true predicate leaves both records
// filled, so evaluating it has side effects that a plain test would not.
TEST_F(ForcedInteractionTest, TheStartCheckStartsTheInteractionTheEventNames) {
  Trigger(lever, "lift");
  EXPECT_FALSE(Holds(&zyn::ForceInteract_IsStartValid, 1));
  EXPECT_TRUE(Holds(&zyn::ForceInteract_IsStartValid, 0));
  Trigger(lever, "close");
  EXPECT_TRUE(Holds(&zyn::ForceInteract_IsStartValid, 1));
  EXPECT_EQ(Forced().entry, &close);
  EXPECT_EQ(Pending().instance, lever->handle);
  Online();
  services.hasNet = true;
  services.net.busy = true;
  // Wipes the record of the successful start above; otherwise its valid flag would still read 1
  // after the refusal.
  Forced() = {};
  EXPECT_FALSE(Holds(&zyn::ForceInteract_IsStartValid, 1)) << "her network object is busy";
  // The refused start makes the predicate false, so the negated condition holds although nothing
  // was started.
  EXPECT_TRUE(Holds(&zyn::ForceInteract_IsStartValid, 1, true));
  EXPECT_EQ(Forced().valid, 0);
}

TEST_F(ForcedInteractionTest, ACompositeStartsOnTheFirstSectionWithTheProfileAndStopsTrying) {
  // The query callback makes the tower count as a composite; it has no interact component of its
  // own yet.
  Instance& tower = rig.p.rig.world.Add(kTowerId, nullptr, &AnswersAsComposite);
  auto* composite = new zyn::UberObjectComposite(tower, true);  // the tower's user data owns it
  Instance* wings[3] = {};
  for (int i = 0; i < 3; ++i) wings[i] = &rig.p.rig.world.Add(kWingIds[i]);
  zyn::InteractProfileEntry secondOpen, thirdOpen;
  // Both sections share the one profile and differ in their index, so the recorded index tells
  // which of them was used.
  secondOpen.profile = thirdOpen.profile = &open;
  secondOpen.index = 7;
  thirdOpen.index = 8;
  Usable(*wings[0], {&closeEntry});
  Usable(*wings[1], {&secondOpen});
  Usable(*wings[2], {&thirdOpen});
  // A section gone first, then one without the profile, then two with it.
  composite->sections = {Stale(*lever), wings[0]->handle, wings[1]->handle, wings[2]->handle};
  Trigger(&tower, "open");
  EXPECT_TRUE(Holds(&zyn::ForceInteract_IsStartValid, 1));
  // The first handle is stale and gets skipped, the first wing lacks "open", and the second wing
  // gives index 7. An 8 here would mean that the search went on after a successful start.
  EXPECT_EQ(Forced().entryIndex, 7) << "the second section's profile, and no further";
  EXPECT_EQ(Forced().object, tower.handle) << "the interaction is with the composite";
  EXPECT_EQ(Pending().instance, tower.handle);
  // Clears the previous start before the tower is asked for a profile that none of its sections
  // lists.
  Forced() = {};
  Trigger(&tower, "lift");
  EXPECT_FALSE(Holds(&zyn::ForceInteract_IsStartValid, 1)) << "no section has it";
  Usable(tower, {&closeEntry});
  Trigger(&tower, "close");
  EXPECT_TRUE(Holds(&zyn::ForceInteract_IsStartValid, 1)) << "found on the first section, not on the composite";
  composite->sections.clear();  // the composite would remove its sections when it goes
}

// The end holds when an interaction is in progress, a profile is recorded, and its name equals the
// one in the event. No row sets the record's valid flag, so the answer rests on these three.
TEST_F(ForcedInteractionTest, TheEndCheckAsksForTheProfileInProgress) {
  struct Case {
    const char* what;
    uint8_t inProgress;
    zyn::InteractProfile* profile;
    const char* named;
    bool ends;
  };
  const Case cases[] = {
      {"in progress, same name", 1, &open, "open", true},
      {"in progress, another name", 1, &open, "close", false},
      {"not in progress", 0, &open, "open", false},
      {"no profile recorded", 1, nullptr, "open", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tests set this by hand, because a start fills the record without marking it as in
    // progress.
    Forced().started = c.inProgress;
    Forced().entry = c.profile;
    Trigger(lever, c.named);
    EXPECT_EQ(Holds(&zyn::ForceInteract_IsEndValid, 1), c.ends);
    EXPECT_EQ(Holds(&zyn::ForceInteract_IsEndValid, 0), !c.ends);
    EXPECT_EQ(Holds(&zyn::ForceInteract_IsEndValid, 1, true), !c.ends);
  }
}

// --- Entries 513, 514, 515 and 19 ----------------------------------------------------------------

TEST_F(ForcedInteractionTest, CommitCopiesALivePendingInteractionOrHoldsWhileHerNetworkObjectIsBusy) {
  struct Case {
    const char* what;
    bool online, busy, found;
    const void* data;
    bool live;
    bool holds, copied;
  };
  // The two ways to hold differ: a live pending interaction is copied into the record, while a
  // busy network object online holds with nothing copied, even when nothing is pending. Offline
  // the busy flag has no effect.
  const Case cases[] = {
      {"a live pending interaction", false, false, true, &open, true, true, true},
      {"not valid", false, false, false, &open, true, false, false},
      {"no profile", false, false, true, nullptr, true, false, false},
      {"a stale object", false, false, true, &open, false, false, false},
      {"online, busy network object", true, true, false, nullptr, false, true, false},
      {"offline, busy network object", false, true, false, nullptr, false, false, false},
  };
  services.hasNet = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.p.rig.neighbours.offline = !c.online;
    services.net.busy = c.busy;
    // Both records are reset for each row, so a copy made by an earlier row cannot pass for one
    // made now.
    Forced() = {};
    Pending() = {};
    Pending().found = c.found;
    Pending().data = c.data;
    // Larger than one byte, to show that the commit keeps the whole index.
    Pending().index = 0x123;
    // The stale handle names the lever's slot with another unique id, so the copy must be refused
    // although an object sits in that slot.
    Pending().instance = c.live ? lever->handle : Stale(*lever);
    EXPECT_EQ(Holds(&zyn::ForceInteract_Commit, 1), c.holds);
    EXPECT_EQ(Forced().valid, c.copied ? 1 : 0);
    if (c.copied) {
      EXPECT_EQ(Forced().object, lever->handle);
      EXPECT_EQ(Forced().entry, &open);
      EXPECT_EQ(Forced().entryIndex, 0x123);
    }
    // This asks the handler a second time with the other test number, so the commit runs again;
    // the answer must still be the exact opposite.
    EXPECT_EQ(Holds(&zyn::ForceInteract_Commit, 0), !c.holds);
  }
}

// The question is put to the pending interaction, not to the record. With no profile pending the
// predicate is false, so test number 2 reads true.
TEST_F(ForcedInteractionTest, AReplicatedProfileIsOneWithFlagBit2) {
  Pending().data = nullptr;
  EXPECT_FALSE(Holds(&zyn::ForceInteract_IsReplicatedProfile, 1));
  EXPECT_TRUE(Holds(&zyn::ForceInteract_IsReplicatedProfile, 2));
  Pending().data = &close;
  EXPECT_FALSE(Holds(&zyn::ForceInteract_IsReplicatedProfile, 1));
  Pending().data = &open;
  EXPECT_TRUE(Holds(&zyn::ForceInteract_IsReplicatedProfile, 1));
  EXPECT_FALSE(Holds(&zyn::ForceInteract_IsReplicatedProfile, 1, true));
}

TEST_F(ForcedInteractionTest, FinishedIsTheDeadlinePassedOrNothingInProgress) {
  struct Case {
    uint8_t deadline, inProgress;
    uint32_t endTime;
    bool finished;
  };
  rig.clock.playMs = 50000;
  // With a deadline armed, the time alone decides: 49999 lies before 50000, so the first row is
  // finished although still in progress. With none armed, the end time is ignored: 10 is long
  // past, yet the last row is unfinished because it is in progress.
  const Case cases[] = {
      {1, 1, 49999, true},   // the end time lies before now
      {1, 0, 50000, false},  // exactly now is not before it
      {1, 0, 50001, false},
      {0, 0, 90000, true},   // no deadline: nothing in progress
      {0, 1, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.deadline) << " " << int(c.inProgress) << " " << c.endTime);
    // waitArmed selects which of the two rules applies; started and waitDeadline then supply the
    // value that rule looks at.
    Forced().waitArmed = c.deadline;
    Forced().started = c.inProgress;
    Forced().waitDeadline = c.endTime;
    EXPECT_EQ(Holds(&zyn::ForceInteract_IsFinished, 1), c.finished);
    EXPECT_EQ(Holds(&zyn::ForceInteract_IsFinished, 3), !c.finished) << "any other test asks the opposite";
    EXPECT_EQ(Holds(&zyn::ForceInteract_IsFinished, 1, true), !c.finished);
  }
}

// Here the operand is a number of frames, not a test number, so asking the opposite takes the
// negate bit. She has cooled down once nothing is in progress and the clock has reached the end
// time plus those frames in whole milliseconds.
TEST_F(ForcedInteractionTest, TheCooldownCountsThirtyHertzFramesFromTheEndTime) {
  struct Case {
    uint8_t inProgress;
    uint32_t now;
    uint32_t frames;
    bool cooled;
  };
  Forced().waitDeadline = 20000;
  // Three frames from 20000 end at 20100, and 20099 is one short. Thirty frames end at 20999
  // instead of 21000, because the product is cut to whole milliseconds rather than rounded.
  const Case cases[] = {
      {0, 20000, 0, true},   // operand 0: as soon as the end time is reached
      {0, 19999, 0, false},
      {1, 30000, 0, false},  // still in progress
      {0, 20100, 3, true},   // 3 frames: the float product is 100.0, 100 ms
      {0, 20099, 3, false},
      {0, 20999, 30, true},  // 30 frames: 999.99994, truncated to 999 ms
      {0, 20998, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.now << " " << c.frames << " " << int(c.inProgress));
    Forced().started = c.inProgress;
    rig.clock.playMs = c.now;
    EXPECT_EQ(Holds(&zyn::ForceInteract_HasCooledDown, c.frames), c.cooled);
    EXPECT_EQ(Holds(&zyn::ForceInteract_HasCooledDown, c.frames, true), !c.cooled);
  }
}

// --- Entry 518 and Advertise::SelectEntry --------------------------------------------------------

TEST_F(ForcedInteractionTest, TheAdvertisementOfLowestPriorityAnsweringHerTypeIsSelected) {
  // The smaller priority number wins among the entries whose list contains her type. Equal numbers
  // go to the entry that was added first.
  static const uint32_t kSeven[] = {7}, kThreeSeven[] = {3, 7}, kThree[] = {3};
  const zyn::AdvertiseEntry high{"wave", 5, kSeven, 1, 11};
  const zyn::AdvertiseEntry low{"sit", 2, kThreeSeven, 2, 12};
  const zyn::AdvertiseEntry lowest{"lean", 1, kThree, 1, 13};
  const zyn::AdvertiseEntry tie{"nod", 2, kSeven, 1, 14};
  Instance& sign = rig.p.rig.world.Add(kSignId);
  auto& entries = Pending().entries;
  // The interaction entry keeps its advertisement as a plain integer, so the record's address is
  // converted here. The records must stay alive while the entries are in use.
  const auto value = [](const zyn::AdvertiseEntry& e) { return reinterpret_cast<uintptr_t>(&e); };
  // The third value numbers the entries from 1 to 5, and the checks below use it to tell which one
  // was selected.
  entries.PushBack({sign.handle, value(high), 1});
  entries.PushBack({lever->handle, value(low), 2});
  entries.PushBack({sign.handle, value(lowest), 3});
  entries.PushBack({sign.handle, value(tie), 4});
  entries.PushBack({sign.handle, 0, 5});  // an entry without a record is passed over

  const zyn::InteractionEntry* chosen = zyn::Advertise::SelectEntry(rig.hero);
  ASSERT_NE(chosen, nullptr);
  // For type 7 "lean" is out, since it lists just 3. "sit" and "nod" tie at priority 2, both ahead
  // of "wave" at 5, and "sit" was added first.
  EXPECT_EQ(chosen->kind, 2) << "type 7 by default; the first of the equal priorities";
  // The condition does more than answer: it stores the selected object, advertisement and number
  // in her record.
  EXPECT_TRUE(Holds(&zyn::Advertise_SelectEntry, 1));
  EXPECT_EQ(Forced().advertise.instance, lever->handle);
  EXPECT_EQ(Forced().advertise.entry, &low);
  EXPECT_EQ(Forced().advertise.word, 2);

  // For type 3 both "sit" and "lean" answer, and "lean" wins with priority 1 against 2.
  rig.SetInt(zyn::PlayerInteraction::kTypeEntry, 3);
  chosen = zyn::Advertise::SelectEntry(rig.hero);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->kind, 3) << "her property 105 names the type";
  // No advertisement lists type 9, so the selection gives null and the condition turns false.
  rig.SetInt(zyn::PlayerInteraction::kTypeEntry, 9);
  EXPECT_EQ(zyn::Advertise::SelectEntry(rig.hero), nullptr);
  EXPECT_FALSE(Holds(&zyn::Advertise_SelectEntry, 1));
  EXPECT_TRUE(Holds(&zyn::Advertise_SelectEntry, 0));

  rig.SetInt(zyn::PlayerInteraction::kTypeEntry, 7);
  // This is the "sit" entry, which type 7 selects. "nod" has the same priority and a living
  // object, yet the condition must fail instead of moving on to it.
  entries[1].handle = Stale(*lever);
  // Emptied so that the null checked below proves the failed selection stored nothing.
  Forced().advertise = {};
  EXPECT_FALSE(Holds(&zyn::Advertise_SelectEntry, 1)) << "the selected entry's object is gone";
  EXPECT_EQ(Forced().advertise.entry, nullptr);
  EXPECT_EQ(zyn::Advertise::SelectEntry(nullptr), nullptr);
}

// --- Entries 274, 275 and 276 -------------------------------------------------------------------

TEST_F(ForcedInteractionTest, ResumeHandsTheRecordBackAndTellsItsSlotOnlyOnTheNetworkMaster) {
  struct Case {
    const char* what;
    uint8_t valid;
    bool live, slotOwnerLive;
    bool master;
  };
  // A stale or invalid record still marks the pending interaction as found and hands back profile
  // and index; just the object becomes the zero handle. The slot's owner is judged by its own
  // handle, so the row that is not valid still tells the slot.
  const Case cases[] = {
      {"valid, live object and slot owner", 1, true, true, true},
      {"not valid", 0, true, true, true},
      {"a stale object and slot owner", 1, false, false, true},
      {"not the network master", 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services.slots.clear();
    Pending() = {};
    // An arbitrary handle, so that a resume that leaves the instance alone differs from one that
    // sets it to zero.
    Pending().instance = {1, 2};
    Forced() = {};
    Forced().valid = c.valid;
    Forced().object = c.live ? lever->handle : Stale(*lever);
    Forced().entry = &open;
    Forced().entryIndex = 3;
    Forced().slot = {c.slotOwnerLive ? lever->handle : Stale(*lever), 2, 9};
    rig.hero->netHandle = c.master ? 0 : 0x4D;  // a replicated object that does not resolve here
    zyn::ForceInteract_Resume(rig.sc);
    // Restored at once, so the changed handle does not reach the next row or the teardown.
    rig.hero->netHandle = 0;
    // A copy that is not the master must change nothing: the pending interaction stays empty and
    // the slot reference keeps its key 9 for whoever does own her.
    if (!c.master) {
      EXPECT_FALSE(Pending().found);
      EXPECT_TRUE(services.slots.empty());
      EXPECT_EQ(Forced().slot.slotKey, 9);
      continue;
    }
    EXPECT_TRUE(Pending().found);
    EXPECT_EQ(Pending().data, &open);
    EXPECT_EQ(Pending().index, 3);
    EXPECT_EQ(Pending().instance, (c.valid && c.live ? lever->handle : InstanceHandle{0, 0}));
    ASSERT_EQ(services.slots.size(), c.slotOwnerLive ? 1u : 0u);
    if (c.slotOwnerLive) {
      EXPECT_EQ(services.slots[0].owner, kLeverId);
      EXPECT_EQ(services.slots[0].key, 9);
      EXPECT_EQ(services.slots[0].index, 2);
      EXPECT_EQ(services.slots[0].notification, 6);
    }
    // The slot reference is cleared even when its owner was stale and nobody could be told.
    EXPECT_EQ(Forced().slot.owner, (InstanceHandle{0, 0}));
    EXPECT_EQ(Forced().slot.slotKey, 0);
  }
}

TEST_F(ForcedInteractionTest, TheConfirmIsRaisedEveryFrameInSinglePlayerOnly) {
  // Listens to the hero herself, so the count shows confirms raised to her.
  ConfirmCounter confirms(*rig.hero);
  zyn::ForceInteract_Confirm(rig.sc);
  zyn::ForceInteract_Confirm(rig.sc);
  EXPECT_EQ(confirms.count, 2);
  // Going online as the host is the case most likely to slip through a check that asks about
  // authority instead of single player.
  Online(true);
  zyn::ForceInteract_Confirm(rig.sc);
  EXPECT_EQ(confirms.count, 2) << "never in a multiplayer game, host or not";
}

TEST_F(ForcedInteractionTest, EndTellsTheHostsObjectReleasesHerNetworkObjectAndClearsTheRecord) {
  struct Case {
    const char* what;
    bool host;
    uint8_t valid;
    bool live;
    bool hasNet, master, pendingOperation;
    bool told, released;
  };
  // Telling the object takes the host, a valid record and a living object. Releasing takes a
  // network object that is the master with no operation pending. The two are independent: the
  // client releases without telling, and the copy that is not the master tells without releasing.
  const Case cases[] = {
      {"offline", false, 1, true, false, false, false, false, false},
      {"host, master network object", true, 1, true, true, true, false, true, true},
      {"host, object gone", true, 1, false, true, true, false, false, true},
      {"host, record not valid", true, 0, true, true, true, false, false, true},
      {"client", false, 1, true, true, true, false, false, true},
      {"a copy that is not the master", true, 1, true, true, false, false, true, false},
      {"an operation pending", true, 1, true, true, true, true, true, false},
  };
  rig.clock.playMs = 77000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the first row has neither a host nor a network object, so it alone runs offline; the
    // client row is online with host false.
    rig.p.rig.neighbours.offline = !c.host && !c.hasNet;
    rig.p.rig.neighbours.host = c.host;
    services.hasNet = c.hasNet;
    services.net = {false, c.master, c.pendingOperation};
    services.Clear();
    Forced() = {};
    Forced().valid = c.valid;
    Forced().object = c.live ? lever->handle : Stale(*lever);
    Forced().entry = &open;
    // The high byte is set so that the call can show it passes on the low byte: 0x0103 must arrive
    // as 3.
    Forced().entryIndex = 0x0103;
    Forced().started = 1;
    // Gives the slot reference a value, so that clearing it is visible.
    Forced().slot = {lever->handle, 1, 2};
    zyn::ForceInteract_End(rig.sc);
    ASSERT_EQ(services.left.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(services.left[0], (std::pair<uint32_t, uint32_t>{kLeverId, 3})) << "the id's low byte";
    }
    EXPECT_EQ(services.cleared, c.released ? 1 : 0);
    EXPECT_EQ(services.released, c.released ? 1 : 0) << "the index and the busy flag go together";
    // From here on the checks hold for each row: the record is cleared whether or not the object
    // was told or the network object released.
    EXPECT_EQ(Forced().started, 0);
    EXPECT_EQ(Forced().valid, 0);
    EXPECT_EQ(Forced().entry, nullptr);
    EXPECT_EQ(Forced().slot.owner, (InstanceHandle{0, 0}));
    // The end time is the moment of ending, which is what the cooldown counts from.
    EXPECT_EQ(Forced().waitDeadline, 77000u);
    EXPECT_EQ(Forced().entryIndex, zyn::PlayerInteractionRecord::kNoEntryIndex);
  }
}

// An interaction ended with the end activity reads finished and cools down from that moment.
TEST_F(ForcedInteractionTest, AnEndedInteractionCoolsDownFromItsEnd) {
  Trigger(lever, "open");
  ASSERT_TRUE(Holds(&zyn::ForceInteract_IsStartValid, 1));
  // Set by hand, because the start check fills the record but does not mark the interaction as in
  // progress.
  Forced().started = 1;
  EXPECT_TRUE(Holds(&zyn::ForceInteract_IsEndValid, 1));
  rig.clock.playMs = 40000;
  zyn::ForceInteract_End(rig.sc);
  EXPECT_FALSE(Holds(&zyn::ForceInteract_IsEndValid, 1)) << "nothing in progress any more";
  // No deadline was armed, so finished follows from nothing being in progress.
  EXPECT_TRUE(Holds(&zyn::ForceInteract_IsFinished, 1));
  EXPECT_FALSE(Holds(&zyn::ForceInteract_HasCooledDown, 15));
  // 15 frames at 30 per second come to just under 500 ms and are cut to 499, so 40499 is the first
  // moment at which she has cooled down.
  rig.clock.playMs = 40499;
  EXPECT_TRUE(Holds(&zyn::ForceInteract_HasCooledDown, 15));
}

// One record holds the interaction whichever way it began: a forced one that entry 273's exit
// ends reads ended to the forced checks, and its cooldown runs from that exit.
TEST_F(ForcedInteractionTest, TheInteractionExitEndsAForcedInteractionToo) {
  Trigger(lever, "open");
  ASSERT_TRUE(Holds(&zyn::ForceInteract_IsStartValid, 1));
  Forced().started = 1;
  ASSERT_TRUE(Holds(&zyn::ForceInteract_IsEndValid, 1));
  // With no deadline armed and an interaction in progress, neither rule for finished is met.
  ASSERT_FALSE(Holds(&zyn::ForceInteract_IsFinished, 1));
  rig.clock.playMs = 52000;
  // The exit works on the same record as ForceInteract_End, so the checks below need no separate
  // forced state to be cleared.
  EXPECT_EQ(zyn::InteractExit(rig.sc), -1);
  EXPECT_EQ(Forced().valid, 0);
  EXPECT_EQ(Forced().entryIndex, zyn::PlayerInteractionRecord::kNoEntryIndex);
  EXPECT_EQ(Forced().waitDeadline, 52000u);
  EXPECT_FALSE(Holds(&zyn::ForceInteract_IsEndValid, 1));
  EXPECT_TRUE(Holds(&zyn::ForceInteract_IsFinished, 1));
  EXPECT_FALSE(Holds(&zyn::ForceInteract_HasCooledDown, 3));
  // Three frames are exactly 100 ms, counted from the exit at 52000.
  rig.clock.playMs = 52100;
  EXPECT_TRUE(Holds(&zyn::ForceInteract_HasCooledDown, 3));
}

// A player whose controller 0 enters an interaction on "ForceInteractStart" when entry 516
// holds and leaves it on "ForceInteractEnd" when entry 517 holds (test 1: kind 0).
constexpr const char* kInteractingPlayer = R"(id 12
record player
control definition default=0
control state
control   events 0
control state
control   events 1
control transition target=1
control   condition entry=516 operand=1 kind=0
control transition target=0
control   condition entry=517 operand=1 kind=0
control event key=ForceInteractStart listen=ForceInteractStart result=1 candidates=0
control event key=ForceInteractEnd listen=ForceInteractEnd result=1 candidates=1
)";

TEST(ForcedInteractionEvents, TheEventsSentToHerStartAndEndTheInteractionTheyName) {
  // The array has to exist before the lever gets its component. The inner block then destroys the
  // player and her world before the array is reset at the end.
  zyn::InteractComponentArray().Construct("InteractComponentArray");
  {
    test::PlayerStateControlRig p(kInteractingPlayer);
    zyn::StateControl& sc = p.Controller(0);
    // Reads the state from the controller's data pointer: 1 while the interaction state is
    // current, otherwise 0.
    const auto state = [&sc] { return sc.currentState == sc.Data().State(1) ? 1 : 0; };
    zyn::InteractProfile open{};
    open.name = "open";
    zyn::InteractProfileEntry entry;
    entry.profile = &open;
    entry.index = 2;
    Instance& lever = p.rig.world.Add(kLeverId);
    zyn::AddFor(zyn::InteractComponentArray(), lever)->entries.PushBack(&entry);
    zyn::EventManager& events = *zyn::GetEventManager();
    // The checks read the state directly after this returns, so the event must be delivered and
    // its transition taken inside the send. That is also why a request on the stack is enough.
    const auto send = [&](const char* event, const char* profile) {
      const zyn::ForcedInteractionRequest request{&lever, profile};
      events.Send(zyn::MakeEventId(event), p.hero, sizeof request, &request, 0);
    };
    zyn::PlayerInteractionRecord& forced = p.Owner().activityData->interaction;

    // The event arrives and its transition is considered, but the start check finds no "shut" on
    // the lever and keeps her in state 0.
    send("ForceInteractStart", "shut");
    EXPECT_EQ(state(), 0) << "the lever has no such profile";
    send("ForceInteractStart", "open");
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(forced.valid, 1);
    EXPECT_EQ(forced.object, lever.handle);
    EXPECT_EQ(forced.entryIndex, 2);
    EXPECT_EQ(sc.work.lastEventMessage, nullptr) << "the event is gone with its check";
    // An ordinary update stores no event, so the end check is false for want of one and she stays
    // in the interaction.
    sc.Update();
    EXPECT_EQ(state(), 1) << "no event, no end check";
    // Nothing in this small control marks the interaction as in progress, and without that the end
    // check would refuse even the right profile.
    forced.started = 1;
    send("ForceInteractEnd", "shut");
    EXPECT_EQ(state(), 1) << "another profile does not end it";
    // Now the interaction is in progress and the name matches the recorded profile, so the same
    // event that failed with "shut" brings her back to state 0.
    send("ForceInteractEnd", "open");
    EXPECT_EQ(state(), 0);
  }
  zyn::InteractComponentArray().Reset();
}

}  // namespace forced_interaction_test
