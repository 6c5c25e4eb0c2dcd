// The inventory node on small inventories: lookups that answer with an intro id or the none
// output, operations handed to the inventory with the data's words, the watch answered by the
// inventory's grant (and forgotten when the node goes first), and an NPC's two hands.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/resource/ResolveObject.h"
#include "game/components/inventory/InventoryGrants.h"
#include "game/components/inventory/InventoryNodeOperations.h"
#include "game/components/inventory/InventoryNodeRegistry.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/player/services/objects/NpcItemSlots.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/components/inventory/InventoryFixtures.h"

namespace nodetest {
namespace inventory_nodes {

using zyn::AGValue;
using zyn::Instance;
using zyn::InventoryComponent;

// Each test builds one graph node from a packed record, signals its input 0, drains the graph, and
// compares what came out with what the fakes were asked to do. Lookups show as an id on output 0,
// while operations show as lines in a fake's log. The fixture supplies a hero with a bow and a
// rope, and puts the fakes into the service slots that the node's code asks. The fakes, the
// pending grants and the weapon array outlive a single node, so logs are emptied between checks
// and teardown removes the node before the inventories it refers to.
constexpr uint32_t kHero = 700, kBow = 710, kRope = 711, kStone = 712;
constexpr uint32_t kBowObject = 300, kRopeObject = 301;
constexpr int32_t kBowKind = 1, kRopeKind = 2;
constexpr uint32_t kGuard = 720, kSword = 721, kTorch = 722;
constexpr uint32_t kSwordObject = 400, kTorchObject = 401;
constexpr int32_t kSwordKind = 3;

/// The operations the inventory does not carry yet, logged, with answers the test sets.
class FakeOperations final : public zyn::InventoryNodeOperations {
 public:
  Instance* GetHeldObject(InventoryComponent&) override { return held; }
  void ReselectEquipped(InventoryComponent&) override { Log("reselect"); }
  void EquipType(InventoryComponent&, int32_t type, uint8_t option) override { Log("equip type", type, option); }
  void SelectDefaultSlot(InventoryComponent&, uint8_t option) override { Log("default slot", option); }
  void SelectMember(InventoryComponent&, Instance& item) override { Log("member", item.uniqueId); }
  void CycleSlots(InventoryComponent&, uint8_t a, uint8_t b, uint8_t c) override { Log("cycle", a, b, c); }
  void SelectProjectile(InventoryComponent&, int32_t index, bool apply) override { Log("projectile", index, apply); }
  // Answers false on purpose: this is what makes operation 11 on an equipped weapon fire output 2
  // instead of output 1.
  bool SelectWeaponProjectile(zyn::WeaponComponent&, int32_t index, bool apply) override {
    Log("weapon projectile", index, apply);
    return false;
  }
  void DropAll(InventoryComponent&) override { Log("drop"); }
  void GiveItem(InventoryComponent&, uint32_t item, uint8_t a, uint8_t b, uint8_t c) override { Log("give", item, a, b, c); }
  uint32_t LastGivenItem(const InventoryComponent&) override { return lastGiven; }
  void RefreshAll(InventoryComponent&) override { Log("refresh"); }
  // Answers for the bow's object id alone, so the node must pass on the id from its record to get
  // an item back.
  Instance* FindWeaponSlotByObject(InventoryComponent&, uint32_t objectId) override {
    return objectId == kBowObject ? bySlot : nullptr;
  }
  Instance* FindWeaponSlotByKind(InventoryComponent&, int32_t kind) override { return kind == kBowKind ? bySlot : nullptr; }
  void ResetSlots(InventoryComponent&, uint8_t a, uint8_t b, uint8_t c) override { Log("reset", a, b, c); }
  void KeepCurrentSlotKey(InventoryComponent&) override { Log("keep slot"); }

  // Every word is widened to a signed 64-bit number before printing, so bytes and bools appear as
  // digits. Log("give", 301, 4, 1, 6) becomes "give 301 4 1 6", the form the expected calls are
  // written in.
  template <class... Words>
  void Log(const char* what, Words... words) {
    std::string line = what;
    ((line += " " + std::to_string(static_cast<int64_t>(words))), ...);
    calls.push_back(line);
  }
  std::vector<std::string> calls;
  Instance* held = nullptr;
  Instance* bySlot = nullptr;
  uint32_t lastGiven = 0;
};

/// One NPC with two hands.
class FakeNpcs final : public zyn::NpcItemSlots {
 public:
  bool HasItemSlots(const Instance& npc) override { return npc.uniqueId == kGuard; }
  // The slot is a zero-based index used directly on the array, so it must stay below
  // kNpcHandSlots. An empty hand comes back as null.
  Instance* GetItemInstance(const Instance&, int32_t slot) override { return hands[slot]; }
  void SelectWeapon(Instance& npc, uint32_t weaponId, bool flag) override {
    calls.push_back("select " + std::to_string(npc.uniqueId) + " " + std::to_string(weaponId) + " " + std::to_string(flag));
  }
  uint32_t LastSelectedWeapon(const Instance&) override { return 0; }
  Instance* hands[zyn::kNpcHandSlots] = {};
  std::vector<std::string> calls;
};

/// Objects that are resident from the start or never load; births make items of them.
class FakeGrantObjects final : public zyn::InventoryGrantObjects {
 public:
  explicit FakeGrantObjects(inventory_test::InventoryWorld& world) : world_(world) {}
  // Null means not loaded yet. Otherwise the result points at the one data_ member, which the next
  // successful call overwrites, so a caller must not keep it across calls.
  const zyn::ObjectData* LoadedObject(uint32_t objectId) override {
    if (resident.count(objectId) == 0) return nullptr;
    data_.objectId = objectId;
    return &data_;
  }
  void HoldLoaded(uint32_t) override {}
  // True promises that the load will finish some day, and the grant then waits. An id in neither
  // set, such as 999, gets false here and null from LoadedObject, which is the refusal case.
  bool RequestLoad(uint32_t objectId) override { return known.count(objectId) != 0; }
  Instance* BirthAttached(Instance&, const zyn::ObjectData& object) override;
  uint32_t FindObjectIdByName(const char*) override { return 0; }

  std::set<uint32_t> resident;
  std::set<uint32_t> known;  ///< asked for and loaded later
  std::vector<Instance*> born;

 private:
  inventory_test::InventoryWorld& world_;
  zyn::ObjectData data_;
};

class InventoryNodesTest : public inventory_test::InventoryWorld, public NodeHarness {
 protected:
  // BirthAttached makes its items through protected members of the fixture, so it needs this
  // access.
  friend class FakeGrantObjects;

  InventoryNodesTest() { zyn::InitEventSystem(); }
  void SetUp() override {
    InventoryWorld::SetUp();
    // The array is constructed here because some tests add the bow to it, and TearDown empties it
    // again.
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    hero = &Character(kHero);
    bow = &Item(kBow, kBowObject, Definition(inventory_test::PlainItem(kBowKind)));
    rope = &Item(kRope, kRopeObject, Definition(inventory_test::PlainItem(kRopeKind)));
    // The bow gets a weapon component but is not yet in the weapon array. Tests that need it to
    // count as an equipped weapon add its handle themselves.
    weapons.Make(*bow);
    hero->AddItem(bow, false);
    hero->AddItem(rope, false);
    // The bow, type 1, is the current item. Operations 8 and 9 compare the type they are given
    // with this one.
    hero->currentSlotKey = kBowObject;
    hero->selectedSlotKey = kBowObject;
    // The two references name different items, so reading the wrong entry shows up: slot key 1
    // must answer 710, the bow in entry 1.
    hero->slotReferences[0] = rope->handle;
    hero->slotReferences[1] = bow->handle;
    // The stone is never added to the hero. Id 712 can reach an output only through the operations
    // fake.
    operations.held = &Make(kStone);
    operations.bySlot = bow;
  }
  void TearDown() override {
    Rebuild(175, Record().Size(4), 0, 1);  // the node under test goes before the inventories
    // Pending grants are counted by a free function and not held by the fixture, so one left
    // waiting would otherwise carry over into the next test.
    zyn::DropPendingInventoryGrants(*hero);
    zyn::WeaponComponentArray().RemoveAll();
    InventoryWorld::TearDown();
  }

  /// The record of an operation on the hero (item type none), with more fields by the caller.
  static Record Op(uint32_t op, uint32_t holder = kHero) { return Record().U32(4, op).U32(12, holder).I32(28, -1).Size(50); }
  // Builds a fresh node for every call and starts with no recorded output, so Outputs() and sent
  // describe the latest call only. The fakes' logs are not reset here.
  void Go(uint32_t op, Record record, uint32_t outputs, uint32_t inputs = 2) {
    Rebuild(351, record.U32(4, op), inputs, outputs);
    Write(0, AGValue::Signal());
    Drain();
  }
  // Ids sent on output 0.
  std::vector<uint32_t> Ids() const {
    std::vector<uint32_t> ids;
    for (const AGValue& value : On(0)) ids.push_back(value.words[0]);
    return ids;
  }

  // Members are destroyed in reverse order, so the scoped services below go before the fakes they
  // were given. Keep the fakes declared first.
  InventoryComponent* hero = nullptr;
  Instance* bow = nullptr;
  Instance* rope = nullptr;
  FakeOperations operations;
  FakeNpcs npcs;
  FakeGrantObjects objects{*this};
  zyn::ScopedService<zyn::InventoryNodeOperations> useOperations{zyn::InventoryNodeOperationsSlot(), operations};
  zyn::ScopedService<zyn::NpcItemSlots> useNpcs{zyn::NpcItemSlotsSlot(), npcs};
  zyn::ScopedService<zyn::InventoryGrantObjects> useObjects{zyn::InventoryGrantObjectsSlot(), objects};
  // Ids for born items start above those the tests hand out themselves, the highest being 730, and
  // rise by one per birth: 750, then 751.
  uint32_t nextBorn = 750;
};

// Defined after the fixture because it needs the complete class. The downcast holds only while
// FakeGrantObjects is constructed with an InventoryNodesTest, as the fixture's objects member
// does.
Instance* FakeGrantObjects::BirthAttached(Instance&, const zyn::ObjectData& object) {
  auto& test = static_cast<InventoryNodesTest&>(world_);
  born.push_back(&test.Item(test.nextBorn++, object.objectId, test.Definition(inventory_test::PlainItem(9))));
  return born.back();
}

TEST_F(InventoryNodesTest, LookupsSendTheItemsIdOrFireNone) {
  struct Case {
    const char* what;
    uint32_t op;
    Record record;
    uint32_t found;  // 0: output 1 fires
  };
  // Operations 4 and 18 search by the object id at offset 0 or by the type at offset 28. Op()
  // presets the type to -1, so a row sets just the one it wants searched.
  const Case cases[] = {
      {"hand of slot key 1", 0, Op(0).U32(40, 1), kBow},
      {"slot key beyond the four", 0, Op(0).U32(40, 5), 0},
      {"ready projectile of the equipped bow: none loaded", 1, Op(1), 0},
      {"carried portable", 2, Op(2), kRope},
      {"held object", 3, Op(3), kStone},
      {"slot of an object", 4, Op(4).U32(0, kRopeObject), kRope},
      {"item of a type", 4, Op(4).I32(28, kBowKind), kBow},
      {"item of a type not held", 4, Op(4).I32(28, 7), 0},
      {"weapon slot of an object", 18, Op(18).U32(0, kBowObject), kBow},
      {"weapon slot of a kind not held", 18, Op(18).I32(28, 4), 0},
      {"second weapon while its type is current", 9, Op(9).I32(28, kBowKind), kBow},
      {"item of a type made current", 7, Op(7).I32(28, kRopeKind), kRope},
  };
  // Without this entry the equipped bow would not count as a weapon, and operation 1 would send
  // nothing instead of firing output 1, as the rope shows at the end of this test.
  zyn::WeaponComponentArray().Add(bow->handle.slotIndex, bow->handle.uniqueId);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Go(c.op, c.record, 2);
    if (c.found != 0) {
      EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
      EXPECT_EQ(Ids(), (std::vector<uint32_t>{c.found}));
    } else {
      EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
    }
  }
  // Of all the rows only operation 7 changes anything: it selects the rope, 711, before sending
  // its id. The others just look.
  EXPECT_EQ(operations.calls, (std::vector<std::string>{"member 711"}));

  // Nothing at all: a second weapon asked for another type than the current one, and the
  // ready projectile of an equipped item that is no weapon.
  Go(9, Op(9).I32(28, kRopeKind), 2);
  EXPECT_TRUE(sent.empty());
  // Equips the rope, which is not in the weapon array. This alters the hero for good, so it comes
  // after the table.
  hero->currentSlotKey = kRopeObject;
  Go(1, Op(1), 2);
  EXPECT_TRUE(sent.empty());
}

TEST_F(InventoryNodesTest, OperationsAreHandedOnWithTheDataWords) {
  struct Case {
    const char* what;
    uint32_t op;
    Record record;
    uint32_t outputs;
    std::vector<std::string> calls;
    std::vector<uint32_t> fired;
  };
  // In the give row, bytes 45 and 48 supply the 4 and the 6 in "give 301 4 1 6". Operation 8 keeps
  // the slot key in both rows but equips only on a difference: type 2 against the bow's type 1
  // equips, type 1 does not. With byte 24 set, operation 11 turns to the equipped item, and as the
  // bow is not in the weapon array yet, no call is made.
  const Case cases[] = {
      {"use: reselect the equipped slot", 5, Op(5), 1, {"reselect"}, {0}},
      {"cycle", 10, Op(10), 2, {"cycle 1 1 0"}, {0}},
      {"drop all", 16, Op(16), 3, {"drop"}, {0}},
      {"refresh all", 17, Op(17), 3, {"refresh"}, {0}},
      {"reset slots", 19, Op(19), 2, {"reset 1 0 0"}, {0}},
      {"nothing but the signal", 12, Op(12), 1, {}, {0}},
      {"projectile of the inventory", 11, Op(11).I32(20, 2), 3, {"projectile 2 1"}, {1, 0}},
      {"projectile of an equipped item without weapon", 11, Op(11).I32(20, 2).U8(24, 1), 3, {}, {1, 0}},
      {"give the data's item, dropping and refreshing", 14,
       Op(14).U32(32, kRopeObject).U8(36, 1).U8(37, 1).U8(45, 4).U8(48, 6), 1,
       {"drop", "give 301 4 1 6", "refresh"}, {0}},
      {"give nothing: input 2 unlinked and no default", 14, Op(14), 1, {}, {}},
      {"equip a type the current slot does not hold", 8, Op(8).I32(28, kRopeKind).U8(46, 3), 1,
       {"keep slot", "equip type 2 3"}, {0}},
      {"equip the current slot's type", 8, Op(8).I32(28, kBowKind), 1, {"keep slot"}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log belongs to the fixture and would otherwise still hold the previous row's calls.
    operations.calls.clear();
    Go(c.op, c.record, c.outputs);
    EXPECT_EQ(operations.calls, c.calls);
    EXPECT_EQ(Outputs(), c.fired);
  }

  // The equipped weapon's own choice answers no.
  zyn::WeaponComponentArray().Add(bow->handle.slotIndex, bow->handle.uniqueId);
  operations.calls.clear();
  // The same record shape as the row without a weapon, but the bow is now in the array, so the
  // weapon is asked. Its false answer selects output 2 and is also sent on output 0, after it.
  Go(11, Op(11).I32(20, 1).U8(24, 1), 3);
  EXPECT_EQ(operations.calls, (std::vector<std::string>{"weapon projectile 1 1"}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 0}));
  EXPECT_EQ(On(0)[0].words[0] & 0xFF, 0u);

  // A linked input 2 names the item; the last given comes back.
  operations.calls.clear();
  // A third input has to exist for input 2 to be fed. The record still names the rope, 301, so the
  // logged 300 proves that the linked value wins.
  Rebuild(351, Op(14).U32(32, kRopeObject), 3, 1);
  // The item id is written before the signal, because the signal is what makes the node read it.
  Write(2, AGValue::Unsigned(kBowObject));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(operations.calls, (std::vector<std::string>{"give 300 0 0 0"}));
  operations.lastGiven = kBowObject;
  Go(15, Op(15), 1);
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kBowObject}));
}

TEST_F(InventoryNodesTest, AWatchIsAnsweredByTheGrantAndForgottenWithTheNode) {
  objects.resident.insert(kRopeObject);
  // Four outputs: the new item's id leaves on 3, then 1 fires, then true leaves on 0. LoadedObject
  // already has the rope, so all of this happens within one drain.
  Go(6, Op(6).U32(0, kRopeObject), 4);
  ASSERT_EQ(objects.born.size(), 1u);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 1, 0})) << "a resident item arrives at once";
  EXPECT_EQ(On(3)[0].words[0], objects.born[0]->uniqueId);
  EXPECT_EQ(On(0)[0].words[0] & 0xFF, 1u);

  Go(6, Op(6).U32(0, 999), 4);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 0})) << "an object that can never load is refused";
  EXPECT_EQ(On(0)[0].words[0] & 0xFF, 0u);

  // Watching, then equipping the watched type.
  objects.known.insert(302);
  operations.calls.clear();
  // Object 302 is known but not resident, so the load request succeeds and the grant has to wait.
  // The equip calls for type 2 are made at once and do not wait for it.
  Go(6, Op(6).U32(0, 302).I32(28, kRopeKind).U8(44, 1), 4);
  EXPECT_TRUE(sent.empty()) << "waits for the load";
  EXPECT_EQ(operations.calls, (std::vector<std::string>{"equip type 2 0", "default slot 0"}));
  EXPECT_EQ(zyn::PendingInventoryGrantCount(), 1u);
  // The node goes before the load: the grant completes and tells no one.
  Rebuild(175, Record().Size(4), 0, 1);
  // The object must be resident before the grants are processed, since LoadedObject is where the
  // data comes from. OnResolve then reports 302 as loaded.
  objects.resident.insert(302);
  zyn::ResolveObject file;
  zyn::InventoryNodeRegistry::OnResolve(nullptr, 302, 0, &file);
  zyn::ProcessLoadedInventoryGrants();
  // The first birth is the resident rope and the second is 302. The refused 999 produced none.
  EXPECT_EQ(objects.born.size(), 2u);
  EXPECT_EQ(zyn::PendingInventoryGrantCount(), 0u);
}

TEST_F(InventoryNodesTest, AnNpcServesItsHandsAndTakesAWeapon) {
  Make(kGuard);
  // An NPC's slot keys start at 2: key 2 reads hands[0], key 3 reads hands[1], and key 4 lies past
  // both.
  npcs.hands[0] = &Item(kSword, kSwordObject, Definition(inventory_test::PlainItem(kSwordKind)));
  npcs.hands[1] = &Item(kTorch, kTorchObject, Definition(inventory_test::PlainItem(5)));
  struct Case {
    const char* what;
    uint32_t op;
    Record record;
    uint32_t found;  // 0: output 1 fires
  };
  const Case cases[] = {
      {"slot key 3: the second hand", 0, Op(0, kGuard).U32(40, 3), kTorch},
      {"slot key 2: the first hand", 0, Op(0, kGuard).U32(40, 2), kSword},
      {"slot key 4: none", 0, Op(0, kGuard).U32(40, 4), 0},
      {"the hand of an object", 4, Op(4, kGuard).U32(0, kTorchObject), kTorch},
      {"the hand of a type", 4, Op(4, kGuard).I32(28, kSwordKind), kSword},
      {"no hand of the type", 4, Op(4, kGuard).I32(28, 9), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Go(c.op, c.record, 2);
    if (c.found != 0) {
      EXPECT_EQ(Ids(), (std::vector<uint32_t>{c.found}));
    } else {
      EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
    }
  }
  Go(14, Op(14, kGuard).U32(32, kSwordObject).U8(49, 1), 1);
  // Giving an item to an NPC becomes a weapon selection: holder 720, the object id from offset 32,
  // and the flag from byte 49.
  EXPECT_EQ(npcs.calls, (std::vector<std::string>{"select 720 400 1"}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // Other operations serve inventories only, and a holder that is neither gets nothing.
  Go(2, Op(2, kGuard), 2);
  // Not even the none output fires, unlike a lookup that ran and found nothing.
  EXPECT_TRUE(sent.empty());
  Make(730);
  Go(0, Op(0, 730), 2);
  EXPECT_TRUE(sent.empty());
}

}  // namespace inventory_nodes
}  // namespace nodetest
