// The end check of a vertical climb: the end flag within the attach tuning's margins of the
// markup's ends, the blocked flags when the probe above or below her meets a box, a zero reach
// reporting only the end, and nothing for other directions or without a target markup.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/climb/LadderHandlers.h"
#include "game/player/handlers/markup/ClimbEndCheck.h"
#include "game/player/services/world/PlayerClimbMargins.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace climb_end_check_test {

using test_activities::ActivityRig;

// Margins 20 below the top and 10 above the bottom.
class FixedMargins final : public zyn::PlayerClimbMargins {
 public:
  zyn::ClimbMargins Margins(const zyn::Player&, const zyn::Markup&) override { return {20, 10}; }
};

// The two 16-bit reaches (up at 2400, down at 2402) as the one tuning word they share.
float Reaches(uint16_t up, uint16_t down) {
  const uint32_t word = static_cast<uint32_t>(down) << 16 | up;
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

TEST(ClimbEndCheck, EndAndBlockedFlags) {
  constexpr int32_t kUp = zyn::Ladder::kStepUp, kDown = zyn::Ladder::kStepDown;
  struct Case {
    const char* what;
    int32_t direction;
    float z;
    bool box;
    float boxZ;
    uint32_t expected;
  };
  // The climb runs from 100 to 400: it ends at 380 going up and at 110 going down; the probe
  // reaches 50 up and 30 down from 5 behind her.
  const Case cases[] = {
      {"up, below the end", kUp, 300.0f, false, 0.0f, 0},
      {"up, at the end", kUp, 380.0f, false, 0.0f, zyn::Ladder::kStepAtEnd},
      {"up, a box within reach", kUp, 300.0f, true, 330.0f, zyn::Ladder::kStepBlockedAbove},
      {"up, a box beyond reach", kUp, 300.0f, true, 360.0f, 0},
      {"up, at the end and blocked", kUp, 385.0f, true, 410.0f,
       zyn::Ladder::kStepAtEnd | zyn::Ladder::kStepBlockedAbove},
      {"down, at the end", kDown, 110.0f, false, 0.0f, zyn::Ladder::kStepAtEnd},
      {"down, a box within reach", kDown, 200.0f, true, 180.0f, zyn::Ladder::kStepBlockedBelow},
      {"down, a box above her", kDown, 200.0f, true, 230.0f, 0},
      {"another direction", 3, 380.0f, true, 410.0f, 0},
  };
  FixedMargins margins;
  zyn::ScopedService<zyn::PlayerClimbMargins> useMargins(zyn::PlayerClimbMarginsSlot(), margins);
  test::MarkupDataBlock block({{0, 0, 100, 0}, {0, 0, 400, 0}});
  zyn::Markup ladder = test::MarkupOver(block, 0);
  zyn::Instance crate;
  for (const Case& c : cases) {
    ActivityRig rig({{zyn::ClimbEnd::kReachUp, Reaches(50, 30)}});
    test::RayWorld rays;
    if (c.box) rays.AddBox({0.0f, 5.0f, c.boxZ, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, &crate);
    rays.Settle();
    rig.hero->position = {0.0f, 0.0f, c.z, 0.0f};
    EXPECT_EQ(zyn::Climb_EndCheck(rig.sc, c.direction), 0u) << c.what << ": without a target markup";
    rig.player->markup = &ladder;
    EXPECT_EQ(zyn::Climb_EndCheck(rig.sc, c.direction), c.expected) << c.what;
  }
}

TEST(ClimbEndCheck, AZeroReachOnlyReportsTheEnd) {
  FixedMargins margins;
  zyn::ScopedService<zyn::PlayerClimbMargins> useMargins(zyn::PlayerClimbMarginsSlot(), margins);
  test::MarkupDataBlock block({{0, 0, 100, 0}, {0, 0, 400, 0}});
  zyn::Markup ladder = test::MarkupOver(block, 0);
  zyn::Instance crate;
  ActivityRig rig({{zyn::ClimbEnd::kReachUp, Reaches(0, 0)}});
  test::RayWorld rays;
  rays.AddBox({0.0f, 5.0f, 390.0f, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, &crate);
  rays.AddBox({0.0f, 5.0f, 105.0f, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, &crate);
  rays.Settle();
  rig.player->markup = &ladder;
  rig.hero->position = {0.0f, 0.0f, 385.0f, 0.0f};
  EXPECT_EQ(zyn::Climb_EndCheck(rig.sc, zyn::Ladder::kStepUp), zyn::Ladder::kStepAtEnd);
  rig.hero->position = {0.0f, 0.0f, 108.0f, 0.0f};
  EXPECT_EQ(zyn::Climb_EndCheck(rig.sc, zyn::Ladder::kStepDown), zyn::Ladder::kStepAtEnd);
}

}  // namespace climb_end_check_test
