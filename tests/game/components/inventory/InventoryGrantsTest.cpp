// Item grants: resident objects at once, others the first frame after their load callback; the
// listener's result, a client's refusal, starting items, game-mode items, class kits and the
// class kit table reader.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/resource/ResolveObject.h"
#include "game/components/inventory/ClassKitTable.h"
#include "game/components/inventory/InventoryCompanion.h"
#include "game/components/inventory/InventoryGrants.h"
#include "tests/game/components/inventory/InventoryFixtures.h"
#include "tools/packer/objects/items/ClassKitTableWriter.h"

namespace inventory_test {

using zyn::InventoryComponent;

namespace grants_test {

/// Objects that are resident once "loaded"; births make items of the world's kind.
class FakeGrantObjects final : public zyn::InventoryGrantObjects {
 public:
  std::set<uint32_t> resident;
  std::vector<uint32_t> requested;  ///< load requests, in order
  std::vector<uint32_t> held;       ///< uses of resident objects, in order
  std::vector<Instance*> born;
  std::map<std::string, uint32_t> names;
  std::function<Instance&(uint32_t objectId)> birth;

  // The pointer leads into a std::map node, so it stays good while later ids are added. An id
  // should become resident through Load, which also fills in objectId; one put straight into the
  // set would get a default record, and BirthAttached would then pass on the wrong id.
  const zyn::ObjectData* LoadedObject(uint32_t objectId) override {
    return resident.count(objectId) != 0 ? &facts_[objectId] : nullptr;
  }
  void HoldLoaded(uint32_t objectId) override { held.push_back(objectId); }
  std::set<uint32_t> unknown;  ///< ids no object list names
  // The id is recorded even when the answer is false, so a refused request still shows up in
  // requested. False tells the caller that no load callback will ever come for it.
  bool RequestLoad(uint32_t objectId) override {
    requested.push_back(objectId);
    return unknown.count(objectId) == 0;
  }
  // The holder is ignored here: the fake only makes the item and keeps its address. What is made
  // depends on birth, which a test may replace, as the companion test does.
  Instance* BirthAttached(Instance&, const zyn::ObjectData& object) override {
    born.push_back(&birth(object.objectId));
    return born.back();
  }
  // The count comes first because operator[] alone would add the missing name to the map. An
  // unknown name gives id 0.
  uint32_t FindObjectIdByName(const char* name) override { return names.count(name) != 0 ? names[name] : 0; }

  /// The object has loaded: resident, and the load callback marks its grants.
  void Load(uint32_t objectId) {
    // Residence and facts are set before OnResolve runs, so whatever the callback looks up already
    // finds the object loaded. The order also lets a test load an object that no grant waits for
    // yet.
    resident.insert(objectId);
    facts_[objectId].objectId = objectId;
    zyn::ResolveObject file;  // a file without entries: the default resolve has nothing to own
    zyn::InventoryNodeRegistry::OnResolve(nullptr, objectId, 0, &file);
  }

 private:
  std::map<uint32_t, zyn::ObjectData> facts_;
};

/// An action-graph node's view of its grant.
class Node final : public zyn::InventoryGrantListener {
 public:
  void OnGrantResult(uint32_t code, Instance* last) override { results.push_back({code, last}); }
  std::vector<std::pair<uint32_t, Instance*>> results;
};

/// The messages the companion heard: the id and, for a hand-over, the holder.
std::vector<std::pair<uint32_t, const Instance*>>& CompanionHeard() {
  // One list lives for the whole test program, because HearCompanion is a plain function with no
  // test object to reach. A test has to clear it before it compares.
  static std::vector<std::pair<uint32_t, const Instance*>> heard;
  return heard;
}

// The data is read as a hand-over only for the attach message; for other ids its layout is not
// assumed and the holder is logged as null.
void HearCompanion(Instance*, uint32_t id, const void* data) {
  const auto* taken = id == zyn::kMsgAttachToHolder ? static_cast<const zyn::HolderAttachData*>(data) : nullptr;
  CompanionHeard().emplace_back(id, taken != nullptr ? taken->holder : nullptr);
}

}  // namespace grants_test

class InventoryGrants : public InventoryWorld {
 protected:
  InventoryGrants() {
    // Unique ids start at 100, clear of the small ones the tests give to characters and items by
    // hand. The item type is the id's last two digits, so 301 gives type 1 and 312 gives type 12.
    objects.birth = [this](uint32_t objectId) -> Instance& {
      return Item(nextUnique_++, objectId, Definition(PlainItem(static_cast<int32_t>(objectId % 100))));
    };
  }
  // The grants are dropped before the base tears the world down, while the inventory array can
  // still be walked slot by slot up to kNoLink.
  void TearDown() override {
    // Grants left pending by a test belong to its inventories.
    for (uint16_t slot = zyn::InventoryComponentArray().FirstUsedSlot(); slot != zyn::kNoLink;
         slot = zyn::InventoryComponentArray().NextUsedSlot(slot))
      zyn::DropPendingInventoryGrants(*zyn::InventoryComponentArray().FindUnchecked(slot));
    InventoryWorld::TearDown();
  }
  /// Every object id asked for (resident or requested), in order.
  std::vector<uint32_t> Asked() const {
    std::vector<uint32_t> asked = objects.held;
    // Held ids are all put before requested ones, so the result shows the true order of asking
    // only when the ids are all resident or all not.
    asked.insert(asked.end(), objects.requested.begin(), objects.requested.end());
    return asked;
  }

  grants_test::FakeGrantObjects objects;
  FakeNet net;

 private:
  uint32_t nextUnique_ = 100;
  // Declared after objects, so it is destroyed first and the service scope never outlives the fake
  // it was given.
  zyn::ScopedService<zyn::InventoryGrantObjects> useObjects_{zyn::InventoryGrantObjectsSlot(), objects};
};

TEST_F(InventoryGrants, ResidentObjectCompletesInTheCallOthersTheFrameAfterTheirLoad) {
  InventoryComponent& hero = Character(1);
  objects.resident.insert(300);
  objects.Load(300);
  grants_test::Node node;
  // True means the item was born inside the call. The listener therefore has its result, with the
  // instance, before the call returns, and nothing is left pending.
  EXPECT_TRUE(hero.GrantItemForNode(300, &node));
  EXPECT_EQ(objects.held, (std::vector<uint32_t>{300}));
  ASSERT_EQ(objects.born.size(), 1u);
  EXPECT_EQ(hero.GetSlotInstance(300), objects.born[0]);
  EXPECT_EQ(hero.FindSlot(300)->keepResident, 1);
  EXPECT_EQ(node.results, (std::vector<std::pair<uint32_t, Instance*>>{{zyn::kGrantDone, objects.born[0]}}));
  EXPECT_EQ(zyn::PendingInventoryGrantCount(), 0u);

  // The count is 2 and the object is not resident: the call returns false, asks for one load and
  // leaves one pending grant, not one for each instance.
  EXPECT_FALSE(hero.GrantItem(301, 2, 0, true));
  EXPECT_EQ(objects.requested, (std::vector<uint32_t>{301}));
  EXPECT_EQ(zyn::PendingInventoryGrantCount(), 1u);
  EXPECT_NE(hero.FindSlot(301), nullptr) << "the slot is kept resident at once";
  zyn::ProcessLoadedInventoryGrants();
  EXPECT_EQ(objects.born.size(), 1u) << "still waiting for the load";
  objects.Load(301);
  EXPECT_EQ(objects.born.size(), 1u) << "the load callback births nothing";
  // The load callback only marked the grant; this pass does the births. One item from object 300
  // plus two from 301 make three, and the slot answers with the first of the new pair, born[1].
  zyn::ProcessLoadedInventoryGrants();
  EXPECT_EQ(objects.born.size(), 3u) << "two instances, the next frame";
  EXPECT_EQ(hero.GetSlotInstance(301), objects.born[1]);
  EXPECT_EQ(zyn::PendingInventoryGrantCount(), 0u);
}

TEST_F(InventoryGrants, ForgottenListenerResetInventoryAndClientRefusal) {
  InventoryComponent& hero = Character(1);
  grants_test::Node node;
  hero.GrantItemForNode(302, &node);
  // Only the link to the listener is cut. The grant stays pending and still births its item after
  // the load, which is why one birth is expected while the node hears nothing.
  zyn::InventoryNodeRegistry::ForgetObject(&node);  // the node was destroyed
  objects.Load(302);
  zyn::ProcessLoadedInventoryGrants();
  EXPECT_TRUE(node.results.empty()) << "a forgotten node is not told";
  EXPECT_EQ(objects.born.size(), 1u);

  hero.GrantItem(303, 1, 0, false);
  EXPECT_EQ(zyn::PendingInventoryGrantCount(), 1u);
  hero.Reset();
  EXPECT_EQ(zyn::PendingInventoryGrantCount(), 0u) << "a reset inventory's grants go";

  zyn::ScopedService<zyn::NetworkNeighbour> useNetwork(zyn::NetworkNeighbourSlot(), net);
  InventoryComponent& client = Character(2);
  // The object is resident before the client asks, so the refusal comes from being a client and
  // not from a missing load. The node, forgotten earlier, can listen again: it gets the refusal
  // code with a null instance.
  objects.Load(304);
  EXPECT_FALSE(client.GrantItemForNode(304, &node));
  EXPECT_EQ(node.results, (std::vector<std::pair<uint32_t, Instance*>>{{zyn::kGrantRefused, nullptr}}));
  EXPECT_EQ(objects.born.size(), 1u) << "a client births nothing";
}

TEST_F(InventoryGrants, PendingGrantHoldsBackTheFramesWeaponChoiceAndNamesFindTheirObject) {
  InventoryComponent& hero = Character(1);
  objects.names["quiver"] = 305;
  EXPECT_FALSE(hero.GrantItemByName("quiver", 1, 0, false));
  EXPECT_EQ(objects.requested, (std::vector<uint32_t>{305}));
  Instance& bow = Item(20, 300, Definition(PlainItem(1)));
  weapons.Make(bow).loadedRound = true;
  hero.AddItem(&bow, true);
  // The bow is ready to shoot, yet the choice waits because the quiver's grant is still open. Both
  // the selected key and the deferred step count must stay at 0 until it is finished.
  hero.ProcessPickupNotices();
  EXPECT_EQ(hero.selectedSlotKey, 0u) << "a grant is pending";
  EXPECT_EQ(game.deferredSteps, 0u);
  objects.Load(305);
  // The grant has to be completed before the notices are processed again; in the other order the
  // quiver would still count as pending and the bow would stay unchosen.
  zyn::ProcessLoadedInventoryGrants();
  hero.ProcessPickupNotices();
  EXPECT_EQ(hero.selectedSlotKey, 300u) << "nothing pending: a weapon that shoots is chosen";
  EXPECT_EQ(game.deferredSteps, 1u);
}

TEST_F(InventoryGrants, GrantOfAnObjectNoListNamesIsRefusedAtOnce) {
  InventoryComponent& hero = Character(1);
  // RequestLoad answers false for this id, so the grant ends in the call and the listener hears
  // the refusal at once instead of waiting for a callback.
  objects.unknown = {306};
  grants_test::Node node;
  EXPECT_FALSE(hero.GrantItemForNode(306, &node));
  EXPECT_EQ(node.results, (std::vector<std::pair<uint32_t, Instance*>>{{zyn::kGrantRefused, nullptr}}));
  EXPECT_EQ(zyn::PendingInventoryGrantCount(), 0u) << "it would never load: not left waiting";
}

TEST_F(InventoryGrants, StartingItemsGrantTheSecondListAmmunitionThenTheFirstList) {
  packer::InventoryDataContents contents;
  contents.secondItems = {310, 0, 311};
  contents.firstItems = {312};
  contents.ammoGrants = {{0x51, 6, zyn::kGrantNoTrait}, {0x52, 4, 77}};  // trait 77 is not held
  const zyn::InventoryData* data = Data(contents);
  InventoryComponent& hero = Character(1);  // an empty block: nothing granted at birth
  EXPECT_FALSE(hero.ApplyStartingItems(nullptr));
  EXPECT_TRUE(hero.ApplyStartingItems(&data->startingItems));
  // No object is resident here, so Asked holds just the load requests and their order is exact:
  // 310 and 311 from the second list, then 312 from the first.
  EXPECT_EQ(Asked(), (std::vector<uint32_t>{310, 311, 312})) << "0 skipped";
  EXPECT_EQ(hero.GetAmmoCount(0x51), 6);
  EXPECT_EQ(hero.GetAmmoCount(0x52), 4) << "offline the trait is not tested";

  zyn::ScopedService<zyn::NetworkNeighbour> useNetwork(zyn::NetworkNeighbourSlot(), net);
  zyn::ScopedService<zyn::NetInventoryNeighbour> useNet(zyn::NetInventoryNeighbourSlot(), net);
  net.host = true;
  InventoryComponent& hosted = Character(2);
  hosted.netHandle = 0x00400001;
  // The bare index is there for its effect: it makes an entry for the inventory's handle in the
  // fake network before the host grants through it.
  net.objects[hosted.netHandle];
  EXPECT_TRUE(hosted.ApplyStartingItems(&data->startingItems));
  // On the host the ammunition goes out as network item grants. The entry with kGrantNoTrait
  // passes, while 0x52 asks for trait 77, which the owner lacks, and is left out.
  EXPECT_EQ(net.itemGrants, (std::vector<std::pair<int32_t, int32_t>>{{0x51, 6}})) << "the host filters by trait";
  net.host = false;
  // Cleared so that the next comparison sees the client's requests alone and not those of the two
  // earlier calls.
  objects.requested.clear();
  EXPECT_FALSE(hosted.ApplyStartingItems(&data->startingItems)) << "a client";
  EXPECT_EQ(objects.requested, (std::vector<uint32_t>{310, 311, 312})) << "its items are still asked for";
}

TEST_F(InventoryGrants, ClassKitGivesItsListsAndDefaultsOnlyForChosenItemsGivenAsZero) {
  packer::ClassKitContents scout;
  scout.classId = 2;
  scout.items1 = {401};
  scout.items2 = {402};
  scout.items3 = {403, 0};
  scout.defaultChosen[0] = 404;
  scout.defaultChosen[1] = 405;
  scout.defaultChosen[2] = 406;
  packer::ClassKitContents other;
  other.classId = 3;
  other.items1 = {499};
  packer::ByteLayout layout;
  // The other class is placed first, so a lookup that took the first entry instead of matching
  // classId 2 would ask for 499.
  packer::AppendClassKitTable(layout, {other, scout});
  const ::test::PlacedLayout placed(layout);
  const auto* table = placed.As<zyn::ClassKitTable>(0);
  const char* why = "";
  ASSERT_TRUE(zyn::ClassKitTableFits(table, placed.data(), placed.size(), &why)) << why;

  FakePlayers players;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers(zyn::PlayerNeighbourSlot(), players);
  InventoryComponent& hero = Character(1);
  // The class is set from the start, but the kit needs two more things: the owner must be a player
  // and hasClass must be true. Each call below adds one of them.
  game.playerClass = 2;
  hero.GrantClassKit(table, 0, 410, 0);
  EXPECT_TRUE(objects.requested.empty()) << "not a player";
  players.players = {hero.owner};
  hero.GrantClassKit(table, 0, 410, 0);
  EXPECT_TRUE(objects.requested.empty()) << "no network player info";
  game.hasClass = true;
  hero.GrantClassKit(table, 0, 410, 0);
  // List 1 gives 401 and list 3 gives 403, its 0 skipped. Then the chosen items 0, 410, 0 become
  // 404, 410 and 406: a default stands in only for a zero, so 405 is unused. List 2 stays out in
  // this mode.
  EXPECT_EQ(objects.requested, (std::vector<uint32_t>{401, 403, 404, 410, 406}));
  objects.requested.clear();
  game.gameMode = 11;
  // The three chosen items are all non-zero, so no default is used, and 402 from list 2 comes
  // between lists 1 and 3.
  hero.GrantClassKit(table, 420, 421, 422);
  EXPECT_EQ(objects.requested, (std::vector<uint32_t>{401, 402, 403, 420, 421, 422})) << "mode 11 adds list 2";
  objects.requested.clear();
  // Without a kit there are no defaults either, so the two zeros are skipped and 430 alone is
  // asked for.
  game.playerClass = 9;
  hero.GrantClassKit(table, 0, 430, 0);
  EXPECT_EQ(objects.requested, (std::vector<uint32_t>{430})) << "no kit of the class: only the chosen items";
}

TEST_F(InventoryGrants, GameModeItemsApplyTheOwnersEntryAndAlwaysSetTheStartState) {
  InventoryComponent& hero = Character(1);
  packer::ByteLayout layout;
  const uint32_t at = layout.Append(2 * sizeof(zyn::GameModeItemEntry));
  layout.Put<uint32_t>(at, 999);
  const uint32_t owners = at + sizeof(zyn::GameModeItemEntry);
  // Positions are kept as offsets because the layout still grows when the id array is appended.
  // The list's count sits at firstItems and its pointer word 4 bytes later.
  const uint32_t firstItems = owners + offsetof(zyn::GameModeItemEntry, items) + offsetof(zyn::StartingItems, firstItems);
  layout.Put<uint32_t>(owners, 1);  // the owner's object
  layout.Put<uint32_t>(firstItems, 1);
  layout.Point(firstItems + 4, layout.AppendArray(std::vector<uint16_t>{320}));
  const ::test::PlacedLayout placed(layout);
  const auto* entries = placed.As<zyn::GameModeItemEntry>(at);
  game.modeGivesItems = false;
  hero.ApplyGameModeItems(entries, 2);
  EXPECT_EQ(hero.startState, zyn::kStartNone) << "the mode gives no starting items";
  game.modeGivesItems = true;
  // A count of 1 covers just the entry for object 999, so the owner's entry behind it is not
  // reached. The start state is set all the same.
  hero.ApplyGameModeItems(entries, 1);
  EXPECT_EQ(hero.startState, zyn::kStartGameModeItems);
  EXPECT_TRUE(objects.requested.empty()) << "no entry of the owner";
  hero.ApplyGameModeItems(entries, 2);
  EXPECT_EQ(objects.requested, (std::vector<uint32_t>{320}));
}

TEST(ClassKitTable, BrokenTablesAreRefusedNamingTheRecord) {
  packer::ClassKitContents kit;
  kit.ammoGrants = {{0x51, 3, zyn::kGrantNoTrait}};
  kit.items1 = {1, 2};
  kit.items3 = {3};
  packer::ByteLayout layout;
  packer::AppendClassKitTable(layout, {kit, kit});
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so they convert to this plain function pointer. Each
    // damages one thing in an otherwise whole table, and named is the text the reader's reason
    // must contain.
    void (*breakIt)(zyn::ClassKitTable&);
    const char* named;
  };
  const Case cases[] = {
      {"entry count", [](zyn::ClassKitTable& t) { t.count = 3; }, "entries"},
      {"too many entries", [](zyn::ClassKitTable& t) { t.count = zyn::kMaxClassKitEntries + 1; }, "too many"},
      {"grant count", [](zyn::ClassKitTable& t) { const_cast<zyn::ClassKitEntry&>(t.entries[1]).ammoGrants.count = 1000; },
       "ammunition grant list"},
      {"item list", [](zyn::ClassKitTable& t) { const_cast<zyn::ClassKitEntry&>(t.entries[0]).items3.count = 0x10000; },
       "item list"},
      {"item pointer",
       [](zyn::ClassKitTable& t) {
         // Only the pointer is broken and the count of 2 stays right, so the reader has to check
         // where a list lies as well as how long it is.
         const_cast<zyn::ClassKitEntry&>(t.entries[0]).items1.ids = zyn::Ptr32<const uint16_t>::FromWord(8);
       },
       "item list"},
  };
  for (const Case& c : cases) {
    // Placed anew for each case, since breakIt writes into the placed bytes; the layout itself
    // stays whole for the checks after the loop.
    const ::test::PlacedLayout placed(layout);
    c.breakIt(*placed.As<zyn::ClassKitTable>(0));
    const char* why = "";
    EXPECT_FALSE(zyn::ClassKitTableFits(placed.As<zyn::ClassKitTable>(0), placed.data(), placed.size(), &why)) << c.name;
    EXPECT_NE(std::string(why).find(c.named), std::string::npos) << c.name << ": " << why;
  }
  const ::test::PlacedLayout placed(layout);
  const char* why = "";
  EXPECT_TRUE(zyn::ClassKitTableFits(placed.As<zyn::ClassKitTable>(0), placed.data(), placed.size(), &why)) << why;
  // Two bytes less cuts off the last uint16_t id, so even a single missing list element makes the
  // table refused.
  EXPECT_FALSE(zyn::ClassKitTableFits(placed.As<zyn::ClassKitTable>(0), placed.data(), placed.size() - 2, &why))
      << "the last list cut";
  // Both entries carry the same class id, and the first one wins. A class with no entry gives
  // null.
  EXPECT_EQ(zyn::FindClassKit(*placed.As<zyn::ClassKitTable>(0), 0), &placed.As<zyn::ClassKitTable>(0)->entries[0]);
  EXPECT_EQ(zyn::FindClassKit(*placed.As<zyn::ClassKitTable>(0), 5), nullptr);
}

TEST_F(InventoryGrants, TheCategory15ItemsOneCompanionIsBornOnceHandedToItsHolderAndDropped) {
  constexpr uint32_t kCompanionObject = 700;
  // The handle is shared state outside any inventory. It is reset here and again at the end, so
  // that no companion carries over from or into another test.
  zyn::CompanionHandle() = {0, 0};
  grants_test::CompanionHeard().clear();
  // Replaces the fixture's item maker: the companion is an instance with HearCompanion as its
  // message handler, and it gets its object data so that its object id can be checked.
  objects.birth = [this](uint32_t objectId) -> Instance& {
    Instance& companion = world.Add(900, &grants_test::HearCompanion);
    companion.objectData = Object(objectId);
    return companion;
  };
  InventoryComponent& hero = Character(1);
  // Loading first makes the object resident, so the grant completes inside the call and the
  // companion exists when SetCategory15Companion returns.
  objects.Load(kCompanionObject);
  zyn::SetCategory15Companion(hero, zyn::kCompanionOn);
  EXPECT_TRUE(objects.born.empty()) << "no item of the category";

  packer::ItemDefinitionContents whistle = PlainItem(zyn::kCompanionCategory);
  whistle.fields.companionObject = kCompanionObject;
  hero.AddItem(&Item(10, 600, Definition(whistle)), true);
  zyn::SetCategory15Companion(hero, zyn::kCompanionOn);
  ASSERT_EQ(objects.born.size(), 1u);
  EXPECT_EQ(objects.born[0]->objectData->objectId, kCompanionObject);
  EXPECT_EQ(zyn::CompanionHandle(), objects.born[0]->handle);
  using Heard = std::vector<std::pair<uint32_t, const Instance*>>;
  EXPECT_EQ(grants_test::CompanionHeard(), (Heard{{zyn::kMsgAttachToHolder, hero.owner}}));

  zyn::SetCategory15Companion(hero, zyn::kCompanionOn);
  EXPECT_EQ(objects.born.size(), 1u) << "a live companion is the answer";
  grants_test::CompanionHeard().clear();
  // With a live companion the toggle drops it, and turning it off sends the detach message again,
  // hence two of them. The handle is kept, so neither call leads to another birth.
  zyn::SetCategory15Companion(hero, zyn::kCompanionToggle);
  zyn::SetCategory15Companion(hero, zyn::kCompanionOff);
  EXPECT_EQ(grants_test::CompanionHeard(), (Heard{{zyn::kMsgDetachFromHolder, nullptr}, {zyn::kMsgDetachFromHolder, nullptr}}));
  EXPECT_EQ(zyn::CompanionHandle(), objects.born[0]->handle) << "dropping keeps the handle";
  EXPECT_EQ(objects.born.size(), 1u);
  zyn::CompanionHandle() = {0, 0};
}

}  // namespace inventory_test
