// Out-of-sight spawner markups: registration by unit with its sight ranges, the nearest
// markup out of sight of the observer (or of the conductor's wave target), markups seen or
// not usable, searches among given references, and unloading.
#include "game/npc/population/NpcInSightClient.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/InSightClientBase.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/support/SettableShell.h"

namespace {

using PointKey = std::tuple<float, float, float>;

PointKey KeyOf(const zyn::Vector3& p) { return {p.x, p.y, p.z}; }

// Sensors whose points, sight values and observer a test sets.
class ScriptedSensors final : public InSightClientBase {
 public:
  // Points are keyed by their coordinates, so registering one again replaces its entry instead of
  // adding a second.
  void RegisterPoint(const zyn::Vector3& point, int32_t unitId, float sightRange) override {
    points[KeyOf(point)] = {point, unitId, sightRange};
  }
  void UnregisterPoint(const zyn::Vector3& point, int32_t) override { points.erase(KeyOf(point)); }
  void Refresh() override { ++refreshes; }
  bool ObserverPoint(zyn::Vector3* out) override {
    if (!hasObserver) return false;
    *out = observer;
    return true;
  }
  // With no list given, all registered points are candidates; with one, only its members. A
  // candidate must also be registered, have a sight value below the limit and pass the acceptor.
  // At equal distances the earlier candidate wins, and out stays untouched when nothing passes.
  bool FindNearestPoint(const zyn::Vector3& from, float limit, const Acceptor& acceptor, const zyn::Vector3* among,
                        uint32_t amongCount, zyn::Vector3* out) override {
    std::vector<zyn::Vector3> candidates;
    if (among != nullptr)
      candidates.assign(among, among + amongCount);
    else
      for (const auto& [key, point] : points) candidates.push_back(point.at);
    bool found = false;
    float best = 0.0f;
    for (const zyn::Vector3& p : candidates) {
      // Looking up a point the test never set inserts 0, so points count as out of sight until See
      // gives them a value. A value equal to the limit is already rejected.
      if (points.count(KeyOf(p)) == 0 || seen[KeyOf(p)] >= limit || !acceptor.accept(acceptor.context, p)) continue;
      const float dx = p.x - from.x, dy = p.y - from.y, dz = p.z - from.z;
      const float d2 = dx * dx + dy * dy + dz * dz;
      // The comparison is made again for best on the next line, so best and found must change only
      // after this copy; setting found earlier would lose the first candidate.
      if (!found || d2 < best) *out = p;
      best = !found || d2 < best ? d2 : best;
      found = true;
    }
    return found;
  }
  float SensorValue(uint32_t) override { return 0.0f; }
  void RegisterSensor(uint32_t, float) override {}
  void UnregisterSensor(uint32_t) override {}

  struct Point {
    zyn::Vector3 at;
    int32_t unitId;
    float range;
  };
  std::map<PointKey, Point> points;
  std::map<PointKey, float> seen;
  bool hasObserver = true;
  zyn::Vector3 observer = {0.0f, 0.0f, 0.0f, 0.0f};
  uint32_t refreshes = 0;

 private:
  // Declared last, so the maps and flags above exist before these sensors are installed as the
  // service, and outlast the installation.
  zyn::ScopedService<InSightClientBase> use_{InSightClientSlot(), *this};
};

class NpcInSightClientTest : public ::testing::Test {
 protected:
  // The use records must be bound before the client loads, because Markup and the client's
  // registration work on those records.
  NpcInSightClientTest() {
    unit.Load(3);
    zyn::BindUseRecords(unit.Ai(), *unit.slot);
    BattleConductor::Get().Reset();
    client.OnUnitLoaded(12, unit.Ai());
  }
  // The conductor is reached through Get() and outlives a test, so a wave target left set would
  // become the observer of the next one.
  ~NpcInSightClientTest() override { BattleConductor::Get().Reset(); }
  SpawnMarkup* Markup(int32_t i) { return zyn::GetUnitUseRecord(i, 12); }
  // The value is stored under the raised sight point, the one the client registers; stored under
  // the markup's own position it would never be looked up.
  void See(int32_t i, float value) { sensors.seen[KeyOf(SightPointOf(*Markup(i)))] = value; }

  ::test::SettableShell clock{10000};
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  ScriptedSensors sensors;
  // Markup 0 is 1000 east, markup 1 3000 east and hidden in view, markup 2 5000 east.
  ::test::AiUnit unit{12, "use-record 1000 0 0 0 0\nuse-record 3000 0 0 0 0\nuse-record 5000 0 0 0 0\n"};
  NpcInSightClient client;
};

// The flag is set before a second client loads the same unit. Its points have the same coordinates
// as those of the fixture's client, so they overwrite those entries and the sensors still hold 3,
// not 6.
TEST_F(NpcInSightClientTest, EachMarkupIsRegisteredRaisedWithTheSightRangeOfItsFlag) {
  Markup(1)->flags |= SpawnMarkup::kHiddenInView;
  NpcInSightClient fresh;
  fresh.OnUnitLoaded(12, unit.Ai());
  ASSERT_EQ(sensors.points.size(), 3u);
  EXPECT_EQ(fresh.RegisteredCount(), 3u);
  const ScriptedSensors::Point& first = sensors.points.at(KeyOf(SightPointOf(*Markup(0))));
  EXPECT_EQ(first.at.z, SpawnMarkupPosition(*Markup(0)).z + kSpawnSightRaise);
  EXPECT_EQ(first.unitId, 12);
  EXPECT_EQ(first.range, NpcInSightClient::kMarkupSightRange);
  EXPECT_EQ(sensors.points.at(KeyOf(SightPointOf(*Markup(1)))).range, 0.0f) << "hidden in view: range 0";
  fresh.OnUnitLoaded(12, unit.Ai());
  EXPECT_EQ(fresh.RegisteredCount(), 3u) << "a point already mapped keeps its node";
}

TEST_F(NpcInSightClientTest, TheNearestMarkupOutOfSightIsFoundAndASeenOneNeverHoweverNear) {
  EXPECT_EQ(client.FindMarkup(-1), Markup(0));
  EXPECT_EQ(sensors.refreshes, 1u);
  See(0, 0.1f);
  EXPECT_EQ(client.FindMarkup(-1), Markup(1)) << "0.1 counts as seen";
  See(0, 0.09f);
  EXPECT_EQ(client.FindMarkup(-1), Markup(0));
  Markup(0)->flags |= SpawnMarkup::kDisabled;
  EXPECT_EQ(client.FindMarkup(-1), Markup(1)) << "a markup not usable is passed over";
  sensors.hasObserver = false;
  EXPECT_EQ(client.FindMarkup(-1), nullptr) << "no observer, no markup";
}

TEST_F(NpcInSightClientTest, TheConductorsWaveTargetIsTheObserverWhereverThePlayersAre) {
  // From 5200 the markups at 1000, 3000 and 5000 are 4200, 2200 and 200 away, so markup 2 wins.
  // From the scripted observer at the origin it would be the farthest.
  BattleConductor::Get().SetWaveTarget({5200.0f, 0.0f, 0.0f, 0.0f});
  sensors.hasObserver = false;
  EXPECT_EQ(client.FindMarkup(-1), Markup(2));
}

TEST_F(NpcInSightClientTest, ASearchAmongReferencesKeepsToThemAndAfterUnloadingNothingIsFound) {
  // Markup 0 is nearest to the observer at the origin but is not named, so the choice is between
  // 3000 for markup 1 and 5000 for markup 2. Index 9 has no record in this unit.
  const zyn::UnitMarkerRef refs[] = {{12, 2}, {12, 1}, {12, 9}};
  EXPECT_EQ(client.FindMarkupAmong(-1, refs, 3), Markup(1)) << "the nearer of the two named";
  EXPECT_EQ(client.FindMarkupAmong(-1, refs + 2, 1), nullptr) << "a reference to no markup";
  client.OnUnitUnloaded(12, unit.Ai());
  EXPECT_EQ(client.RegisteredCount(), 0u);
  EXPECT_TRUE(sensors.points.empty());
  EXPECT_EQ(client.FindMarkup(-1), nullptr);
  EXPECT_EQ(client.pointMarkups.BucketCount(), 1u) << "an emptied map keeps a single bucket";
}

TEST(SightPointTest, PointsHashByTheirBitPatternsAndCompareByValue) {
  const zyn::Vector3 a = {1.0f, 2.0f, 3.0f, 0.0f};
  // The bits of y plus 2, of z plus 3 and of x plus 1 are combined by exclusive or: 0x40000002 ^
  // 0x40400003 ^ 0x3F800001 = 0x3FC00000.
  EXPECT_EQ(SightPointTraits::Hash(a), (0x40000000u + 2u) ^ (0x40400000u + 3u) ^ (0x3F800000u + 1u));
  // The fourth component, 0 against 9 here, takes part in neither the hash nor the comparison.
  EXPECT_TRUE(SightPointTraits::Equal(a, {1.0f, 2.0f, 3.0f, 9.0f}));
  EXPECT_FALSE(SightPointTraits::Equal(a, {1.0f, 2.0f, 3.5f, 0.0f}));
}

}  // namespace
