// Lighting nodes on a packed unit loaded into a stream slot, with the world light manager of
// the light stage: a unit light's clamps, report and restore; the ambient record changed,
// restored exactly and put back when the node goes; light groups' range level clamped and
// group numbers outside 1..17 left alone; a unit light's levels driven by its entry.

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/units/UnitEnvironment.h"
#include "engine/world/lights/LightGroups.h"
#include "engine/world/lights/UnitLights.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/LightFakes.h"
#include "tests/support/LightUnits.h"

namespace nodetest {
namespace lighting_nodes {

using zyn::AGValue;

// Runs three light nodes against one loaded unit: 413 changes a placed lamp, 416 the unit's
// ambient record, and 198 either a light group or a unit light's blends. Inputs are written and
// drained, and the results are read back from the engine's own data as well as from the outputs.
// Several nodes change data that outlives them, so the tests also check that a restore signal
// brings back the values the unit was packed with.
constexpr uint16_t kQuay = 10;
// The first component sits in the lowest byte: 0x0A is 10, 0x14 is 20 and 0x1E is 30, under a top
// byte of 0xFF.
constexpr uint32_t kLampColour = 0xFF1E140Au;  // 10, 20, 30

// The only placed light names entry 1, which leaves entry 0 without a lamp for the test that needs
// one. The lamp's intensity of 1.5 differs from its entry's 0.8, so a restore from the wrong
// source shows up, and the three ambient components differ so that a swap does too.
packer::UnitSource QuayUnit() {
  packer::UnitSource source;
  source.unitId = kQuay;
  source.placedLights = {{.entryUnit = kQuay, .entryIndex = 1, .intensity = 1.5f, .colour = {10, 20, 30}}};
  source.unitLights = {{}, {.intensity = 0.8f, .range = 0.6f}};
  source.environment.ambient[0] = 40;
  source.environment.ambient[1] = 50;
  source.environment.ambient[2] = 60;
  source.environment.ambientIntensity = 0.5f;
  source.environment.secondAmbient[2] = 90;
  source.environment.secondAmbientIntensity = 0.25f;
  return source;
}

class LightingNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  LightingNodesTest() { zyn::ResetAllLightState(); }
  // Destroying the node can write the ambient values back into the unit, so the graph has to go
  // while the unit is still loaded.
  ~LightingNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::ResetAllLightState();
  }
  // Refers into the loaded unit's own settings block rather than to a copy, so each read sees what
  // the node last wrote.
  zyn::UnitEnvironment& Ambient() {
    return *reinterpret_cast<zyn::UnitEnvironment*>(unit.Unit().unitData->settings->partBlock);
  }

  // Declared ahead of the unit, so the stage is ready when the unit loads and is still there when
  // it goes.
  test::LightStage stage;
  test::LoadedLightUnit unit{0, QuayUnit()};
};

TEST_F(LightingNodesTest, AUnitLightIsClampedReportedAndRestored) {
  const Record record = Record().F32(4, 1.0f).U32(8, 0).F32(12, 1.0f).U16(20, kQuay).U16(22, 1).U8(24, 1);
  ASSERT_NE(Build(413, record, 6, 4), nullptr);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 3})) << "reported at start";
  EXPECT_EQ(On(1)[0].AsFloat(0), 1.5f);
  EXPECT_EQ(On(2)[0].words[0], kLampColour);
  Clear();
  zyn::LightRecord& lamp = unit.Light(0);
  // All four writes land in one activation. The intensity of 7.5 is cut to 5, the range of 0 is
  // raised to 0.001, and the colour unpacks from its low byte up, giving 1, 2, 3.
  Write(1, AGValue::Signal());
  Write(2, AGValue::Float(7.5f));
  Write(3, AGValue::Unsigned(0x00030201u));
  Write(4, AGValue::Float(0.0f));
  Drain();
  EXPECT_EQ(lamp.disabled, 1);
  EXPECT_EQ(lamp.intensity, 5.0f);
  EXPECT_EQ(On(1)[0].AsFloat(0), 5.0f);
  EXPECT_EQ(lamp.rangeScale, 0.001f);
  EXPECT_EQ(lamp.colour[0], 1);
  EXPECT_EQ(lamp.colour[2], 3);
  Clear();
  Write(0, AGValue::Signal());
  Write(5, AGValue::Signal());
  Drain();
  EXPECT_EQ(lamp.disabled, 0);
  EXPECT_EQ(lamp.intensity, 1.5f);
  EXPECT_EQ(lamp.rangeScale, 1.0f);
  EXPECT_EQ(lamp.colour[1], 20);
  EXPECT_EQ(On(2)[0].words[0], kLampColour);
}

TEST_F(LightingNodesTest, AUnitLightThatNoPlacedLightStandsForDoesNothing) {
  // Nothing is cleared after the build, so the empty outputs at the end rule out a report at start
  // as well as one for the write.
  ASSERT_NE(Build(413, Record().U16(20, kQuay).U16(22, 0).U8(24, 1), 6, 4), nullptr);
  Write(2, AGValue::Float(2.0f));
  Drain();
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(LightingNodesTest, TheAmbientRecordComesBackExactlyOnRestoreAndWhenTheNodeGoes) {
  const Record record = Record().U16(20, kQuay).U8(22, 0).U8(23, 1);
  ASSERT_NE(Build(416, record, 5, 5), nullptr);
  Write(0, AGValue::Float(2.0f));
  Write(1, AGValue::Unsigned(0x00030201u));
  Write(3, AGValue::Unsigned(0x00060504u));
  Drain();
  EXPECT_EQ(Ambient().ambientIntensity, 2.0f);
  EXPECT_EQ(Ambient().ambient[1], 2);
  EXPECT_EQ(Ambient().secondAmbient[0], 4);
  EXPECT_EQ(Ambient().hasSecondAmbient, 1) << "the data's byte lets the second colour enable it";
  EXPECT_EQ(On(2)[0].words[0], 0x00030201u);
  Write(4, AGValue::Signal());
  Drain();
  EXPECT_EQ(Ambient().ambientIntensity, 0.5f);
  EXPECT_EQ(Ambient().ambient[0], 40);
  EXPECT_EQ(Ambient().ambient[1], 50);
  EXPECT_EQ(Ambient().ambient[2], 60);
  EXPECT_EQ(Ambient().secondAmbient[2], 90);
  EXPECT_EQ(Ambient().hasSecondAmbient, 0);
  EXPECT_EQ(On(2)[1].words[0], 0xFF3C3228u) << "each component in its own place";
  // The restore above has already undone the earlier changes, so something new is changed here for
  // the node's destruction to put back.
  Write(2, AGValue::Float(9.0f));
  Drain();
  runtime.DestroyGraph(graph);
  graph = nullptr;
  EXPECT_EQ(Ambient().secondAmbientIntensity, 0.25f);
}

TEST_F(LightingNodesTest, LightGroupsClampTheirRangeLevelAndIgnoreNumbersOutsideTheTable) {
  const Record record = Record().U8(0, 0).U16(2, 3).Size(44);
  ASSERT_NE(Build(198, record, 6, 1), nullptr);
  struct Case {
    float level;
    float stored;
  };
  // A level of 2 is stored as 1 and a level of 0 as 0.00001, while 0.5 lies inside the range and
  // passes unchanged.
  for (const Case& c : {Case{2.0f, 1.0f}, Case{0.0f, 0.00001f}, Case{0.5f, 0.5f}}) {
    Write(3, AGValue::Float(c.level));
    Drain();
    EXPECT_EQ(zyn::GetGroupRangeFactor(3), c.stored);
  }
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_FALSE(zyn::IsGroupOn(3));
  Write(4, AGValue::Signal());
  Drain();
  EXPECT_TRUE(zyn::IsGroupOn(3));
  EXPECT_EQ(zyn::GetGroupRangeFactor(3), 1.0f);
  // Three levels, the switch off and the restore each fired the output once.
  EXPECT_EQ(On(0).size(), 5u);
  // These are the nearest numbers on either side of the table. Such a group still reads as on
  // after the off signal.
  for (uint16_t outside : {0, 18}) {
    Rebuild(198, Record().U8(0, 0).U16(2, outside).Size(44), 6, 1);
    Write(1, AGValue::Signal());
    Drain();
    EXPECT_TRUE(zyn::IsGroupOn(outside));
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "the output fires all the same";
  }
}

TEST_F(LightingNodesTest, AUnitLightsLevelsAreDrivenThroughItsEntry) {
  zyn::CreateUnitLightBlends(unit.Unit());
  ASSERT_NE(Build(198, Record().U8(0, 1).U16(2, kQuay).U16(4, 1).Size(44), 6, 1), nullptr);
  Write(1, AGValue::Signal());
  Write(2, AGValue::Float(0.25f));
  Drain();
  const zyn::UnitLightBlend* blend = zyn::FindUnitLightBlend({kQuay, 1});
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->onBlend.Value(), 0.0f);
  EXPECT_EQ(blend->intensityBlend.Value(), 0.25f);
  Write(4, AGValue::Signal());
  Drain();
  EXPECT_EQ(blend->onBlend.Value(), 1.0f);
  // The value is the 0.8 of unit light entry 1, not the 1.5 of the placed lamp that refers to it.
  EXPECT_EQ(blend->intensityBlend.Value(), 0.8f) << "back to the entry's own intensity";
  zyn::RemoveUnitLightBlends(unit.Unit());
}

}  // namespace lighting_nodes
}  // namespace nodetest
