// The traversal limb targets: the markup's closest point with the turned offset, the ladder
// rung by the bone's height with the two tuning bones placed apart, the moving edge's feet
// with and without an air attach, the zero target off a markup without the moving-edge flag,
// and the targets kept without a target markup.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/statics/Service.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/climb/LimbTargets.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/world/PlayerMarkupReads.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/climb/LadderMarkups.h"

namespace limb_targets_test {

using test_activities::ActivityRig;
using test_activities::Near;
namespace lt = zyn::LimbTarget;

float Bits(int32_t n) {
  float f;
  std::memcpy(&f, &n, sizeof f);
  return f;
}

class DynamicFlagReads final : public zyn::PlayerMarkupReads {
 public:
  bool DynamicFlags(const zyn::Markup&, uint32_t* word) override {
    *word = flags;
    return true;
  }
  bool StaticFlags(const zyn::Markup&, uint32_t*, uint32_t*) override { return false; }
  uint64_t ReservationTime(const zyn::Markup&) override { return 0; }
  bool OwnerDataFlag1(const zyn::Instance&) override { return false; }
  uint64_t SessionTimeMs() override { return 0; }
  uint32_t flags = 0x40000000;
};

const zyn::Vector3 kKept = {7, 7, 7, 0};

zyn::LimbTargetLock Lock(int32_t bone, uint16_t id, const zyn::Vector3& at, const zyn::Vector3& offset = {}) {
  return {bone, id, at, offset, kKept};
}

TEST(LimbTargets, MarkupClosestPointAddsTheOffset) {
  ActivityRig rig;
  test::MarkupDataBlock block({{0, 0, 100, 0}, {100, 0, 100, 0}});
  zyn::Markup ledge = test::MarkupOver(block, 0);
  const zyn::LimbTargetLock lock = Lock(3, 42, {130, 20, 90, 0}, {0, 0, 5, 0});
  EXPECT_TRUE(Near(lt::MarkupClosestPoint(*rig.player, lock), kKept));  // no target: kept
  rig.player->markup = &ledge;
  EXPECT_TRUE(Near(lt::MarkupClosestPoint(*rig.player, lock), {100, 0, 105, 0}));  // clamped to the end
}

TEST(LimbTargets, LadderRungByTheBonesHeight) {
  ActivityRig rig({{2308, 20.0f}, {964, Bits(12)}, {984, Bits(13)}, {2356, 3.0f}, {2348, 4.0f}, {2352, 6.0f}});
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock block = test_climb::LadderBlock();
  zyn::Markup ladder = test::MarkupOver(block, 0);
  const zyn::Vector3 bone = {10, -20, 262, 0};  // nearest rung 2, at z 260
  EXPECT_TRUE(Near(lt::LadderRung(*rig.player, Lock(12, 42, bone)), kKept));  // no target: kept
  rig.player->markup = &ladder;
  EXPECT_TRUE(Near(lt::LadderRung(*rig.player, Lock(12, 42, bone)), {10, 0, 263, 0}));
  EXPECT_TRUE(Near(lt::LadderRung(*rig.player, Lock(13, 43, bone)), {10, 0, 263, 0}));
  EXPECT_TRUE(Near(lt::LadderRung(*rig.player, Lock(5, 59, bone)), {10, 4, 266, 0}));
  // Past the rung's ends the point is clamped to the rails.
  EXPECT_TRUE(Near(lt::LadderRung(*rig.player, Lock(12, 42, {90, -20, 255, 0})), {40, 0, 263, 0}));
}

TEST(LimbTargets, MovingEdgeFeet) {
  ActivityRig rig;
  rig.p.rig.ownerSide.hasAnimation = true;
  DynamicFlagReads reads;
  zyn::ScopedService<zyn::PlayerMarkupReads> useReads(zyn::PlayerMarkupReadsSlot(), reads);
  test::MarkupDataBlock block({{0, 0, 0, 0}, {100, 0, 0, 0}, {200, 0, 0, 0}, {300, 0, 0, 0}});
  zyn::Markup walk = test::MarkupOver(block, 0);
  test::MarkupDataBlock beside({{300, 0, 0, 0}, {300, 100, 0, 0}, {300, 200, 0, 0}});
  zyn::Markup next = test::MarkupOver(beside, 0);
  const zyn::Vector3 at = {};
  EXPECT_TRUE(Near(lt::MovingMarkupEdge(*rig.player, Lock(1, 59, at)), {}));  // no target: zero
  rig.player->markup = &walk;
  rig.player->adjacentMarkup = &next;
  rig.player->attachParameter = 1.4f;
  // On her segment (1): the trailing foot at its end, the others at its start.
  EXPECT_TRUE(Near(lt::MovingMarkupEdge(*rig.player, Lock(1, 60, at)), {200, 0, 0, 0}));
  EXPECT_TRUE(Near(lt::MovingMarkupEdge(*rig.player, Lock(1, 59, at)), {100, 0, 0, 0}));

  zyn::GetLedgeState(rig.sc)->airAttach = 1;
  // Not mirrored: u = 1.3; the leading foot 20 in from the end of segment 1, the trailing foot
  // 20 in from the start of segment 2; other locks keep theirs.
  EXPECT_TRUE(Near(lt::MovingMarkupEdge(*rig.player, Lock(1, 59, at)), {180, 0, 0, 0}));
  EXPECT_TRUE(Near(lt::MovingMarkupEdge(*rig.player, Lock(1, 60, at)), {220, 0, 0, 0}));
  EXPECT_TRUE(Near(lt::MovingMarkupEdge(*rig.player, Lock(1, 42, at)), kKept));
  // On the last segment the trailing foot goes onto the markup beside.
  rig.player->attachParameter = 2.5f;
  EXPECT_TRUE(Near(lt::MovingMarkupEdge(*rig.player, Lock(1, 60, at)), {300, 20, 0, 0}));
  // Mirrored at the first segment the leading foot goes onto the markup beside's last one.
  rig.p.rig.ownerSide.layers[0].SetFlag20(true);
  rig.player->attachParameter = 0.5f;
  EXPECT_TRUE(Near(lt::MovingMarkupEdge(*rig.player, Lock(1, 59, at)), {300, 180, 0, 0}));
  EXPECT_TRUE(Near(lt::MovingMarkupEdge(*rig.player, Lock(1, 60, at)), {20, 0, 0, 0}));

  reads.flags = 0;  // without the moving-edge flag: zero
  EXPECT_TRUE(Near(lt::MovingMarkupEdge(*rig.player, Lock(1, 60, at)), {}));
}

}  // namespace limb_targets_test
