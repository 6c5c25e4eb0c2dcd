// Terrain-group values: the group is found at each use (nothing while its unit is not
// loaded), switched through its definition's two off bits, compared by record, and the
// record's thread lives exactly as long as the record.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/natives/world/TerrainGroupValues.h"
#include "engine/world/terrain/TerrainGroups.h"
#include "tests/engine/script/NativeRows.h"

namespace zyn::test {
namespace {

// Unit 7's group 1 is the only group.
class OneTerrainGroup final : public TerrainGroups {
 public:
  // The group handed out is the address of flags itself, so Flags and SetFlags can cast the opaque
  // pointer straight back to a uint32_t.
  void* Find(StreamUnit& unit, int32_t index) override { return unit.unitId == 7 && index == 1 ? &flags : nullptr; }
  uint32_t Number(void*) override { return 42; }
  uint32_t Flags(void* group) override { return *static_cast<uint32_t*>(group); }
  void SetFlags(void* group, uint32_t value) override { *static_cast<uint32_t*>(group) = value; }
  void SetVisible(void*, bool) override {}
  void* GroupOfTriangle(const MeshTriangle*) override { return nullptr; }
  // Bit 4 lies outside the two off bits, so a switch that overwrites the whole word instead of
  // changing those two bits shows up in the tests.
  uint32_t flags = 0x10;
};

class TerrainGroupValuesTest : public ::testing::Test {
 protected:
  TerrainGroupValuesTest() {
    ResetStreamUnits();
    // The initialiser data is a pair of words, the unit id and then the group's index in that
    // unit. The values keep referring to this block, so it is freed after them.
    reference_ = static_cast<int32_t*>(ScriptAlloc(2 * sizeof(int32_t)));
    reference_[0] = 7;
    reference_[1] = 1;
    for (uint8_t*& value : values_) {
      value = static_cast<uint8_t*>(ScriptAlloc(sizeof(uint32_t)));
      memset(value, 0, sizeof(uint32_t));  // no record until made
    }
  }
  ~TerrainGroupValuesTest() override {
    for (uint8_t* value : values_) {
      // This also runs on slots a test never constructed or has already destroyed, so Destroy must
      // accept a zeroed slot and leave a destroyed one fit for a second call.
      descriptor_->Destroy(value);
      ScriptFree(value);
    }
    RealScriptManager().Update(0.0f);  // the threads of freed records end
    ScriptFree(reference_);
    ResetStreamUnits();
  }
  // Construct gets the address of a word that itself holds the address of the pair. That word is a
  // local, so it is valid during the call and not afterwards.
  void Make(uint8_t* value, bool withGroup) {
    const uint32_t word = Ptr32<int32_t>(reference_).Word();
    descriptor_->Construct(value, withGroup ? &word : nullptr);
  }
  void Load() {
    StreamUnit& unit = GetStreamUnits()[0];
    unit.unitId = 7;
    unit.state = StreamUnit::kLoaded;
  }
  template <typename Result>
  Result Call(uint32_t position, uint8_t* self, uint32_t argument = 0, uint32_t count = 0) {
    // The result starts zeroed, so a native that writes nothing reads as 0 or false.
    Result result{};
    ::test::NativeAt(TerrainGroupNatives(), position)(self, count, &argument, &result);
    return result;
  }

  // groups_ is declared before use_ so that the service slot is given back before the object it
  // points to is destroyed.
  OneTerrainGroup groups_;
  ScopedService<TerrainGroups> use_{TerrainGroupsSlot(), groups_};
  RCObjectRef<NativeScriptType> descriptor_{NewTableNativeType(::test::NativeRowOf("NtTerrainGroup"))};
  int32_t* reference_ = nullptr;
  uint8_t* values_[3] = {};
  uint8_t*& first_ = values_[0];
  uint8_t*& second_ = values_[1];
  uint8_t*& copy_ = values_[2];
};

TEST_F(TerrainGroupValuesTest, TheGroupIsFoundOnlyWhileItsUnitIsLoaded) {
  Make(first_, true);
  EXPECT_EQ(Call<int32_t>(1, first_), 0);
  EXPECT_FALSE(Call<bool>(3, first_));
  Call<uint32_t>(2, first_, 1, 1);
  EXPECT_EQ(groups_.flags, 0x10u) << "nothing to switch while the unit is away";
  Load();
  EXPECT_EQ(Call<int32_t>(1, first_), 42);
  // Switching off gives 0x10 | 0x3 = 0x13, and bit 4 survives.
  Call<uint32_t>(2, first_, 0, 1);
  EXPECT_EQ(groups_.flags, 0x13u) << "off sets both bits";
  EXPECT_FALSE(Call<bool>(3, first_));
  Call<uint32_t>(2, first_, 1, 1);
  EXPECT_EQ(groups_.flags, 0x10u) << "on clears them";
  EXPECT_TRUE(Call<bool>(3, first_));
  // The pair is changed after construction and the next call already sees it, because the value
  // reads the pair at each use and keeps no copy of the index.
  reference_[1] = 2;
  EXPECT_EQ(Call<int32_t>(1, first_), 0) << "an index the unit does not have";
}

TEST_F(TerrainGroupValuesTest, CopiesShareTheRecordAndItsThreadEndsWithIt) {
  const uint32_t before = RealScriptManager().ThreadCount();
  Make(first_, true);
  Make(second_, true);
  Make(copy_, false);
  EXPECT_EQ(TerrainGroupOf(copy_), nullptr) << "no initialiser: no record";
  EXPECT_FALSE(Call<bool>(0, copy_, Ptr32<uint8_t>(first_).Word(), 1));
  EXPECT_EQ(RealScriptManager().ThreadCount(), before + 2);
  descriptor_->Assign(copy_, first_);
  EXPECT_TRUE(Call<bool>(0, copy_, Ptr32<uint8_t>(first_).Word(), 1));
  EXPECT_FALSE(Call<bool>(0, second_, Ptr32<uint8_t>(first_).Word(), 1)) << "same group, another record";
  descriptor_->Destroy(first_);
  // A thread whose record is gone ends during an update, not inside Destroy, so the count means
  // something only after this call.
  RealScriptManager().Update(0.0f);
  EXPECT_EQ(RealScriptManager().ThreadCount(), before + 2) << "the copy keeps the record";
  descriptor_->Destroy(copy_);
  descriptor_->Destroy(second_);
  RealScriptManager().Update(0.0f);
  EXPECT_EQ(RealScriptManager().ThreadCount(), before);
}

}  // namespace
}  // namespace zyn::test
