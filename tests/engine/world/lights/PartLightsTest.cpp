// A part's lights join the light manager while it is active and leave when it is not; the
// least part services switch them with the part when asked.

#include "engine/world/lights/PartLights.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/units/LeastUnitPartServices.h"
#include "engine/instance/units/UnitLightEntry.h"
#include "engine/world/lights/LightRecord.h"
#include "tests/support/LightFakes.h"
#include "tests/support/LightUnits.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

// Byte offset of the handle within a stored light, which the first test reads as raw bytes.
constexpr uint32_t kHandleOffset = 136;

// Entry 7 belongs to part 2; handles count up from 100.
class CountingLights final : public PartLights {
 public:
  // Ownership goes by entry number and part together, so a light with entry 8 is refused for part
  // 2.
  bool IsLightOwnedBy(const StreamUnit&, uint32_t entry, int32_t part) override { return entry == 7 && part == 2; }
  int32_t AddLight(StreamUnit&, uint8_t*) override {
    log.push_back("add " + std::to_string(next));
    return next++;
  }
  void ReleaseLight(int32_t handle) override { log.push_back("release " + std::to_string(handle)); }
  int32_t next = 100;
  std::vector<std::string> log;
};

// Copies the handle out because the light is a plain byte block here. A value of -1 means that the
// light is not added.
int32_t HandleOf(const UnitData& data, uint32_t light) {
  int32_t handle = 0;
  std::memcpy(&handle, data.contents->lights.Get()[light].Get() + kHandleOffset, sizeof handle);
  return handle;
}

TEST(PartLightsTest, APartsLightsAreAddedOnceWhileActiveAndReleasedWhenNot) {
  packer::UnitSource source;
  source.unitId = 3;
  // Three lights: the first and third share entry 7 and belong to part 2, while the second does
  // not.
  source.lightEntries = {7, 8, 7};
  ::test::PlacedLayout placed(packer::LayOutUnitData(source));
  StreamUnit unit;
  unit.unitData = placed.As<UnitData>(0);
  CountingLights lights;
  ScopedService<PartLights> useLights(PartLightsSlot(), lights);

  ApplyPartLights(unit, 2, true);
  // The lights already hold handles, so the repeated call must add nothing; otherwise the log
  // would grow past two entries.
  ApplyPartLights(unit, 2, true);
  EXPECT_EQ(HandleOf(*unit.unitData, 0), 100);
  EXPECT_EQ(HandleOf(*unit.unitData, 1), -1) << "another part's light";
  EXPECT_EQ(HandleOf(*unit.unitData, 2), 101);
  LeastUnitPartServices services;
  // The last argument decides whether the lights follow the part. With false the part is hidden
  // but its lights stay added.
  services.ShowPart(unit, 2, false, false);
  EXPECT_EQ(lights.log.size(), 2u) << "without lights the part leaves them";
  services.ShowPart(unit, 2, false, true);
  // The whole log is compared, so the order counts too: lights are released in the order they are
  // stored, each once and by the handle it was given.
  EXPECT_EQ(lights.log, (std::vector<std::string>{"add 100", "add 101", "release 100", "release 101"}));
  // Back to -1, the state in which a light counts as not added.
  EXPECT_EQ(HandleOf(*unit.unitData, 0), -1);
}

TEST(PartLightsTest, TheManagerTakesTheLightsWhoseEntryThePartControls) {
  ::test::LightStage stage;
  packer::UnitSource source;
  source.unitId = 6;
  // Entry 0 is left to the controller with id 2. The second entry lacks that flag, so its light is
  // no part's to switch.
  source.unitLights = {{.flags = UnitLightEntry::kAddedByController, .controllerId = 2}, {}};
  // The lights name entry 0, entry 1 and no entry, in that order, one for each outcome below.
  source.placedLights = {{.entryUnit = 6, .entryIndex = 0}, {.entryUnit = 6, .entryIndex = 1}, {}};
  ::test::LoadedLightUnit unit(0, source);
  ApplyPartLights(unit.Unit(), 1, true);
  EXPECT_EQ(unit.Light(0).slot, -1) << "another part";
  ApplyPartLights(unit.Unit(), 2, true);
  EXPECT_EQ(unit.Light(0).slot, 0);
  // Adding links both ways: the light learns its slot and its unit, and the manager finds the
  // light by that slot.
  EXPECT_EQ(unit.Light(0).unit.Get(), &unit.Unit());
  EXPECT_EQ(stage.manager.GetLight(0), &unit.Light(0));
  EXPECT_EQ(unit.Light(1).slot, -1) << "an entry added at registration";
  EXPECT_EQ(unit.Light(2).slot, -1) << "no entry";
  ApplyPartLights(unit.Unit(), 2, false);
  EXPECT_EQ(unit.Light(0).slot, -1);
  // The slot is emptied as well, so the manager keeps no pointer to a light that has left.
  EXPECT_EQ(stage.manager.GetLight(0), nullptr);
}

}  // namespace
}  // namespace zyn
