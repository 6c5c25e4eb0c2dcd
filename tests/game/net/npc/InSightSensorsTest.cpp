// The replicated in-sight sensors: the host's list and its versions, the fold of the players'
// sight reports into levels, and the search for the nearest sensor nobody sees.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/net/npc/InSightRegistry.h"
#include "game/net/npc/NetInSightClient.h"
#include "game/net/npc/NetInSightSensors.h"
#include "tests/game/net/GeneratedClassWorld.h"

namespace in_sight_sensors_test {

// The tests create objects by class id, so the declarations must be set up at matching places. The
// sensors' file is started at 46, one below its class id of 47.
constexpr uint32_t kNetObjectId = 39;
constexpr uint32_t kSensorsId = 47;

class InSightSensorsTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  InSightSensorsTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kNetObjectId);
    InitFileAt(Corvane::GetNetInSightSensors_DDLDeclarations(), kSensorsId - 1);
    // The registry is one object for the whole program. It is cleared before each test and again
    // after it, so no sensors or levels pass from one test to another or point at a world that is
    // gone.
    registry.Forget();
  }
  ~InSightSensorsTest() override { registry.Forget(); }

  // Gives the host's object, emptied by Reset so that each test counts its sensors from 0.
  zyn::NetInSightSensors* Sensors() {
    auto* sensors = Master<zyn::NetInSightSensors>(kSensorsId, 1);
    sensors->Reset();
    return sensors;
  }
  /// The list goes out, and the registry takes its version at a new frame.
  void Settle(zyn::NetInSightSensors& sensors) {
    // The order matters: PostUpdate raises the version of a changed list and Update then takes
    // that version. The other way round the registry would stay one version behind.
    sensors.PostUpdate();
    registry.Update(++frame);
  }

  zyn::InSightRegistry& registry = zyn::InSightRegistry::Get();
  int64_t frame = 1000;
};

zyn::Vector3 Point(float x, float y, float z) { return {x, y, z, 0.0f}; }

TEST_F(InSightSensorsTest, ASensorIsListedOnceAndEveryChangeRaisesTheVersion) {
  zyn::NetInSightSensors* sensors = Sensors();
  EXPECT_TRUE(sensors->AddPositionSensor(Point(1, 2, 3), 7, 10.0f, 0));
  EXPECT_FALSE(sensors->AddPositionSensor(Point(1, 2, 3), 7, 20.0f, 0)) << "same point and key";
  EXPECT_TRUE(sensors->AddPositionSensor(Point(1, 2, 3), 8, 10.0f, 0)) << "another key";
  EXPECT_TRUE(sensors->AddInstanceSensor(0x1234, 5.0f, 1));
  EXPECT_FALSE(sensors->AddInstanceSensor(0x1234, 5.0f, 1));
  ASSERT_EQ(sensors->Count(), 3u);
  // The distance is stored squared, 10 x 10 = 100. It also shows that the refused second add with
  // 20 changed nothing, or this would be 400.
  EXPECT_EQ(sensors->At(0).m_squaredViewDistance, 100.0f);
  EXPECT_EQ(sensors->IndexOfInstance(0x1234), 2);
  EXPECT_EQ(sensors->IndexOfInstance(0x9999), -1);
  sensors->PostUpdate();
  EXPECT_EQ(sensors->m_dsSensor.m_version, 1u) << "one version for the frame's changes";
  sensors->PostUpdate();
  EXPECT_EQ(sensors->m_dsSensor.m_version, 1u) << "nothing changed";
  EXPECT_TRUE(sensors->RemovePositionSensor(Point(1, 2, 3), 7));
  EXPECT_FALSE(sensors->RemovePositionSensor(Point(1, 2, 3), 7));
  EXPECT_TRUE(sensors->RemoveInstanceSensor(0x1234));
  sensors->PostUpdate();
  // Two removals in one frame raise the version once, from 1 to 2, just as the three adds raised
  // it once from 0 to 1.
  EXPECT_EQ(sensors->m_dsSensor.m_version, 2u);
  // What is left is the sensor with key 8 at the same point, so a removal matches the key as well
  // as the position.
  EXPECT_EQ(sensors->Count(), 1u);

  auto* copy = StoredDuplica<zyn::NetInSightSensors>(kSensorsId, 2);
  EXPECT_FALSE(copy->AddPositionSensor(Point(0, 0, 0), 1, 1.0f, 0)) << "a duplica only reads";
  EXPECT_FALSE(copy->RemoveInstanceSensor(0));
}

TEST_F(InSightSensorsTest, PlayersReportsFoldIntoOneLevelPerSensor) {
  // Sensor i of a report: two bits from bit (i mod 4) x 2 of byte i / 4.
  const std::vector<int8_t> sees0 = {0x03};
  // 0xAA is 10 10 10 10 in bits, a 2 for each of sensors 0 to 3, and the low bits of the second
  // byte add a 2 for sensor 4.
  const std::vector<int8_t> two = {static_cast<int8_t>(0xAA), 0x02};  // 2 for sensors 0-4
  const std::vector<int8_t> ones = {0x55};
  const std::vector<int8_t> empty = {};
  EXPECT_EQ(zyn::SightLevelAt(two, 4), 2u);
  // Sensor 5 is bits 2 and 3 of the second byte, which are 0. Sensor 9 below would need a third
  // byte, and a report that is too short reads as 0.
  EXPECT_EQ(zyn::SightLevelAt(two, 5), 0u);
  EXPECT_EQ(zyn::SightLevelAt(sees0, 9), 0u) << "past the report";

  // The level is the sum of the reports divided by 4 x players: four 2s give 8 / 16 = 0.5, and a
  // single 1 among four players gives 1 / 16 = 0.0625. A 3 overrides this, so 2, 3, 2 and 1 give
  // 1.0 although their sum is also 8. No players gives 0 without a division.
  struct Case {
    std::vector<std::span<const int8_t>> reports;
    uint32_t players;
    uint32_t sensor;
    float level;
  } const cases[] = {
      {{two, two, two, two}, 4, 0, 0.5f},     // four 2s
      {{two, sees0, two, ones}, 4, 0, 1.0f},  // one 3 decides
      {{sees0, two}, 2, 1, 0.25f},            // sensor 1: 0 and 2
      {{ones}, 4, 2, 0.0625f},                // a player without a report still counts
      {{empty}, 1, 0, 0.0f},
      {{}, 0, 0, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(zyn::FoldSightLevel(c.reports, c.players, c.sensor), c.level) << c.players << " " << c.sensor;
}

TEST_F(InSightSensorsTest, TheNearestSensorOutOfSightOfTheKindWinsButNeverOneAtTheReference) {
  zyn::NetInSightSensors* sensors = Sensors();
  sensors->AddPositionSensor(Point(10, 0, 0), 1, 1.0f, 3);
  sensors->AddPositionSensor(Point(5, 0, 0), 1, 1.0f, 4);  // another kind
  sensors->AddPositionSensor(Point(20, 0, 0), 1, 1.0f, 3);
  sensors->AddPositionSensor(Point(10, 0, 0), 2, 1.0f, 3);  // the same point again
  Settle(*sensors);
  // There is one level for each listed sensor, so the two at the same point count separately.
  ASSERT_EQ(registry.LevelCount(), 4u);
  zyn::Vector3 found = {};
  // Nobody has reported, so every level is 0 and distance decides: of the kind 3 sensors at 10, 20
  // and 10 the nearest wins. The one at 5 is nearer but of kind 4.
  EXPECT_TRUE(registry.FindOutOfSight(3, Point(0, 0, 0), {}, {}, 0.1f, &found));
  EXPECT_EQ(found.x, 10.0f);
  EXPECT_FALSE(registry.FindOutOfSight(3, Point(0, 0, 0), {}, {}, 0.0f, &found)) << "level 0 is not below 0";

  // An empty list of points allows all of them, while a list with entries allows only those, so
  // the sensor at 20 wins over the nearer ones.
  const zyn::Vector3 allowed[] = {Point(20, 0, 0)};
  EXPECT_TRUE(registry.FindOutOfSight(3, Point(0, 0, 0), allowed, {}, 0.1f, &found));
  EXPECT_EQ(found.x, 20.0f);

  // Returning false refuses a point. Both sensors at 10 are turned down, which leaves the one at
  // 20.
  auto refuseTen = [](void*, const zyn::Vector3& p) { return p.x != 10.0f; };
  EXPECT_TRUE(registry.FindOutOfSight(3, Point(0, 0, 0), {}, {refuseTen, nullptr}, 0.1f, &found));
  EXPECT_EQ(found.x, 20.0f);

  // A value no sensor has, to show that a failed search leaves the result untouched.
  found = Point(-1, -1, -1);
  // The nearest sensor now lies at the reference itself. The search then fails as a whole and does
  // not fall back on the one at 20.
  EXPECT_FALSE(registry.FindOutOfSight(3, Point(10, 0, 0), {}, {}, 0.1f, &found)) << "distance 0 alone";
  EXPECT_EQ(found.x, -1.0f);
}

TEST_F(InSightSensorsTest, LevelsFollowTheListOnlyOnceItsNewVersionArrives) {
  zyn::NetInSightSensors* sensors = Sensors();
  sensors->AddPositionSensor(Point(10, 0, 0), 1, 1.0f, 0);
  Settle(*sensors);
  EXPECT_EQ(registry.LevelCount(), 1u);
  sensors->AddPositionSensor(Point(30, 0, 0), 1, 1.0f, 0);
  // The registry is updated without a PostUpdate before it, so it sees the old version although
  // the list already holds two sensors.
  registry.Update(++frame);
  zyn::Vector3 found = {};
  EXPECT_EQ(registry.LevelCount(), 1u) << "the change has not gone out";
  EXPECT_FALSE(registry.FindOutOfSight(0, Point(0, 0, 0), {}, {}, 0.5f, &found)) << "levels out of step";
  Settle(*sensors);
  EXPECT_EQ(registry.LevelCount(), 2u);
  EXPECT_TRUE(registry.FindOutOfSight(0, Point(0, 0, 0), {}, {}, 0.5f, &found));
}

TEST_F(InSightSensorsTest, AClientWithoutASensorsObjectFindsNothingAndTwoObjectsAreNone) {
  zyn::NetInSightClient client;
  zyn::NetInSightClient next;
  // The kind is 8 bits wide and the sum is an int, so the cast lets the comparison hold when 255
  // is followed by 0.
  EXPECT_EQ(static_cast<uint8_t>(client.Kind() + 1), next.Kind()) << "each client its own kind";
  EXPECT_EQ(client.SensorValue(0x1234), 0.0f) << "no sensors object";
  zyn::NetInSightSensors* sensors = Sensors();
  sensors->AddInstanceSensor(0x1234, 1.0f, client.Kind());
  Settle(*sensors);
  // Still 0, but now because the sensor is listed and nobody sees it. Only -1 tells a caller that
  // the sensor is not in the list.
  EXPECT_EQ(client.SensorValue(0x1234), 0.0f);
  EXPECT_EQ(client.SensorValue(0x4321), -1.0f) << "not listed";
  Master<zyn::NetInSightSensors>(kSensorsId, 2);
  EXPECT_EQ(zyn::InSightRegistry::GetSensors(false), nullptr) << "two objects: none is used";
  EXPECT_EQ(client.SensorValue(0x1234), 0.0f);
}

}  // namespace in_sight_sensors_test
