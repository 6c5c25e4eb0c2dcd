// The ledge and wall-crawl queries: the hang wall's two probes across the ledge (their reach,
// the side drawn in toward the segment's end she moves to, the joint shift, the steepness
// limit and the no-wall flag), the wall crawl's limb contacts and its attach probe ahead.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/collision/rays/RayHitSurfaces.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/traversal/targets/LedgeHangWall.h"
#include "game/player/traversal/targets/WallCrawlAhead.h"
#include "game/player/traversal/targets/WallCrawlContacts.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/climb/WallCrawlProbes.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace ledge_queries_test {

using test_activities::ActivityRig;
using test_activities::Near;
using test_wall_crawl::CrawlProbes;
using test_wall_crawl::CrawlTuning;
using test_wall_crawl::Surface;
using zyn::Vector3;

// Values for entry 172; a row with 0 has no move direction, so neither probe is drawn in.
constexpr int32_t kLeft = 412, kRight = 413;
// Tested in the markup data's frameBits. With it set the hang wall probe fails even where a wall
// stands.
constexpr uint32_t kNoWallBit = 1u << 13;

TEST(HangWall, TheJointSegmentWrapsOnlyOnAClosedMarkup) {
  test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 0, 0}});
  const zyn::Markup closed = test::MarkupOver(block, zyn::Markup::kClosedLoop);
  const zyn::Markup open = test::MarkupOver(block, 0);
  struct Case {
    float x;
    int32_t closed, open;
  };
  const Case cases[] = {{2.995f, 0, 2}, {0.005f, 2, 0}, {1.5f, 1, 1}, {0.995f, 1, 1}, {1.005f, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::Ledge::HangWallJointSegment(closed, c.x), c.closed) << c.x;
    EXPECT_EQ(zyn::Ledge::HangWallJointSegment(open, c.x), c.open) << c.x;
  }
}

// A ledge along +x at z = 100; the grab probes run at z = 80 from 90 in front of it to the
// reach behind it, where a wall 10 behind the ledge spans x from `from` to `to`.
TEST(HangWall, BothProbesMustFindTheWall) {
  // The two probes stand 40 to either side of x times 100. At 0.5 they run at 10 and 90, both on
  // the wall. At 0.9 they run at 50 and 130, and the second misses a wall ending at 100 unless
  // moving right draws it in toward the segment's end.
  struct Case {
    const char* what;
    float x;
    int32_t move;
    // Asks for the shift away from a nearby joint. At 0.995 the centre goes back 30 from 99.5 to
    // 69.5, so the probes run at 29.5 and 109.5, inside the wall from 20 to 115. At 1.005 it goes
    // on to 130.5, giving 90.5 and 170.5, inside 85 to 175. Unshifted, one probe of each pair
    // would miss.
    bool joint;
    float from, to;
    uint8_t moving;
    // 0 is braced and 1 hanging free. It matters in the rows with a moving markup, where the free
    // reach falls short of the wall 10 behind the ledge.
    int32_t grabMode;
    float steepness;
    bool noWall;
    bool ok;
  };
  const Case cases[] = {
      {"both sides on the wall", 0.5f, 0, false, 0, 100, 0, 0, -10, false, true},
      {"the far side off the wall", 0.9f, 0, false, 40, 100, 0, 0, -10, false, false},
      {"moving right draws the far side in", 0.9f, kRight, false, 40, 100, 0, 0, -10, false, true},
      {"the near side off the wall", 0.1f, 0, false, 0, 60, 0, 0, -10, false, false},
      {"moving left draws the near side in", 0.1f, kLeft, false, 0, 60, 0, 0, -10, false, true},
      {"the joint shifts the probes back from the next segment", 0.995f, 0, true, 20, 115, 0, 0, -10, false, true},
      {"the joint with the previous segment shifts them on", 1.005f, 0, true, 85, 175, 0, 0, -10, false, true},
      {"a moving markup reaches less while hanging free", 0.5f, 0, false, 0, 100, 1, 1, -10, false, false},
      {"a moving markup reaches more while braced", 0.5f, 0, false, 0, 100, 1, 0, -10, false, true},
      {"a wall not steep enough", 0.5f, 0, false, 0, 100, 0, 0, 10, false, false},
      {"the no-wall flag", 0.5f, 0, false, 0, 100, 0, 0, -10, true, false},
  };
  for (const Case& c : cases) {
    test::RayWorld rays;
    // The wall fills y from 10 to 40 and z from 50 to 110, so probes at z = 80 meet its face 10
    // behind the ledge.
    rays.AddBox({(c.from + c.to) / 2, 25, 80, 0}, {(c.to - c.from) / 2, 15, 30, 0}, nullptr);
    rays.Settle();
    CrawlTuning tuning;
    tuning.Word16(1170, 20);   // the probes 20 below the ledge
    tuning.Word16(2158, 50);   // reach 50 behind it
    tuning.Word16(2160, 45);
    tuning.Word16(2192, 40);   // 40 to either side
    tuning.Word16(2148, 30);   // the joint shift
    // The wall is vertical, so its normal has z = 0; a limit of -10 lets it pass and 10 rejects
    // it.
    tuning.Float(2204, c.steepness);
    ActivityRig rig(tuning.Floats());
    rig.SetInt(172, c.move);
    rig.player->grabMode = c.grabMode;
    test::MarkupDataBlock block({{0, 0, 100}, {100, 0, 100}, {200, 0, 100}});
    if (c.noWall) block.Data().frameBits |= kNoWallBit;
    zyn::Markup m = test::MarkupOver(block, 0x40000000);
    m.attached = c.moving;
    zyn::LedgeActivityState& ledge = *zyn::GetLedgeState(rig.sc);
    // A stale value, put there so that clearing it can be seen.
    ledge.wallNormalZ = 0.7f;
    EXPECT_EQ(zyn::Ledge::ProbeHangWall(*rig.hero, m, c.x, c.joint), c.ok) << c.what;
    // Clearing is checked just for the steepness and no-wall failures; the rows where a probe
    // misses say nothing about the normal.
    if (c.noWall || c.steepness > 0.0f) {
      EXPECT_FLOAT_EQ(ledge.wallNormalZ, 0.0f) << c.what << ": cleared";
    }
  }
}

// Her limb probes A-D are the stick probes, E and F the elements 40 and 41; she faces -y.
struct LimbRig {
  LimbRig() : rig(Tuning().Floats()) { rig.hero->rotation = {0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault}; }
  static CrawlTuning Tuning() {
    // Several of these words pack two bytes. In 2500 the low byte is the steepness and the high
    // byte the facing limit, so a test that changes one must write the other back too.
    CrawlTuning t;
    t.Word16(2480, 40);
    t.Word16(2482, 41);
    // Stored negative but used by size: a contact at distance 150 is out of reach, one at 0 is
    // within it.
    t.Int(2512, -100);                 // the distance limit's magnitude
    t.Word16(2498, 90u << 8);          // approach limit 90 degrees
    t.Word16(2500, 60u | (90u << 8));  // steepness 60, facing 90
    t.Word16(2502, 5u | (5u << 8));    // rising and falling frames
    t.Int(944, -1);
    return t;
  }
  // Declared before the rig, so it is built first and destroyed last. An element without an entry
  // counts as no contact.
  CrawlProbes probes;
  ActivityRig rig;
};

// The normal points along +y, straight back at her as she faces -y.
constexpr Vector3 kWall = {0, 1, 0, 0};
constexpr int32_t kA = test_wall_crawl::kStick0, kB = test_wall_crawl::kStick1, kC = test_wall_crawl::kStick2,
                  kD = test_wall_crawl::kStick3, kE = 40, kF = 41;

TEST(LimbContacts, ClassifiesTheContacts) {
  struct Probe {
    int32_t element;
    Vector3 point, normal;
    uint32_t flags;
    float distance;
  };
  struct Case {
    const char* what;
    std::vector<Probe> probes;
    float verticalSpeed;
    int32_t answer;
    Vector3 normal, point;  // the wall surface found (x and y of the point)
  };
  // A unit normal whose z of 0.954 puts the surface about 17 degrees from level, well under the
  // steepness of 60.
  const Vector3 slanted = {0, 0.3f, 0.9539392f, 0};
  // The surface point is the mean of the limb contacts that count. With B flagged 0x800 it is the
  // mean of A, C and D, (10, 10), and the answer is still a hold. With D 150 away it is the mean
  // of A, B and C, (8, 4), and the answer drops to some. Falling at 20 also lowers a hold to some,
  // but the wall is still recorded.
  const Case cases[] = {
      {"all four limbs", {{kA, {0, 0, 0, 0}, kWall, 0, 0}, {kB, {10, 0, 0, 0}, kWall, 0, 0},
                          {kC, {10, 10, 0, 0}, kWall, 0, 0}, {kD, {0, 10, 0, 0}, kWall, 0, 0}},
       0.0f, zyn::kLimbContactsHold, kWall, {5, 5, 0, 0}},
      {"all four limbs falling too fast", {{kA, {0, 0, 0, 0}, kWall, 0, 0}, {kB, {10, 0, 0, 0}, kWall, 0, 0},
                                           {kC, {10, 10, 0, 0}, kWall, 0, 0}, {kD, {0, 10, 0, 0}, kWall, 0, 0}},
       -20.0f, zyn::kLimbContactsSome, kWall, {5, 5, 0, 0}},
      {"nothing", {}, 0.0f, zyn::kLimbContactsNone, {}, {}},
      {"the extra probe alone", {{kE, {4, 6, 0, 0}, kWall, 0, 0}}, 0.0f, zyn::kLimbContactsSome, kWall, {4, 6, 0, 0}},
      {"the extra probe on a wall too flat", {{kE, {4, 6, 0, 0}, slanted, 0, 0}}, 0.0f, zyn::kLimbContactsNone, {}, {}},
      {"a diagonal pair with the others hitting",
       {{kA, {0, 0, 0, 0}, kWall, 0, 0}, {kB, {30, 0, 0, 0}, kWall, 0x800, 0},
        {kC, {10, 10, 0, 0}, kWall, 0, 0}, {kD, {20, 20, 0, 0}, kWall, 0, 0}},
       0.0f, zyn::kLimbContactsHold, kWall, {10, 10, 0, 0}},
      {"a diagonal pair with a limb out of reach",
       {{kA, {0, 0, 0, 0}, kWall, 0, 0}, {kB, {12, 0, 0, 0}, kWall, 0, 0},
        {kC, {12, 12, 0, 0}, kWall, 0, 0}, {kD, {0, 10, 0, 0}, kWall, 0, 150}},
       0.0f, zyn::kLimbContactsSome, kWall, {8, 4, 0, 0}},
      {"both extra probes: the one facing her less squarely",
       {{kA, {0, 0, 0, 0}, kWall, 0, 0}, {kE, {2, 0, 0, 0}, {1, 0, 0, 0}, 0, 0}, {kF, {4, 0, 0, 0}, kWall, 0, 0}},
       0.0f, zyn::kLimbContactsSome, kWall, {2, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A new rig for each row keeps one row's probe elements and recorded wall out of the next.
    LimbRig l;
    for (const Probe& p : c.probes) {
      zyn::PlayerProbeResult r = Surface(p.point, p.normal);
      // Added to the flags Surface already set, so the result still reads as a hit.
      r.flags |= p.flags;
      r.distance = p.distance;
      l.probes.elements[p.element] = r;
    }
    l.rig.SetBodyVelocity({0, 0, c.verticalSpeed, 0});
    EXPECT_EQ(zyn::WallCrawl::ClassifyLimbContacts(*l.rig.player), c.answer) << c.what;
    const zyn::WallCrawlRecord& wall = l.rig.player->wallCrawl;
    EXPECT_TRUE(Near(wall.surfaceNormal, c.normal)) << c.what;
    // The z of the point is dropped, as the table gives just x and y.
    EXPECT_TRUE(Near({wall.surfacePoint.x, wall.surfacePoint.y, 0, 0}, c.point)) << c.what;
  }
}

TEST(LimbContacts, ConditionsReadTheClassificationOncePerCheck) {
  const auto bound = [](int32_t entry, zyn::ConditionHandler handler) {
    // The list ends at a record with id 0, and the first record with the wanted id decides.
    for (const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(0).conditions; r->id != 0; ++r) {
      if (r->id == entry) return r->condition == handler;
    }
    return false;
  };
  EXPECT_TRUE(bound(162, &zyn::WallCrawl_CanAttachByContacts));
  EXPECT_TRUE(bound(188, &zyn::WallCrawl_HasContactsOnly));
  LimbRig l;
  // Four limbs on the wall at no speed classify as a hold, so the attach condition is true and the
  // contacts-only one false.
  for (const int32_t e : {kA, kB, kC, kD}) l.probes.elements[e] = Surface({0, 0, 0, 0}, kWall);
  struct Case {
    zyn::ConditionHandler handler;
    uint32_t selector;
    bool negate;
    bool holds;
  };
  // The selector is the answer asked for, 1 for true and 0 for false, and negate flips the
  // outcome. A selector of 2 matches neither, so it fails even on a hold.
  const Case cases[] = {{&zyn::WallCrawl_CanAttachByContacts, 1, false, true},
                        {&zyn::WallCrawl_CanAttachByContacts, 0, false, false},
                        {&zyn::WallCrawl_CanAttachByContacts, 1, true, false},
                        {&zyn::WallCrawl_CanAttachByContacts, 2, false, false},
                        {&zyn::WallCrawl_HasContactsOnly, 1, false, false},
                        {&zyn::WallCrawl_HasContactsOnly, 0, false, true}};
  for (const Case& c : cases) {
    // An empty cache for each row makes the handler classify anew instead of reading an earlier
    // row's answer. The record's id stays 162 for both handlers because they are called directly
    // here.
    zyn::StateControlConditionCache cache = {};
    const zyn::StateControlCondition cond = test::ConditionRecord(162, c.selector, c.negate);
    EXPECT_EQ(c.handler(l.rig.sc, &cache, &cond), c.holds) << c.selector << c.negate;
  }
  // Within one check the cached value stands though the limbs let go.
  zyn::StateControlConditionCache cache = {};
  const zyn::StateControlCondition cond = test::ConditionRecord(162, 1);
  ASSERT_TRUE(zyn::WallCrawl_CanAttachByContacts(l.rig.sc, &cache, &cond));
  l.probes.elements.clear();
  EXPECT_TRUE(zyn::WallCrawl_CanAttachByContacts(l.rig.sc, &cache, &cond));
  // The cached value belongs to one check stamp; moving the stamp on makes the next call classify
  // again and see that the limbs are gone.
  ++l.rig.sc->checkStamp;
  EXPECT_FALSE(zyn::WallCrawl_CanAttachByContacts(l.rig.sc, &cache, &cond));
}

// The surface flags the collision models would give: one word for every static hit, one for
// every body.
class FlagSurfaces final : public zyn::RayHitSurfaces {
 public:
  // The hit is ignored, so a row's flags apply wherever a ray lands.
  uint32_t StaticFlags(const zyn::RayHit&) override { return staticFlags; }
  uint32_t DynamicFlags(const zyn::RayHit&) override { return dynamicFlags; }
  uint32_t staticFlags = 0, dynamicFlags = 0;
};

// Her crawl bone (none: her origin, facing -y) flies at 10 a frame; 3 frames on it lies 30
// further along -y. A body's wall faces her 20 away, from z = 10 up to 110; the rays run 50
// and 80 up (or 5 up, down into the static floor).
TEST(CrawlAhead, BothRaysMustFindASurfaceSheMayCrawlOn) {
  struct Case {
    const char* what;
    bool wall;
    float height;           // both rays' height
    uint8_t steepness;      // degrees; 0: no surface is steep enough
    // The bits differ between the two words. 128 marks a body for crawling, while for a static hit
    // 0x400 does that and 0x80 marks against it. With both set, 0x480, the mark for crawling wins.
    uint32_t staticFlags, dynamicFlags;
    // 0x10 rules out the crawl ahead even at a good wall; 0x20 does not.
    uint32_t jumpFlags;     // the candidate's jump record; 0: none
    float verticalSpeed;
    bool holds;
  };
  const Case cases[] = {
      {"a steep wall ahead", true, 50.0f, 60, 0, 0, 0, 0.0f, true},
      {"nothing ahead", false, 50.0f, 60, 0, 0, 0, 0.0f, false},
      {"a wall not steep enough", true, 50.0f, 0, 0, 0, 0, 0.0f, false},
      {"a body marked for crawling, whatever its steepness", true, 50.0f, 0, 0, 128, 0, 0.0f, true},
      {"a jump that takes no crawl ahead", true, 50.0f, 60, 0, 0, 0x10, 0.0f, false},
      {"a jump with other flags", true, 50.0f, 60, 0, 0, 0x20, 0.0f, true},
      {"falling too fast", true, 50.0f, 60, 0, 0, 0, -20.0f, false},
      {"the level floor", false, 5.0f, 60, 0, 0, 0, 0.0f, false},
      {"the floor marked for crawling", false, 5.0f, 60, 0x400, 0, 0, 0.0f, true},
      {"the floor marked against crawling too", false, 5.0f, 60, 0x480, 0, 0, 0.0f, true},
  };
  for (const Case& c : cases) {
    CrawlTuning t = LimbRig::Tuning();
    // Replaces the low byte and writes the facing limit of 90 back into the high one.
    t.Word16(2500, static_cast<uint16_t>(c.steepness | (90u << 8)));
    t.Float(2488, c.height);
    // Rows at 50 send the second ray at 80, and both meet the wall between z = 10 and 110. Rows at
    // 5 put both rays at the same height, to reach the floor.
    t.Float(2492, c.height == 50.0f ? 80.0f : c.height);
    t.Word16(2496, 3);
    ActivityRig rig(t.Floats());
    rig.hero->rotation = {0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault};
    test::RayWorld rays;
    // The near face is at y = -20 and the point 3 frames on at y = -30, so the rays reach 10 past
    // the face.
    if (c.wall) rays.AddBox({0, -25, 60, 0}, {50, 5, 50, 0}, nullptr);
    rays.Settle();
    FlagSurfaces flags;
    flags.staticFlags = c.staticFlags;
    flags.dynamicFlags = c.dynamicFlags;
    // Declared after flags, so the service is released before the object it refers to is
    // destroyed.
    zyn::ScopedService<zyn::RayHitSurfaces> use(zyn::RayHitSurfacesSlot(), flags);
    zyn::MarkupKindTuning jump = {};
    jump.flags = c.jumpFlags;
    if (c.jumpFlags != 0) rig.player->candidateTarget.jumpRecord = &jump;
    // Given in her own frame: 10 forward becomes 10 along -y, since she faces that way.
    rig.player->candidateTarget.candidateVelocity = {0, 10, 0, 0};
    rig.SetBodyVelocity({0, 0, c.verticalSpeed, 0});
    EXPECT_EQ(zyn::WallCrawl::ProbeAttachAhead(*rig.player), c.holds) << c.what;
  }
}

TEST(CrawlAhead, Condition169ReadsTheProbeOncePerCheck) {
  bool bound = false;
  for (const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(0).conditions; r->id != 0; ++r) {
    if (r->id == 169) bound = r->condition == &zyn::WallCrawl_CanAttachAhead;
  }
  EXPECT_TRUE(bound);
  CrawlTuning t = LimbRig::Tuning();
  t.Float(2488, 50.0f);
  t.Float(2492, 80.0f);
  t.Word16(2496, 3);
  ActivityRig rig(t.Floats());
  rig.player->candidateTarget.candidateVelocity = {0, 10, 0, 0};
  // Held by pointer so that the world can be destroyed halfway through the test.
  auto rays = std::make_unique<test::RayWorld>();
  rays->AddBox({0, -25, 60, 0}, {50, 5, 50, 0}, nullptr);
  rays->Settle();
  zyn::StateControlConditionCache cache = {};
  const zyn::StateControlCondition holds = test::ConditionRecord(169, 1);
  const zyn::StateControlCondition fails = test::ConditionRecord(169, 0);
  EXPECT_TRUE(zyn::WallCrawl_CanAttachAhead(rig.sc, &cache, &holds));
  rays.reset();  // the wall is gone, but within the check the cached value stands
  EXPECT_TRUE(zyn::WallCrawl_CanAttachAhead(rig.sc, &cache, &holds));
  // A new stamp forces one new probe, which finds nothing. The condition asking for true then
  // fails, and the one asking for false holds on that same cached result.
  ++rig.sc->checkStamp;
  EXPECT_FALSE(zyn::WallCrawl_CanAttachAhead(rig.sc, &cache, &holds));
  EXPECT_TRUE(zyn::WallCrawl_CanAttachAhead(rig.sc, &cache, &fails));
}

}  // namespace ledge_queries_test
