/*
 * Checks that an instance's effects component turns a table index or a table key, together with a
 * sub-key, into a spawned effect, and that the plain lookup in the same table gives the effect's
 * id or zero. The fixture builds one table of two entries over a placed set and a placed effect,
 * and each test hands that table to the component before asking. A spawn that resolves shows up at
 * the head of the global effect list, and the base fixture frees what is left there.
 */
#include <gtest/gtest.h>

#include "engine/fx/FXComponent.h"
#include "engine/fx/spawn/EffectTable.h"
#include "engine/fx/spawn/FXInstance.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kTableSetId = 7400;
constexpr uint32_t kDustId = 7401;
constexpr uint32_t kImpact = 3;
constexpr uint32_t kStone = 1;
constexpr uint32_t kWood = 2;

class TableEffectsTest : public SpawnTest {
 protected:
  TableEffectsTest() {
    object_.defaultEffectSet = PlaceSet(kTableSetId);
    PlaceEffect(kDustId, {{.frame = 50}});
  }
  // Installs the fixture's table again on every call, so a test that has set a null table must
  // reach the component through FXComponent::Of instead.
  FXComponent& Component(Instance& instance) {
    FXComponent* fx = FXComponent::Of(&instance);
    fx->SetEffectTable(&table_);
    return *fx;
  }

  ObjectData object_;
  const EffectTablePair pairs_[2] = {{kStone, kDustId}, {kWood, 7999}};
  // Index 1 and key kImpact (3) reach the same pairs; entry 0 has key 9 and no pairs, and index 2
  // is just past the end.
  const EffectTableEntry entries_[2] = {{9, nullptr, 0}, {kImpact, pairs_, 2}};
  const EffectTable table_ = {entries_, 2};
  const Vector3 at_ = {1.0f, 2.0f, 3.0f, 0.0f};
  const Matrix frame_ = {};
};

TEST_F(TableEffectsTest, StartsThePairedEffectAtThePlaceAsked) {
  Instance& wall = Born(1, &object_);
  EXPECT_TRUE(Component(wall).SpawnTableEffect(1, kStone, at_, frame_));
  auto* fx = static_cast<FXInstance*>(GetEffectList());
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->owner, &wall);
  EXPECT_EQ(fx->effectId, static_cast<int32_t>(kDustId));
  EXPECT_TRUE(fx->params.Has(EffectSpawnParams::kPosition));
  EXPECT_TRUE(fx->params.Has(EffectSpawnParams::kOrientation));
  EXPECT_EQ(fx->params.position.y, 2.0f);
  EXPECT_TRUE(Component(wall).SpawnTableEffectByKey(kImpact, kStone, at_, frame_));
}

TEST_F(TableEffectsTest, AnswersWhetherTheTableNamedAnEffect) {
  struct Case {
    int32_t index;
    uint32_t subKey;
    bool named;
  };
  Instance& wall = Born(1, &object_);
  for (const Case& c : {Case{1, kWood, true},  // named, though its effect is not loaded
                        Case{1, 5, false}, Case{0, kStone, false}, Case{-1, kStone, false}, Case{2, kStone, false}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(Component(wall).SpawnTableEffect(c.index, c.subKey, at_, frame_), c.named);
  }
  EXPECT_EQ(GetEffectList(), nullptr);  // none of them made an effect
  EXPECT_FALSE(Component(wall).SpawnTableEffectByKey(8, kStone, at_, frame_));
  FXComponent::Of(&wall)->SetEffectTable(nullptr);
  EXPECT_FALSE(FXComponent::Of(&wall)->SpawnTableEffect(1, kStone, at_, frame_));
  EXPECT_FALSE(FXComponent::Of(&wall)->SpawnTableEffectByKey(kImpact, kStone, at_, frame_));
}

TEST_F(TableEffectsTest, AKeyedValueIsThePairsEffectOrZero) {
  Instance& wall = Born(1, &object_);
  const FXComponent* fx = &Component(wall);
  const struct {
    int32_t list;
    uint32_t key;
    uint32_t value;
  } cases[] = {{1, kStone, kDustId}, {1, kWood, 7999}, {1, 5, 0}, {0, kStone, 0}, {-1, kStone, 0}, {2, kStone, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetKeyedEffectValue(fx, c.list, c.key), c.value) << c.list << " " << c.key;
  EXPECT_EQ(GetKeyedEffectValue(nullptr, 1, kStone), 0u);
  FXComponent::Of(&wall)->SetEffectTable(nullptr);
  // The pointer fx still names the component whose table was just cleared, so this tests a
  // component without a table, not a null component.
  EXPECT_EQ(GetKeyedEffectValue(fx, 1, kStone), 0u) << "no lists";
}

}  // namespace
}  // namespace zyn::test
