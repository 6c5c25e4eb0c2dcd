/*
 * Checks how a request for an overlay unit takes, shares or is refused a slot in the global stream
 * unit table, and how a loaded unit is found by id. A fake file service says which units exist and
 * records each request, so a test can tell a new load from a reused slot. The table outlives a
 * single test, so the fixture resets it before and after each one.
 */
#include "engine/world/streaming/UnitStreaming.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zyn {
namespace {

class FakeUnitFiles : public StreamUnitFiles {
 public:
  bool UnitFileExists(const char* unitName) override { return present.count(unitName) != 0; }
  void RequestUnitFile(const char* unitName, int slot) override { requests.push_back({unitName, slot}); }

  std::set<std::string> present;
  std::vector<std::pair<std::string, int>> requests;
};

class StreamUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStreamUnits();
  }
  void TearDown() override { ResetStreamUnits(); }
  FakeUnitFiles files_;
  // Declared after files_, which it refers to: members are destroyed in reverse order, so the fake
  // outlives it.
  ScopedService<StreamUnitFiles> useFiles_{StreamUnitFilesSlot(), files_};
};

TEST_F(StreamUnitTest, OverlayRequestTakesFirstFreeSlotAsLoading) {
  files_.present = {"camp_b"};
  GetStreamUnits()[0].state = StreamUnit::kLoaded;
  GetStreamUnits()[0].unitId = 7;

  EXPECT_EQ(RequestOverlayUnitLoad("camp_b", 0, 0xABCD), 1);

  const StreamUnit& slot = GetStreamUnits()[1];
  EXPECT_EQ(slot.GetState(), StreamUnit::kLoading);
  EXPECT_EQ(slot.requested, 1);
  EXPECT_EQ(slot.unitId, -1);
  EXPECT_EQ(slot.ownerWord, 0xABCDu);
  EXPECT_EQ(slot.originSlot, 0);
  EXPECT_STREQ(slot.name, "camp_b");
  ASSERT_EQ(files_.requests.size(), 1u);
  EXPECT_EQ(files_.requests[0].second, 1);
}

TEST_F(StreamUnitTest, SameNameReusesItsSlotWithoutAnotherRequest) {
  files_.present = {"camp_b"};
  ASSERT_EQ(RequestOverlayUnitLoad("camp_b", 3, 1), 0);
  // Names match without regard to case. The second call returns the slot as it stands, so the
  // owner word stays 1 and does not become 2.
  EXPECT_EQ(RequestOverlayUnitLoad("CAMP_B", 5, 2), 0);
  EXPECT_EQ(files_.requests.size(), 1u);
  EXPECT_EQ(GetStreamUnits()[0].ownerWord, 1u);
}

TEST_F(StreamUnitTest, RefusedRequestsTakeNoSlot) {
  // The file is listed as present, so only the length can refuse this name.
  const std::string tooLong(StreamUnit::kNameCapacity, 'u');
  files_.present = {tooLong};
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {
      {"missing_unit", "no section file"},
      {tooLong.c_str(), "name longer than a slot holds"},
      {nullptr, "no name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RequestOverlayUnitLoad(c.name, 0, 1), -1) << c.why;
  }
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) EXPECT_EQ(GetStreamUnits()[slot].GetState(), StreamUnit::kFree);
  EXPECT_TRUE(files_.requests.empty());
}

TEST_F(StreamUnitTest, FullTableAndLoadedLookup) {
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    GetStreamUnits()[slot].state = StreamUnit::kLoaded | 0x80;  // the high bit is not part of the state
    GetStreamUnits()[slot].unitId = 100 + slot;
  }
  files_.present = {"extra"};
  // The file exists here too, which leaves the full table as the only ground for the -1.
  EXPECT_EQ(RequestOverlayUnitLoad("extra", 0, 1), -1);
  EXPECT_EQ(FindStreamUnit(105), &GetStreamUnits()[5]);
  EXPECT_EQ(FindStreamUnit(99), nullptr);
}

}  // namespace
}  // namespace zyn
