// Script camera spline values against a unit loaded with two camera splines: made from an
// initial record or found by native 1, null while the unit is not loaded and past the end of
// its table, and compared by record.

#include "game/shell/scripts/natives/NtCameraSpline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraSpline.h"
#include "engine/core/Ptr32.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "tests/support/IndexedUnit.h"
#include "tools/packer/units/CameraSplineWriter.h"

namespace test {
namespace {

constexpr int32_t kUnitId = 83;

// Gives each test an unloaded unit slot, a type descriptor and script-heap blocks. Loading is a
// separate step, so a test can also look at values made while the unit is missing.
class NtCameraSplineTest : public ::testing::Test {
 protected:
  ~NtCameraSplineTest() override {
    // The unit table outlives the test, so the slot is emptied here, before unit_ and the data it
    // loaded are destroyed.
    slot_ = zyn::StreamUnit{};
    // The component array is shared as well, so what it keeps for this unit id must not reach the
    // next test.
    zyn::CameraComponentArray::Get().ForgetUnitOffsets(kUnitId);
    for (uint8_t* block : blocks_) zyn::ScriptFree(block);
  }
  void Load() {
    packer::UnitSource source;
    source.unitId = kUnitId;
    // The two splines start at x = 0 and x = 100, so the start point alone tells which record was
    // found.
    for (float x : {0.0f, 100.0f}) {
      packer::CameraSplineSource spline;
      spline.points = {{{x, 0, 0}, {10, 0, 0}}, {{x + 30, 0, 0}, {10, 0, 0}}};
      source.cameraSplines.push_back(spline);
    }
    unit_ = std::make_unique<::test::IndexedUnit>(source);
    unit_->LoadInto(slot_, kUnitId);
  }
  uint8_t* Block(uint32_t size) {
    auto* block = static_cast<uint8_t*>(zyn::ScriptAlloc(size));
    memset(block, 0, size);
    blocks_.push_back(block);
    return block;
  }
  // A value made from the initial record {unit, index}, or without one.
  uint8_t* Made(const zyn::CameraSplineSource* source) {
    uint8_t* value = Block(8);
    const zyn::CameraSplineSource* initial = nullptr;
    if (source != nullptr) {
      // The record is copied to the script heap, so Construct() reads it from a block that lives
      // until the fixture is destroyed and not from the test's local.
      uint8_t* record = Block(sizeof *source);
      memcpy(record, source, sizeof *source);
      initial = reinterpret_cast<const zyn::CameraSplineSource*>(record);
    }
    descriptor_.Construct(value, initial);
    return value;
  }
  static uint32_t Call(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments) {
    // 0x7EAD is neither 0 nor 1, so a comparison that wrote nothing can be told from one that
    // answered.
    uint32_t result = 0x7EAD;
    for (const zyn::BuiltNative& native : zyn::CameraSplineNatives())
      if (native.position == position)
        native.thunk(value, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  }
  static uint32_t Address(const void* value) { return zyn::Ptr32<const void>(value).Word(); }

  // The row is searched by class name, so the test does not depend on the order of the native type
  // table. If the name is not found, row 0 is used.
  zyn::CameraSplineNativeType descriptor_{[] {
    const auto rows = zyn::NativeTypeRows();
    for (uint32_t row = 0; row < rows.size(); ++row)
      if (strcmp(rows[row].className, "NtCameraSpline") == 0) return row;
    return 0u;
  }()};
  // A reference into the shared table, not a copy: loading fills the real slot, and records are
  // later compared with its address.
  zyn::StreamUnit& slot_ = zyn::GetStreamUnits()[9];
  std::unique_ptr<::test::IndexedUnit> unit_;
  std::vector<uint8_t*> blocks_;
};

TEST_F(NtCameraSplineTest, ValuesWithoutALoadedUnitHoldNoRecordAndAreTheSame) {
  const zyn::CameraSplineSource second = {kUnitId, 1};
  // One value is made from an initial record and the other filled by native 1, so both ways of
  // naming a spline are tried without the unit. Two null records count as equal.
  uint8_t* early = Made(&second);
  uint8_t* found = Made(nullptr);
  Call(1, found, {static_cast<uint32_t>(kUnitId), 0});
  EXPECT_EQ(zyn::CameraSplineOfValue(early), nullptr);
  EXPECT_EQ(zyn::CameraSplineOfValue(found), nullptr);
  EXPECT_EQ(Call(0, early, {Address(found)}) & 0xFF, 1u);
  EXPECT_EQ(Call(0, early, {}), 0x7EADu) << "a missing argument leaves the result";
}

TEST_F(NtCameraSplineTest, RecordsOfTheLoadedUnitByIndexAndNoneBeyondItsTable) {
  Load();
  const zyn::CameraSplineSource second = {kUnitId, 1};
  uint8_t* made = Made(&second);
  ASSERT_NE(zyn::CameraSplineOfValue(made), nullptr);
  zyn::CameraSpline spline;
  spline.Set(zyn::CameraSplineOfValue(made));
  // At 0 the spline is at its first point, and x = 100 belongs to index 1; the first spline would
  // give 0.
  EXPECT_FLOAT_EQ(spline.Evaluate(0.0f).x, 100.0f) << "the second spline";
  EXPECT_EQ(zyn::CameraSplineOfValue(made)->unit.Get(), &slot_) << "stamped with its unit";

  uint8_t* found = Made(nullptr);
  // A value with a record and one without differ. After native 1 finds index 1, the same
  // comparison holds, because both ways lead to one record.
  EXPECT_EQ(Call(0, made, {Address(found)}) & 0xFF, 0u);
  Call(1, found, {static_cast<uint32_t>(kUnitId), 1});
  EXPECT_EQ(Call(0, made, {Address(found)}) & 0xFF, 1u);
  // With two splines, 2 is the first index past the table. 0x40000000 times 4 wraps to 0 in 32
  // bits, so a check made on a byte offset could take it for the first entry. The value holds a
  // record before the loop, so the first round also shows that it is cleared.
  for (uint32_t index : {2u, 0x40000000u}) {
    Call(1, found, {static_cast<uint32_t>(kUnitId), index});
    EXPECT_EQ(zyn::CameraSplineOfValue(found), nullptr) << "past the table: " << index;
  }
}

}  // namespace
}  // namespace test
