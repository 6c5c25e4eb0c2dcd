// Health values: changes by percent of the maximum, killing, and the answers of an instance
// without a health component.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/random/Random.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/instances/HealthValues.h"
#include "engine/script/natives/instances/PackedInstanceWord.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/engine/instance/components/RecordingHealthHost.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace zyn::test {
namespace {

// The tests call health natives by position on four-byte values that hold a packed instance word.
// The fixture can give an instance a health component built from a packed data layout, or leave it
// without one. Each test then changes health, kills, or edits the cell table through natives and
// reads the outcome back through other natives or the component itself. The component array and
// the random generator are global, so the fixture rebuilds the first and restores the second.
class HealthValuesTest : public ::testing::Test {
 protected:
  HealthValuesTest() : savedRandom_(GlobalRandom()) { HealthComponentArray().Construct("HealthComponentArray"); }
  ~HealthValuesTest() override {
    for (uint8_t* value : values_) ScriptFree(value);
    // Rebuilt while placed_ still exists, since members are destroyed only after this body. The
    // components are gone before the data they were created from.
    HealthComponentArray().Construct("HealthComponentArray");
    GlobalRandom() = savedRandom_;
  }
  // A health value on a new instance; with a maximum, the instance has a health component.
  uint8_t* Value(uint32_t introId, int32_t maximum, packer::HealthDataContents contents = {}) {
    Instance& instance = world.Add(introId);
    // A maximum of 0 skips this block and leaves the instance without a health component, which
    // the second test relies on.
    if (maximum > 0) {
      contents.startingHealth = maximum;
      contents.baseMaximum = maximum;
      packer::ByteLayout layout;
      packer::AppendHealthData(layout, contents);
      // Owned through a pointer, so growth of the vector does not move a layout whose data was
      // already handed to a component.
      placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
      CreateHealthComponent(instance, placed_.back()->As<HealthData>(0));
    }
    auto* value = static_cast<uint8_t*>(ScriptAlloc(4));
    StoreWord(value, PackInstanceWord(&instance));
    values_.push_back(value);
    return value;
  }
  // A negative argument wraps to its 32-bit pattern, so -50 is passed as 0xFFFFFFCE. The result
  // starts at -99, which remains visible if the native writes nothing.
  static int32_t Call(uint32_t position, uint8_t* value, int32_t argument = 0) {
    const uint32_t word = static_cast<uint32_t>(argument);
    int32_t result = -99;
    ::test::NativeAt(HealthNatives(), position)(value, 1, &word, &result);
    return result;
  }

  ::test::FakeDamageServices game;
  ::test::InstanceWorld world;
  ::test::RecordingHealthHost host;

 private:
  Random savedRandom_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;

 protected:
  // Protected so that the table test can add its reference blocks, which the destructor then frees
  // with the values.
  std::vector<uint8_t*> values_;
};

TEST_F(HealthValuesTest, PercentChangesTruncateTowardZeroAndKillingTakesWhatIsLeft) {
  uint8_t* health = Value(10, 75);
  EXPECT_EQ(Call(11, health), 75);
  Call(6, health);
  EXPECT_EQ(Call(10, health), 0);
  // Only the low byte is compared, because a one-byte answer would leave the upper bytes of the
  // initial -99 in place.
  EXPECT_EQ(Call(8, health) & 0xFF, 1) << "below 1: dead";
  Call(6, health);
  EXPECT_EQ(Call(10, health), 0) << "killing a dead instance applies 0";
  Call(5, health, 50);
  // Health was 0 after the kill and 75 * 50 / 100 = 37.5 is cut to 37, so the change also lifts a
  // dead instance.
  EXPECT_EQ(Call(10, health), 37) << "50 % of 75, truncated";
  Call(5, health, -50);
  // -37.5 is cut to -37, which takes exactly the 37 that were left.
  EXPECT_EQ(Call(10, health), 0) << "-37";
}

TEST_F(HealthValuesTest, AnInstanceWithoutHealthIsNotDead) {
  uint8_t* noHealth = Value(11, 0);
  EXPECT_EQ(Call(8, noHealth) & 0xFF, 0);
  EXPECT_EQ(Call(10, noHealth), 0);
  uint8_t* none = static_cast<uint8_t*>(ScriptAlloc(4));
  // A word of 0 names no instance at all, unlike the value above, whose instance exists but has no
  // health component.
  StoreWord(none, 0);
  EXPECT_EQ(Call(11, none), 0);
  ScriptFree(none);
}

TEST_F(HealthValuesTest, TheStateTableIsReadAndChangedByRowAndColumn) {
  packer::HealthDataContents contents;
  // One definition with the value 3 and one region with one cell give a table whose only valid
  // place is row 0, column 0.
  contents.cellDefinitions = {packer::CellDefinition(false, 3)};
  packer::HealthCellEntryContents cell;
  cell.definitionIndex = 0;
  contents.regions = {{.enabled = true, .match = RegionMatch::kEveryPrimitive, .group = 0, .pairs = {}, .cells = {cell}}};
  uint8_t* health = Value(12, 50, contents);
  HealthComponent& component = *FindHealthComponent(FindInstanceByIntroID(12));
  // Lays out a cell reference as three words, row, column and section, and returns its address as
  // a 32-bit argument. A section of -1 selects the instance's own table.
  const auto reference = [this](uint32_t row, uint32_t column, int32_t section) {
    auto* words = static_cast<uint32_t*>(ScriptAlloc(3 * sizeof(uint32_t)));
    words[0] = row;
    words[1] = column;
    words[2] = static_cast<uint32_t>(section);
    values_.push_back(reinterpret_cast<uint8_t*>(words));
    return Ptr32<uint32_t>(words).Word();
  };
  // Unlike Call(), this passes two words, the reference and a value; natives that take only the
  // reference get 0 as the second.
  const auto call = [health](uint32_t position, uint32_t argument, int32_t value = 0) {
    const uint32_t words[2] = {argument, static_cast<uint32_t>(value)};
    int32_t result = -99;
    ::test::NativeAt(HealthNatives(), position)(health, 2, words, &result);
    return result;
  };
  const uint32_t own = reference(0, 0, -1);
  EXPECT_EQ(call(15, own), 3);
  call(14, own, 7);
  EXPECT_EQ(call(15, own), 7);
  call(16, own);
  EXPECT_EQ(call(15, own), 3) << "reset to the definition's value";
  call(13, own);
  EXPECT_EQ(component.GetCell(0, 0)->active, 0);
  call(12, own);
  EXPECT_EQ(component.GetCell(0, 0)->active, 1);
  // The answer is 0 and not -99: a reference to a missing cell still writes a result, whereas a
  // null reference writes none.
  EXPECT_EQ(call(15, reference(0, 1, -1)), 0) << "a column outside the table";
  // Row 1 does not exist, so the 9 must go nowhere; the last check confirms that the one real cell
  // still reads 3.
  call(14, reference(1, 0, -1), 9);
  EXPECT_EQ(call(15, reference(0, 0, 2)), 0) << "no composite: no section";
  EXPECT_EQ(call(15, 0), -99) << "no reference: the result stays";
  EXPECT_EQ(call(15, own), 3);
}

}  // namespace
}  // namespace zyn::test
