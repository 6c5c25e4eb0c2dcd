// The navigation area of a character: asked of the middleware at the character's position.

#include <gtest/gtest.h>

#include "bfx/AIMiddleware.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/npc/CharacterNavArea.h"

namespace {

/// Names area 7 under any position and keeps what it was asked.
class FakeNavigation final : public zyn::AIMiddleware {
 public:
  void StartEngineSide(zyn::AITypeRegistration) override {}
  void FinishStart() override {}
  void Step(float) override {}
  void GetNavAreaAtPosition(bfx::AreaHandle* out, const zyn::Vector3& position, uint32_t queryIndex,
                            float heightRange) override {
    ++asked;
    asked_position = position;
    asked_query = queryIndex;
    asked_range = heightRange;
    out->areaId = 7;
  }
  int asked = 0;
  zyn::Vector3 asked_position = {};
  uint32_t asked_query = 0;
  float asked_range = 0.0f;
};

TEST(CharacterNavAreaTest, AskedAtTheCharactersPositionOrNone) {
  FakeNavigation navigation;
  zyn::ScopedService<zyn::AIMiddleware> use(zyn::AIMiddlewareSlot(), navigation);
  bfx::AreaHandle area;
  area.areaId = 3;
  zyn::GetCharacterNavArea(&area, nullptr, 1);
  EXPECT_FALSE(area.IsSet()) << "no character: no area";
  EXPECT_EQ(navigation.asked, 0);

  zyn::Instance npc;
  npc.flags = zyn::Instance::kNpcFlag;
  npc.position = {4.0f, 5.0f, 6.0f, 0.0f};
  zyn::GetCharacterNavArea(&area, &npc, 2);
  EXPECT_EQ(area.areaId, 7u);
  EXPECT_EQ(navigation.asked_position.y, 5.0f);
  EXPECT_EQ(navigation.asked_query, 2u);
  EXPECT_EQ(navigation.asked_range, zyn::kCharacterNavAreaHeightRange);
}

TEST(CharacterNavAreaTest, TheLeastMiddlewareFindsNoArea) {
  zyn::Instance npc;
  bfx::AreaHandle area;
  area.areaId = 3;
  zyn::GetCharacterNavArea(&area, &npc, 0);
  EXPECT_FALSE(area.IsSet());
}

}  // namespace
