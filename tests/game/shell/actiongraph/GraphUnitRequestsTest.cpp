// The units graphs ask for: an unload keeps any unit a streaming focus point stands in, and a
// load of an object-list entry asks for the named unit through the current unit's links once.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitStreaming.h"
#include "engine/world/units/UnitRelocationHooks.h"
#include "game/actiongraph/ActionGraphServices.h"
#include "game/shell/actiongraph/GameActionGraphHooks.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/engine/world/streaming/UnitLoadFakes.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietGameNotifier.h"

namespace zyn {
namespace {

// Every name is reported as existing and requests made here are dropped; the requests the test
// counts are those that reach unitFileRequests_.
class ListedUnitFiles final : public StreamUnitFiles {
 public:
  bool UnitFileExists(const char*) override { return true; }
  void RequestUnitFile(const char*, int) override {}
};

// Stream slots and focus points are global, so the streaming world is cleared on both sides of
// each test. The fakes are declared above the ScopedService members that refer to them, and so
// outlive those bindings.
class GraphUnitRequestsTest : public test::ObjectTest {
 protected:
  GraphUnitRequestsTest() { ::test::ClearStreamingWorld(); }
  ~GraphUnitRequestsTest() override { ::test::ClearStreamingWorld(); }
  // Returns the filled slot by reference so that a test can go on to set further fields, such as
  // unitData.
  StreamUnit& Slot(int index, const char* name, int32_t unitId, uint8_t state) {
    return ::test::FillStreamSlot(index, name, unitId, state);
  }

  ::test::RecordingFileRequests unitFileRequests_;
  ::test::SignalAndStateHooks hooks_;
  ::test::QuietGameNotifier notifier_;
  ListedUnitFiles unitFiles_;
  ScopedService<UnitFileRequests> useFiles_{UnitFileRequestsSlot(), unitFileRequests_};
  ScopedService<UnitRelocationHooks> useHooks_{UnitRelocationHooksSlot(), hooks_};
  ScopedService<IGameNotifier> useNotifier_{GameNotifierSlot(), notifier_};
  ScopedService<StreamUnitFiles> useUnitFiles_{StreamUnitFilesSlot(), unitFiles_};
  ActionGraphServices& services_ = GetGameActionGraphServices();
};

TEST_F(GraphUnitRequestsTest, AnUnloadLeavesTheUnitsTheFocusPointsStandIn) {
  Slot(0, "harbour", 10, StreamUnit::kLoaded);
  Slot(1, "camp_b", 11, StreamUnit::kLoaded);
  Slot(2, "cliffs", 12, StreamUnit::kLoading);
  // Puts a focus point in unit 10, which is what protects slot 0; units 11 and 12 have none.
  GetStreamingFocusPoints().Add({}, 10);

  services_.UnloadUnitUnlessFocused(10);
  EXPECT_EQ(GetStreamUnits()[0].GetState(), StreamUnit::kLoaded) << "she stands in it";
  services_.UnloadUnitUnlessFocused(11);
  // Checks that the unit has left kLoaded without fixing which state follows.
  EXPECT_NE(GetStreamUnits()[1].GetState(), StreamUnit::kLoaded);
  services_.UnloadUnitUnlessFocused(12);
  EXPECT_NE(GetStreamUnits()[2].GetState(), StreamUnit::kLoading) << "a loading unit goes too";
  services_.UnloadUnitUnlessFocused(13);  // in no slot: nothing to do
}

TEST_F(GraphUnitRequestsTest, ALoadAsksForTheNamedUnitThroughTheCurrentUnitsLinkOnce) {
  // Entry 0 is the loaded unit, entry 1 the one to load and entry 2 an empty name; index 7, used
  // below, lies past these three.
  AddUnitNames({"harbour", "Camp_B", ""}, 3);
  LoadUnitNameList();
  // Describes unit 10 with a link that pairs the name Camp_B with unit id 11. The list holds names
  // alone, so the id expected below has to come from this link.
  packer::UnitSource source = ::test::LinkedUnit(10, "Camp_B", 11);
  ::test::PlacedLayout placed(packer::LayOutUnitData(source));
  // The slot points into the bytes placed holds, so placed must live as long as the loads below
  // use it.
  Slot(0, "harbour", 10, StreamUnit::kLoaded).unitData = placed.As<UnitData>(0);
  // Matches the unit id in slot 0, which makes the harbour the current unit and its links the ones
  // searched.
  GetStreamingFocusPoints().currentUnitId = 10;

  services_.LoadUnitOfObjectList(2);
  services_.LoadUnitOfObjectList(7);
  EXPECT_TRUE(unitFileRequests_.requests.empty()) << "an empty or missing entry names no unit";
  services_.LoadUnitOfObjectList(0);
  EXPECT_TRUE(unitFileRequests_.requests.empty()) << "the harbour is loaded already";

  services_.LoadUnitOfObjectList(1);
  // Entry 1 is spelled Camp_B, yet the lookup with camp_b must find the slot, so a difference in
  // case does not matter here.
  StreamUnit* camp = FindStreamUnitByName("camp_b");
  ASSERT_NE(camp, nullptr);
  EXPECT_EQ(camp->unitId, 11) << "through the link";
  EXPECT_EQ(camp->GetState(), StreamUnit::kLoading);
  EXPECT_EQ(unitFileRequests_.requests.size(), 1u);
  // The slot is already kLoading, so the second call must add no request and the count stays at 1.
  services_.LoadUnitOfObjectList(1);
  EXPECT_EQ(unitFileRequests_.requests.size(), 1u) << "asked once";
}

}  // namespace
}  // namespace zyn
