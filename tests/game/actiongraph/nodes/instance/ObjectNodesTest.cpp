// Object nodes: segment ids plain and negated, the ids of a plain object (also one that
// arrives late), armour pieces switched, set, reset and read on a health component's cells,
// damage parts switched, overridden and read (parts the definition lacks are none), the
// destruct that reports done without an object, and the object input panel.

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/actiongraph/AGInstanceNodes.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/engine/instance/components/RecordingHealthHost.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/DamageDefinitionWriter.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace nodetest {
namespace object_nodes {

using zyn::AGValue;

constexpr uint32_t kCrateId = 60;

class ObjectNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  ObjectNodesTest() {
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    zyn::DamageComponentArray().Construct("DamageComponentArray");
  }
  ~ObjectNodesTest() override {
    zyn::HealthComponentArray().RemoveAll();
    zyn::DamageComponentArray().RemoveAll();
  }
  std::vector<int32_t> Ints(uint32_t output) const {
    std::vector<int32_t> ints;
    for (const AGValue& value : On(output)) ints.push_back(static_cast<int32_t>(value.words[0]));
    return ints;
  }
  /// A crate whose health has one region of two armour pieces of strength 5 (its data naming
  /// the piece at row, column as its current one, none by default).
  zyn::HealthComponent& ArmouredCrate(int16_t currentRow = zyn::kNoMeleeTestCell,
                                      int16_t currentColumn = zyn::kNoMeleeTestCell) {
    packer::HealthDataContents contents;
    contents.meleeTestCellRow = currentRow;
    contents.meleeTestCellColumn = currentColumn;
    contents.cellDefinitions = {packer::CellDefinition(false, 5)};
    packer::HealthCellEntryContents piece;
    piece.definitionIndex = 0;
    packer::HealthRegionContents region;
    region.cells = {piece, piece};
    contents.regions = {region};
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, contents);
    data_.push_back(std::make_unique<test::PlacedLayout>(layout));
    return *zyn::CreateHealthComponent(world.Add(kCrateId), data_.back()->As<zyn::HealthData>(0));
  }
  /// A crate whose damage definition has two parts.
  zyn::DamageComponent& DamagingCrate() {
    packer::DamageDefinitionContents contents;
    contents.rows = {{.entries = {}}, {.entries = {}}};
    packer::ByteLayout layout;
    packer::AppendDamageDefinition(layout, contents);
    data_.push_back(std::make_unique<test::PlacedLayout>(layout));
    return *zyn::CreateDamageComponent(world.Add(kCrateId), data_.back()->As<zyn::DamageDefinition>(0));
  }
  void Act() {
    Write(0, AGValue::Signal());
    Drain();
  }

  test::FakeDamageServices game;
  test::InstanceWorld world;
  test::RecordingHealthHost host;

 private:
  std::vector<std::unique_ptr<test::PlacedLayout>> data_;
};

TEST_F(ObjectNodesTest, SegmentIdsAreSentPlainNegatedOrRaw) {
  struct Case {
    uint8_t mode;
    int16_t segment;
    int32_t sent;
  };
  for (const Case& c : {Case{1, 5, 5}, Case{2, 5, -5}, Case{2, 0, -9999999}, Case{0, -3, -3}, Case{7, 12, 12}}) {
    SCOPED_TRACE(c.mode);
    Rebuild(331, Record().U8(0, c.mode).Put<int16_t>(2, c.segment), 0, 1);
    EXPECT_EQ(Ints(0), (std::vector<int32_t>{c.sent}));
  }
}

TEST_F(ObjectNodesTest, APlainObjectSendsItsOwnIdAndALateOneIsWaitedFor) {
  world.Add(kCrateId);
  Build(452, Record().I32(4, 0).U32(8, kCrateId).U8(12, 1), 1, 2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(On(1).at(0).words[0], kCrateId);

  // Without the start flag nothing is sent until the input is written; a missing object is
  // looked for every frame until it is there.
  Rebuild(453, Record().I32(4, 0).U32(8, kCrateId + 1).Size(13), 1, 2);
  EXPECT_TRUE(Outputs().empty());
  Write(0, AGValue::Unsigned(kCrateId + 1));
  Drain();
  Frames(2);
  EXPECT_TRUE(Outputs().empty());
  world.Add(kCrateId + 1);
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
}

Record Armour(uint32_t action, int32_t row, int32_t column, int32_t value = 0) {
  return Record().U32(0, action).U32(4, kCrateId).I32(8, value).U32(12, 0).I32(16, row).I32(20, column).Size(28);
}

TEST_F(ObjectNodesTest, ArmourPiecesAreSetResetReadAndTested) {
  zyn::HealthComponent& health = ArmouredCrate();
  Build(433, Armour(3, 0, 1), 2, 2);
  Act();
  EXPECT_EQ(Ints(1), (std::vector<int32_t>{5}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));

  Rebuild(433, Armour(2, 0, 1, 9), 3, 1);
  Act();
  EXPECT_EQ(health.CellValue(0, 1), 9);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Rebuild(433, Armour(4, 0, 1), 2, 1);
  Act();
  EXPECT_EQ(health.CellValue(0, 1), 5);

  Rebuild(433, Armour(1, 0, 0), 2, 1);
  Act();
  Rebuild(433, Armour(5, 0, 0), 2, 3);
  Act();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(On(0).at(0).words[0] & 0xFF, 0u);

  // Row or column -1 does nothing and fires nothing; neither does a piece out of range.
  for (const Record& record : {Armour(3, -1, 0), Armour(3, 0, -1), Armour(0, 4, 0)}) {
    Rebuild(433, record, 2, 2);
    Act();
    EXPECT_TRUE(Outputs().empty());
  }
  // The current piece: none is kept, so false.
  Rebuild(433, Armour(6, -1, -1), 2, 3);
  Act();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2}));
}

TEST_F(ObjectNodesTest, TheCurrentPieceIsTheOneTheHealthDataNamesWhateverTheNodesOwnRowAndColumn) {
  zyn::HealthComponent& health = ArmouredCrate(0, 1);
  struct Case {
    const char* why;
    bool on;  // the state the piece at 0, 1 is put in first
    uint32_t fired;
  };
  const Case cases[] = {{"the current piece off", false, 2}, {"the current piece on", true, 1}};
  for (const Case& c : cases) {
    health.GetCell(0, 1)->active = c.on ? 1 : 0;
    health.GetCell(0, 0)->active = c.on ? 0 : 1;  // the other piece the opposite way
    Rebuild(433, Armour(6, -1, -1), 2, 3);
    Act();
    ASSERT_EQ(Outputs(), (std::vector<uint32_t>{0, c.fired})) << c.why;
    EXPECT_EQ(On(0).at(0).words[0] & 0xFF, c.on ? 1u : 0u) << c.why;
  }
}

Record Damage(uint32_t action, int32_t part, int32_t value = 0) {
  return Record().U32(0, action).U32(4, kCrateId).I32(8, value).U32(12, 2).I32(16, part).Size(24);
}

TEST_F(ObjectNodesTest, DamagePartsAreSwitchedOverriddenAndRead) {
  zyn::DamageComponent& damage = DamagingCrate();
  Build(436, Damage(1, 1), 2, 1);
  Act();
  EXPECT_EQ(damage.rowFlags[1], zyn::DamageComponent::kRowDisabled);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Rebuild(436, Damage(0, 1), 2, 1);
  Act();
  EXPECT_EQ(damage.rowFlags[1], 0);
  // Kinds 2 and 3 both mark the part overridden.
  for (uint32_t action : {2u, 3u}) {
    damage.rowFlags[0] = 0;
    Rebuild(436, Damage(action, 0), 2, 1);
    Act();
    EXPECT_EQ(damage.rowFlags[0], zyn::DamageComponent::kRowOverridden) << action;
  }
  Rebuild(436, Damage(4, 0, 33), 3, 1);
  Act();
  Rebuild(436, Damage(5, 0), 2, 2);
  Act();
  EXPECT_EQ(Ints(1), (std::vector<int32_t>{33}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  // Part -1 and a part the definition lacks are none.
  for (int32_t part : {-1, 2, 1000}) {
    Rebuild(436, Damage(1, part), 2, 1);
    Act();
    EXPECT_TRUE(Outputs().empty()) << part;
  }
}

TEST_F(ObjectNodesTest, DestructReportsDoneEvenWithoutAnObject) {
  Build(438, Record().U32(0, kCrateId).U32(4, 1), 2, 1);
  Act();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(ObjectNodesTest, TheObjectInputPanelFiresWhatObjectNodesSendItsObject) {
  zyn::InitEventSystem();
  zyn::Instance& crate = world.Add(kCrateId);
  ownerId = kCrateId;
  const std::vector<float> entries = {std::bit_cast<float>(uint32_t{zyn::kGraphTypeInt}), 0, 0, 0,
                                      std::bit_cast<float>(uint32_t{zyn::kGraphTypeInt}), 0, 0, 0};
  Build(451, Record().U32(0, 2).Floats(4, entries), 0, 2);
  zyn::AGInstanceInputEvent sent;
  sent.value = AGValue::Int(3);
  sent.input = 1;
  zyn::GetEventManager()->SendByName(zyn::kInstanceNodeInputEvent, &crate, sizeof sent, &sent, 0);
  zyn::GetEventManager()->SendByName(zyn::kIntroNodeInputEvent, &crate, sizeof sent, &sent, 0);  // an intro's
  Drain();
  EXPECT_EQ(Ints(1), (std::vector<int32_t>{3}));
  EXPECT_TRUE(On(0).empty());
}

}  // namespace object_nodes
}  // namespace nodetest
