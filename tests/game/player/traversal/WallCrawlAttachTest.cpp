// Taking hold of the wall on entering the crawl: her jump target is dropped, the step becomes
// the state callback and runs at once, and the placement follows her placement probe only
// when entry 151 asks for it and the probe exists and hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/Player.h"
#include "game/player/climb/WallCrawlSurface.h"
#include "game/player/traversal/targets/WallCrawlAttach.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/climb/WallCrawlProbes.h"
#include "tests/game/player/handlers/RecordingTargeting.h"

namespace wall_crawl_attach_test {

using namespace test_wall_crawl;
using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::Vector3;

constexpr int32_t kPlacement = 40;
constexpr Vector3 kWallNormal = {0.0f, 1.0f, 0.0f, 0.0f};

// Her crawl probes, the placement probe as element kPlacement, a placement height of 10 and
// no reference bone; she stands at the origin facing (0, -1, 0).
struct AttachRig {
  AttachRig() : rig(Tuning().Floats()) {
    rig.hero->position = {};
    rig.hero->rotation = {0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault};
    rig.SetBodyVelocity({});
  }
  static CrawlTuning Tuning() {
    CrawlTuning t;
    t.Int(944, -1);
    t.Float(3116, 10.0f);
    t.Word16(3114, kPlacement);
    return t;
  }
  CrawlProbes probes;
  test_handlers::RecordingTargeting targeting;
  ActivityRig rig;
};

TEST(WallCrawlAttach, EnteringTheCrawlDropsHerTargetAndRunsTheStep) {
  EXPECT_EQ(BoundHandler(0, 68, Role::kEnter), &zyn::WallCrawl_Attach);
  AttachRig a;
  a.probes.elements[kMain] = Surface({0, -28.81f, 50, 0}, kWallNormal);
  a.probes.elements[kPlacement] = Surface({0, -60, 50, 0}, kWallNormal);
  zyn::WallCrawl_Attach(a.rig.sc);
  EXPECT_EQ(a.rig.sc->stateCallback, &zyn::WallCrawl_StepProbes);
  EXPECT_EQ(a.targeting.log, std::vector<std::string>{"drop"});
  EXPECT_TRUE(Near(a.rig.player->wallCrawl.surfaceNormal, kWallNormal)) << "the step ran once";
  EXPECT_TRUE(Near(a.rig.hero->position, {})) << "entry 151 unset: no placement, and she is at the wanted distance";
  for (const int32_t read : a.probes.reads) EXPECT_NE(read, kPlacement) << "the placement probe is not read";
}

TEST(WallCrawlAttach, ThePlacementNeedsAProbeThatHit) {
  struct Case {
    bool exists;
    bool hit;
    bool placed;
  };
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, false, false}};
  for (const Case& c : cases) {
    AttachRig a;
    a.rig.SetBool(151, true);
    if (c.exists) {
      zyn::PlayerProbeResult r = Surface({0, -60, 50, 0}, kWallNormal);
      r.hit = c.hit ? 1 : 0;
      a.probes.elements[kPlacement] = r;
    }
    const uint32_t forcedBefore = a.probes.forced;
    zyn::WallCrawl_Attach(a.rig.sc);
    // Placed: the hit less the placement height along the wall's up (no wanted distance, no
    // main probe); the step that follows finds no wall and leaves her there.
    const Vector3 expected = c.placed ? Vector3{0, -60, 40, 0} : Vector3{};
    EXPECT_TRUE(Near(a.rig.hero->position, expected, 1e-3f)) << c.exists << c.hit;
    if (c.exists) {
      EXPECT_GT(a.probes.forced, forcedBefore) << "the placement probe is refreshed";
    }
  }
}

}  // namespace wall_crawl_attach_test
