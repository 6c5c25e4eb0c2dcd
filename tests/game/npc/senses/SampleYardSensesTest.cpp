// The benchmark unit's NPCs as placed: the watch and the smugglers stand where the sentry's
// sense shapes reach each other, so the benchmark run has NPCs sensing NPCs. Sight lines are
// left to the run; this checks the placements against the shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "game/npc/NpcData.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSystem.h"
#include "tests/game/npc/NpcDataFixture.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/objects/ObjectSources.h"

namespace {

constexpr uint16_t kSentryObjectId = 64;
constexpr uint16_t kLoneSmugglerObjectId = 86;
constexpr uint16_t kPostWatchmanObjectId = 95;
constexpr uint16_t kTargetPostObjectId = 25;
constexpr int32_t kWatchAlliance = 2;
constexpr int32_t kSmugglerAlliance = 3;
// The point of a candidate the sweeps test, this far up from where it stands.
constexpr float kCandidatePointHeight = 100.0f;

std::string ReadDataFile(const std::string& relative) {
  std::ifstream file(std::string(VALLORN_SOURCE_DATA_PATH) + "/" + relative);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct PlacedSentry {
  uint32_t uniqueId;
  int32_t alliance;
  zyn::Vector3 position;
};

// A placed sentry's eye: it stands unturned, so it looks along -y from its eye height.
zyn::Matrix EyeOf(const PlacedSentry& sentry) {
  zyn::Matrix eye;
  eye.SetIdentity();
  eye.SetTranslation({sentry.position.x, sentry.position.y, sentry.position.z + NpcSightQuery::kDefaultEyeHeight, 0});
  return eye;
}

bool Senses(const PlacedSentry& from, const PlacedSentry& to, const NpcSenseShapeList* shapes) {
  const zyn::Vector3 point = {to.position.x, to.position.y, to.position.z + kCandidatePointHeight, 0};
  return SenSys::FindContainingCone(point, EyeOf(from), shapes, 0.0f) != nullptr;
}

bool ParseSampleUnit(packer::UnitSource* unit, std::string* error) {
  return packer::ParseUnitSource(ReadDataFile("units/oceanvista.unit.txt"), "oceanvista", unit, error);
}

// The unit's NPCs of one object with their placement's alliance.
void ReadPlaced(uint16_t objectId, std::vector<PlacedSentry>* placed) {
  packer::UnitSource unit;
  std::string error;
  ASSERT_TRUE(ParseSampleUnit(&unit, &error)) << error;
  for (const packer::IntroSource& intro : unit.intros) {
    if (intro.objectId != objectId || intro.birthData.size() < sizeof(NpcPlacementOverride)) continue;
    NpcPlacementOverride placement;
    std::memcpy(&placement, intro.birthData.data(), sizeof placement);
    placed->push_back({intro.uniqueId, placement.alliance, {intro.position[0], intro.position[1], intro.position[2], 0}});
  }
}

// Where the unit places the first intro of an object (found false when it places none).
zyn::Vector3 FirstPlacement(uint16_t objectId, bool* found) {
  packer::UnitSource unit;
  std::string error;
  *found = ParseSampleUnit(&unit, &error);
  EXPECT_TRUE(*found) << error;
  for (const packer::IntroSource& intro : unit.intros)
    if (intro.objectId == objectId) return {intro.position[0], intro.position[1], intro.position[2], 0};
  *found = false;
  return {};
}

TEST(SampleYardSenses, TheWatchAndTheSmugglersStandWithinEachOthersSenses) {
  packer::ObjectContents object;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource(ReadDataFile("objects/sentry.object.txt"), "sentry.object.txt", &object, &error))
      << error;
  ASSERT_TRUE(object.npc.has_value());
  const test::PackedNpcData sentry(*object.npc);
  const NpcSenseShapeList* shapes = sentry.Data().defaultSenseShapes.Get();
  ASSERT_NE(shapes, nullptr);

  std::vector<PlacedSentry> placed;
  ASSERT_NO_FATAL_FAILURE(ReadPlaced(kSentryObjectId, &placed));

  uint32_t watchSensingSmugglers = 0;
  uint32_t smugglersSensingWatch = 0;
  for (const PlacedSentry& from : placed) {
    for (const PlacedSentry& to : placed) {
      if (from.alliance == kWatchAlliance && to.alliance == kSmugglerAlliance && Senses(from, to, shapes))
        ++watchSensingSmugglers;
      if (from.alliance == kSmugglerAlliance && to.alliance == kWatchAlliance && Senses(from, to, shapes))
        ++smugglersSensingWatch;
    }
  }
  EXPECT_GT(watchSensingSmugglers, 0u) << "no sentry of the watch has a smuggler within its senses";
  EXPECT_GT(smugglersSensingWatch, 0u) << "no smuggler has a sentry of the watch within his senses";
}

// The lone smuggler stands behind the watch's line: he senses a watchman ahead of him, to flee
// from, and no watchman senses him, so the watch fights as it did without him.
TEST(SampleYardSenses, TheLoneSmugglerSensesTheWatchUnseen) {
  packer::ObjectContents sentryObject;
  packer::ObjectContents loneObject;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource(ReadDataFile("objects/sentry.object.txt"), "sentry.object.txt", &sentryObject,
                                        &error))
      << error;
  ASSERT_TRUE(packer::ParseObjectSourceInFolder(ReadDataFile("objects/lonesmuggler.object.txt"),
                                                "objects/lonesmuggler.object.txt", VALLORN_SOURCE_DATA_PATH,
                                                &loneObject, &error))
      << error;
  ASSERT_TRUE(sentryObject.npc.has_value() && loneObject.npc.has_value());
  const test::PackedNpcData sentry(*sentryObject.npc);
  const test::PackedNpcData lone(*loneObject.npc);
  ASSERT_GT(lone.Data().senseFocusRange, 0.0f) << "the sensed watchman is his focus";

  std::vector<PlacedSentry> watch;
  std::vector<PlacedSentry> loners;
  ASSERT_NO_FATAL_FAILURE(ReadPlaced(kSentryObjectId, &watch));
  ASSERT_NO_FATAL_FAILURE(ReadPlaced(kLoneSmugglerObjectId, &loners));
  ASSERT_EQ(loners.size(), 1u);
  uint32_t sensed = 0;
  for (const PlacedSentry& watchman : watch) {
    if (watchman.alliance != kWatchAlliance) continue;
    if (Senses(loners[0], watchman, lone.Data().defaultSenseShapes.Get())) ++sensed;
    EXPECT_FALSE(Senses(watchman, loners[0], sentry.Data().defaultSenseShapes.Get())) << watchman.uniqueId;
  }
  EXPECT_GT(sensed, 0u);
}

// The posted watchman hears the player's arrows land in the target post and may look into the
// spot: the arrow's landing noise reaches him and his investigation radius covers it.
TEST(SampleYardSenses, ThePostedWatchmanHearsTheArrowsLandWithinWhatHeLooksInto) {
  packer::ObjectContents watchman;
  packer::ObjectContents arrow;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSourceInFolder(ReadDataFile("objects/postwatchman.object.txt"),
                                                "objects/postwatchman.object.txt", VALLORN_SOURCE_DATA_PATH, &watchman,
                                                &error))
      << error;
  ASSERT_TRUE(packer::ParseObjectSource(ReadDataFile("objects/arrow.object.txt"), "arrow.object.txt", &arrow, &error))
      << error;
  ASSERT_TRUE(watchman.npc.has_value() && arrow.projectile.has_value());
  const test::PackedNpcData data(*watchman.npc);
  EXPECT_NE(data.Data().investigationFlags & NpcData::kInvestigates, 0u);

  std::vector<PlacedSentry> placed;
  ASSERT_NO_FATAL_FAILURE(ReadPlaced(kPostWatchmanObjectId, &placed));
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].alliance, kWatchAlliance);
  bool found = false;
  const zyn::Vector3 post = FirstPlacement(kTargetPostObjectId, &found);
  ASSERT_TRUE(found) << "the unit places no target post";
  const zyn::Vector3 at = placed[0].position;
  const float distance = std::hypot(post.x - at.x, post.y - at.y, post.z - at.z);
  EXPECT_LT(distance, arrow.projectile->fields.block.noiseRadius) << "he does not hear an arrow land in the post";
  EXPECT_LT(distance, data.Data().investigationRadius) << "an arrow in the post lies beyond what he looks into";
}

}  // namespace
