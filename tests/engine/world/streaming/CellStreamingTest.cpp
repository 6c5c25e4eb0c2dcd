/*
 * Drives cell streaming with fake cells and an in-memory file system, and counts the stream groups
 * that end up requested. Focus points name a cell and a unit; an update turns them into requests
 * for the cell's group, its sub-cells' groups and the groups of loaded units behind its portals.
 * Syncing the file system completes the reads. Unit loading and unloading announcements reach the
 * same state through a registered callback, so the fixture registers it before a test and clears
 * the streaming state before taking it away.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/world/streaming/CellStreaming.h"
#include "engine/world/streaming/StreamGroups.h"
#include "engine/world/streaming/StreamingCallbacks.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tools/packer/units/RunnableWriter.h"

namespace {

struct FakeCell {
  zyn::StreamGroupEntry* group = nullptr;
  const void* owner = nullptr;
  std::vector<const void*> subCells;
  std::vector<zyn::CellStreamPortal> portals;
};

class FakeCellScene final : public zyn::CellStreamingScene {
 public:
  zyn::StreamGroupEntry* CellGroup(const void* cell) override { return Cell(cell).group; }
  const void* CellOwner(const void* cell) override { return Cell(cell).owner; }
  uint32_t SubCellCount(const void* cell) override { return static_cast<uint32_t>(Cell(cell).subCells.size()); }
  const void* SubCell(const void* cell, uint32_t index) override { return Cell(cell).subCells[index]; }
  uint32_t PortalCount(const void* cell) override { return static_cast<uint32_t>(Cell(cell).portals.size()); }
  zyn::CellStreamPortal Portal(const void* cell, uint32_t index) override { return Cell(cell).portals[index]; }
  // An unknown unit or an index past its list gives null, so a caller can ask for index 0, 1 and
  // so on without knowing a count. Unit 20 has one group: index 0 gives the far room, index 1
  // null.
  zyn::StreamGroupEntry* UnitStreamGroup(zyn::StreamUnit& unit, uint32_t index) override {
    auto found = unitGroups.find(unit.unitId);
    return found != unitGroups.end() && index < found->second.size() ? found->second[index] : nullptr;
  }

  // Cells travel through the interface as untyped pointers. The cast holds because the focus
  // points and sub-cell lists here are filled with addresses of FakeCell objects.
  static const FakeCell& Cell(const void* cell) { return *static_cast<const FakeCell*>(cell); }
  std::map<int32_t, std::vector<zyn::StreamGroupEntry*>> unitGroups;
};

class CellStreamingTest : public ::testing::Test {
 protected:
  CellStreamingTest() {
    zyn::InitResolve("data\\");
    // The file name has to match the name in the group entry, since that name is what links a
    // group to its file.
    for (const char* name : {"hall", "hall_nook", "yard", "far_room"})
      files.Add(std::string("data\\StreamGroups\\") + name + ".drm",
                packer::WriteRunnableFile({.unitId = 1, .unitName = name}));
    zyn::StreamUnit* units = zyn::GetStreamUnits();
    units[0].unitId = 10;
    units[0].state = zyn::StreamUnit::kLoaded;
    // Ownership is compared by address: hall, nook and yard name levelA as owner, which ties them
    // to unit 10. The integers' values play no part.
    units[0].cellGroup = &levelA;
    units[1].unitId = 20;
    units[1].state = zyn::StreamUnit::kLoaded;
    units[1].cellGroup = &levelB;
    nook.group = &nookGroup;
    nook.owner = &levelA;
    hall.group = &hallGroup;
    hall.owner = &levelA;
    hall.subCells = {&nook};
    hall.portals = {{20, 0}, {30, 0}};  // unit 30 is not loaded
    yard.group = &yardGroup;
    yard.owner = &levelA;
    scene.unitGroups[20] = {&farGroup};
    zyn::RegisterCellStreamingCallback();
  }
  ~CellStreamingTest() override {
    // This body runs before the members are destroyed, so the groups, scene and file system still
    // exist while the streaming state is cleared.
    zyn::ClearCellStreaming();
    zyn::UnregisterCellStreamingCallback();
    zyn::GetStreamingFocusPoints().Clear();
    zyn::ResetStreamUnits();
  }

  // Replaces the whole focus list. Add takes just a position and a unit, so the cell is written
  // afterwards into the newest point, at Count() - 1, and marked as changed to make the next
  // update look at it.
  void Focus(std::vector<std::pair<const FakeCell*, int32_t>> points) {
    zyn::StreamingFocusList& focus = zyn::GetStreamingFocusPoints();
    focus.Clear();
    for (const auto& [cell, unit] : points) {
      focus.Add({}, unit);
      focus.Point(focus.Count() - 1).cell = cell;
      focus.Point(focus.Count() - 1).cellChanged = 1;
    }
  }

  zyn::test::MemoryFileSystem files;
  zyn::test::ScopedTopFileSystem top{&files};
  FakeCellScene scene;
  zyn::ScopedService<zyn::CellStreamingScene> use{zyn::CellStreamingSceneSlot(), scene};
  int levelA = 0, levelB = 0;
  zyn::StreamGroupEntry hallGroup{0, nullptr, "hall", nullptr}, nookGroup{0, nullptr, "hall_nook", nullptr},
      yardGroup{0, nullptr, "yard", nullptr}, farGroup{0, nullptr, "far_room", nullptr};
  FakeCell hall, nook, yard;
};

TEST_F(CellStreamingTest, TwoPointsInOneCellRequestItsGroupsSubCellsAndLinkedPortalsOnce) {
  // The expected three are hall, hall_nook and far_room. The portal to unit 30 adds nothing, and
  // the second point in the same cell must not raise the use count above 1.
  Focus({{&hall, 10}, {&hall, 10}});
  zyn::UpdateCellStreaming();
  EXPECT_EQ(zyn::PendingCellGroupCount(), 3u);  // hall, its nook, the far room of unit 20
  EXPECT_EQ(zyn::GetResolveUseCount(hallGroup.request), 1);
  EXPECT_NE(farGroup.request, nullptr);
  EXPECT_EQ(zyn::GetStreamingFocusPoints().Point(0).cellChanged, 0);
  EXPECT_FALSE(zyn::AllCellGroupsLoaded());
  // Requests stay pending until this call delivers the files, which is why the loaded check flips
  // across it while the group count does not.
  files.Sync();
  EXPECT_TRUE(zyn::AllCellGroupsLoaded());

  zyn::UpdateCellStreaming();  // nothing changed: everything stays
  EXPECT_EQ(zyn::PendingCellGroupCount(), 3u);
}

TEST_F(CellStreamingTest, APointWhoseUnitIsNotLoadedRequestsNothingAndItsGroupsGoAtTheNextChange) {
  Focus({{&hall, 10}});
  zyn::UpdateCellStreaming();
  files.Sync();
  Focus({{&yard, 99}});  // unit 99 is not loaded
  zyn::UpdateCellStreaming();
  EXPECT_EQ(zyn::PendingCellGroupCount(), 0u);
  EXPECT_EQ(hallGroup.request, nullptr);
  EXPECT_EQ(yardGroup.request, nullptr);
  // The same yard cell under loaded unit 10 is requested, which shows that the unit id, not the
  // cell, held it back before.
  Focus({{&yard, 10}});
  zyn::UpdateCellStreaming();
  EXPECT_EQ(zyn::PendingCellGroupCount(), 1u);
}

TEST_F(CellStreamingTest, AnUnloadingUnitTakesItsGroupsAndItsFocusCells) {
  Focus({{&hall, 10}});
  zyn::UpdateCellStreaming();
  files.Sync();
  // Of the three groups, far_room goes and two stay. The focus cell also stays, because hall
  // belongs to unit 10's cell group.
  zyn::AnnounceUnitUnloading(zyn::GetStreamUnits()[1]);  // unit 20 owns the far room's group
  EXPECT_EQ(zyn::PendingCellGroupCount(), 2u);
  EXPECT_EQ(farGroup.request, nullptr);
  EXPECT_NE(zyn::GetStreamingFocusPoints().Point(0).cell, nullptr);
  zyn::AnnounceUnitUnloading(zyn::GetStreamUnits()[0]);
  EXPECT_EQ(zyn::PendingCellGroupCount(), 0u);
  EXPECT_EQ(zyn::GetStreamingFocusPoints().Point(0).cell, nullptr);

  Focus({{&hall, 10}});
  zyn::AnnounceUnitLoaded(zyn::GetStreamUnits()[0]);  // its points forget their cells
  EXPECT_EQ(zyn::GetStreamingFocusPoints().Point(0).cell, nullptr);
}

}  // namespace
