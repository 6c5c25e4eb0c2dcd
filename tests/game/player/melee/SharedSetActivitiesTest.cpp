// The shared-set activities and their neighbours: the ground probe's gradual descent, its
// never-lifting ground and its element target, the relayed events, the held weapon fired once
// a run and worked through its weapon component, the inventory activities of the player
// controllers, and the seize-now and partner-type conditions.

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/statics/Service.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/melee/HeldWeaponActivities.h"
#include "game/player/melee/InventoryActivities.h"
#include "game/player/melee/conditions/MeleeConditions.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/melee/SharedSetActivities.h"
#include "game/player/services/objects/FamilyElements.h"
#include "game/player/services/objects/SharedSetNpcs.h"
#include "game/player/statecontrol/BaseHandlerLists.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/melee/MeleeRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/support/LowPlacedLayout.h"
#include "tests/support/RayWorld.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace shared_set_activities_test {

using zyn::StateControlValue;
using zyn::StateHandler;

/// What the NPC side was asked, as the test records it.
class RecordingNpcs final : public zyn::SharedSetNpcs {
 public:
  bool SenseEntryTime(zyn::Instance&, zyn::Instance&, uint32_t*) override { return false; }
  zyn::Instance* ExtraInstance(zyn::Instance&) override { return nullptr; }
  float FacingAngleTo(zyn::Instance&, const zyn::Vector3&) override { return 0.0f; }
  // The request is only recorded and the instance stays where it is, so tests of an NPC's movement
  // read moves rather than its position.
  void RequestMoveTo(zyn::Instance&, const zyn::Vector3& point, int32_t) override { moves.push_back(point); }
  void ReleaseMovementHold(zyn::Instance&, uint32_t, const char*) override { ++holdsReleased; }
  void FireHeldWeapon(zyn::Instance&, zyn::Instance* target) override { shots.push_back(target); }
  int32_t CurrentWeaponId(zyn::Instance&) override { return weaponId; }
  // Selecting also changes weaponId, so CurrentWeaponId reports the new weapon from then on. An
  // activity that compares the current weapon with the wanted one then finds them equal and has
  // nothing to redo.
  void SelectWeapon(zyn::Instance&, int32_t id) override {
    weaponId = id;
    selected.push_back(id);
  }
  // This changes weaponId but leaves selected alone, so selected holds explicit selections only.
  void RestoreDefaultWeapon(zyn::Instance&) override { weaponId = defaultWeaponId; }
  void SetComponentFlag(zyn::Instance&, uint8_t, bool) override {}

  std::vector<zyn::Vector3> moves;
  int holdsReleased = 0;
  std::vector<zyn::Instance*> shots;
  std::vector<int32_t> selected;
  int32_t weaponId = 0;
  // Nine differs from every other weapon id the tests use (0, 2 and 4), so reading it back from
  // weaponId shows that RestoreDefaultWeapon ran.
  int32_t defaultWeaponId = 9;
};

/// Elements at scripted positions.
class PlacedElements final : public zyn::FamilyElements {
 public:
  // An index that was not scripted answers false and leaves *out untouched. On success *out is
  // cleared first, so that only position and active carry values.
  bool Element(zyn::Instance&, int32_t index, zyn::FamilyElement* out) override {
    const auto found = at.find(index);
    if (found == at.end()) return false;
    *out = {};
    out->position = found->second;
    out->active = 1;
    return true;
  }
  void Pose(zyn::Instance&, const zyn::Vector3&, const zyn::Quaternion&) override {}
  std::map<int32_t, zyn::Vector3> at;
};

// The last two members of the record stay zero; the tests vary only the entry, the type and the
// payload.
StateControlValue Value(int16_t entry, uint16_t type, uint32_t payload) { return {entry, type, payload, 0, 0}; }
// The payload is a raw 32-bit word, so the float's bits are copied instead of its value being
// converted: 10.0f is stored as 0x41200000, not as 10. The copy goes through memcpy because
// reading a float through an integer pointer is undefined.
StateControlValue FloatValue(int16_t entry, float f) {
  uint32_t bits = 0;
  static_assert(sizeof bits == sizeof f);
  std::memcpy(&bits, &f, sizeof bits);
  return Value(entry, StateControlValue::kFloat, bits);
}

/// The events a target heard, in order.
std::vector<zyn::EventId> g_heard;
// The listeners take a plain function pointer, which cannot capture the fixture, so what is heard
// goes into a global list.
void Hear(zyn::EventListener*, zyn::EventId id, zyn::Msg*) { g_heard.push_back(id); }

class SharedSetActivitiesTest : public ::testing::Test {
 protected:
  // The list of heard events is global and outlives each fixture, so it is emptied here to keep
  // one test's events out of the next. The two services refer to npcs and elements, which are
  // declared before them and so are constructed earlier and destroyed later; keep that order.
  SharedSetActivitiesTest() : useNpcs_(zyn::SharedSetNpcsSlot(), npcs), useElements_(zyn::FamilyElementsSlot(), elements) {
    g_heard.clear();
  }
  /// The owner as a plain instance: neither NPC nor player.
  void MakePlain() {
    // Both marks have to go: the state record in the rig's map and the flag on the instance.
    // Removing just one would leave an owner that is half an NPC.
    m.npcs.states.erase(m.attacker);
    m.attacker->flags &= ~zyn::Instance::kNpcFlag;
  }
  // Adding a value may move the whole vector and leave the pointers that Bind handed out dangling.
  // Call Bind again after the last Set and before any activity runs.
  void Set(const StateControlValue& v) {
    values_.push_back(v);
  }
  /// The values set so far, bound to their entries (the list keeps its addresses once bound).
  void Bind() {
    // All values are bound again on each call, the earlier ones included, which repairs pointers
    // made stale by a later Set. If two values name the same entry, the later one wins.
    for (StateControlValue& v : values_) m.control->Entry(v.entryId).value = &v;
  }

  test::MeleeRig m;
  RecordingNpcs npcs;
  PlacedElements elements;

 private:
  zyn::ScopedService<zyn::SharedSetNpcs> useNpcs_;
  zyn::ScopedService<zyn::FamilyElements> useElements_;
  std::vector<StateControlValue> values_;
};

// Walks a list that ends with a record of id 0 and keeps the last match instead of stopping at the
// first, so a later record for the same id takes the place of an earlier one. An id that is not in
// the list gives null.
template <class Record>
const Record* Find(const Record* list, int32_t id) {
  const Record* found = nullptr;
  for (const Record* r = list; r->id != 0; ++r) {
    if (r->id == id) found = r;
  }
  return found;
}

TEST(SharedSetActivityBindingsTest, WeaponEntriesAreSharedAndInventoryEntriesBelongToTheirControllers) {
  const zyn::StateHandlerRecord* fire = Find(zyn::BaseStateHandlers(), 278);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->update, &zyn::FireHeldWeapon_Update);
  EXPECT_EQ(fire->enter, &zyn::FireHeldWeapon_Reset);
  EXPECT_EQ(Find(zyn::BaseStateHandlers(), 279)->exit, &zyn::WeaponAimed_Exit);
  EXPECT_EQ(Find(zyn::BaseStateHandlers(), 280)->resume, &zyn::WeaponUse_Enter);
  EXPECT_EQ(Find(zyn::BaseStateHandlers(), 281)->enter, &zyn::WeaponDraw_Enter);
  EXPECT_EQ(Find(zyn::BaseStateHandlers(), 282)->exit, &zyn::WeaponHolder_Exit);
  // Lists 0 and 1 are those of the two controllers. Entries 304, 305 and 322 must be in both,
  // whereas 323 is in the first only and 306 in the second only.
  const zyn::StateHandlerRecord* c0 = zyn::PlayerHandlerLists(0).states;
  const zyn::StateHandlerRecord* c1 = zyn::PlayerHandlerLists(1).states;
  for (int32_t entry : {304, 305, 322}) {
    EXPECT_NE(Find(c0, entry), nullptr) << entry;
    EXPECT_NE(Find(c1, entry), nullptr) << entry;
  }
  EXPECT_EQ(Find(c0, 323)->update, &zyn::TemporaryWeapon_Update);
  EXPECT_EQ(Find(c1, 323), nullptr);
  EXPECT_EQ(Find(c1, 306)->enter, &zyn::ActivateEquipped_Enter);
  EXPECT_EQ(Find(c0, 306), nullptr);
}

// --- Entry 96 --------------------------------------------------------------------------------

TEST_F(SharedSetActivitiesTest, GradualProbeWaitsForItsDelayThenDescendsAtMostItsRate) {
  test::RayWorld rays;
  rays.Settle();
  MakePlain();
  m.attacker->position = {0, 0, 50.0f, 0};
  Set(FloatValue(685, 10.0f));
  Set(FloatValue(687, 30.0f));
  Bind();
  // Entry 685 sets the delay to 10, so at 9 the update must leave the height alone; at 10 exactly
  // the descent begins.
  m.control->timeInState = 9.0f;
  zyn::MoveToGround_Update(m.control);
  EXPECT_FLOAT_EQ(m.attacker->position.z, 50.0f) << "before the delay";
  m.control->timeInState = 10.0f;
  zyn::MoveToGround_Update(m.control);
  // Entry 687 gives a rate of 30, and 30 / 30 is one unit, scaled by the frame step. The owner
  // starts 50 above the ground, so the rate and not the remaining distance limits this step.
  const float step = 30.0f / 30.0f * zyn::activity::FrameStep();
  EXPECT_FLOAT_EQ(m.attacker->position.z, 50.0f - step) << "at most rate/30 a frame";
  // Leaving the state ignores the rate: whatever height is left after the single step is covered
  // at once.
  zyn::MoveToGround_Exit(m.control);
  EXPECT_FLOAT_EQ(m.attacker->position.z, 0.0f) << "the exit puts it on the ground";
}

// MakePlain is not called here, so the owner is still an NPC. Its descent then goes through the
// movement service instead of being written to its position.
TEST_F(SharedSetActivitiesTest, NpcGradualProbeAsksItsMovementAndReleasesTheHold) {
  test::RayWorld rays;
  rays.Settle();
  m.attacker->position = {0, 0, 0.5f, 0};
  Set(FloatValue(685, 0.0f));
  Set(FloatValue(687, 300.0f));
  Bind();
  // With a delay of 0 the first step is already taken on entering. The rate allows 300 / 30 = 10
  // units times the frame step, more than the 0.5 that is left, so the one request aims at the
  // ground itself.
  zyn::MoveToGround_Enter(m.control);
  ASSERT_EQ(npcs.moves.size(), 1u);
  EXPECT_NEAR(npcs.moves[0].z, 0.0f, 1e-3f);
  EXPECT_EQ(npcs.holdsReleased, 1);
}

TEST_F(SharedSetActivitiesTest, GroundNeverLiftsButAnElementTargetMay) {
  test::RayWorld rays;
  rays.Settle();
  MakePlain();
  m.attacker->position = {0, 0, -5.0f, 0};
  Set(Value(685, 30, 0));
  Bind();
  zyn::Vector3 point;
  // The ground lies at height 0 and the owner at -5, so reaching it would mean going up. The
  // search reports no target, and entering the state below leaves the height as it was.
  EXPECT_FALSE(zyn::FindGroundTarget(m.control, &point)) << "the ground above the owner is no target";
  zyn::MoveToGround_Enter(m.control);
  EXPECT_FLOAT_EQ(m.attacker->position.z, -5.0f);

  // The payload 2 is the index the element service is asked for. With an element named but not
  // found, the search fails rather than falling back to the ground.
  Set(Value(686, 77, 2));
  Bind();
  EXPECT_FALSE(zyn::FindGroundTarget(m.control, &point)) << "no such element";
  // The x and y of 7 differ from the owner's 0, so a move that took over the whole position would
  // show up in the check of x.
  elements.at[2] = {7, 7, 80.0f, 0};
  zyn::MoveToGround_Enter(m.control);
  EXPECT_FLOAT_EQ(m.attacker->position.z, 80.0f) << "an element may lie above";
  EXPECT_FLOAT_EQ(m.attacker->position.x, 0.0f) << "only the height is the element's";
}

// --- Entry 337 -------------------------------------------------------------------------------

TEST_F(SharedSetActivitiesTest, RelayedEventsGoToTheTargetAndTheTimedOneOncePerRun) {
  const zyn::EventId onEnter = zyn::MakeEventId("evRelayEnter");
  const zyn::EventId onExit = zyn::MakeEventId("evRelayExit");
  const zyn::EventId timed = zyn::MakeEventId("evRelayTimed");
  // The checks read the list straight after each call, with no event processing in between, so the
  // listeners have to be called as soon as an event is sent.
  const uint8_t flags = zyn::EventListener::kRegistered | zyn::EventListener::kImmediate;
  zyn::EventListener a(onEnter, m.target, &Hear, 0, 0, flags);
  zyn::EventListener b(onExit, m.target, &Hear, 0, 0, flags);
  zyn::EventListener c(timed, m.target, &Hear, 0, 0, flags);
  // All three listeners belong to m.target, so an event sent to the owner instead would not be
  // heard.
  m.npcs.targets[m.attacker] = m.target;
  Set(Value(639, StateControlValue::kInt, onEnter));
  Set(Value(640, StateControlValue::kInt, onExit));
  Set(Value(641, StateControlValue::kInt, timed));
  Set(Value(642, StateControlValue::kInt, 5));
  Bind();

  zyn::RelayEvents_Enter(m.control);
  // The delay in entry 642 is 5 and the comparison is strict: at exactly 5 nothing is sent, while
  // at 6 further down the timed event goes out.
  m.control->timeInState = 5.0f;
  zyn::RelayEvents_Update(m.control);
  EXPECT_EQ(g_heard, std::vector<zyn::EventId>{onEnter}) << "not before the time has passed";
  zyn::RelayEvents_Exit(m.control);
  EXPECT_EQ(g_heard, (std::vector<zyn::EventId>{onEnter, onExit})) << "the exit event without the timed one";

  g_heard.clear();
  m.control->timeInState = 6.0f;
  // The timed event is still unsent, because the run was left too early and Enter has not been
  // called again. The first update sends it and the second must stay silent although the time is
  // still past the delay.
  zyn::RelayEvents_Update(m.control);
  zyn::RelayEvents_Update(m.control);
  EXPECT_EQ(g_heard, std::vector<zyn::EventId>{timed}) << "once per run";

  g_heard.clear();
  m.npcs.targets[m.attacker] = nullptr;
  zyn::RelayEvents_Exit(m.control);
  EXPECT_TRUE(g_heard.empty()) << "no target: nothing is sent";
}

// --- The held weapon -------------------------------------------------------------------------

TEST_F(SharedSetActivitiesTest, AnNpcFiresItsHeldItemOncePerRun) {
  zyn::Instance& item = m.rig.world.Add(5);
  m.npcs.targets[m.attacker] = m.target;
  zyn::FireHeldWeapon_Reset(m.control);
  zyn::FireHeldWeapon_Update(m.control);
  EXPECT_TRUE(npcs.shots.empty()) << "nothing in hand";
  // The reset begins a new run, so the check that follows does not depend on whether the update
  // with empty hands used up the previous one.
  zyn::FireHeldWeapon_Reset(m.control);
  m.npcs.held[m.attacker] = &item;
  zyn::FireHeldWeapon_Update(m.control);
  zyn::FireHeldWeapon_Update(m.control);
  // Two updates give one shot, and it carries the owner's current target, not the item.
  EXPECT_EQ(npcs.shots, std::vector<zyn::Instance*>{m.target});
  zyn::FireHeldWeapon_Reset(m.control);
  zyn::FireHeldWeapon_Update(m.control);
  EXPECT_EQ(npcs.shots.size(), 2u) << "a new run fires again";
}

TEST_F(SharedSetActivitiesTest, HeldWeaponIsAimedForTheStateAndHeldByTheCharacter) {
  // The component array is shared beyond this test, so it is constructed afresh before use and
  // again at the end.
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
  zyn::Instance& item = m.rig.world.Add(6);
  packer::ByteLayout layout;
  packer::AppendWeaponData(layout, packer::WeaponDataContents{});
  test::LowPlacedLayout weaponData(layout);
  // The component is created under the item's slot index and unique id, which ties it to this very
  // instance; the activities are given only the controller and must get to it through the item in
  // hand.
  zyn::WeaponComponent* weapon =
      zyn::CreateWeaponComponent(item.handle.slotIndex, item.handle.uniqueId, weaponData.As<zyn::WeaponData>(0));
  ASSERT_NE(weapon, nullptr);
  zyn::WeaponAimed_Enter(m.control);
  // The component exists but its item is not in the owner's hand yet, so entering the state must
  // not reach it.
  EXPECT_EQ(weapon->carryFlags & zyn::kCarryAimed, 0) << "not held: untouched";
  m.npcs.held[m.attacker] = &item;
  zyn::WeaponAimed_Enter(m.control);
  EXPECT_NE(weapon->carryFlags & zyn::kCarryAimed, 0);
  zyn::WeaponAimed_Exit(m.control);
  EXPECT_EQ(weapon->carryFlags & zyn::kCarryAimed, 0);

  zyn::WeaponHolder_Enter(m.control);
  // The holder is the character that owns the controller, and leaving the state sets it back to
  // null.
  EXPECT_EQ(weapon->GetHolder(), m.attacker);
  zyn::WeaponHolder_Exit(m.control);
  EXPECT_EQ(weapon->GetHolder(), nullptr);
  // The component was created from data in weaponData, a local of this test. Constructing the
  // array again drops the component before that memory goes away.
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
}

// --- Entry 323 for an NPC without inventory --------------------------------------------------

TEST_F(SharedSetActivitiesTest, TemporaryWeaponOfAnNpcIsSelectedKeptAndReturnsToItsDefault) {
  zyn::TemporaryWeapon_Enter(m.control);
  EXPECT_TRUE(npcs.selected.empty()) << "no weapon id: nothing";
  // The payload 4 is the weapon id that gets selected.
  Set(Value(618, 41, 4));
  Bind();
  zyn::TemporaryWeapon_Enter(m.control);
  // The current weapon is already 4 after Enter, so this update selects nothing and the list keeps
  // its single element.
  zyn::TemporaryWeapon_Update(m.control);
  EXPECT_EQ(npcs.selected, std::vector<int32_t>{4});
  // Stands for something else switching the weapon during the state. The next update sees 2
  // instead of 4 and selects 4 again.
  npcs.weaponId = 2;
  zyn::TemporaryWeapon_Update(m.control);
  EXPECT_EQ(npcs.selected, (std::vector<int32_t>{4, 4})) << "changed meanwhile: selected again";
  zyn::TemporaryWeapon_Exit(m.control);
  EXPECT_EQ(npcs.weaponId, npcs.defaultWeaponId);
}

// --- Entries 627 and 675 ---------------------------------------------------------------------

TEST_F(SharedSetActivitiesTest, SeizeNowForAnNpcFollowsItsEntry651AndItsTargetsEntry652) {
  const auto check = [&](bool negate) {
    // The condition is handed the cache of entry 627, so the stamp moves on before each call to
    // make it a new check and not a repeat of the last one.
    ++m.control->checkStamp;
    const zyn::StateControlCondition c = test::ConditionRecord(627, 1, negate);
    return zyn::Condition_CanSeizeNow(m.control, &m.control->Entry(627).cache, &c);
  };
  EXPECT_FALSE(check(false)) << "entry 651 absent";
  Set(Value(651, StateControlValue::kBool, 1));
  Bind();
  // Without a target the owner's entry 651 decides alone, and the negate bit turns the result
  // round.
  EXPECT_TRUE(check(false)) << "no target";
  EXPECT_FALSE(check(true));
  m.MakeNpc(*m.target);
  m.npcs.targets[m.attacker] = m.target;
  // Entry 651 is still set, so the refusal comes from the target: once it is an NPC, its own entry
  // 652 is needed as well.
  EXPECT_FALSE(check(false)) << "an NPC target without entry 652";
}

TEST_F(SharedSetActivitiesTest, PartnerTypeNeedsASessionInProgressOrJustStarted) {
  const auto check = [&](uint32_t type, bool negate) {
    const zyn::StateControlCondition c = test::ConditionRecord(675, type, negate);
    return zyn::Condition_SeizePartnerType(m.control, &m.control->Entry(675).cache, &c);
  };
  EXPECT_FALSE(check(3, false)) << "no session";
  // Without a session the negate bit is not applied: both forms are false. Negation inverts the
  // type comparison, not the need for a session.
  EXPECT_FALSE(check(3, true));

  // The owner attacks the target, a character of object type 3.
  zyn::SeizeRecord& record = m.npcs.states[m.attacker].seize;
  record.participant.attacker = 1;
  record.participant.partner = m.target->handle;
  zyn::ObjectData partnerData;
  partnerData.objectId = 3;
  m.target->objectData = &partnerData;
  const uint32_t now = m.rig.clock.playMs;
  struct Row {
    const char* name;
    zyn::SeizeState state;
    uint64_t startTime;
    bool considered;
  };
  // A session counts in two ways. While it is struggling, starting or decided its start time does
  // not matter; in the other states listed it counts only if it started in the current
  // millisecond, so now passes and now - 1 does not.
  const Row rows[] = {
      {"struggling, started long ago", zyn::SeizeState::kStruggle, 5, true},
      {"starting, started long ago", zyn::SeizeState::kStarting, 5, true},
      {"decided, started long ago", zyn::SeizeState::kDecided, 5, true},
      {"idle, started in this millisecond", zyn::SeizeState::kIdle, now, true},
      {"detached, started in this millisecond", zyn::SeizeState::kDetached, now, true},
      {"aborted, started in this millisecond", zyn::SeizeState::kAborted, now, true},
      {"detached, started a millisecond ago", zyn::SeizeState::kDetached, now - 1, false},
      {"idle, started long ago", zyn::SeizeState::kIdle, 5, false},
  };
  for (const Row& row : rows) {
    record.session.state = row.state;
    record.session.startTime = row.startTime;
    EXPECT_EQ(check(3, false), row.considered) << row.name;
    // This binds only the rows that are not considered, since for the others the right-hand side
    // is false. Their negated form is checked below with type 4, which differs from the partner's
    // 3.
    EXPECT_FALSE(check(3, true) && !row.considered) << row.name << ": not considered is false whatever the negate bit";
    if (row.considered) {
      EXPECT_FALSE(check(4, false)) << row.name << ": another type";
      EXPECT_TRUE(check(4, true)) << row.name;
    }
  }
  // The last row left an idle session that no longer counts, so an ongoing state is needed for the
  // next checks to get as far as the partner.
  record.session.state = zyn::SeizeState::kStruggle;
  // A missing type compares as unequal, so here the negated form is true. An empty partner handle,
  // below, makes both forms false, as having no session does.
  m.target->objectData = nullptr;
  EXPECT_FALSE(check(3, false)) << "a partner without object data is no type";
  EXPECT_TRUE(check(3, true));
  record.participant.partner = {};
  EXPECT_FALSE(check(3, false)) << "no live partner";
  EXPECT_FALSE(check(3, true));
}

}  // namespace shared_set_activities_test
