// The world map's calls on its movie: the paths of its modes, dropped markers counted,
// waypoints, the selected marker's index and the crosshair mapped between the map's corners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/ui/map/WorldMap.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace world_map_movie_test {

constexpr int32_t kMapMovie = 53;

class WorldMapMovieTest : public MenuManagerFixture {
 protected:
  WorldMapMovieTest() {
    DefineMovies({kMapMovie});
    movie_ = menus_.LoadPlayerMovie(kMapMovie, nullptr, 0);
    records_[0].mapId = 12;
    records_[0].cornerA = 501;
    records_[0].cornerB = 502;
    map_.SetMapTable({records_, 1});
  }
  ~WorldMapMovieTest() override { map_.Open(nullptr, WorldMap::kModeFastTravel); }
  flashkit::MovieView* View() { return Full(movie_)->View(); }

  WorldMapRecord records_[1] = {};
  WorldMap map_;
  IScaleformMovieInstance* movie_ = nullptr;
  ::test::InstanceWorld world_;
};

TEST_F(WorldMapMovieTest, CallsGoToTheMapPathOfTheModeAndMarkersAreCounted) {
  map_.DropMarker({});  // no movie yet: nothing, and no marker counted
  EXPECT_EQ(map_.NextMarkerIndex(), 0u);
  EXPECT_EQ(map_.GetMarkerSecondaryIndex(), -1);
  map_.Open(movie_, WorldMap::kModeFastTravel);
  WorldMap::MarkerArgs camp;
  camp.kind = "basecamp";
  camp.status = "charted";
  camp.markerIndex = map_.NextMarkerIndex();
  camp.flags[2] = true;
  map_.DropMarker(camp);
  map_.SetSelectedMapMarkerAsWaypoint();
  map_.Open(movie_, WorldMap::kModeStatusMap);
  map_.RemoveAllWaypointMarkers();
  EXPECT_EQ(Invokes(movie_), (std::vector<std::string>{"_root.fast_travel_mc.map_mc.DropMarker",
                                                       "_root.fast_travel_mc.map_mc.SetSelectedMapMarkerAsWaypoint",
                                                       "_root.status_mc.fast_travel_mc.map_mc.RemoveAllWaypointMarkers"}));
  std::vector<flashkit::CallRecord> log;
  for (const flashkit::CallRecord& call : View()->GetCallLog())
    if (call.kind == flashkit::CallRecord::kInvoke) log.push_back(call);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].argCount, 11u);
  EXPECT_STREQ(log[0].args[0].text, "basecamp");
  EXPECT_STREQ(log[0].args[3].text, "charted");
  EXPECT_EQ(map_.NextMarkerIndex(), 0u) << "a new opening counts again";
}

TEST_F(WorldMapMovieTest, TheSelectedIndexAndTheCrosshairComeFromTheMovie) {
  map_.Open(movie_, WorldMap::kModeStatusTravel);
  View()->SetAnswer("_root.status_mc.fast_travel_mc.map_mc.getMarkerSecondaryIndex", flashkit::Value(4.0));
  EXPECT_EQ(map_.GetMarkerSecondaryIndex(), 4);
  View()->SetAnswer("_root.status_mc.fast_travel_mc.map_mc.getMapCrosshairWorldCoordRatioX", flashkit::Value(0.25));
  View()->SetAnswer("_root.status_mc.fast_travel_mc.map_mc.getMapCrosshairWorldCoordRatioY", flashkit::Value(0.5));
  EXPECT_EQ(map_.GetCrosshairWorldX(), 0.0f) << "the game is in no unit yet";
  map_.OnUnit(12);
  EXPECT_EQ(map_.GetCrosshairWorldX(), 0.0f) << "no corner objects";
  Instance& a = world_.Add(501);
  Instance& b = world_.Add(502);
  a.position = {100.0f, 200.0f, 0.0f, 1.0f};
  b.position = {500.0f, -200.0f, 0.0f, 1.0f};
  EXPECT_FLOAT_EQ(map_.GetCrosshairWorldX(), 200.0f);
  EXPECT_FLOAT_EQ(map_.GetCrosshairWorldY(), 0.0f);
}

}  // namespace world_map_movie_test
}  // namespace zyn::test
