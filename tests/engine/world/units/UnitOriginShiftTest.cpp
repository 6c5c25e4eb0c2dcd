/*
 * Checks how moving the world's origin reaches the scene, the loaded units and the other systems,
 * and in which order. Fake hooks and a fake notifier write to one shared log, so a single
 * comparison covers the sequence across both interfaces. Units are placed in global slots from
 * laid-out data, then moved either by a request that is processed later or by a direct move. The
 * slots, the pending shift and the current unit id are global, so they are cleared around each
 * test.
 */
#include "engine/world/units/UnitOriginShift.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/OriginShiftHooks.h"
#include "engine/world/units/UnitRelocation.h"
#include "tests/engine/world/streaming/UnitLoadFakes.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietGameNotifier.h"

namespace zyn {
namespace {

// Every shift step, in one log with the notifier's.
class ShiftLog : public OriginShiftHooks {
 public:
  explicit ShiftLog(std::vector<std::string>& log) : log_(log) {}
  void ShiftSceneOrigin(const Vector3& offset) override { Log("Scene", offset); }
  void ShiftNavigation(const Vector3&) override { log_.push_back("Navigation"); }
  void RecordCameraUnitOffset(StreamUnit& unit, const Vector3& offset) override {
    Log((std::string("Camera:") + unit.name).c_str(), offset);
  }
  void MoveUnitContents(StreamUnit& unit, const Vector3&) override { log_.push_back(std::string("Contents:") + unit.name); }
  void ShiftWorldSystems(const Vector3&) override { log_.push_back("Systems"); }
  void ShiftCollisionWorld(const Vector3&) override { log_.push_back("Collision"); }
  void ShiftGameplayPositions(const Vector3&) override { log_.push_back("Gameplay"); }

 private:
  // The cast drops the fraction, which keeps the log text exact: an x of -40.0 gives "Scene:-40",
  // and a tiny shift gives 0.
  void Log(const char* what, const Vector3& offset) {
    log_.push_back(std::string(what) + ":" + std::to_string(static_cast<int>(offset.x)));
  }
  std::vector<std::string>& log_;
};

// Writes to the same log as the hooks, so the place of a notification between two hook calls can
// be checked.
class ShiftNotifier : public ::test::QuietGameNotifier {
 public:
  explicit ShiftNotifier(std::vector<std::string>& log) : log_(log) {}
  void OnWorldRecentred(StreamUnit& unit) override { log_.push_back(std::string("Recentred:") + unit.name); }
  void OnUnitMoved(StreamUnit& unit, const Vector3&) override { log_.push_back(std::string("Moved:") + unit.name); }
  void OnWorldShifted(const Vector3&) override { log_.push_back("Shifted"); }

 private:
  std::vector<std::string>& log_;
};

class UnitOriginShiftTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearShifts(); }
  void TearDown() override { ClearShifts(); }
  static void ClearShifts() {
    ResetStreamUnits();
    ResetOriginShift();
    SetCurrentStreamUnitId(-1);
  }
  // The id is read from the data, so unit and data cannot disagree. The unit only points into
  // placed, which the caller must keep alive while the unit's data is in use.
  static StreamUnit& Load(int index, const char* name, const ::test::PlacedLayout& placed) {
    StreamUnit& unit = GetStreamUnits()[index];
    std::strcpy(unit.name, name);
    unit.unitData = placed.As<UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(placed.size());
    unit.unitId = unit.unitData->unitId;
    unit.state = StreamUnit::kLoaded;
    return unit;
  }

  // Must stay ahead of the hooks and the notifier, which bind references to it when they are
  // built. The scoped services come last and so are destroyed before the objects they install.
  std::vector<std::string> log_;
  ShiftLog hooks_{log_};
  ShiftNotifier notifier_{log_};
  ScopedService<OriginShiftHooks> useHooks_{OriginShiftHooksSlot(), hooks_};
  ScopedService<IGameNotifier> useNotifier_{GameNotifierSlot(), notifier_};
};

TEST_F(UnitOriginShiftTest, ARequestedShiftPutsTheUnitsOriginAtZeroAndMovesEveryLoadedUnit) {
  const packer::ByteLayout harbourLayout = packer::LayOutUnitData(::test::LinkedUnit(10, "camp_b", 11));
  packer::UnitSource campSource = ::test::LinkedUnit(11, "harbour", 10);
  campSource.height = 12.0f;
  const packer::ByteLayout campLayout = packer::LayOutUnitData(campSource);
  ::test::PlacedLayout harbourData(harbourLayout);
  ::test::PlacedLayout campData(campLayout);
  StreamUnit& harbour = Load(0, "harbour", harbourData);
  StreamUnit& camp = Load(1, "camp_b", campData);
  harbour.unitData->height = kUnitDefaultHeight;
  // The origin record lies in the unit's data; a spare link vector holds it here.
  UnitHeader& header = *harbour.unitData->header;
  // An origin at (40, 8, 2) has to come to zero, so the shift is (-40, -8, -2).
  header.links.Get()[0].boxMax = {40.0f, 8.0f, 2.0f, 1.0f};
  header.origin = &header.links.Get()[0].boxMax;
  SetCurrentStreamUnitId(10);

  // No loaded unit has the id 0; the shift is taken from the current unit, harbour, whose id is
  // 10.
  RequestOriginShift(0);
  ProcessOriginShiftRequest();
  // Scene and navigation go first, and only the unit whose origin was used is reported as
  // recentred. Each unit then runs through camera, contents and moved before the next one starts,
  // and the remaining systems follow once all units are in place.
  EXPECT_EQ(log_, (std::vector<std::string>{"Scene:-40", "Navigation", "Recentred:harbour", "Camera:harbour:-40",
                                            "Contents:harbour", "Moved:harbour", "Camera:camp_b:-40",
                                            "Contents:camp_b", "Moved:camp_b", "Systems", "Shifted", "Collision",
                                            "Gameplay"}));
  EXPECT_FLOAT_EQ(GetLastWorldShift().y, -8.0f);
  const UnitCell& cell = *camp.unitData->header->cells.Get()[0];
  EXPECT_FLOAT_EQ(cell.position.x, -40.0f);
  // Height follows the z part of the shift: 12 - 2 = 10.
  EXPECT_FLOAT_EQ(camp.unitData->height, 10.0f);
  EXPECT_FLOAT_EQ(harbour.unitData->height, kUnitDefaultHeight) << "a unit without a height keeps its mark";

  log_.clear();
  // The earlier request was used up when it was processed, so a second call finds nothing to do.
  ProcessOriginShiftRequest();
  RequestOriginShift(11);  // camp_b has no origin record
  ProcessOriginShiftRequest();
  // No loaded unit has this id, so the request passes without a log entry.
  RequestOriginShift(99);
  ProcessOriginShiftRequest();
  EXPECT_TRUE(log_.empty());
}

TEST_F(UnitOriginShiftTest, AMoveCarriesTheUnitsInItsFrameAndAZeroMoveOnlyRecordsTheCameraEntry) {
  const packer::ByteLayout layout = packer::LayOutUnitData(::test::LinkedUnit(10, "camp_b", 11));
  const packer::ByteLayout childLayout = packer::LayOutUnitData(::test::LinkedUnit(12, "harbour", 10));
  ::test::PlacedLayout data(layout);
  ::test::PlacedLayout childData(childLayout);
  StreamUnit& harbour = Load(0, "harbour", data);
  StreamUnit& hold = Load(3, "hold", childData);
  // This pointer puts hold in harbour's frame; a move of harbour then carries it along.
  hold.parent = &harbour;

  // Half the threshold counts as no move: the camera entry is still recorded, but contents and
  // notifications are skipped. The zero offset passed to ShiftWorldSystems next logs nothing at
  // all.
  MoveUnit(harbour, {0.0f, kZeroShift * 0.5f, 0.0f, 0.0f});
  ShiftWorldSystems({0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(log_, (std::vector<std::string>{"Camera:harbour:0"}));
  log_.clear();
  MoveUnit(harbour, {5.0f, 0.0f, 0.0f, 0.0f});
  // The child is moved in full between its parent's contents and its parent's notification, so
  // OnUnitMoved for harbour arrives when hold is already in place.
  EXPECT_EQ(log_, (std::vector<std::string>{"Camera:harbour:5", "Contents:harbour", "Camera:hold:5", "Contents:hold",
                                            "Moved:hold", "Moved:harbour"}));
  EXPECT_FLOAT_EQ(hold.unitData->header->cells.Get()[0]->position.x, 5.0f);
}

// The fourth component is ignored, as the first case shows with 5. Each half-threshold value
// passes, while a value exactly at the threshold is a real shift, and the sign makes no
// difference.
TEST(UnitOriginShift, ZeroShiftsAreStrictlyWithinAQuarterOfAMillionth) {
  const struct {
    Vector3 offset;
    bool zero;
  } cases[] = {
      {{0.0f, 0.0f, 0.0f, 5.0f}, true},
      {{kZeroShift * 0.5f, -kZeroShift * 0.5f, 0.0f, 0.0f}, true},
      {{kZeroShift, 0.0f, 0.0f, 0.0f}, false},
      {{0.0f, 0.0f, -kZeroShift, 0.0f}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsZeroShift(c.offset), c.zero) << c.offset.x << " " << c.offset.z;
}

}  // namespace
}  // namespace zyn
