// The wall-crawl surface test: too flat a surface, one her motion approaches too obliquely,
// and her facing within and past its limit, with a still body taking her forward direction.
#include <gtest/gtest.h>

#include <cstring>

#include "game/player/Player.h"
#include "game/player/climb/WallCrawlMeasures.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace wall_crawl_measures_test {

using test_activities::ActivityRig;

TEST(WallCrawlMeasures, CanAttachToSurface) {
  // Approach 60 degrees (the top byte of the word at 2496), steepness 30 and facing 45 (the
  // first two bytes at 2500).
  const uint32_t approach = 60u << 24, rest = 30u | (45u << 8);
  float a, b;
  std::memcpy(&a, &approach, sizeof a);
  std::memcpy(&b, &rest, sizeof b);
  ActivityRig rig({{2496, a}, {2500, b}});
  // She faces (0, -1, 0); a wall ahead of her has the normal (0, 1, 0).
  struct Case {
    zyn::Vector3 normal;
    zyn::Vector3 velocity;
    bool attach;
  };
  const Case cases[] = {
      {{0, 1, 0, 0}, {0, 0, 0, 0}, true},              // still: her forward meets it square
      {{0, 0.8f, 0.6f, 0}, {0, 0, 0, 0}, false},        // |z| 0.6 reaches sin 30
      {{0, 1, 0.4f, 0}, {0, 0, 0, 0}, true},            // steep enough
      {{1, 0, 0, 0}, {0, 0, 0, 0}, false},              // beside her: the approach fails
      {{-1, 0, 0, 0}, {5, 0, 0, 0}, false},             // moving into it, but facing past 45
      {{-0.5f, 0.866f, 0, 0}, {3, -5.2f, 0, 0}, true},  // 30 degrees off her facing
      {{0, 1, 0, 0}, {0, 5, 0, 0}, false},              // moving away from it
  };
  for (const Case& c : cases) {
    rig.SetBodyVelocity(c.velocity);
    EXPECT_EQ(zyn::WallCrawl::CanAttachToSurface(*rig.player, c.normal), c.attach) << c.normal.x << " " << c.normal.y;
  }
}

}  // namespace wall_crawl_measures_test
