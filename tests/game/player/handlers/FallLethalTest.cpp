// Whether her fall kills her: by the height of the fall under way, by a planned jump's landing,
// by the vehicle she rides, and never without health or while her property 632 spares her.
#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/PlayerHelpers.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/FakeFallWorld.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace fall_lethal_test {

// The rows expect 0 or 1 where the check writes her byte, so a 7 still in place shows that it
// returned without writing.
constexpr uint8_t kUntouched = 7;
constexpr float kNone = zyn::TraversalTargetRecord::kNoLandingHeight;

// Her rig with a health component of the given health, her fall started at 1000 above her
// (z 0) with no planned drop, and her lethal-fall byte marked so a write shows.
class FallRig {
 public:
  // With her at z 0, the start at 1000 and the extra at fallHeights[2] zero, the plain measure of
  // the fall is 1000 - 0 + 0 = 1000.
  explicit FallRig(bool withHealth = true, int32_t health = 100) {
    player().fallHeights[0] = 1000.0f;
    player().fallHeights[2] = 0.0f;
    player().lethalFall = kUntouched;
    rig.hero->position = {0, 0, 0, 0};
    // Leaving here keeps placed_ null, which tells the destructor that no component array was set
    // up and nothing has to be removed.
    if (!withHealth) return;
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::AppendHealthData(layout_, {});
    placed_ = std::make_unique<::test::PlacedLayout>(layout_);
    zyn::HealthComponent* component = zyn::CreateHealthComponent(*rig.hero, placed_->As<zyn::HealthData>(0));
    if (component != nullptr) component->currentHealth = health;
  }
  // The hero holds a pointer to flags_, which is destroyed before rig, so the pointer is cleared
  // first. The health components are removed while the data they were created from is still
  // placed.
  ~FallRig() {
    rig.hero->gameFlags = nullptr;
    if (placed_ != nullptr) zyn::HealthComponentArray().RemoveAll();
  }
  // The hero and her candidate target can point at members of this rig, so a copy would leave them
  // pointing into the other object.
  FallRig(const FallRig&) = delete;
  FallRig& operator=(const FallRig&) = delete;

  zyn::Player& player() { return *rig.player; }
  // Bit 1 of the game flags is what marks a fall under way; without this call an unplanned
  // question ends before the heights are looked at.
  void Falling() {
    flags_.gameFlags = 1u << 1;
    rig.hero->gameFlags = &flags_;
  }
  void LiveTarget() { player().candidateTarget.markup = &markup_; }
  bool Ask(bool planned) { return zyn::Player::IsFallLethal(rig.hero, planned); }

  test_activities::ActivityRig rig;
  test_flight::FakeFallWorld world;

 private:
  packer::ByteLayout layout_;
  std::unique_ptr<::test::PlacedLayout> placed_;
  zyn::GameFlagComponent flags_;
  // Declared before markup_, whose initializer takes this block.
  test::MarkupDataBlock block_{{{0, 0, 0}, {1, 0, 0}}};
  zyn::Markup markup_ = test::MarkupOver(block_, 0);
};

TEST(FallLethal, HeightsDamageAndPlannedLandings) {
  struct Case {
    const char* name;
    bool planned, falling, liveTarget;
    float landing, extra, lethalHeight, damage;
    bool answer;
    uint8_t flag;
    float measured;  // the height the fall rule was asked about; -1: not asked
  };
  // An unplanned fall measures 1000 plus the extra: 1000 + 600 = 1600 passes 1500. A planned one
  // starts from the landing: 1000 - 900 + 50 = 150 passes 100, while 1000 - 990 = 10 does not.
  // Damage kills from her full health of 100 upwards, so 99.5 spares her.
  const Case cases[] = {
      {"no fall under way", false, false, false, kNone, 0, 500, 0, false, kUntouched, -1},
      {"fall beyond the lethal height", false, true, false, kNone, 0, 500, 0, true, 1, 1000},
      {"short fall", false, true, false, kNone, 0, 1500, 10, false, 0, 1000},
      {"fall with the extra height", false, true, false, kNone, 600, 1500, 0, true, 1, 1600},
      {"damage as high as her health", false, true, false, kNone, 0, 1500, 100, true, 1, 1000},
      {"damage just under her health", false, true, false, kNone, 0, 1500, 99.5f, false, 0, 1000},
      {"planned with no landing and no target", true, false, false, kNone, 0, 5000, 0, true, 1, -1},
      {"planned landing measured from it", true, false, false, 900, 50, 100, 0, true, 1, 150},
      {"planned safe landing", true, false, false, 990, 0, 100, 0, false, 0, 10},
      {"planned toward a live target: her height", true, false, true, kNone, 0, 5000, 0, false, 0, 1000},
      {"planned landing below the none mark: her height", true, false, false, kNone - 1.0f, 0, 500, 0, true, 1, 1000},
  };
  for (const Case& c : cases) {
    // A new rig for each row marks the byte again and starts with no recorded heights.
    FallRig r;
    r.world.lethalHeight = c.lethalHeight;
    r.world.damage = c.damage;
    r.player().fallHeights[2] = c.extra;
    r.player().candidateTarget.landingHeight = c.landing;
    if (c.falling) r.Falling();
    if (c.liveTarget) r.LiveTarget();
    EXPECT_EQ(r.Ask(c.planned), c.answer) << c.name;
    EXPECT_EQ(r.player().lethalFall, c.flag) << c.name;
    if (c.measured < 0) {
      EXPECT_TRUE(r.world.heights.empty()) << c.name;
    } else {
      // Stops the test before heights[0] is read from an empty list.
      ASSERT_EQ(r.world.heights.size(), 1u) << c.name;
      EXPECT_FLOAT_EQ(r.world.heights[0], c.measured) << c.name;
    }
  }
}

TEST(FallLethal, RiddenVehicleDecidesByItsDrop) {
  struct Case {
    const char* name;
    bool record, airborne;
    float bodyZ;
    bool answer;
    uint8_t flag;
  };
  // From the start at 1000, a body at 300 has dropped 700, more than the 600 allowed; at 500 it
  // has dropped 500. On the ground or without a record the byte keeps its mark.
  const Case cases[] = {
      {"airborne past its lethal drop", true, true, 300, true, 1},
      {"airborne within its drop", true, true, 500, false, 0},
      {"on the ground", true, false, 0, false, kUntouched},
      {"no vehicle record", false, true, 0, false, kUntouched},
  };
  for (const Case& c : cases) {
    FallRig r;
    r.Falling();
    r.world.lethalHeight = 0;  // her own fall would be lethal: the vehicle decides
    r.world.rides = true;
    r.world.vehicle = {c.record, c.airborne, c.bodyZ, 600.0f};
    EXPECT_EQ(r.Ask(false), c.answer) << c.name;
    EXPECT_EQ(r.player().lethalFall, c.flag) << c.name;
    EXPECT_TRUE(r.world.heights.empty()) << c.name;
  }
}

// Entry 89's apex tracking runs her fall check for the fall under way each frame.
TEST(FallLethal, TheApexTrackingRunsHerFallCheck) {
  // One rig serves both updates: 1000 passes 500 and writes 1, then falls short of 1500 and must
  // write 0 over it.
  FallRig r;
  r.world.lethalHeight = 500;
  r.Falling();
  zyn::Fall_TrackApex_Update(r.rig.sc);
  EXPECT_EQ(r.player().lethalFall, 1);
  r.world.lethalHeight = 1500;
  zyn::Fall_TrackApex_Update(r.rig.sc);
  EXPECT_EQ(r.player().lethalFall, 0);
}

// The two refusals differ in the byte: without health it is left alone, while property 632 has it
// written as 0. The planned question with no landing would otherwise be lethal, so it is the
// stricter one to ask.
TEST(FallLethal, NoHealthOrSparedIsNeverLethal) {
  {
    FallRig r(false);
    r.Falling();
    r.world.lethalHeight = 0;
    EXPECT_FALSE(r.Ask(true));
    EXPECT_EQ(r.player().lethalFall, kUntouched);
  }
  {
    FallRig r;
    r.Falling();
    r.world.lethalHeight = 0;
    r.rig.SetBool(632, true);
    EXPECT_FALSE(r.Ask(true));
    EXPECT_EQ(r.player().lethalFall, 0);
  }
  EXPECT_FALSE(zyn::Player::IsFallLethal(nullptr, true));
}

}  // namespace fall_lethal_test
