// The game's render side makes listed skin overlays keyed by the object's colour bytes: a
// channel names a layer key and a slot a body region (-1 for all of them).
#include "game/shell/objectmodel/GameRenderNeighbour.h"

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/components/DynObj.h"
#include "game/components/SkinOverlay.h"
#include "game/components/neighbours/RenderNeighbour.h"

namespace zyn {
namespace game_render_neighbour_test {

class GameRenderNeighbourTest : public testing::Test {
 protected:
  GameRenderNeighbourTest() { InstallGameRenderNeighbour(); }
  ~GameRenderNeighbourTest() override { RenderNeighbourSlot().Install(previous_); }

  RenderNeighbour& previous_ = RenderNeighbourSlot().Get();
};

TEST_F(GameRenderNeighbourTest, ChannelsAreLayerKeysAndSlotsAreRegions) {
  struct Case {
    uint32_t channel;
    int32_t slot;
    int32_t layer;        // the layer that takes the value, -1 none
    int32_t firstRegion;  // the regions that take it
    int32_t lastRegion;
  };
  const uint8_t colours[4] = {128, 96, 64, 255};
  const Case cases[] = {
      {128, 3, 0, 3, 3},   // one region of the first key's layer
      {255, -1, 3, 0, 10}, // every region
      {64, 10, 2, 10, 10}, // the last region
      {64, 11, -1, 0, -1}, // past the regions: refused
      {7, -1, -1, 0, -1},  // a key no layer has
  };
  RenderNeighbour& render = GetRenderNeighbour();
  for (const Case& c : cases) {
    Instance deer;
    SkinOverlay* overlay = render.CreateSkinOverlay(deer, 0, colours);
    ASSERT_NE(overlay, nullptr);
    render.SetSkinOverlayChannel(*overlay, c.channel, c.slot, 0.5f);
    for (uint32_t region = 0; region < SkinOverlay::kRegions; ++region) {
      for (uint32_t layer = 0; layer < SkinOverlay::kLayers; ++layer) {
        const bool takes = static_cast<int32_t>(layer) == c.layer && static_cast<int32_t>(region) >= c.firstRegion &&
                           static_cast<int32_t>(region) <= c.lastRegion;
        EXPECT_EQ(overlay->Amount(region, layer), takes ? 0.5f : 0.0f)
            << "channel " << c.channel << " slot " << c.slot << " region " << region << " layer " << layer;
      }
    }
    render.DestroySkinOverlay(overlay);
  }
}

TEST_F(GameRenderNeighbourTest, OverlaysAreSteppedFromTheListUntilDestroyed) {
  DynObj::Update(0.0f);  // what earlier cases destroyed goes now, not in this case's updates
  const uint32_t listed = DynObj::LiveCount(DynObj::kSkinOverlay);
  const uint8_t colours[4] = {1, 2, 3, 4};
  Instance character;
  RenderNeighbour& render = GetRenderNeighbour();
  SkinOverlay* overlay = render.CreateSkinOverlay(character, 0, colours);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), listed + 1);
  ASSERT_TRUE(overlay->Dirty()) << "a new overlay starts reset";
  DynObj::Update(1.0f / 30.0f);
  EXPECT_FALSE(overlay->Dirty()) << "the frame's update stepped it";
  render.DestroySkinOverlay(overlay);
  render.DestroySkinOverlay(nullptr);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), listed + 1) << "released at the next update";
  DynObj::Update(0.0f);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), listed);
}

}  // namespace game_render_neighbour_test
}  // namespace zyn
