// The soft accessory component: made at birth for objects that list soft accessory records,
// it gives back its uses and releases the records' sections in order until one stays; the
// object's unload releases them through the same step, and the object check refuses lists
// the walk's byte index could not finish.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectDescriptionCheck.h"
#include "engine/instance/objects/SoftAccessoryRecords.h"
#include "game/physics/SoftAccessoryComponent.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn::test {
namespace {

// Counts its releases; kept in static storage so its address fits a data word.
class CountingAccessory final : public SoftAccessoryObject {
 public:
  void Release() override { ++releases; }
  int releases = 0;
};

CountingAccessory g_accessories[3];

// Ids of their own: objects other tests leave resident keep theirs.
constexpr uint32_t kCapeId = 61;
constexpr uint32_t kCrateId = 62;

class SoftAccessoryComponentTest : public ObjectTest {
 protected:
  SoftAccessoryComponentTest() {
    AddObjectList("2\n61,sa_cape\n62,sa_crate\n");
    ReadObjectList();
    packer::ObjectContents cape;
    cape.objectId = kCapeId;
    AddObject("sa_cape", cape);
    for (CountingAccessory& accessory : g_accessories) accessory.releases = 0;
  }
  ~SoftAccessoryComponentTest() override {
    while (cape_ != nullptr) ResolveRelease(&cape_);
    Pump();
  }

  // The crate with `count` plain records (a `pinned` index gets the pinned word), loaded.
  ObjectRecord* LoadCrate(uint32_t count, int pinned = -1) {
    std::string source = "id " + std::to_string(kCrateId) + "\n";
    for (uint32_t i = 0; i < count; ++i) source += static_cast<int>(i) == pinned ? "soft-accessory pinned further 7\n" : "soft-accessory further 9\n";
    auto* crate = const_cast<ObjectRecord*>(LoadObjectSource(source.c_str(), "sa_crate"));
    // Another test's object left resident under the id would answer in its place.
    return crate != nullptr && crate->facts.softAccessoryCount == count ? crate : nullptr;
  }
  // One use of the cape's file for a record to hold.
  ResolveObject* TakeCapeUse() {
    ResolveRequest request{.path = "data\\sa_cape.drm"};
    cape_ = ResolveLoad(request);
    return cape_;
  }
  SoftAccessoryRecord& Record(ObjectRecord* crate, uint32_t i) { return crate->facts.softAccessories[i]; }

  ResolveObject* cape_ = nullptr;
  ::test::InstanceWorld world_;
};

TEST_F(SoftAccessoryComponentTest, ThePackedRecordsReachTheFactsWithTheGamesWordsEmpty) {
  ObjectRecord* crate = LoadCrate(3, 1);
  ASSERT_NE(crate, nullptr);
  ASSERT_EQ(crate->facts.softAccessoryCount, 3u);
  ASSERT_EQ(crate->facts.softAccessories, crate->data->softAccessories.Get());
  EXPECT_EQ(Record(crate, 0).pinned, 0u);
  EXPECT_EQ(Record(crate, 0).further, 9u);
  EXPECT_NE(Record(crate, 1).pinned, 0u);
  EXPECT_EQ(Record(crate, 1).further, 7u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Record(crate, i).section, nullptr);
    EXPECT_EQ(Record(crate, i).object, nullptr);
  }
  ReleaseObject(kCrateId);
}

TEST_F(SoftAccessoryComponentTest, AnInstanceGetsTheComponentOnlyWhenItsObjectListsAccessories) {
  ObjectRecord* crate = LoadCrate(1);
  ASSERT_NE(crate, nullptr);
  Instance& listed = world_.Add(10);
  listed.objectData = &crate->facts;
  CreateSoftAccessoryComponent(listed);
  SoftAccessoryComponent* component = GetSoftAccessoryComponent(listed);
  ASSERT_NE(component, nullptr);
  CreateSoftAccessoryComponent(listed);
  EXPECT_EQ(GetSoftAccessoryComponent(listed), component) << "one per instance";
  ObjectData plain;
  Instance& bare = world_.Add(11);
  bare.objectData = &plain;
  CreateSoftAccessoryComponent(bare);
  EXPECT_EQ(GetSoftAccessoryComponent(bare), nullptr);
  DestroySoftAccessoryComponent(listed);
  EXPECT_EQ(listed.FindExtension(Instance::kSoftAccessoryExtension), nullptr);
  DestroySoftAccessoryComponent(bare);  // nothing to destroy
  ReleaseObject(kCrateId);
}

// Which records hold a section and which are pinned decide how far the walk goes.
TEST_F(SoftAccessoryComponentTest, TheReleaseWalkStopsAtThePinnedOrEmptyRecord) {
  struct Case {
    const char* name;
    std::vector<bool> holdsSection;
    int pinned;
    std::vector<bool> released;
    bool result;
  };
  const Case cases[] = {
      {"every record released", {true, true, true}, -1, {true, true, true}, true},
      {"a pinned accessory keeps it and the later ones", {true, true, true}, 1, {true, false, false}, false},
      {"a record without section stops at once", {false, true, true}, -1, {false, false, false}, false},
      {"a pinned first record releases nothing", {true, true}, 0, {false, false}, false},
  };
  uint32_t uniqueId = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto count = static_cast<uint32_t>(c.holdsSection.size());
    ObjectRecord* crate = LoadCrate(count, c.pinned);
    ASSERT_NE(crate, nullptr);
    TakeCapeUse();  // the test's own use keeps the file while the records give theirs back
    for (uint32_t i = 0; i < count; ++i) {
      g_accessories[i].releases = 0;
      if (!c.holdsSection[i]) continue;
      Record(crate, i).section = TakeCapeUse();
      Record(crate, i).object = &g_accessories[i];
    }
    const int32_t usesBefore = GetResolveUseCount(cape_);
    Instance& instance = world_.Add(uniqueId++);
    instance.objectData = &crate->facts;
    std::optional<SoftAccessoryComponent> component(std::in_place, &instance);
    EXPECT_EQ(component->ReleaseSoftAccessorySections(), c.result);
    int32_t dropped = 0;
    for (uint32_t i = 0; i < count; ++i) {
      EXPECT_EQ(Record(crate, i).section == nullptr, c.released[i] || !c.holdsSection[i]) << "record " << i;
      EXPECT_EQ(g_accessories[i].releases, c.released[i] ? 1 : 0) << "record " << i;
      if (c.released[i]) {
        ++dropped;
        EXPECT_EQ(Record(crate, i).object, nullptr);
        EXPECT_EQ(Record(crate, i).further, 0u) << "the further word goes with the section";
      }
    }
    EXPECT_EQ(GetResolveUseCount(cape_), usesBefore - dropped);
    // Whatever stays is the object's: its unload gives back the unpinned rest.
    for (uint32_t i = 0; i < count; ++i) {
      if (static_cast<int>(i) == c.pinned && Record(crate, i).section != nullptr) {
        Record(crate, i).section = nullptr;  // a pinned section outlives the object: the test holds its use
      }
    }
    component.reset();
    instance.objectData = nullptr;
    ReleaseObject(kCrateId);
    Pump();
  }
}

TEST_F(SoftAccessoryComponentTest, DestructionGivesBackItsUsesThenReleasesTheSections) {
  ObjectRecord* crate = LoadCrate(1);
  ASSERT_NE(crate, nullptr);
  Record(crate, 0).section = TakeCapeUse();
  TakeCapeUse();  // the test's own use keeps the file
  Instance& instance = world_.Add(30);
  instance.objectData = &crate->facts;
  CreateSoftAccessoryComponent(instance);
  SharedAccessoryRecord strap, buckle;
  buckle.useCount = 4;
  GetSoftAccessoryComponent(instance)->KeepAccessory(strap);
  GetSoftAccessoryComponent(instance)->KeepAccessory(buckle);
  GetSoftAccessoryComponent(instance)->KeepAccessory(strap);
  EXPECT_EQ(strap.useCount, 2);
  EXPECT_EQ(buckle.useCount, 5);
  DestroySoftAccessoryComponent(instance);
  EXPECT_EQ(strap.useCount, 0);
  EXPECT_EQ(buckle.useCount, 4);
  EXPECT_EQ(Record(crate, 0).section, nullptr);
  EXPECT_EQ(GetResolveUseCount(cape_), 1);
  ReleaseObject(kCrateId);
}

TEST_F(SoftAccessoryComponentTest, TheObjectsUnloadReleasesItsUnpinnedRecords) {
  ObjectRecord* crate = LoadCrate(2, 1);
  ASSERT_NE(crate, nullptr);
  Record(crate, 0).section = TakeCapeUse();
  Record(crate, 0).object = &g_accessories[0];
  TakeCapeUse();
  ASSERT_EQ(GetResolveUseCount(cape_), 2);
  ReleaseObject(kCrateId);
  EXPECT_EQ(GetResolveUseCount(cape_), 1);
  EXPECT_EQ(g_accessories[0].releases, 1);
}

TEST_F(SoftAccessoryComponentTest, TheRecordsValueFillsItsFirstTwoWordsAndClearingZeroesIt) {
  SoftAccessoryRecord record;
  ClearSoftAccessoryRecord(record);
  record.pinned = 1;
  SetSoftAccessoryRecordValue(record, 0x0000000500001000ull);
  EXPECT_EQ(record.section.Word(), 0x1000u);
  EXPECT_EQ(record.sectionWord, 5u);
  EXPECT_EQ(record.pinned, 1u);
  ClearSoftAccessoryRecord(record);
  EXPECT_EQ(record.section, nullptr);
  EXPECT_EQ(record.pinned, 0u);
  EXPECT_FALSE(ReleaseSoftAccessoryRecord(record)) << "no section: nothing to release";
}

// A walk counted in a byte never ends past 255 records: such lists are refused at load.
TEST_F(SoftAccessoryComponentTest, TheObjectCheckRefusesMoreThan255RecordsOrRecordsOutsideTheSection) {
  static SoftAccessoryRecord records[256];  // static: data words hold low addresses only
  struct Case {
    uint32_t count;
    bool inside;
    bool refused;
  };
  const Case cases[] = {{0, false, false}, {1, true, false}, {255, true, false}, {256, true, true}, {2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ObjectSectionData data{};
    data.softAccessoryCount = c.count;
    data.softAccessories = records;
    const auto* block = reinterpret_cast<const uint8_t*>(records);
    const auto size = static_cast<uint32_t>(c.inside ? sizeof records : sizeof(SoftAccessoryRecord));
    EXPECT_EQ(FindObjectDescriptionFault(data, block, size) != nullptr, c.refused);
  }
  packer::ObjectContents object;
  std::string source = "id 1\n", error;
  for (int i = 0; i < 256; ++i) source += "soft-accessory\n";
  EXPECT_FALSE(packer::ParseObjectSource(source, "crate.object.txt", &object, &error));
  EXPECT_NE(error.find("at most 255"), std::string::npos) << error;
}

}  // namespace
}  // namespace zyn::test
