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
constexpr uint32_t kHarbour = 40;
// In the program's data, so that the records' 32-bit words can point at it.
const uint32_t kHarbourRegions[] = {kHarbour};

// Sets up two maps that share the harbour region. Map 12, numbered 7, has two corner objects and
// shows the region fully; map 13, numbered 8, has no corners and shows it partly. The corner
// instances are left out of the world, so each test decides when they appear.
class WorldMapMovieTest : public MenuManagerFixture {
 protected:
  WorldMapMovieTest() {
    DefineMovies({kMapMovie});
    movie_ = menus_.LoadPlayerMovie(kMapMovie, nullptr, 0);
    records_[0].mapId = 12;
    records_[0].cornerA = 501;
    records_[0].cornerB = 502;
    records_[0].mapNumber = 7;
    records_[0].visibleRegions = {1, kHarbourRegions};
    records_[1].mapId = 13;
    records_[1].mapNumber = 8;
    records_[1].semiVisibleRegions = {1, kHarbourRegions};
    map_.SetMapTable({records_, 2});
    map_.ResetDiscovery();
  }
  // Opens the map on no movie. This body runs before the members and the base fixture are
  // destroyed, so the map drops its movie pointer while the movie's owner still exists.
  ~WorldMapMovieTest() override { map_.Open(nullptr, nullptr, WorldMap::kModeFastTravel); }
  flashkit::MovieView* View() { return Full(movie_)->View(); }

  // Value-initialised, so the fields the constructor does not set, such as the second map's
  // corners, are zero.
  WorldMapRecord records_[2] = {};
  WorldMap map_;
  IScaleformMovieInstance* movie_ = nullptr;
  ::test::InstanceWorld world_;
};

TEST_F(WorldMapMovieTest, CallsGoToTheMapPathOfTheModeAndMarkersAreCounted) {
  map_.DropMarker({});  // no movie yet: nothing, and no marker counted
  EXPECT_EQ(map_.NextMarkerIndex(), 0u);
  EXPECT_EQ(map_.GetMarkerSecondaryIndex(), -1);
  map_.Open(nullptr, movie_, WorldMap::kModeFastTravel);
  WorldMap::MarkerArgs camp;
  camp.kind = "basecamp";
  camp.status = "charted";
  camp.markerIndex = map_.NextMarkerIndex();
  camp.flags[2] = true;
  map_.DropMarker(camp);
  map_.SetSelectedMapMarkerAsWaypoint();
  // Opening in another mode changes the path prefix for later calls on the same movie, and also
  // starts the marker count again, as the last check shows.
  map_.Open(nullptr, movie_, WorldMap::kModeStatusMap);
  map_.RemoveAllWaypointMarkers();
  EXPECT_EQ(Invokes(movie_), (std::vector<std::string>{"_root.fast_travel_mc.map_mc.DropMarker",
                                                       "_root.fast_travel_mc.map_mc.SetSelectedMapMarkerAsWaypoint",
                                                       "_root.status_mc.fast_travel_mc.map_mc.RemoveAllWaypointMarkers"}));
  std::vector<flashkit::CallRecord> log;
  // The log can hold other kinds of call, so only the invokes are kept before arguments are
  // checked by position.
  for (const flashkit::CallRecord& call : View()->GetCallLog())
    if (call.kind == flashkit::CallRecord::kInvoke) log.push_back(call);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].argCount, 11u);
  EXPECT_STREQ(log[0].args[0].text, "basecamp");
  EXPECT_STREQ(log[0].args[3].text, "charted");
  EXPECT_EQ(map_.NextMarkerIndex(), 0u) << "a new opening counts again";
}

TEST_F(WorldMapMovieTest, TheSelectedIndexAndTheCrosshairComeFromTheMovie) {
  map_.Open(nullptr, movie_, WorldMap::kModeStatusTravel);
  // The answer is tied to the full path, so the value arrives only if this mode asks under the
  // status screen's prefix.
  View()->SetAnswer("_root.status_mc.fast_travel_mc.map_mc.getMarkerSecondaryIndex", flashkit::Value(4.0));
  EXPECT_EQ(map_.GetMarkerSecondaryIndex(), 4);
  View()->SetAnswer("_root.status_mc.fast_travel_mc.map_mc.getMapCrosshairWorldCoordRatioX", flashkit::Value(0.25));
  View()->SetAnswer("_root.status_mc.fast_travel_mc.map_mc.getMapCrosshairWorldCoordRatioY", flashkit::Value(0.5));
  // The ratios are already scripted here, so the zero comes from the missing unit and not from a
  // silent movie.
  EXPECT_EQ(map_.GetCrosshairWorldX(), 0.0f) << "the game is in no unit yet";
  map_.OnUnit(12);
  EXPECT_EQ(map_.GetCrosshairWorldX(), 0.0f) << "no corner objects";
  Instance& a = world_.Add(501);
  Instance& b = world_.Add(502);
  a.position = {100.0f, 200.0f, 0.0f, 1.0f};
  b.position = {500.0f, -200.0f, 0.0f, 1.0f};
  // The ratio runs from corner a to corner b: 100 + 0.25 * (500 - 100) = 200.
  EXPECT_FLOAT_EQ(map_.GetCrosshairWorldX(), 200.0f);
  // This zero is a computed position, 200 + 0.5 * (-200 - 200) = 0, and not the answer for missing
  // corners; the x check above shows that the corners were found.
  EXPECT_FLOAT_EQ(map_.GetCrosshairWorldY(), 0.0f);
}

TEST_F(WorldMapMovieTest, ThePlayersArrowStandsAtHerRatioWithHerHeadingAgainstTheCornerLine) {
  map_.Open(nullptr, movie_, WorldMap::kModeStatusMap);
  map_.OnUnit(12);
  const Vector3 at = {200.0f, 100.0f, 0.0f, 1.0f};
  const Vector3 east = {1.0f, 0.0f, 0.0f, 0.0f};
  map_.UpdatePlayer(at, east, 3);
  EXPECT_TRUE(Invokes(movie_).empty()) << "no corner objects";
  Instance& a = world_.Add(501);
  Instance& b = world_.Add(502);
  a.position = {100.0f, 200.0f, 0.0f, 1.0f};
  b.position = {500.0f, -200.0f, 0.0f, 1.0f};
  map_.UpdatePlayer(at, east, 3);
  std::vector<flashkit::CallRecord> calls;
  for (const flashkit::CallRecord& call : View()->GetCallLog())
    if (call.kind == flashkit::CallRecord::kInvoke) calls.push_back(call);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_STREQ(calls[0].path, "_root.status_mc.fast_travel_mc.map_mc.UpdatePlayer");
  ASSERT_EQ(calls[0].argCount, 5u);
  // The reverse of the crosshair's sum: (200 - 100) / (500 - 100) = 0.25 across.
  EXPECT_FLOAT_EQ(static_cast<float>(calls[0].args[0].number), 0.25f);
  // The y span is negative, and so is the offset: (100 - 200) / (-200 - 200) = 0.25.
  EXPECT_FLOAT_EQ(static_cast<float>(calls[0].args[1].number), 0.25f);
  // The corner line runs to -y (atan2 of +400 against 0 is a quarter turn): east is 90 degrees.
  EXPECT_NEAR(calls[0].args[2].number, 90.0, 1e-3);
  EXPECT_EQ(calls[0].args[3].number, 7.0) << "the map's number";
  EXPECT_EQ(calls[0].args[4].number, 3.0) << "the region's display number";

  // Starts outside the 0 to 1 range of a point between the corners, so an untouched output can be
  // told from a written one.
  float x = -1.0f, y = -1.0f;
  map_.GetMarkerRatio(99, 300.0f, 0.0f, &x, &y);
  EXPECT_EQ(x, -1.0f) << "no such map: untouched";
  map_.GetMarkerRatio(12, 300.0f, 0.0f, &x, &y);
  // Halfway on both axes: (300 - 100) / 400 and (0 - 200) / -400 are both 0.5.
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  // With both corners at x = 100 the division would be by zero; that axis answers 0 while y is
  // still worked out from its own span.
  b.position.x = a.position.x;  // a span of none
  map_.GetMarkerRatio(12, 300.0f, 0.0f, &x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(WorldMapMovieTest, MapUnitsAreHiddenUnlessDiscoveredAroundTheRegionAndListedByRegion) {
  map_.Open(nullptr, movie_, WorldMap::kModeStatusMap);
  map_.OnUnit(12);
  map_.HideMapUnits(kHarbour);
  EXPECT_TRUE(map_.Row(0).discovered);
  std::vector<flashkit::CallRecord> calls;
  for (const flashkit::CallRecord& call : View()->GetCallLog())
    if (call.kind == flashkit::CallRecord::kInvoke) calls.push_back(call);
  ASSERT_EQ(calls.size(), 1u) << "map 7 is discovered and holds her region";
  EXPECT_STREQ(calls[0].path, "_root.status_mc.fast_travel_mc.map_mc.HideMapUnit");
  // The movie is given the map's number, 8, and not its id, 13.
  EXPECT_EQ(calls[0].args[0].number, 8.0);
  // Empties the log so that the list below holds only what the two ShowRegionUnits calls add.
  View()->ClearCallLog();
  map_.ShowRegionUnits(kHarbour);
  // Before this only map 7 is listed. Afterwards the second call lists map 7 again and adds map 13
  // as semi-visible, which makes three invokes in all.
  map_.MarkMapDiscovered(13);
  map_.ShowRegionUnits(kHarbour);
  EXPECT_EQ(Invokes(movie_), (std::vector<std::string>{"_root.status_mc.fast_travel_mc.map_mc.AddUnitToVisibleUnitList",
                                                       "_root.status_mc.fast_travel_mc.map_mc.AddUnitToVisibleUnitList",
                                                       "_root.status_mc.fast_travel_mc.map_mc.AddUnitToSemiVisibleUnitList"}));
}

}  // namespace world_map_movie_test
}  // namespace zyn::test
