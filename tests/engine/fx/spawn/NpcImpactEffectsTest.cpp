/*
 * Checks which effect a melee hit on an NPC starts. The punch and the struck surface are looked up
 * in the NPC's effect table first, and the fallback id of the impact is used when the table has no
 * pair for that surface.
 */
#include "engine/fx/spawn/NpcImpactEffects.h"

#include <gtest/gtest.h>

#include "engine/fx/FXComponent.h"
#include "engine/fx/spawn/EffectTable.h"
#include "engine/fx/spawn/FXInstance.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kImpactSetId = 7430;
constexpr uint32_t kStoneDustId = 7431;
constexpr uint32_t kDefaultImpactId = 7432;
constexpr uint32_t kPunchEffect = 3;
constexpr uint32_t kStoneSurface = 1;
constexpr uint32_t kMudSurface = 2;

class NpcImpactEffectsTest : public SpawnTest {
 protected:
  NpcImpactEffectsTest() {
    // The object's default set is filled in before any NPC is born from it.
    object_.defaultEffectSet = PlaceSet(kImpactSetId);
    PlaceEffect(kStoneDustId, {{.frame = 50}});
    PlaceEffect(kDefaultImpactId, {{.frame = 50}});
  }
  /// The effect started, or 0.
  int32_t Struck(uint32_t surface, uint32_t fallback) {
    Instance& npc = Born(1, &object_);
    // The table belongs to the NPC's effect component and has to be set before the impact, which
    // looks the surface up in it.
    FXComponent::Of(&npc)->SetEffectTable(&table_);
    effects_.PlayMeleeImpact(npc, {kPunchEffect, surface, fallback, {4.0f, 5.0f, 6.0f, 0.0f}});
    const auto* fx = static_cast<const FXInstance*>(GetEffectList());
    // An empty list means that no effect was started, which the tests see as 0.
    if (fx == nullptr) return 0;
    EXPECT_EQ(fx->owner, &npc);
    EXPECT_EQ(fx->params.position.z, 6.0f);
    return fx->effectId;
  }

  NpcImpactEffects effects_;
  ObjectData object_;
  // The table points to the entries and the entries to the pairs, so all three are members and
  // live as long as the fixture.
  const EffectTablePair pairs_[1] = {{kStoneSurface, kStoneDustId}};
  const EffectTableEntry entries_[1] = {{kPunchEffect, pairs_, 1}};
  const EffectTable table_ = {entries_, 1};
};

TEST_F(NpcImpactEffectsTest, TheTablesEffectForTheSurfaceComesFirst) {
  EXPECT_EQ(Struck(kStoneSurface, kDefaultImpactId), static_cast<int32_t>(kStoneDustId));
}

TEST_F(NpcImpactEffectsTest, ASurfaceTheTableLacksTakesTheDefaultImpact) {
  EXPECT_EQ(Struck(kMudSurface, kDefaultImpactId), static_cast<int32_t>(kDefaultImpactId));
}

// A fallback of 0 means no effect, not an effect with the id 0.
TEST_F(NpcImpactEffectsTest, NoDefaultImpactStartsNothing) { EXPECT_EQ(Struck(kMudSurface, 0), 0); }

}  // namespace
}  // namespace zyn::test
