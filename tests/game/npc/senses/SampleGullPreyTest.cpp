// The benchmark unit's gull and its prey as placed: the fawn beside it is of an alliance the
// gull is hostile to and the watch is not, stands within the gull's senses and within the band
// of its fly-by pass, so the benchmark run has the gull make its passes. The run itself plays
// them; this checks the placements and the definitions against each other.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/math/Matrix.h"
#include "game/npc/NpcData.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/player/senses/SenseWorld.h"
#include "tests/game/npc/NpcDataFixture.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/objects/ObjectSources.h"

namespace sample_gull_prey_test {

constexpr uint16_t kGullObjectId = 83;
constexpr uint16_t kFawnObjectId = 84;
/// The harbour watch's alliance (sentry.object.txt).
constexpr int32_t kWatchAlliance = 2;
/// A start's band test: the near end times 0.9 to the far end times 1.1.
constexpr float kNearSlack = 0.9f;
constexpr float kFarSlack = 1.1f;

std::string ReadDataFile(const std::string& relative) {
  std::ifstream file(std::string(VALLORN_SOURCE_DATA_PATH) + "/" + relative);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

packer::ObjectContents ReadObject(const std::string& name) {
  packer::ObjectContents object;
  std::string error;
  EXPECT_TRUE(packer::ParseObjectSource(ReadDataFile("objects/" + name), name, &object, &error)) << error;
  return object;
}

bool FindPlacement(const packer::UnitSource& unit, uint16_t objectId, zyn::Vector3* position) {
  for (const packer::IntroSource& intro : unit.intros) {
    if (intro.objectId != objectId) continue;
    *position = {intro.position[0], intro.position[1], intro.position[2], 0};
    return true;
  }
  return false;
}

TEST(SampleGullPrey, TheFawnIsAFoeOfTheGullAloneWithinItsSensesAndTheBandOfItsPass) {
  const packer::ObjectContents gullSource = ReadObject("gull.object.txt");
  const packer::ObjectContents fawn = ReadObject("fawn.object.txt");
  ASSERT_TRUE(gullSource.npc.has_value());
  ASSERT_TRUE(fawn.team.has_value()) << "the fawn's alliance comes from its team word";
  const test::PackedNpcData gull(*gullSource.npc);
  const NpcData& data = gull.Data();

  // The alliance rule of the main job (no alliance table): different non-zero alliances are foes.
  zyn::LeastSenseWorld alliances;
  EXPECT_TRUE(alliances.AreAlliancesHostile(data.alliance, *fawn.team));
  EXPECT_FALSE(alliances.AreAlliancesHostile(kWatchAlliance, *fawn.team)) << "the watch leaves the fawn be";

  packer::UnitSource unit;
  std::string error;
  ASSERT_TRUE(packer::ParseUnitSource(ReadDataFile("units/oceanvista.unit.txt"), "oceanvista", &unit, &error)) << error;
  zyn::Vector3 gullAt = {};
  zyn::Vector3 fawnAt = {};
  ASSERT_TRUE(FindPlacement(unit, kGullObjectId, &gullAt));
  ASSERT_TRUE(FindPlacement(unit, kFawnObjectId, &fawnAt));

  zyn::Matrix eye;
  eye.SetIdentity();
  eye.SetTranslation({gullAt.x, gullAt.y, gullAt.z + NpcSightQuery::kDefaultEyeHeight, 0});
  ASSERT_NE(data.defaultSenseShapes.Get(), nullptr);
  EXPECT_NE(SenSys::FindContainingCone(fawnAt, eye, data.defaultSenseShapes.Get(), 0.0f), nullptr)
      << "the gull does not sense the fawn where it stands";

  const NpcFlyByBlock& pass = data.flyByAttack;
  EXPECT_GE(pass.flyByRequest, 1) << "a pass needs its request";
  const float dx = fawnAt.x - gullAt.x;
  const float dy = fawnAt.y - gullAt.y;
  const float squared = dx * dx + dy * dy;
  const float nearEnd = pass.flyByBandMin * kNearSlack;
  const float farEnd = pass.flyByBandMax * kFarSlack;
  EXPECT_GE(squared, nearEnd * nearEnd);
  EXPECT_LE(squared, farEnd * farEnd);
  EXPECT_GE(squared, pass.flyByMinStartDistance * pass.flyByMinStartDistance);
}

}  // namespace sample_gull_prey_test
