// The conditions on her weapon, its loadouts and ammunition and her inventory's items: their
// bindings (the shared set included), the subjects and raw false without them, the scripts'
// answers (unsigned for 427), the load test, the loadout modes with a linked item, the weapon
// class of the current item, the edge-tracked inventory tests, the loadout cycling and the
// loadout identifiers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/handlers/graph/WeaponInventoryConditions.h"
#include "game/player/services/reads/PlayerWeaponReads.h"
#include "game/player/statecontrol/BaseHandlerLists.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/handlers/CarryFixtures.h"

namespace weapon_inventory_conditions_test {

using namespace zyn;
using test_carry::CarryRig;
using test_carry::Cond;

/// One loadout entry: its mode (-1: no override, the weapon's default), flag bytes,
/// ammunition and identifier.
struct Entry {
  // Kept as the first member because the tests write Entry{4} to set the mode alone. The defaults
  // that remain describe an entry that is enabled, passes both flag tests and has ammunition, so a
  // test clears just the byte it is about.
  int32_t mode = -1;
  bool enabled = true;
  bool first = true;
  bool second = true;
  bool ammo = true;
  uint32_t id = 0;
};

// What one weapon instance reports through FakeReads. A test takes a reference to it with W() and
// changes fields between checks; the two vectors at the end of their groups work the other way and
// record what the handlers asked for.
struct FakeWeapon {
  int32_t link = 0;
  bool linkFlag = false;
  LinkSlotState slot3 = LinkSlotState::kUndefined;
  Instance* linked = nullptr;  ///< the item in its link slots
  bool ready = false;
  bool netReady = false;
  int32_t inventoryAmmo = 0;
  int32_t loadoutAmmo = 0;
  int32_t ammoValue = 0;
  int32_t selected = 0;
  // With no second index the handlers that read it have no second entry to use. Tests set 1 to
  // point them at entries[1].
  int32_t second = kNoSecondLoadout;
  int32_t defaultMode = 0;
  std::vector<Entry> entries;
  bool loadInRange = false;
  std::vector<bool> loadTests;  ///< the `full` flag of each load test
  bool hasInUse = false;
  uint32_t inUse = 0;
  // Indices passed to SelectLoadout, in call order, so a test can tell a repeated switch from a
  // remembered answer.
  std::vector<int32_t> selections;
};

// Weapon reads answered from plain fields and maps. For the maps queried with count(), the
// presence of the key is the answer and the stored bool is not looked at: to withdraw such an
// answer a test must erase the key, since storing false would still read as true.
class FakeReads final : public PlayerWeaponReads {
 public:
  bool HasInventory(Instance&) override { return inventory; }
  Instance* EquippedWeapon(Instance&) override { return equipped; }
  Instance* SecondWeapon(Instance&) override { return secondWeapon; }
  uint32_t EquippedSlotKey(Instance&) override { return slotKey; }
  int32_t EquippedSlotItemType(Instance&) override { return slotType; }
  bool CanSupplySlotWeapon(Instance&, bool second) override { return second ? supplySecondSlot : supplySlot; }
  bool CanUseItem(Instance&, Instance& item) override { return usable.count(&item) != 0; }
  bool IsItemTypeInState3(Instance&, int32_t type) override { return type == 8 && type8Ready; }
  Instance* FindItemOfType(Instance&, int32_t type) override { return type == 8 ? type8 : nullptr; }
  bool IsEquippedWeaponInState3(Instance&) override { return equippedReady; }
  // Type -1 is refused before the map is asked, so an empty slot type cannot match even if a test
  // stored that key.
  bool HasWeaponItemOfType(Instance&, int32_t type) override { return type != -1 && weaponTypes.count(type) != 0; }
  // Needs both a weapon entry and a usable entry, so an item created without a weapon stays
  // unusable here even when it is marked usable.
  bool CanUseWeapon(Instance&, Instance& item) override { return weapons.count(&item) != 0 && usable.count(&item) != 0; }
  bool CanSupplyWeapon(Instance&, Instance& item) override { return supplied.count(&item) != 0; }
  Instance* FindSuppliableItem(Instance&, const uint8_t request[3]) override {
    // Recorded before answering, so the request bytes can be checked even when the answer is null.
    requests.push_back({request[0], request[1], request[2]});
    return suppliable;
  }
  MemberRequirements Requirements(Instance& item) override {
    const auto found = members.find(&item);
    return found == members.end() ? MemberRequirements::kNoMember : found->second;
  }
  bool IsBurning(Instance& item) override { return burning.count(&item) != 0; }
  int32_t DefinitionItemType(Instance& item) override {
    const auto found = definitionTypes.find(&item);
    return found == definitionTypes.end() ? -1 : found->second;
  }
  bool HasWeapon(Instance& item) override { return weapons.count(&item) != 0; }
  bool LinkFlag(Instance& w) override { return W(w).linkFlag; }
  int32_t LinkSlot(Instance& w) override { return W(w).link; }
  // Slot 3 is the one slot with a configurable state. LinkSlotItem below ignores its slot argument
  // and gives the same linked item for any slot.
  LinkSlotState LinkSlotOf(Instance& w, int32_t slot) override {
    return slot == 3 ? W(w).slot3 : LinkSlotState::kUndefined;
  }
  Instance* LinkSlotItem(Instance& w, int32_t) override { return W(w).linked; }
  bool TestReadyFlags(Instance& w) override { return W(w).ready; }
  bool TestNetworkReady(Instance& w) override { return W(w).netReady; }
  int32_t CountInventoryAmmo(Instance& w, int32_t) override { return W(w).inventoryAmmo; }
  int32_t CountLoadoutAmmo(Instance& w, int32_t, int32_t) override { return W(w).loadoutAmmo; }
  int32_t LoadoutAmmoValue(Instance& w, int32_t) override { return W(w).ammoValue; }
  int32_t SelectedLoadout(Instance& w) override { return W(w).selected; }
  int32_t SecondLoadout(Instance& w) override { return W(w).second; }
  int32_t LoadoutCount(Instance& w) override { return static_cast<int32_t>(W(w).entries.size()); }
  // A negative index stands for the selected entry. With defaultMode 3 and entry modes {-1, 1},
  // index -1 while entry 0 is selected gives 3, and index 1 gives 1. A weapon with no entries also
  // gives the default mode.
  int32_t LoadoutMode(Instance& w, int32_t index) override {
    const FakeWeapon& f = W(w);
    const Entry* e = At(f, index < 0 ? f.selected : index);
    return e != nullptr && e->mode >= 0 ? e->mode : f.defaultMode;
  }
  bool TestLoadAndStamp(Instance& w, bool full) override {
    // The call itself is logged, so a test can prove that a handler stopped before the load test
    // and not merely that the result was false.
    W(w).loadTests.push_back(full);
    return W(w).loadInRange;
  }
  // The flag bytes count only when the caller asks for them: an entry with second cleared is
  // usable with needSecond false and unusable with it true.
  bool IsLoadoutUsable(Instance& w, int32_t index, bool needFirst, bool needSecond) override {
    const Entry* e = At(W(w), index);
    return e != nullptr && e->enabled && (!needFirst || e->first) && (!needSecond || e->second);
  }
  bool HasLoadoutAmmo(Instance& w, int32_t index) override {
    const Entry* e = At(W(w), index);
    return e != nullptr && e->ammo;
  }
  void SelectLoadout(Instance& w, int32_t index, bool forced) override {
    // Makes any test fail whose handler asks for a forced switch.
    EXPECT_FALSE(forced);
    W(w).selected = index;
    W(w).selections.push_back(index);
  }
  bool LoadoutIdentifier(Instance& w, int32_t index, uint32_t* out) override {
    const FakeWeapon& f = W(w);
    // Strict range check, unlike At(): index 5 of two entries fails and leaves the output
    // untouched instead of reading the last entry. The out-of-range case of entry 671 depends on
    // this.
    if (index < 0 || index >= static_cast<int32_t>(f.entries.size())) return false;
    *out = f.entries[index].id;
    return true;
  }
  bool InUseIdentifier(Instance& w, uint32_t* out) override {
    *out = W(w).inUse;
    return W(w).hasInUse;
  }

  // Creates a default weapon when the instance has none. Asking a weapon question about an item
  // made without one would therefore turn HasWeapon true for it, so tests on plain items rely on
  // the handlers asking HasWeapon first.
  FakeWeapon& W(Instance& item) { return weapons[&item]; }
  // Indices past the end are clamped to the last entry, so index 5 of three entries reads entry 2.
  // A negative index or an empty list gives null, which the callers turn into false or the default
  // mode. The pointer is into the vector and is good until the entries are replaced.
  static const Entry* At(const FakeWeapon& f, int32_t index) {
    if (index < 0 || f.entries.empty()) return nullptr;
    return &f.entries[std::min<size_t>(static_cast<size_t>(index), f.entries.size() - 1)];
  }

  bool inventory = true;
  Instance* equipped = nullptr;
  Instance* secondWeapon = nullptr;
  uint32_t slotKey = 0;
  int32_t slotType = 0;
  bool supplySlot = false;
  bool supplySecondSlot = false;
  bool type8Ready = false;
  Instance* type8 = nullptr;
  bool equippedReady = false;
  Instance* suppliable = nullptr;
  // A std::map keeps its elements in place on insertion, so the FakeWeapon references held by the
  // tests stay valid while further items are added.
  std::map<Instance*, FakeWeapon> weapons;
  std::map<const Instance*, bool> usable;
  std::map<const Instance*, bool> supplied;
  std::map<const Instance*, MemberRequirements> members;
  std::map<const Instance*, bool> burning;
  std::map<const Instance*, int32_t> definitionTypes;
  std::map<int32_t, bool> weaponTypes;
  // The three request bytes of each FindSuppliableItem call, oldest first.
  std::vector<std::vector<uint8_t>> requests;
};

/// The answers the items' scripts give to queries 88-90, and the link slot asked with.
std::map<const Instance*, std::map<uint32_t, uintptr_t>>& Answers() {
  // One map for the whole program because the script callback is a plain function without access
  // to the fixture. It outlives a test, so the fixture's constructor empties it.
  static std::map<const Instance*, std::map<uint32_t, uintptr_t>> answers;
  return answers;
}
// Link slot of the latest query that carried data. -99 is a value no test uses as a link, so it
// shows that no such query has been made.
int32_t g_askedLink = -99;
// Script callback given to the items. An answer that was not set reads as 0 through operator[],
// which the tests use as the plain "no" answer; a query without data leaves g_askedLink as it was.
uintptr_t ScriptQuery(Instance* item, uint32_t id) {
  if (const void* data = Instance::QueryData()) g_askedLink = *static_cast<const int32_t*>(data);
  return Answers()[item][id];
}

class WeaponConditions : public ::testing::Test {
 protected:
  // Clears the state shared between tests, so neither script answers nor the last asked link can
  // leak in from an earlier one.
  WeaponConditions() : use_(PlayerWeaponReadsSlot(), reads) {
    Answers().clear();
    g_askedLink = -99;
  }
  Instance& Item(uint32_t id, bool weapon = true) {
    Instance& item = rig.p.rig.world.Add(id, nullptr, &ScriptQuery);
    // Merely naming the key inserts a default FakeWeapon, and that is what makes HasWeapon true
    // for the item.
    if (weapon) reads.weapons[&item];
    return item;
  }
  // Makes the item the held one by writing its handle and the in-hand mark into the activity data.
  // This is separate from reads.equipped, so a test can give the two subjects different items.
  void Hold(Instance& item) {
    rig.player->stateControl->activityData->heldItem.item = item.handle;
    rig.player->stateControl->activityData->heldItem.inHand = 1;
  }
  // Builds a new condition record for each call. Any memory of an earlier result that a test
  // observes must therefore come from the rig's player or check state and not from the record.
  bool Check(ConditionHandler handler, int16_t entry, uint32_t test, bool negate = false, uint32_t kind = 0) {
    StateControlCondition c = Cond(entry, test, negate);
    c.operandKind = kind;
    return rig.Check(handler, c);
  }
  /// Boolean test 1 and 0 of an entry: {holds under test 1, holds under test 0}.
  std::pair<bool, bool> Both(int16_t entry, ConditionHandler handler = &Condition_WeaponItemState) {
    // The pair separates a value from a missing subject. {true, false} means the value is true and
    // {false, true} that it is false, while {false, false} means the handler gave raw false before
    // comparing anything.
    return {Check(handler, entry, 1), Check(handler, entry, 0)};
  }

  CarryRig rig;
  FakeReads reads;

 private:
  // Declared after reads so that it is built once reads exists and destroyed before reads goes
  // away; the slot must not refer to a dead object.
  ScopedService<PlayerWeaponReads> use_;
};

// Gives the handler of the first record with the entry's id, or null when the list ends at its id
// 0 terminator without one.
ConditionHandler BoundIn(const ConditionHandlerRecord* list, int32_t entry) {
  for (const ConditionHandlerRecord* r = list; r->id != 0; ++r)
    if (r->id == entry) return r->condition;
  return nullptr;
}

TEST_F(WeaponConditions, EachEntryIsBoundInTheSetsThatCarryIt) {
  const ConditionHandler state = &Condition_WeaponItemState;
  // The controllers are those whose list must bind the entry; a controller left out is not
  // checked. The shared flag is checked both ways, so false demands that the shared set does not
  // bind this handler to the entry.
  struct Row {
    int32_t entry;
    ConditionHandler handler;
    std::vector<uint32_t> controllers;
    bool shared;
  };
  const Row rows[] = {
      {423, state, {1}, false}, {424, state, {}, true}, {425, state, {1}, false}, {426, state, {}, true},
      {427, state, {1}, false}, {428, state, {}, true}, {429, state, {}, true}, {430, state, {}, true},
      {431, state, {1}, false}, {432, state, {1}, false}, {433, state, {1}, false}, {434, state, {1}, false},
      {435, state, {0, 1}, false}, {436, state, {0, 1}, false}, {437, state, {}, true},
      {438, state, {1}, false}, {439, state, {}, true}, {440, state, {1}, false}, {441, state, {}, true},
      {442, &Condition_WeaponLoadoutMode, {1}, false}, {443, &Condition_WeaponLoadoutMode, {1}, false},
      {444, &Condition_WeaponLoadoutMode, {1}, false}, {445, &Condition_WeaponHasSecondLoadout, {1}, false},
      {446, state, {1}, false}, {447, state, {0, 1}, false}, {448, state, {0, 1}, false},
      {558, &Condition_CurrentItemClass, {0, 1, 3}, false}, {578, &Condition_ItemType8Ready, {0, 1}, false},
      {579, &Condition_ItemType8Burning, {0, 1}, false}, {355, &Condition_EquippedWeaponReady, {0, 1}, false},
      {569, &Condition_NoWeaponOfEquippedType, {1}, false}, {574, &Condition_RunDryAlternative, {1}, false},
      {612, &Condition_NextUsableLoadout, {1}, false}, {671, &Condition_SelectedLoadoutIs, {0, 1}, false},
      {672, &Condition_SelectedLoadoutInUse, {0, 1}, false},
  };
  for (const Row& row : rows) {
    for (uint32_t c : row.controllers)
      EXPECT_EQ(BoundIn(PlayerHandlerLists(c).conditions, row.entry), row.handler) << row.entry << " in " << c;
    EXPECT_EQ(BoundIn(BaseConditionHandlers(), row.entry) == row.handler, row.shared) << row.entry << " shared";
  }
}

TEST_F(WeaponConditions, SubjectsAndRawFalseWithoutThem) {
  // Nothing held, nothing equipped: raw false, negated too.
  for (int16_t entry : {423, 424, 427, 436, 446}) {
    // Test 0 would hold for a value of false, so its failure, with and without the negate bit,
    // shows that no value was ever compared.
    EXPECT_FALSE(Check(&Condition_WeaponItemState, entry, 0)) << entry;
    EXPECT_FALSE(Check(&Condition_WeaponItemState, entry, 0, true)) << entry;
  }
  Instance& held = Item(11);
  Instance& equipped = Item(12);
  Instance& second = Item(13);
  // Query 89 answering 1 is what makes 423 and 424 true. The equipped item is deliberately left
  // without an answer, so the result reveals which item was asked.
  Answers()[&held][89] = 1;
  Answers()[&second][89] = 1;
  Hold(held);
  EXPECT_EQ(Both(424), std::make_pair(true, false)) << "the held item answers 424";
  EXPECT_EQ(Both(423), std::make_pair(false, false)) << "423 asks the equipped (else second) weapon: none";
  reads.secondWeapon = &second;
  EXPECT_EQ(Both(423), std::make_pair(true, false)) << "the second weapon stands in";
  reads.equipped = &equipped;
  // The equipped item answers 0, a real value of false, so test 0 now holds. A missing subject
  // would have given {false, false}.
  EXPECT_EQ(Both(423), std::make_pair(false, true)) << "the equipped weapon comes first";
  // 433 and 446 need an inventory.
  reads.usable[&equipped] = true;
  EXPECT_EQ(Both(446), std::make_pair(true, false));
  reads.inventory = false;
  EXPECT_EQ(Both(446), std::make_pair(false, false));
  EXPECT_EQ(Both(433), std::make_pair(false, false));
  reads.inventory = true;
  EXPECT_EQ(Both(433), std::make_pair(true, false)) << "the slot weapon cannot be supplied";
  reads.supplySlot = true;
  EXPECT_EQ(Both(433), std::make_pair(false, true));
  // The second slot's supply flag is still false, so 434 stays true while 433 has turned false;
  // the two entries must pass different slot arguments.
  EXPECT_EQ(Both(434), std::make_pair(true, false)) << "434 asks with the second slot";
  // Other test numbers give false either way.
  EXPECT_FALSE(Check(&Condition_WeaponItemState, 433, 2));
  EXPECT_FALSE(Check(&Condition_WeaponItemState, 433, 2, true));
}

// Entry 427 compares answer 89 with answer 90 and holds when the first is at least the second.
// Entries 423 and 425 then test the same answer 89 for exactly 1 and for 0.
TEST_F(WeaponConditions, ScriptAnswersAndTheUnsignedComparisonOf427) {
  Instance& gun = Item(21);
  reads.equipped = &gun;
  reads.W(gun).link = 6;
  struct Case {
    uintptr_t load;
    uintptr_t limit;
    bool atLeast;
  };
  // The last two rows decide the signedness. As a signed 32-bit number 0xFFFFFFFF is -1, so -1 >=
  // 5 would be false and 5 >= -1 true, the reverse of what is expected here.
  const Case cases[] = {{3, 5, false}, {5, 5, true}, {0xFFFFFFFFu, 5, true}, {5, 0xFFFFFFFFu, false}};
  for (const Case& c : cases) {
    Answers()[&gun][89] = c.load;
    Answers()[&gun][90] = c.limit;
    EXPECT_EQ(Check(&Condition_WeaponItemState, 427, 1), c.atLeast) << c.load << " vs " << c.limit;
  }
  Answers()[&gun][89] = 0;
  EXPECT_TRUE(Check(&Condition_WeaponItemState, 425, 1));
  EXPECT_EQ(g_askedLink, 6) << "query 89 is asked with the weapon's link slot";
  // An answer of 2 is false for both entries: it is not 1, and it is not 0, so 425 holds under
  // test 0.
  Answers()[&gun][89] = 2;
  EXPECT_FALSE(Check(&Condition_WeaponItemState, 423, 1)) << "exactly 1";
  EXPECT_TRUE(Check(&Condition_WeaponItemState, 425, 0));
}

TEST_F(WeaponConditions, AmmunitionAndReadiness) {
  // Made without a weapon, so the three entries have to settle their value without reading
  // ammunition: 436 and 438 come out true and 440 false.
  Instance& plain = Item(31, false);
  reads.equipped = &plain;
  EXPECT_EQ(Both(436), std::make_pair(true, false)) << "no weapon component: nothing to load";
  EXPECT_EQ(Both(438), std::make_pair(true, false));
  EXPECT_EQ(Both(440), std::make_pair(false, true));
  Instance& gun = Item(32);
  reads.equipped = &gun;
  FakeWeapon& w = reads.W(gun);
  w.link = 2;
  // The cast through uint32_t keeps the upper half of a 64-bit answer zero, so the value is
  // negative only when its low 32 bits are read as signed.
  Answers()[&gun][88] = static_cast<uint32_t>(-3);  // signed: no script ammunition
  EXPECT_TRUE(Check(&Condition_WeaponItemState, 436, 1)) << "no ammunition anywhere";
  EXPECT_EQ(g_askedLink, 2);
  // Each source is raised on its own: 4 rounds in the inventory, or a script answer of 1, is
  // enough to make 436 false.
  w.inventoryAmmo = 4;
  EXPECT_FALSE(Check(&Condition_WeaponItemState, 436, 1));
  w.inventoryAmmo = 0;
  Answers()[&gun][88] = 1;
  EXPECT_FALSE(Check(&Condition_WeaponItemState, 436, 1));
  // The script still answers 1, yet 438 holds, so it does not count the script's ammunition. A
  // loadout count of 1 is what turns it false.
  EXPECT_TRUE(Check(&Condition_WeaponItemState, 438, 1));
  w.loadoutAmmo = 1;
  EXPECT_FALSE(Check(&Condition_WeaponItemState, 438, 1));
  EXPECT_TRUE(Check(&Condition_WeaponItemState, 440, 1)) << "a loadout ammunition value of 0";
  w.ammoValue = 7;
  EXPECT_FALSE(Check(&Condition_WeaponItemState, 440, 1));
  // The gun is now both the held and the equipped item, so the cases below do not show which of
  // the two a given entry asks.
  Hold(gun);
  w.ready = true;
  EXPECT_EQ(Both(430), std::make_pair(true, false));
  // Ready flags alone satisfy 430 but leave 429 false until the network ready test passes too.
  EXPECT_EQ(Both(429), std::make_pair(false, true));
  w.netReady = true;
  EXPECT_EQ(Both(429), std::make_pair(true, false));
  // 447: the member record's requirements; raw false without one. 448: the object flag.
  EXPECT_EQ(Both(447), std::make_pair(false, false));
  reads.members[&gun] = MemberRequirements::kUnmet;
  EXPECT_EQ(Both(447), std::make_pair(false, true));
  reads.members[&gun] = MemberRequirements::kMet;
  EXPECT_EQ(Both(447), std::make_pair(true, false));
  EXPECT_EQ(Both(448), std::make_pair(false, true));
  GetObjectComponent(&gun)->stateFlags |= 0x4000;
  EXPECT_EQ(Both(448), std::make_pair(true, false));
}

TEST_F(WeaponConditions, LoadTestNeedsAPlayerWithInputAndALoadMode) {
  Instance& gun = Item(41);
  reads.equipped = &gun;
  FakeWeapon& w = reads.W(gun);
  // The range answer stays true throughout, so a false result below comes from the conditions that
  // precede the load test.
  w.loadInRange = true;
  // Entry 0 is selected and its mode 4 loads. Entry 1 has mode 2, which does not, until the test
  // changes it to 0.
  w.entries = {Entry{4}, Entry{2}};
  EXPECT_FALSE(Check(&Condition_WeaponItemState, 431, 1)) << "no control input record";
  EXPECT_TRUE(w.loadTests.empty());
  PlayerControlRecord up;
  // A default record for action 176 is enough to count as input. It is not down, so the load test
  // is asked without the full flag.
  rig.controls.records[176] = up;
  ASSERT_NE(rig.hero->flags & Instance::kPlayerFlag, 0);
  EXPECT_TRUE(Check(&Condition_WeaponItemState, 431, 1));
  ASSERT_EQ(w.loadTests.size(), 1u);
  EXPECT_FALSE(w.loadTests[0]) << "neither load action is down";
  // 432 reads the entry at the second index: mode 2 does not load.
  w.second = 1;
  EXPECT_FALSE(Check(&Condition_WeaponItemState, 432, 1));
  // Still one recorded call: a mode that does not load must stop the handler before
  // TestLoadAndStamp.
  EXPECT_EQ(w.loadTests.size(), 1u);
  // With a second index set, action 189 asks for a full load.
  PlayerControlRecord down;
  down.flags = PlayerControlRecord::kDown;
  rig.controls.records[189] = down;
  w.entries[1].mode = 0;
  EXPECT_TRUE(Check(&Condition_WeaponItemState, 432, 1));
  EXPECT_TRUE(w.loadTests.back());
  rig.hero->flags &= static_cast<uint16_t>(~Instance::kPlayerFlag);
  EXPECT_FALSE(Check(&Condition_WeaponItemState, 431, 1)) << "not a player: the value is false";
  // Test 0 holds, so losing the player flag yields a value of false and not the raw false of a
  // missing subject.
  EXPECT_TRUE(Check(&Condition_WeaponItemState, 431, 0));
  rig.hero->flags |= Instance::kPlayerFlag;
}

// The test number names the mode as 2009 plus its value: mode 0 is 2009, mode 1 is 2010, mode 3 is
// 2012 and mode 4 is 2013.
TEST_F(WeaponConditions, LoadoutModesByTestNumber) {
  Instance& plain = Item(51, false);
  reads.equipped = &plain;
  EXPECT_TRUE(Check(&Condition_WeaponLoadoutMode, 442, 2009)) << "no weapon component reports mode 0";
  Instance& gun = Item(52);
  reads.equipped = &gun;
  FakeWeapon& w = reads.W(gun);
  w.defaultMode = 3;
  // Entry 0 has no mode of its own and is selected, so the weapon's default 3 applies and 2012 is
  // the one number from 2008 to 2014 that holds.
  w.entries = {Entry{}, Entry{1}};
  for (int16_t test = 2008; test <= 2014; ++test) {
    EXPECT_EQ(Check(&Condition_WeaponLoadoutMode, 442, test), test == 2012) << test;
    EXPECT_EQ(Check(&Condition_WeaponLoadoutMode, 442, test, true), test != 2012) << "negate on every result";
  }
  // 443: link slot 3 decides; otherwise the second index's entry.
  w.second = 1;
  // Link slot 3 is still undefined, so the second index picks entry 1, whose mode 1 matches 2010.
  EXPECT_TRUE(Check(&Condition_WeaponLoadoutMode, 443, 2010));
  w.slot3 = LinkSlotState::kEmpty;
  EXPECT_FALSE(Check(&Condition_WeaponLoadoutMode, 443, 2010));
  EXPECT_FALSE(Check(&Condition_WeaponLoadoutMode, 443, 2010, true)) << "an empty link slot 3 is raw false";
  Instance& arrow = Item(53);
  // Mode 4 differs from the gun's own modes, so a match on 2013 can come only from the linked
  // item.
  reads.W(arrow).entries = {Entry{4}};
  w.slot3 = LinkSlotState::kFilled;
  w.linked = &arrow;
  EXPECT_TRUE(Check(&Condition_WeaponLoadoutMode, 443, 2013)) << "the linked item's selected entry";
  reads.inventory = false;
  // Without an inventory 443 gives raw false, which the negate bit does not turn around.
  EXPECT_FALSE(Check(&Condition_WeaponLoadoutMode, 443, 2013, true));
  Hold(gun);
  EXPECT_TRUE(Check(&Condition_WeaponLoadoutMode, 444, 2013)) << "444 asks the held item, no inventory needed";
  // 445: the second loadout index set.
  reads.inventory = true;
  EXPECT_TRUE(Check(&Condition_WeaponHasSecondLoadout, 445, 1));
  w.second = kNoSecondLoadout;
  EXPECT_TRUE(Check(&Condition_WeaponHasSecondLoadout, 445, 0));
}

TEST_F(WeaponConditions, WeaponClassOfTheCurrentItem) {
  // The operand kind selects what the test number is compared with: an item type for 50, the
  // equipped slot's key for 61.
  constexpr uint32_t kType = 50, kKey = 61;
  EXPECT_TRUE(Check(&Condition_CurrentItemClass, 558, static_cast<uint32_t>(-1), false, kType))
      << "no portable and an empty equipped slot";
  Instance& crate = Item(61, false);
  rig.Carry(&crate);
  // The fake reports definition type -1 for the crate as well, yet -1 does not match: carrying an
  // item that is no weapon is not the same as having nothing.
  EXPECT_FALSE(Check(&Condition_CurrentItemClass, 558, static_cast<uint32_t>(-1), false, kType));
  EXPECT_TRUE(Check(&Condition_CurrentItemClass, 558, static_cast<uint32_t>(-1), true, kType));
  Instance& spear = Item(62);
  reads.definitionTypes[&spear] = 9;
  rig.Carry(&spear);
  EXPECT_TRUE(Check(&Condition_CurrentItemClass, 558, 9, false, kType)) << "the portable weapon's item type";
  rig.Carry(nullptr);
  EXPECT_FALSE(Check(&Condition_CurrentItemClass, 558, 9, false, kType));
  reads.slotType = 9;
  EXPECT_TRUE(Check(&Condition_CurrentItemClass, 558, 9, false, kType)) << "else the equipped slot's type";
  reads.slotKey = 0x1234;
  EXPECT_TRUE(Check(&Condition_CurrentItemClass, 558, 0x1234, false, kKey));
  EXPECT_FALSE(Check(&Condition_CurrentItemClass, 558, 0x1235, false, kKey));
  // The slot key is 0x1234 at this point, so the slot is filled and the request for an empty one
  // fails.
  EXPECT_FALSE(Check(&Condition_CurrentItemClass, 558, 0, false, kKey)) << "key 0 asks for an empty slot";
  EXPECT_FALSE(Check(&Condition_CurrentItemClass, 558, 9, false, 2)) << "other kinds";
  EXPECT_TRUE(Check(&Condition_CurrentItemClass, 558, 9, true, 2));
}

// Each row first records a false value in one check and then turns true in the next. Test 3 holds
// in the check where the change is seen and fails in the following one, where the value has not
// moved.
TEST_F(WeaponConditions, EdgeTrackedInventoryTests) {
  struct Row {
    ConditionHandler handler;
    int16_t entry;
    std::function<void(bool)> set;
  };
  Instance& torch = Item(71, false);
  reads.type8 = &torch;
  const Row rows[] = {
      {&Condition_ItemType8Ready, 578, [&](bool on) { reads.type8Ready = on; }},
      {&Condition_ItemType8Burning, 579, [&](bool on) {
         // Erases the key because IsBurning looks for its presence; storing false would leave the
         // torch burning.
         if (on) reads.burning[&torch] = true; else reads.burning.erase(&torch);
       }},
      {&Condition_EquippedWeaponReady, 355, [&](bool on) { reads.equippedReady = on; }},
      {&Condition_NoWeaponOfEquippedType, 569, [&](bool on) {
         reads.slotType = 4;
         if (on) reads.weaponTypes.erase(4); else reads.weaponTypes[4] = true;
       }},
  };
  for (const Row& row : rows) {
    row.set(false);
    rig.NextCheck();
    // Asking once while the value is false gives the handler the earlier value that the edge below
    // is measured against.
    EXPECT_TRUE(Check(row.handler, row.entry, 0)) << row.entry;
    row.set(true);
    rig.NextCheck();
    EXPECT_TRUE(Check(row.handler, row.entry, 3)) << row.entry << " has just become true";
    EXPECT_TRUE(Check(row.handler, row.entry, 1)) << row.entry;
    // Asked again within the same check, the edge is still there, so the negated test must fail;
    // repeated questions do not use the edge up.
    EXPECT_FALSE(Check(row.handler, row.entry, 3, true)) << row.entry;
    rig.NextCheck();
    EXPECT_FALSE(Check(row.handler, row.entry, 3)) << row.entry << " steady";
  }
  // An equipped slot of type -1 counts as none.
  reads.slotType = -1;
  rig.NextCheck();
  EXPECT_TRUE(Check(&Condition_NoWeaponOfEquippedType, 569, 1));
  reads.inventory = false;
  rig.NextCheck();
  // Test 0 holds, so a missing inventory counts as a value of false for this entry, where 446
  // gives raw false.
  EXPECT_TRUE(Check(&Condition_NoWeaponOfEquippedType, 569, 0)) << "no inventory: false";
}

TEST_F(WeaponConditions, NextUsableLoadoutCyclesFromTheSelectedEntry) {
  Instance& gun = Item(81);
  reads.equipped = &gun;
  FakeWeapon& w = reads.W(gun);
  w.entries = {Entry{}};
  // The only entry is disabled, so a switch would be wanted, but there is no other entry to go to.
  w.entries[0].enabled = false;
  EXPECT_FALSE(Check(&Condition_NextUsableLoadout, 612, 1)) << "a single entry never switches";
  w.entries = {Entry{}, Entry{}, Entry{}};
  w.selected = 2;
  // Starts a new check. The result is kept for the length of one check, so without this the next
  // question could be answered from the previous one.
  rig.NextCheck();
  EXPECT_FALSE(Check(&Condition_NextUsableLoadout, 612, 1)) << "the current entry serves";
  EXPECT_TRUE(w.selections.empty());
  w.entries[2].enabled = false;
  w.entries[0].ammo = false;
  rig.NextCheck();
  // The search starts after the selected entry 2 and wraps: entry 0 is passed over for lack of
  // ammunition, and entry 1 is enabled and supplied, so it is selected.
  EXPECT_TRUE(Check(&Condition_NextUsableLoadout, 612, 1)) << "0 has no ammunition, 1 serves";
  EXPECT_EQ(w.selections, std::vector<int32_t>{1});
  EXPECT_TRUE(Check(&Condition_NextUsableLoadout, 612, 1)) << "once per check";
  // The second question returned the remembered true without selecting again. A second search
  // would have started from entry 1 and added to the list.
  EXPECT_EQ(w.selections.size(), 1u);
  // Usable but unsupplied: the second flag byte is needed, and the current entry no longer serves.
  w.selected = 0;
  w.entries = {Entry{}, Entry{}, Entry{}};
  w.entries[1].second = false;
  // The gun is usable but absent from the supplied map. Entry 0 is intact and would normally stay
  // selected; now the search leaves it, skips entry 1 for its cleared second byte and ends at 2.
  reads.usable[&gun] = true;
  rig.NextCheck();
  EXPECT_TRUE(Check(&Condition_NextUsableLoadout, 612, 1));
  EXPECT_EQ(w.selections.back(), 2);
  reads.inventory = false;
  rig.NextCheck();
  EXPECT_TRUE(Check(&Condition_NextUsableLoadout, 612, 0)) << "no inventory: false";
}

TEST_F(WeaponConditions, RunDryFindsAnotherItem) {
  Instance& gun = Item(91);
  Instance& clip = Item(92);
  Instance& spare = Item(93);
  reads.equipped = &gun;
  // Usable and not supplied is the state in which another item is looked for. The first check
  // fails only because the fake has none to offer.
  reads.usable[&gun] = true;
  EXPECT_FALSE(Check(&Condition_RunDryAlternative, 574, 1)) << "nothing suppliable";
  reads.suppliable = &spare;
  rig.NextCheck();
  EXPECT_TRUE(Check(&Condition_RunDryAlternative, 574, 1));
  ASSERT_FALSE(reads.requests.empty());
  EXPECT_EQ(reads.requests.back(), (std::vector<uint8_t>{1, 0, 0}));
  // A linked item takes the weapon's place when the link flag is set.
  FakeWeapon& w = reads.W(gun);
  w.linkFlag = true;
  w.linked = &clip;
  rig.NextCheck();
  // The spare is still on offer, so this false and the one below come from the linked item: first
  // it is not usable, then it is usable but still supplied.
  EXPECT_FALSE(Check(&Condition_RunDryAlternative, 574, 1)) << "the linked item cannot be used";
  reads.usable[&clip] = true;
  reads.supplied[&clip] = true;
  rig.NextCheck();
  EXPECT_FALSE(Check(&Condition_RunDryAlternative, 574, 1)) << "the linked item is still supplied";
}

TEST_F(WeaponConditions, LoadoutIdentifiers) {
  EXPECT_FALSE(Check(&Condition_SelectedLoadoutIs, 671, 7)) << "no weapon";
  EXPECT_FALSE(Check(&Condition_SelectedLoadoutInUse, 672, 0));
  // Without a weapon 672 follows the negate bit, unlike the case below where a weapon is equipped
  // but no record is in use and both forms are false.
  EXPECT_TRUE(Check(&Condition_SelectedLoadoutInUse, 672, 0, true)) << "the negate bit alone without a weapon";
  Instance& gun = Item(101);
  reads.equipped = &gun;
  FakeWeapon& w = reads.W(gun);
  w.entries = {Entry{}, Entry{}};
  w.entries[1].id = 0xCAFE;
  w.selected = 1;
  EXPECT_TRUE(Check(&Condition_SelectedLoadoutIs, 671, 0xCAFE));
  EXPECT_FALSE(Check(&Condition_SelectedLoadoutIs, 671, 0xCAFE, true));
  EXPECT_TRUE(Check(&Condition_SelectedLoadoutIs, 671, 0xBEEF, true));
  w.selected = 5;
  // The lookup fails for index 5 of two entries, and the failure is raw false. A comparison
  // against a clamped entry would have made the negated test hold.
  EXPECT_FALSE(Check(&Condition_SelectedLoadoutIs, 671, 0xBEEF, true)) << "index out of range";
  w.selected = 1;
  EXPECT_FALSE(Check(&Condition_SelectedLoadoutInUse, 672, 0, true)) << "no record in use: raw false";
  w.hasInUse = true;
  w.inUse = 0xCAFE;
  EXPECT_TRUE(Check(&Condition_SelectedLoadoutInUse, 672, 0));
  // Entry 1 carries 0xCAFE, so an in-use identifier of 1 differs and the negated condition holds.
  w.inUse = 1;
  EXPECT_TRUE(Check(&Condition_SelectedLoadoutInUse, 672, 0, true));
}

}  // namespace weapon_inventory_conditions_test
