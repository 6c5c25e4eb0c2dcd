// NPC-usable sections: registration with the NPC senses, use entries, occupants, restriction
// and cooldown, transition events, and the two saved reference words.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"
#include "engine/core/statics/Service.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberSectionParts.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/uber/UberRecordChecks.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/components/families/uber/UberCompositeQueries.h"
#include "game/components/families/uber/UberObjectComposite_VN8.h"
#include "game/components/families/uber/UberObjectSection_VN8.h"
#include "game/components/families/uber/UberSectionHandlers.h"
#include "game/components/families/uber/UberSectionTransitions.h"
#include "game/components/families/uber/UberSectionWords.h"
#include "game/components/neighbours/NpcSensesNeighbour.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/physics/UberRecordWriter.h"

namespace zyn {
namespace {

// A clock moved by hand. Cooldowns are measured against now, so a test passes time by adding to
// it; the other answers are fixed and neutral.
class FakeClock final : public DamageServices {
 public:
  uint32_t GameTimeMs() override { return now; }
  int32_t Difficulty() override { return kNormal; }
  bool CharacterHasTrait(const Instance&, uint16_t) override { return false; }
  Instance* ProjectileShooter(const Instance&) override { return nullptr; }
  bool RigidBodyPosition(const Instance&, Vector3&) override { return false; }
  bool ForwardAxis(const Instance&, Vector3&) override { return false; }
  uint32_t now = 10000;
};

// Group 40 holds NPC 7; group -5 holds NPC 99.
class FakeSenses final : public NpcSensesNeighbour {
 public:
  // Groups are asked for by the same negative number that stands in an entry's key table, so the
  // -40 among kSitKeys arrives here as -40.
  bool IsInGroup(int32_t id, int32_t group) override {
    return (group == -40 && id == 7) || (group == -5 && id == 99);
  }
  // Awareness and sensing are recorded in separate lists, so a test can tell which of the two a
  // section registered with.
  void AddAwareness(Instance& instance) override { aware.push_back(&instance); }
  void AddSensedObject(Instance& instance, uint8_t flag) override {
    sensed.push_back(&instance);
    sensedFlag = flag;
  }
  void RemoveSensedObject(const Instance& instance) override { removed.push_back(&instance); }
  std::vector<Instance*> aware;
  std::vector<Instance*> sensed;
  std::vector<const Instance*> removed;
  uint8_t sensedFlag = 0;
};

// Only the tables are read here.
class FakeTables final : public UberSectionParts {
 public:
  // Both spans start empty, so sections and composites made with this double find no records
  // unless a test fills them.
  std::span<const UberInteractionPoint> InteractionPoints(Instance&) override { return points; }
  std::span<const UberSectionLink> SectionLinks(Instance&) override { return links; }
  std::span<const UberInteractionPoint> points;
  std::span<const UberSectionLink> links;
};

// Loaded data: static, so its addresses fit the 32-bit words.
const int32_t kSitKeys[] = {4, -40};
// The key -6 qualifies an entry for the senses by itself, while the 99 below does so only through
// its membership in group -5.
const int32_t kWatchKeys[] = {-6};
const int32_t kGroupKeys[] = {99};
const SectionUseEntry kSit = {11, 2, kSitKeys};
// The second number is the count of keys to read. kLean shares kSitKeys but reads one key, so it
// has 4 and not -40, which makes kSit the only match for NPC 7.
const SectionUseEntry kLean = {12, 1, kSitKeys};
const SectionUseEntry kWatch = {13, 1, kWatchKeys};
const SectionUseEntry kGroupOnly = {14, 1, kGroupKeys};
const Ptr32<const SectionUseEntry> kPlainEntries[] = {&kSit, &kLean};
// Two of the three entries qualify for the senses, which lets a test see that the section still
// registers once. The first, with 4 and -40, does not qualify.
const Ptr32<const SectionUseEntry> kSensingEntries[] = {&kSit, &kWatch, &kGroupOnly};
const Ptr32<const SectionUseEntry> kMemberOnlyEntries[] = {&kGroupOnly};
// The records are all zero because only their addresses are compared; what matters is which place
// in the table a pointer names.
const UberInteractionPoint kPoints[3] = {};
const UberSectionLink kLinks[2] = {};

struct Received {
  uint32_t id;
  std::vector<uint8_t> payload;
};
// Records what reaches the instances' own message handlers.
class RecordingEventInstances final : public EventInstances {
 public:
  uint32_t IntroIdOf(const Instance&) const override { return 0; }
  Instance* FindInstanceByIntroID(uint32_t) const override { return nullptr; }
  bool AllowsAnyInstanceListeners(const Instance&) const override { return false; }
  // The lookup goes to the real instance array, so messages reach the instances of the test's
  // world. The zyn:: is needed: without it the name would mean this member function, which would
  // call itself without end.
  Instance* FindInstance(uint32_t slotIndex, uint32_t uniqueId) const override {
    return zyn::FindInstance(slotIndex, uniqueId);
  }
  void SendMessage(Instance&, EventId id, const void* data) override {
    Received r{id, {}};
    // The handler's pointer carries no size, so the count comes from the event manager, which
    // knows it during the send. A message without data or with a size of 0 is recorded with an
    // empty payload.
    const int32_t size = GetEventManager()->CurrentPayloadSize();
    if (data != nullptr && size > 0)
      r.payload.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    // The bytes were copied above and not just pointed to, so the tests can still read them after
    // the send has returned.
    received.push_back(std::move(r));
  }
  std::vector<Received> received;
};

// Builds a descriptor that has only use entries and flags. It keeps the address of the entry table
// and no copy, so the table has to outlive it; the static arrays above do.
UberSectionDescriptor Descriptor(std::span<const Ptr32<const SectionUseEntry>> entries, uint8_t flags) {
  UberSectionDescriptor d;
  std::memset(&d, 0, sizeof(d));
  // Zero would name the first model segment, so after the clearing the field needs -1 to say that
  // the section has none.
  d.modelSegment = -1;
  d.useFlags = flags;
  d.useEntryCount = static_cast<uint32_t>(entries.size());
  d.useEntries = entries.data();
  return d;
}

// The fixture puts its doubles into the service slots for the length of one test and builds
// sections in a small instance world. Each test gets a new fixture and thus empty recordings.
class UberSectionUseTest : public testing::Test {
 protected:
  void SetUp() override { InitEventSystem(); }

  // The section receives the descriptor's address, so callers pass a named descriptor that lives
  // on while the section is in use; a temporary would be gone after the call.
  UberObjectSection_VN8& NewSection(uint32_t id, const UberSectionDescriptor& descriptor) {
    Instance& instance = world_.Add(id);
    return *new UberObjectSection_VN8(instance, nullptr, &descriptor, ComponentBlock{});  // owned by the instance
  }

  // The order of these members matters, as they are destroyed from last to first. The world goes
  // first, and a section that leaves the senses as it is destroyed still finds the doubles
  // installed and alive.
  FakeClock clock_;
  FakeSenses senses_;
  FakeTables tables_;
  ScopedService<DamageServices> useClock_{DamageServicesSlot(), clock_};
  ScopedService<NpcSensesNeighbour> useSenses_{NpcSensesNeighbourSlot(), senses_};
  ScopedService<UberSectionParts> useTables_{UberSectionPartsSlot(), tables_};
  RecordingEventInstances events_;
  ScopedService<EventInstances> useEvents_{EventInstancesSlot(), events_};
  const UberSectionDescriptor plain_ = Descriptor(kPlainEntries, 0);
  ::test::InstanceWorld world_;
};

// A section registers when one of its entries has a key of the sensing groups or a member of group
// -5. The plain section has neither; the second has two qualifying entries and registers once; the
// third shows the flag that picks the other list.
TEST_F(UberSectionUseTest, OnlySectionsOfferedToTheSensingGroupsRegisterAndOnlyOnce) {
  NewSection(1, plain_);
  EXPECT_TRUE(senses_.sensed.empty() && senses_.aware.empty()) << "no key of -5, -6, -7 nor a member of -5";

  const UberSectionDescriptor sensing = Descriptor(kSensingEntries, 0);
  UberObjectSection_VN8& watched = NewSection(2, sensing);
  ASSERT_EQ(senses_.sensed.size(), 1u) << "entries two and three both qualify";
  EXPECT_EQ(senses_.sensed[0], watched.owner);
  EXPECT_EQ(senses_.sensedFlag, 1);
  EXPECT_EQ(watched.sensed, 1);

  // Two flags at once: the first sends the registration to the awareness list, the second makes
  // the section start out restricted.
  const UberSectionDescriptor aware = Descriptor(kMemberOnlyEntries, kSectionAwareness | kSectionRestricted);
  UberObjectSection_VN8& forced = NewSection(3, aware);
  ASSERT_EQ(senses_.aware.size(), 1u) << "a member of group -5, on the awareness list";
  EXPECT_EQ(senses_.aware[0], forced.owner);
  EXPECT_EQ(forced.restricted, 1);
  // The count is still the one from the second section, so the awareness list is used in place of
  // the sensing list and not in addition to it.
  EXPECT_EQ(senses_.sensed.size(), 1u);
}

// The cursor is the index at which the search starts, and on a match it is set to the index found.
// To go on, a caller passes the match plus one, as the second case does with 1. On a miss the
// cursor keeps its value.
TEST_F(UberSectionUseTest, FindEntryMatchesKeysAndGroupsFromTheCursorOn) {
  UberObjectSection_VN8& section = NewSection(1, plain_);
  struct Case {
    int32_t key, value, cursorIn;
    const SectionUseEntry* expected;
    int32_t cursorOut;
  };
  const Case cases[] = {
      {4, 0, 0, &kSit, 0},      // value 0: any value
      {4, 0, 1, &kLean, 1},     // continuing after the first match
      {4, 12, 0, &kLean, 1},    // value must match
      {7, 0, 0, &kSit, 0},      // a member of group -40
      {5, 0, 0, nullptr, 0},    // no such key
      {4, 0, 2, nullptr, 2},    // past the end
  };
  // Traced for key 4 and value 12: kSit has the key but the value 11, so it is passed over; kLean
  // has both, and the cursor moves from 0 to 1.
  for (const Case& c : cases) {
    int32_t cursor = c.cursorIn;
    EXPECT_EQ(section.FindEntry(c.key, c.value, &cursor), c.expected) << c.key << "/" << c.value << "/" << c.cursorIn;
    EXPECT_EQ(cursor, c.cursorOut);
  }
  EXPECT_EQ(section.FindEntry(4, 12, nullptr), &kLean) << "without a cursor";
}

// CanAccept takes a maximum, a key and a bypass. The steps change one condition at a time, so each
// refusal has a single cause.
TEST_F(UberSectionUseTest, AcceptanceCountsLiveOccupantsKeysRestrictionAndCooldown) {
  UberObjectSection_VN8& section = NewSection(1, plain_);
  Instance& a = world_.Add(10);
  Instance& b = world_.Add(11);
  // With nobody in the section the maximum is not looked at, so even 0 is accepted. From the first
  // occupant on, the count must be below the maximum.
  EXPECT_TRUE(section.CanAccept(0, 4, 0)) << "empty: any maximum";
  ASSERT_TRUE(section.AddOccupant(&a, 4));
  EXPECT_TRUE(section.CanAccept(2, -1, 0));
  EXPECT_FALSE(section.CanAccept(1, -1, 0));
  EXPECT_FALSE(section.CanAccept(0, -1, 0));
  // There is room for a second occupant here, so the refusal comes from the key alone. AddOccupant
  // applies the same key test to the next NPC.
  EXPECT_FALSE(section.CanAccept(2, 4, 0)) << "key 4 is taken";
  EXPECT_FALSE(section.AddOccupant(&b, 4));
  ASSERT_TRUE(section.AddOccupant(&b, -1)) << "a negative key skips the key test";
  EXPECT_FALSE(section.CanAccept(2, -1, 0));

  // The instance is freed without being removed from the section, so its slot still holds the old
  // handle. The count drops because that handle no longer finds a live instance.
  FreeInstanceSlot(b.handle.slotIndex);
  EXPECT_TRUE(section.CanAccept(2, -1, 0)) << "a removed occupant no longer counts";

  section.restricted = 1;
  EXPECT_FALSE(section.CanAccept(2, -1, 0));
  // The third argument lifts the restriction; the maximum of 2 is still met here, with one live
  // occupant.
  EXPECT_TRUE(section.CanAccept(2, -1, 1)) << "bypassed";
  section.restricted = 0;

  SetSectionCooldown(section.owner, 1.5f);
  // Seconds become milliseconds on top of the current time: 1.5 s at 10000 give 11500.
  EXPECT_EQ(section.cooldownUntil, clock_.now + 1500);
  // The section is emptied first, because an empty one would otherwise accept any maximum. The
  // refusal that follows can then only come from the cooldown.
  section.RemoveOccupant(&a);
  EXPECT_FALSE(section.CanAccept(8, -1, 0)) << "cooling down, even empty";
  // The clock now stands exactly at the end time, and the section accepts again, so the cooldown
  // covers the times before cooldownUntil and not that moment itself.
  clock_.now += 1500;
  EXPECT_TRUE(section.CanAccept(8, -1, 0));
}

// An occupant is a slot with a handle, a key and a flag. Removal only takes the handle away, so
// the lookups must go by live handles and not by what remains in a slot.
TEST_F(UberSectionUseTest, SlotsKeepKeyAndFlagUntilReusedAndRefuseANinth) {
  UberObjectSection_VN8& section = NewSection(1, plain_);
  std::vector<Instance*> npcs;
  for (uint32_t i = 0; i < 9; ++i) npcs.push_back(&world_.Add(20 + i));
  // Keys 0 to 7 go into slots 0 to 7 in order, which lets the checks below address the third NPC
  // as slot 2 with key 2.
  for (uint32_t i = 0; i < 8; ++i) ASSERT_TRUE(section.AddOccupant(npcs[i], static_cast<int32_t>(i)));
  EXPECT_FALSE(section.AddOccupant(npcs[8], 8)) << "full";
  EXPECT_FALSE(section.AddOccupant(nullptr, -1));

  EXPECT_TRUE(section.MarkOccupant(npcs[2]));
  // The ninth NPC was refused, so there is no slot to mark and the call reports failure.
  EXPECT_FALSE(section.MarkOccupant(npcs[8]));
  EXPECT_EQ(section.CountFlaggedOccupants(), 1u);
  EXPECT_EQ(section.FindOccupantIndex(npcs[2]), 2);
  ASSERT_TRUE(section.RemoveOccupant(npcs[2]));
  EXPECT_FALSE(section.RemoveOccupant(npcs[2]));
  EXPECT_FALSE(section.HasOccupant(npcs[2]));
  EXPECT_EQ(section.occupants[2].key, 2) << "key and flag stay";
  EXPECT_EQ(section.occupants[2].flag, 1);
  // The flag in slot 2 is still 1, yet the count is 0: a flag without an occupant does not count.
  EXPECT_EQ(section.CountFlaggedOccupants(), 0u);

  // With seven slots taken, the new occupant lands in the freed slot 2. Its key 30 replaces the
  // old 2 and its flag starts at 0, so the mark of the NPC that left is not passed on.
  ASSERT_TRUE(section.AddOccupant(npcs[8], 30));
  EXPECT_EQ(section.FindOccupantIndex(npcs[8]), 2) << "the freed slot";
  EXPECT_EQ(section.occupants[2].flag, 0);
  EXPECT_TRUE(section.HasOccupantWithKey(30));
  EXPECT_FALSE(section.HasOccupantWithKey(2));
}

// Transition 25 marks the occupant and sets the held flag on the section's object, and transition
// 27 clears the held flag. Transitions 25, 27 and 28 name the other instance in their payload, and
// 30 is sent without one.
TEST_F(UberSectionUseTest, TransitionsMarkHoldAndNameTheOtherInstance) {
  UberObjectSection_VN8& section = NewSection(1, plain_);
  Instance& npc = world_.Add(10);
  ASSERT_TRUE(section.AddOccupant(&npc, -1));
  RaiseObjectTransition25(section.owner, nullptr);
  // Without another instance nothing may be sent, since the payload would have no handle to carry.
  // The count of four further down relies on this too.
  EXPECT_TRUE(events_.received.empty()) << "nothing for a null other";

  RaiseObjectTransition25(section.owner, &npc);
  EXPECT_EQ(section.CountFlaggedOccupants(), 1u);
  EXPECT_NE(GetObjectComponent(section.owner)->stateFlags & ObjectComponent::kHeld, 0u);
  RaiseObjectTransition27(section.owner, &npc);
  EXPECT_EQ(GetObjectComponent(section.owner)->stateFlags & ObjectComponent::kHeld, 0u);
  RaiseObjectTransition28(section.owner, &npc);
  SendObjectTransition(*section.owner, 30);

  // The names stand in the order in which the transitions were raised, so the loop checks the
  // order as well as the ids.
  const char* names[] = {"ObjTrans_25", "ObjTrans_27", "ObjTrans_28", "ObjTrans_30"};
  ASSERT_EQ(events_.received.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(events_.received[i].id, MakeEventId(names[i])) << names[i];
    if (i == 3) {
      EXPECT_TRUE(events_.received[i].payload.empty());
      continue;
    }
    // The payload is six 32-bit words: four zeros, then the other instance's slot index and unique
    // id. Its size is asserted first so that the copy below does not read past the recorded bytes.
    ASSERT_EQ(events_.received[i].payload.size(), 24u);
    uint32_t words[6];
    std::memcpy(words, events_.received[i].payload.data(), sizeof(words));
    EXPECT_EQ(words[0] | words[1] | words[2] | words[3], 0u);
    EXPECT_EQ(words[4], npc.handle.slotIndex);
    EXPECT_EQ(words[5], npc.handle.uniqueId);
  }
}

TEST_F(UberSectionUseTest, TheSectionsMessagesSendTransitionsAndSwitchTheHeldGameFlag) {
  UberObjectSection_VN8& section = NewSection(1, plain_);
  GameFlagComponent flags;
  section.owner->gameFlags = &flags;
  // The instance points at a record on this function's stack. The guard is declared after the
  // record and so is destroyed before it, which clears the pointer in time even when a check
  // returns early.
  struct Unset {
    Instance* owner;
    ~Unset() { owner->gameFlags = nullptr; }  // the record is the test's, not the instance's
  } unset{section.owner};
  Instance::SendMessage(section.owner, kSectionTransition30Message, nullptr);
  Instance::SendMessage(section.owner, kSectionTransition29Message, nullptr);
  Instance::SendMessage(section.owner, kSectionHookMessage, nullptr);
  std::vector<uint32_t> transitions;
  for (const Received& r : events_.received) {
    // Only the two transitions of interest are collected, so other messages that reach the
    // recorder do not disturb the comparison.
    for (const char* name : {"ObjTrans_29", "ObjTrans_30"})
      if (r.id == MakeEventId(name)) transitions.push_back(r.id);
  }
  // Each message then reaches the default object-state handler, which sends the same
  // transition as its own (these are its grapple messages).
  const uint32_t t30 = MakeEventId("ObjTrans_30");
  const uint32_t t29 = MakeEventId("ObjTrans_29");
  EXPECT_EQ(transitions, (std::vector<uint32_t>{t30, t30, t29, t29})) << "the hook message sends nothing";
  Instance::SendMessage(section.owner, kSectionHeldFlagOnMessage, nullptr);
  // Comparing with the mask itself, and not just with zero, demands that each bit of it is set;
  // the off message must then clear them all.
  EXPECT_EQ(flags.gameFlags & kSectionHeldGameFlag, kSectionHeldGameFlag);
  Instance::SendMessage(section.owner, kSectionHeldFlagOffMessage, nullptr);
  EXPECT_EQ(flags.gameFlags & kSectionHeldGameFlag, 0u);
}

// The section's query answers the matrix and the entry itself and passes other ids to the base
// section, and an instance without a section gets the family's default.
TEST_F(UberSectionUseTest, TheSectionAnswersItsMatrixAndEntryAndLeavesTheRestToTheBase) {
  UberObjectSection_VN8& section = NewSection(1, plain_);
  section.owner->position = {3.0f, 4.0f, 5.0f, 1.0f};
  // The answer is an address packed into an integer, so it is checked for null before the matrix
  // is read through it.
  const auto* matrix = reinterpret_cast<const Matrix*>(Instance::Query(section.owner, kSectionQueryWorldMatrix));
  ASSERT_NE(matrix, nullptr);
  const Vector3 at = matrix->GetTranslation();
  EXPECT_EQ(at.x, 3.0f) << "no model segment: the instance's own matrix";
  EXPECT_EQ(at.z, 5.0f);
  EXPECT_EQ(Instance::Query(section.owner, kSectionQueryEntry), 0u) << "no entry and no portable";
  // With an entry set, the query answers the address of that very record. The middle one of the
  // three is used, so an answer of the table's start would not pass.
  section.interactionPoint = &kPoints[1];
  EXPECT_EQ(Instance::Query(section.owner, kSectionQueryEntry), reinterpret_cast<uintptr_t>(&kPoints[1]));
  EXPECT_EQ(Instance::Query(section.owner, kQueryIsUberSection), 1u) << "the base section's answer";
  Instance& plain = world_.Add(2);
  EXPECT_EQ(UberSectionQuery(&plain, kQueryIsUberSection), 0u) << "no section: the family default";
}

// The composite instance answers the joint of query 261 with the test's joint; part 1 answers
// query 49.
PhysicsJoint g_queriedJoint;
// Query handlers are plain functions without a place for test state, so the joint is a global. The
// handler gives out its address, and a change to the joint shows in the next query.
uintptr_t JointOnlyQuery(Instance*, uint32_t queryId) {
  return queryId == kQueryJointAt ? reinterpret_cast<uintptr_t>(&g_queriedJoint) : 0;
}
uintptr_t AnswersFortyNine(Instance*, uint32_t queryId) { return queryId == kQueryPartsFirstAnswer ? 77 : 0; }

// A float answer travels as its bit pattern in the low 32 bits of the integer. Copying the bytes
// reads it back without converting the number.
float FloatOf(uintptr_t answer) {
  const auto bits = static_cast<uint32_t>(answer);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The composite asks its parts or its joint and converts the result. The same holder is queried
// first with a handler that knows the joint only and then with one that passes the rest to the
// composite.
TEST_F(UberSectionUseTest, TheGameCompositeAnswersPartsSectionsAndJointAxesInConvertedUnits) {
  Instance& holder = world_.Add(1, nullptr, &JointOnlyQuery);
  UberObjectComposite_VN8* composite = new UberObjectComposite_VN8(holder, true);  // owned by the instance
  Instance& lid = world_.Add(2);
  Instance& hinge = world_.Add(3, nullptr, &AnswersFortyNine);
  lid.parent = &holder;
  hinge.parent = &holder;
  // Only the lid gets a section. The hinge is a part without one, but it has a query handler of
  // its own that answers query 49.
  composite->CreateSection(lid, &plain_, ComponentBlock{});
  composite->sections = {HandleOf(&lid), HandleOf(&hinge)};

  // The parts are asked in order: the lid, part 0, has no answer, so the search goes on to the
  // hinge, which gives 77.
  EXPECT_EQ(UberCompositeQuery(&holder, kQueryPartsFirstAnswer), 77u) << "the first part's non-zero answer";
  const int32_t part = 0;
  // This query goes through the instance's installed handler, which knows only the joint. The same
  // question is asked again below, once the composite's routine is behind that handler, and then
  // finds the lid.
  EXPECT_EQ(Instance::QueryWithData(&holder, kQuerySectionInstance, &part), 0u) << "the holder's own handler";
  EXPECT_EQ(UberCompositeQuery(&lid, kQuerySectionInstance), CompositeQuery(&lid, kQuerySectionInstance))
      << "no composite: the base";

  g_queriedJoint = PhysicsJoint{};
  g_queriedJoint.kind = static_cast<uint8_t>(JointKind::kPlanar);
  g_queriedJoint.motorSpeed[0] = 2.0f;
  g_queriedJoint.motorSpeed[2] = 2.0f;
  g_queriedJoint.motorMaxForce[1] = 9.0f;
  g_queriedJoint.limitLow[2] = -0.5f;
  g_queriedJoint.limitHigh[2] = 0.25f;
  // The motor is switched on for axis 1 and the limit for axis 2 only, so the on-off queries can
  // be seen to test the right bit for each axis.
  g_queriedJoint.flags = PhysicsJoint::MotorBit(1) | PhysicsJoint::LimitBit(2);
  g_queriedJoint.jointParams[0] = 6.5f;
  struct Case {
    uint32_t query, axis;
    uintptr_t expected;
  };
  // The reverse of FloatOf: the expected answers are compared as bit patterns, so they must match
  // exactly and not within a tolerance.
  const auto bits = [](float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return static_cast<uintptr_t>(word);
  };
  // Queries 303 and 304 read the motor's speed and force, 306 and 307 the upper and lower limit,
  // 302 and 305 the motor and limit switches. A planar joint's axis 2 turns, so its speed of 2 is
  // scaled to degrees, while axis 0 has the linear factor; the force of 9 is passed on unscaled.
  const Case cases[] = {
      {303, 0, bits(2.0f * kJointPerSecond)},        // a planar joint's first axes are linear
      {303, 2, bits(2.0f * kJointDegreesPerSecond)},  // its third turns
      {304, 1, bits(9.0f)},
      {306, 2, bits(0.25f * kJointDegrees)},
      {307, 2, bits(-0.5f * kJointDegrees)},
      {302, 1, 1},
      {302, 0, 0},
      {305, 2, 1},
      {305, 1, 0},
      {303, 3, 0},  // no such axis
  };
  // The routine reads its argument from the query being answered: the holder's handler
  // answers the joint and hands everything else to it.
  struct Routed {
    // The joint query must be answered here: the composite's routine gets its joint by asking the
    // holder, and that question comes back through this same handler.
    static uintptr_t Handler(Instance* instance, uint32_t queryId) {
      return queryId == kQueryJointAt ? JointOnlyQuery(instance, queryId) : UberCompositeQuery(instance, queryId);
    }
  };
  GetObjectComponent(&holder)->handlers.query = &Routed::Handler;
  for (const Case& c : cases) {
    const JointAxisQuery argument = {0, c.axis};
    EXPECT_EQ(Instance::QueryWithData(&holder, c.query, &argument), c.expected) << c.query << " axis " << c.axis;
  }
  const uint32_t joint = 0;
  EXPECT_EQ(FloatOf(Instance::QueryWithData(&holder, kQueryJointParameter, &joint)), 6.5f);
  EXPECT_EQ(Instance::QueryWithData(&holder, kQuerySectionInstance, &part), reinterpret_cast<uintptr_t>(&lid));
  // There are only parts 0 and 1, so index 5 names none and the answer is 0 rather than a read
  // past the list.
  const int32_t missing = 5;
  EXPECT_EQ(Instance::QueryWithData(&holder, kQuerySectionInstance, &missing), 0u);

  // The joint keeps its values and only its kind changes, so a different answer to query 303 comes
  // from the kind alone.
  g_queriedJoint.kind = static_cast<uint8_t>(JointKind::kCylinder);
  const JointAxisQuery first = {0, 0};
  EXPECT_EQ(Instance::QueryWithData(&holder, 303, &first), CompositeQuery(&holder, 303))
      << "a kind the table leaves out falls to the base";
}

// Each reference is saved as its place in the table and turned back into an address on load. A
// pointer that is null or lies outside the table is saved as kNoRecordIndex and comes back as
// null.
TEST(UberSectionWordsTest, ReferencesSaveAsIndicesAndOutsideTheTableAsMinusOne) {
  struct Case {
    const UberInteractionPoint* entry;
    const UberSectionLink* link;
    uint32_t entryWord, linkWord;
  };
  // A real record that is not part of kPoints. Its content equals the table's, so only its address
  // can tell that it does not belong there.
  const UberInteractionPoint outside = {};
  const Case cases[] = {
      {&kPoints[2], &kLinks[0], 2, 0},
      {nullptr, &kLinks[1], kNoRecordIndex, 1},
      {&outside, nullptr, kNoRecordIndex, kNoRecordIndex},
  };
  for (const Case& c : cases) {
    // A writer without a buffer only counts. The two references take one 32-bit word each, which
    // makes 8 bytes.
    StateWriter sizing(nullptr, 0);
    ASSERT_TRUE(SaveSectionWords(sizing, c.entry, kPoints, c.link, kLinks));
    EXPECT_EQ(sizing.Length(), 8u);
    uint8_t bytes[8];
    StateWriter writer(bytes, sizeof(bytes));
    ASSERT_TRUE(SaveSectionWords(writer, c.entry, kPoints, c.link, kLinks));
    uint32_t words[2];
    std::memcpy(words, bytes, sizeof(words));
    EXPECT_EQ(words[0], c.entryWord);
    EXPECT_EQ(words[1], c.linkWord);

    StateReader reader(bytes, sizeof(bytes));
    // Both pointers start out set, so a null after the load was written by it and is not just what
    // was there before.
    const UberInteractionPoint* entry = &outside;
    const UberSectionLink* link = &kLinks[0];
    ASSERT_TRUE(LoadSectionWords(reader, kPoints, kLinks, entry, link));
    EXPECT_EQ(entry, c.entry == &outside ? nullptr : c.entry);
    EXPECT_EQ(link, c.link);
  }
  // Four bytes hold the first word but not the second, and the save reports the failure although
  // part of it fitted.
  uint8_t small[4];
  StateWriter full(small, sizeof(small));
  EXPECT_FALSE(SaveSectionWords(full, nullptr, kPoints, nullptr, kLinks)) << "no room";
}

// An index that is too large gives a null reference but does not fail the load; only a stream that
// ends early does. The two results are therefore checked separately.
TEST(UberSectionWordsTest, LoadRefusesIndicesNotBelowTheCountAndShortStreams) {
  struct Case {
    std::vector<uint32_t> words;
    bool complete;
    const UberInteractionPoint* entry;
    const UberSectionLink* link;
  };
  // There are 3 points and 2 links, so {3, 2} are the first indices past each table. 0x40000000
  // times a record size that is a multiple of 4 is 0 in 32 bits, so a check on the byte offset
  // would take it for index 0; the index itself has to be compared.
  const Case cases[] = {
      {{3, 2}, true, nullptr, nullptr},               // index == count
      {{0x40000000u, 1}, true, nullptr, &kLinks[1]},  // an index whose offset would wrap
      {{1}, false, &kPoints[1], nullptr},             // the link word is missing
      {{}, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.words.size() * 4);
    // An empty vector may have a null data pointer, which memcpy must not be given even for a
    // length of 0.
    if (!bytes.empty()) std::memcpy(bytes.data(), c.words.data(), bytes.size());
    StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const UberInteractionPoint* entry = &kPoints[0];
    const UberSectionLink* link = &kLinks[0];
    EXPECT_EQ(LoadSectionWords(reader, kPoints, kLinks, entry, link), c.complete) << c.words.size();
    // With only the word 1 in the stream the entry is loaded as &kPoints[1], while the link
    // becomes null instead of keeping its earlier value.
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(link, c.link);
  }
}

TEST_F(UberSectionUseTest, ASectionIsFoundOnItsInstanceAndLeavesTheSensesWhenDestroyed) {
  const UberSectionDescriptor sensing = Descriptor(kSensingEntries, 0);
  UberObjectSection_VN8& section = NewSection(1, sensing);
  EXPECT_EQ(UberObjectSection_VN8::FromInstance(section.owner), &section);
  EXPECT_EQ(UberObjectSection_VN8::FromInstance(nullptr), nullptr);
  // The owner is copied out first, because the section is deleted together with the user data and
  // its fields cannot be read after that.
  Instance* owner = section.owner;
  DestroyUserDataComponent(*owner);
  ASSERT_EQ(senses_.removed.size(), 1u);
  EXPECT_EQ(senses_.removed[0], owner);
}

// The installed maker builds the game's composite, whose sections are found from the part itself,
// from the holder or by index.
TEST_F(UberSectionUseTest, TheGameCompositeBuildsGameSectionsAndFindsThemByPart) {
  Instance& holder = world_.Add(1);
  UberCompositeMaker& previous = UberCompositeMakerSlot().Get();
  InstallUberCompositeVN8();
  UberObjectComposite* made = UberCompositeMakerSlot().Get().Make(holder);
  // The maker slot is shared by the whole program. The previous maker goes back before the first
  // assertion, since a failed assertion returns at once and would leave the new one installed.
  UberCompositeMakerSlot().Install(previous);
  auto* composite = dynamic_cast<UberObjectComposite_VN8*>(made);
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(UberObjectComposite_VN8::FromInstance(&holder), composite);

  Instance& lid = world_.Add(2);
  Instance& hinge = world_.Add(3);
  lid.parent = &holder;
  hinge.parent = &holder;
  composite->CreateSection(lid, &plain_, ComponentBlock{});
  // The order of this list gives the parts their indices: the lid is 0 and the hinge is 1.
  composite->sections = {HandleOf(&lid), HandleOf(&hinge)};
  UberObjectSection_VN8* section = UberObjectSection_VN8::FromInstance(&lid);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(UberObjectSection_VN8::FromInstance(&holder), section) << "the first part's section";
  EXPECT_EQ(composite->GetSection(0), section);
  EXPECT_EQ(composite->GetSection(1), nullptr) << "a part without a section";
  EXPECT_EQ(composite->GetSection(2), nullptr);
  // Indices on both sides of the list, 2 and -1, give null, as does the hinge's valid index 1,
  // because it has no section to return.
  EXPECT_EQ(composite->GetSection(-1), nullptr);
  EXPECT_EQ(GetSiblingPart(&lid, 1), &hinge);
  EXPECT_EQ(GetSiblingPart(&lid, 2), nullptr);
  // The way to a sibling leads through the asking part's own section, so the hinge finds nothing
  // although part 0 exists. The lid, which has a section, reaches the hinge.
  EXPECT_EQ(GetSiblingPart(&hinge, 0), nullptr) << "no section of its own";
}

// The record as the packer writes it: the top section refers to the second interaction point
// and the only link, the foot to neither.
packer::UberRecordContents PackedTower() {
  // The references are given as indices: entry 1 is the point {4, 5, 6} and link 0 is {7, 8}. The
  // second section leaves both out.
  packer::UberRecordContents tower;
  tower.sections = {{.model = 0, .entry = 1, .link = 0}, {.model = 0}};
  tower.interactionPoints = {{{1, 2, 3}}, {{4, 5, 6}}};
  tower.sectionLinks = {{{7, 8}}};
  return tower;
}

TEST_F(UberSectionUseTest, ThePackersEntryAndLinkReferencesSaveAndLoadBackThroughTheCompositesOwnTables) {
  // This inner scope replaces the fixture's empty tables for the length of the test, so the
  // sections look their references up in the record itself.
  UberSectionParts tablesOfTheRecord;  // the answer in force outside tests
  ScopedService<UberSectionParts> useRecord(UberSectionPartsSlot(), tablesOfTheRecord);
  const ::test::PlacedLayout placed(packer::UberRecord(PackedTower()));
  const auto* record = placed.As<const UberFamilyRecord>(0);
  // The record is checked as a whole before its tables are read; the spans taken next rely on its
  // counts and addresses being right.
  ASSERT_EQ(FindUberRecordFault(record, placed.data(), static_cast<uint32_t>(placed.size())), nullptr);
  const std::span<const UberInteractionPoint> points = InteractionPointTable(record);
  const std::span<const UberSectionLink> links = SectionLinkTable(record);
  ASSERT_EQ(points.size(), 2u);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(points[1].words[0], 4u);
  EXPECT_EQ(links[0].words[1], 8u);

  Instance& holder = world_.Add(1);
  holder.objectRecord = record;
  UberCompositeMaker& previous = UberCompositeMakerSlot().Get();
  InstallUberCompositeVN8();
  UberObjectComposite* composite = UberCompositeMakerSlot().Get().Make(holder);
  // The descriptors handed over below lie inside the placed bytes, so the section's references can
  // be compared with the addresses of the tables' own records.
  UberCompositeMakerSlot().Install(previous);
  ASSERT_NE(composite, nullptr);
  Instance& top = world_.Add(2);
  Instance& foot = world_.Add(3);
  composite->CreateSection(top, &record->descriptors.Get()[0], ComponentBlock{});
  composite->CreateSection(foot, &record->descriptors.Get()[1], ComponentBlock{});
  auto* topSection = UberObjectSection_VN8::FromInstance(&top);
  auto* footSection = UberObjectSection_VN8::FromInstance(&foot);
  ASSERT_NE(topSection, nullptr);
  ASSERT_NE(footSection, nullptr);
  EXPECT_EQ(topSection->interactionPoint, &points[1]) << "the descriptor's reference, read in place";
  EXPECT_EQ(topSection->linkRef, &links[0]);
  EXPECT_EQ(footSection->interactionPoint, nullptr);
  EXPECT_EQ(footSection->linkRef, nullptr);

  for (UberObjectSection_VN8* section : {topSection, footSection}) {
    const UberInteractionPoint* entry = section->interactionPoint;
    const UberSectionLink* link = section->linkRef;
    // The state is saved twice: first without a buffer to learn its length, then into a buffer of
    // just that size. Both runs must write the same amount.
    StateWriter sizing(nullptr, 0);
    ASSERT_TRUE(section->SaveState(sizing));
    std::vector<uint8_t> bytes(sizing.Length());
    StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(section->SaveState(writer));
    // Both references are changed between save and load, so the checks cannot pass on leftover
    // values. For the foot this also shows that a saved absence clears a reference that has been
    // set meanwhile.
    section->interactionPoint = &points[0];
    section->linkRef = nullptr;
    StateReader reader(bytes.data(), writer.Length());
    ASSERT_TRUE(section->LoadState(reader));
    EXPECT_EQ(section->interactionPoint, entry) << "back to the same record";
    EXPECT_EQ(section->linkRef, link);
  }
}

// Starting from a sound record, each case changes the top section's entry reference or the table's
// count. A reference is right only if it names the start of a record below the count, in a table
// that fits its section.
TEST(UberPackedRecordTest, AReferenceThatNamesNoRecordOfItsTableIsAFault) {
  const packer::ByteLayout layout = packer::UberRecord(PackedTower());
  struct Case {
    const char* what;
    uint32_t shift;    ///< bytes the top section's entry reference moves
    uint32_t entries;  ///< the entry table's count
    bool fault;
  };
  // The reference names point 1. Moved by 4 bytes it no longer meets the start of a record, with a
  // count of 1 it lies just past the table, and a count of 1000 makes the table itself run beyond
  // its section.
  const Case cases[] = {{"as packed", 0, 2, false},
                        {"inside a record", 4, 2, true},
                        {"past the table", 0, 1, true},
                        {"a table past the section", 0, 1000, true}};
  for (const Case& c : cases) {
    ::test::PlacedLayout placed(layout);
    // The layout is placed anew for each case, so the changes made here to the record do not reach
    // the next one.
    auto* record = placed.As<UberFamilyRecord>(0);
    auto* descriptor = const_cast<UberSectionDescriptor*>(record->descriptors.Get());
    // The shift is counted in bytes, so the address goes through a byte pointer; added to a record
    // pointer, 4 would move it by four whole records.
    descriptor->entryRef = reinterpret_cast<const UberInteractionPoint*>(
        reinterpret_cast<const uint8_t*>(descriptor->entryRef.Get()) + c.shift);
    record->entryCount = c.entries;
    const char* fault = FindUberRecordFault(record, placed.data(), static_cast<uint32_t>(placed.size()));
    EXPECT_EQ(fault != nullptr, c.fault) << c.what << ": " << (fault != nullptr ? fault : "none");
  }
}

}  // namespace
}  // namespace zyn
