/*
 * Checks the streaming pass: which neighbours are requested, which units stay, which are unloaded,
 * and how loaded units move when the focus enters another unit. A test places focus points, calls
 * UpdateStreamingFocus to find the unit changes and then UpdateUnitStreaming, which acts on them;
 * the order matters because a pass starts only if a point changed unit. LeastWorldLayer is tested
 * as the caller that does both steps at once. The hooks and the move log write to one shared list,
 * so their relative order can be compared.
 */
#include "engine/world/streaming/UnitStreamingPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/LeastWorldLayer.h"
#include "engine/world/OriginShiftHooks.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitStreamingHooks.h"
#include "tests/engine/world/streaming/UnitLoadFakes.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietGameNotifier.h"

namespace zyn {
namespace {

// A scene that finds the same cell everywhere and a player standing in unit 31.
class LoggingStreamingHooks : public UnitStreamingHooks {
 public:
  const void* FindFocusCell(StreamUnit&, const Vector3&) override { return &cell; }
  bool IsCinematicActive() override { return cinematic; }
  // Lets a test protect a unit from unloading by giving it id 31, without any link or focus point
  // leading to it.
  bool IsPlayerUnit(const StreamUnit& unit) override { return unit.unitId == kPlayerUnitId; }
  void OnEffectsUnitsChanged() override { log.push_back("Effects"); }
  void ResetRawInput() override {}
  void OnScriptUnitStarted(StreamUnit&) override {}

  static constexpr int32_t kPlayerUnitId = 31;
  int cell = 0;
  bool cinematic = false;
  std::vector<std::string> log;
};

// Logs the camera entries and the unit moves.
class UnitMoveLog : public OriginShiftHooks {
 public:
  explicit UnitMoveLog(std::vector<std::string>& log) : log_(log) {}
  // The scene and navigation shifts log nothing, so the expected logs say nothing about whether
  // they were called.
  void ShiftSceneOrigin(const Vector3&) override {}
  void ShiftNavigation(const Vector3&) override {}
  void RecordCameraUnitOffset(StreamUnit& unit, const Vector3& offset) override { Log("Camera", unit, offset); }
  void MoveUnitContents(StreamUnit& unit, const Vector3& offset) override { Log("Contents", unit, offset); }
  void ShiftWorldSystems(const Vector3&) override { log_.push_back("Systems"); }
  void ShiftCollisionWorld(const Vector3&) override { log_.push_back("Collision"); }
  void ShiftGameplayPositions(const Vector3&) override { log_.push_back("Gameplay"); }

 private:
  // The entry has the form what:unit:x, with x cut to a whole number, so a move of -100 along x
  // reads Contents:harbour:-100. Movement along y or z would not show.
  void Log(const char* what, const StreamUnit& unit, const Vector3& offset) {
    log_.push_back(std::string(what) + ":" + unit.name + ":" + std::to_string(static_cast<int>(offset.x)));
  }
  std::vector<std::string>& log_;
};

// The level unit of these tests. Only its link to camp_b is given link settings, so one arrival of
// harbour covers both an automatic neighbour and one that must not be requested.
packer::UnitSource Harbour() {
  packer::UnitSource unit = ::test::LinkedUnit(10, "camp_b", 11);
  unit.links.push_back({"cliffs", 12, 3, 4, -1});
  unit.links[0].linkSettingsIndex = 0;
  unit.linkSettings = {{11, 1}};  // camp_b streams in by itself, cliffs does not
  return unit;
}

class UnitStreamingPassTest : public ::testing::Test {
 protected:
  void SetUp() override { ::test::ClearStreamingWorld(); }
  void TearDown() override { ::test::ClearStreamingWorld(); }
  void Arrive(size_t index, const ::test::PlacedLayout& placed) { ::test::DeliverUnitFile(files_, index, placed); }
  // Replaces all points with a single new one. A new point has no previous unit yet, so the next
  // focus update reports a unit change for it.
  static void FocusOn(int32_t unitId, float x) {
    StreamingFocusList& focus = GetStreamingFocusPoints();
    focus.Clear();
    focus.Add({x, 0.0f, 0.0f, 0.0f}, unitId);
  }
  // Marks a slot as loading without going through a request, so files_ gets no entry and the
  // indices used with Arrive stay as they were.
  static StreamUnit& Occupy(int index, const char* name, int32_t unitId) {
    StreamUnit& unit = GetStreamUnits()[index];
    std::strcpy(unit.name, name);
    unit.unitId = unitId;
    unit.state = StreamUnit::kLoading;
    return unit;
  }

  ::test::RecordingFileRequests files_;
  ::test::SignalAndStateHooks relocationHooks_;
  LoggingStreamingHooks hooks_;
  ::test::QuietGameNotifier notifier_;
  ScopedService<UnitFileRequests> useFiles_{UnitFileRequestsSlot(), files_};
  ScopedService<UnitRelocationHooks> useRelocationHooks_{UnitRelocationHooksSlot(), relocationHooks_};
  ScopedService<UnitStreamingHooks> useHooks_{UnitStreamingHooksSlot(), hooks_};
  // Shares the list inside hooks_, which is why hooks_ has to be declared before this member.
  UnitMoveLog moves_{hooks_.log};
  ScopedService<OriginShiftHooks> useMoves_{OriginShiftHooksSlot(), moves_};
  ScopedService<IGameNotifier> useNotifier_{GameNotifierSlot(), notifier_};
};

// Two points are used, one in loaded harbour and one in unit 77, which has no slot. The list's own
// change mark and the mark of a single point differ here: harbour is already the current unit, but
// point 0 is new.
TEST_F(UnitStreamingPassTest, TheFocusUpdateFindsCellsAndUnitChangesOfLoadedUnitsOnly) {
  const packer::ByteLayout layout = packer::LayOutUnitData(Harbour());
  ::test::PlacedLayout placed(layout);
  RequestStreamUnitLoad("harbour", nullptr, nullptr, true);
  Arrive(0, placed);
  StreamingFocusList& focus = GetStreamingFocusPoints();
  focus.Add({2.0f, 0.0f, 0.0f, 0.0f}, 10);
  focus.Add({6.0f, 0.0f, 4.0f, 0.0f}, 77);  // its unit is not loaded

  hooks_.cinematic = true;
  UpdateStreamingFocus();
  EXPECT_EQ(focus.unitChanged, 0u) << "the level load made harbour current already";
  EXPECT_EQ(focus.Point(0).unitChanged, 1);
  EXPECT_EQ(focus.Point(0).previousUnitId, -1) << "a cinematic keeps the previous unit";
  EXPECT_EQ(focus.Point(0).cell, &hooks_.cell);
  EXPECT_EQ(focus.Point(0).cellChanged, 1);
  EXPECT_EQ(focus.Point(1).cell, nullptr);
  // The sum holds only the first point's 2 but is divided by both points, 2 / 2 = 1. With the
  // skipped point it would be (2 + 6) / 2 = 4.
  EXPECT_FLOAT_EQ(focus.averagePosition.x, 1.0f) << "the skipped point's position is not summed";

  hooks_.cinematic = false;
  // The cinematic left the previous unit at -1, so the first normal update still has a change to
  // take in; the second one finds the unit unchanged.
  UpdateStreamingFocus();
  UpdateStreamingFocus();
  EXPECT_EQ(focus.Point(0).unitChanged, 0);
}

TEST_F(UnitStreamingPassTest, APassRequestsAutomaticNeighboursKeepsWhatIsNeededAndUnloadsTheRest) {
  const packer::ByteLayout harbourLayout = packer::LayOutUnitData(Harbour());
  packer::UnitSource campSource = ::test::LinkedUnit(11, "harbour", 10);
  // LinkedUnit gives both sides own signal 1 and peer signal 2, so one side has to be swapped for
  // the two links to pair up.
  campSource.links[0].ownSignal = 2;  // faces harbour's link to it
  campSource.links[0].peerSignal = 1;
  const packer::ByteLayout campLayout = packer::LayOutUnitData(campSource);
  ::test::PlacedLayout harbourData(harbourLayout);
  ::test::PlacedLayout campData(campLayout);
  StreamUnit* harbour = RequestStreamUnitLoad("harbour", nullptr, nullptr, true);
  Arrive(0, harbourData);
  // Nothing links to ruins and no point is in it, so the pass should drop it. Den is just as
  // unconnected and differs only in being a player's unit.
  StreamUnit& stale = Occupy(5, "ruins", 30);
  StreamUnit& players = Occupy(6, "den", LoggingStreamingHooks::kPlayerUnitId);

  FocusOn(10, 0.0f);
  UpdateStreamingFocus();
  UpdateUnitStreaming();
  EXPECT_EQ(GetUnitStreamingState().streamingPass, 1u);
  ASSERT_EQ(files_.requests.size(), 2u) << "camp_b is requested, cliffs is not";
  // Request 0 was harbour itself, so index 1 is the neighbour the pass asked for.
  StreamUnit* camp = files_.requests[1].slot;
  EXPECT_STREQ(camp->name, "camp_b");
  EXPECT_EQ(camp->neededPass, 1u);
  EXPECT_EQ(stale.GetState(), StreamUnit::kFree);
  EXPECT_EQ(players.GetState(), StreamUnit::kLoading) << "a player's unit stays";
  EXPECT_NE(harbour->flags & StreamUnit::kFlagLevelUnit, 0u);

  // The player walks into camp_b, whose link point lies 100 back along x.
  Arrive(1, campData);
  // Harbour's link point is now at x = 100 and camp_b's is at 0. When camp_b becomes current,
  // harbour must move by 0 - 100 = -100 for the two points to meet.
  harbour->unitData->header->links.Get()[0].boxMin.x = 100.0f;
  UpdateStreamingFocus();
  UpdateUnitStreaming();
  EXPECT_EQ(GetUnitStreamingState().streamingPass, 1u) << "no point changed unit: no pass";

  // The new point in camp_b is what sets off the second pass. Camp_b's link has no link settings,
  // so it would not request harbour, but it is enough to keep harbour loaded.
  FocusOn(11, 0.0f);
  UpdateStreamingFocus();
  UpdateUnitStreaming();
  EXPECT_STREQ(GetUnitStreamingState().currentUnitName, "camp_b");
  EXPECT_EQ(harbour->GetState(), StreamUnit::kLoaded) << "camp_b's link keeps harbour";
  EXPECT_EQ(files_.requests.size(), 2u);
  // Camp_b is the fixed frame: it gets a camera entry with offset 0 and no Contents entry, while
  // harbour gets both with -100. No Systems or Gameplay entry is expected.
  EXPECT_EQ(hooks_.log, (std::vector<std::string>{"Effects", "Camera:camp_b:0", "Collision",
                                                   "Camera:harbour:-100", "Contents:harbour:-100", "Effects"}));
}

// Hold is neither the kept id nor unloaded by this call, because its parent pointer takes it out
// of the sweep, even though the parent's own slot is freed. The current id moves to previous when
// its unit goes, and effects are told once for the whole call.
TEST_F(UnitStreamingPassTest, UnloadingAllButOneKeepsItAndTheUnitsInOtherFrames) {
  StreamUnit& kept = Occupy(0, "harbour", 10);
  StreamUnit& gone = Occupy(2, "camp_b", 11);
  StreamUnit& inFrame = Occupy(4, "hold", 12);
  inFrame.parent = &gone;
  GetStreamingFocusPoints().currentUnitId = 11;
  UnloadAllStreamUnitsBut(10, false);
  EXPECT_EQ(kept.GetState(), StreamUnit::kLoading);
  EXPECT_EQ(gone.GetState(), StreamUnit::kFree);
  EXPECT_EQ(inFrame.GetState(), StreamUnit::kLoading) << "a unit in another's frame goes with its parent";
  EXPECT_EQ(GetStreamingFocusPoints().currentUnitId, -1);
  EXPECT_EQ(GetStreamingFocusPoints().previousUnitId, 11);
  EXPECT_EQ(hooks_.log, (std::vector<std::string>{"Effects"}));
}

TEST_F(UnitStreamingPassTest, TheWorldLayerStreamsAroundItsFocusAndFreesTheUnitsItUnloads) {
  const packer::ByteLayout layout = packer::LayOutUnitData(Harbour());
  ::test::PlacedLayout placed(layout);
  StreamUnit* harbour = RequestStreamUnitLoad("harbour", nullptr, nullptr, true);
  Arrive(0, placed);
  LeastWorldLayer world;
  FocusOn(10, 0.0f);
  // No UpdateStreamingFocus call comes before this one: the layer has to find the unit change
  // itself, or no pass would run and camp_b would not be requested.
  world.StreamAroundFocusPoints(GetStreamingFocusPoints());
  EXPECT_EQ(GetUnitStreamingState().streamingPass, 1u);
  EXPECT_EQ(files_.requests.size(), 2u) << "camp_b requested by the pass";
  StreamUnit& stale = Occupy(9, "ruins", 30);
  // Set after the pass so that the release call is what frees this slot. Harbour, still loaded,
  // shows that the release leaves units alone that were not marked for unloading.
  stale.state = StreamUnit::kUnloading;  // unloaded by an earlier pass
  world.ReleaseRequestedStreamSlots(0);
  EXPECT_EQ(stale.GetState(), StreamUnit::kFree);
  EXPECT_EQ(harbour->GetState(), StreamUnit::kLoaded);

  // Unlike the two steps above, this frees a loaded unit in one call, and the slot must also let
  // go of its data pointer.
  world.ResetAndUnloadUnit(*harbour);
  EXPECT_EQ(harbour->GetState(), StreamUnit::kFree);
  EXPECT_EQ(harbour->unitData, nullptr);
}

}  // namespace
}  // namespace zyn
