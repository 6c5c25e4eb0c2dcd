// The pieces of a multi-piece object: launch and fade timing (zero fade frames, a destroyed
// piece's wait), removal, damage with its filters and damage states, trigger conditions,
// mass sharing and pushes.

#include "game/components/parts/PartList.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/components/parts/PieceDamageModels.h"
#include "game/components/parts/PieceMessages.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace part_list_test {

/// Every instance has an effects component; the fade values set are kept by instance.
class FadeLog final : public RenderNeighbour {
 public:
  SkinOverlay* CreateSkinOverlay(Instance&, uint32_t, const uint8_t[4]) override { return nullptr; }
  void DestroySkinOverlay(SkinOverlay*) override {}
  void SetSkinOverlayChannel(SkinOverlay&, uint32_t, int32_t, float) override {}
  void StopEffects(Instance&, int32_t) override {}
  bool FindEffectFade(Instance& instance, float& fade) override {
    // Indexing the map inserts 0 for an instance it has not seen, so a piece whose fade was never
    // set reads as 0.
    fade = fades[&instance];
    return true;
  }
  void SetEffectFade(Instance& instance, float fade) override { fades[&instance] = fade; }
  std::map<Instance*, float> fades;
};

PieceDefinition Definition(uint16_t untilFade, uint16_t fadeFrames, uint16_t hitPoints) {
  PieceDefinition definition = {};
  definition.framesUntilFade = untilFade;
  definition.fadeFrames = fadeFrames;
  definition.hitPoints = hitPoints;
  definition.takesDamage = 1;
  definition.destroyedAnim = 255;
  return definition;
}

class PartListTest : public testing::Test {
 protected:
  PartListTest() {
    ConstructRigidbodyComponentArray();
    list_ = {};
    // The spheres weigh 1, 2 and 3 with radius 1, which gives the mass test a total of 6 and
    // inertias of 0.4 times the mass.
    for (uint32_t i = 0; i < 3; ++i) {
      Instance& piece = scene_.world.Add(10 + i);
      list_.pieces[i] = &piece;
      bodies_[i] = {};
      MassProperties mass = {};
      mass.SetSphere(static_cast<float>(i + 1), 1.0f);
      bodies_[i].SetMassProperties(mass);
      // The bodies are members of the fixture and the components only point at them, so the
      // destructor clears these pointers before the array is constructed again.
      CreateRigidbodyComponent(piece, nullptr)->body = &bodies_[i];
    }
    list_.count = 3;
  }
  ~PartListTest() override {
    for (Instance* piece : list_.pieces) {
      // Tests that remove pieces leave null slots behind, and slots past the count are null from
      // the start.
      if (piece != nullptr) FindRigidbodyComponent(piece)->body = nullptr;
    }
    ConstructRigidbodyComponentArray();
  }
  void Launch(std::span<const PieceDefinition> definitions, uint32_t now) {
    SetAllPiecesLaunched(list_, definitions, now);
    // Hit points are written after the launch, so nothing the launch does to the records can
    // overwrite them. The span needs at least as many definitions as the list has pieces.
    for (uint32_t i = 0; i < list_.Size(); ++i) list_.records[i].hitPoints = static_cast<int16_t>(definitions[i].hitPoints);
  }

  ::test::FamilyScene scene_;
  FadeLog fades_;
  ScopedService<RenderNeighbour> useFades_{RenderNeighbourSlot(), fades_};
  PhysicsBody bodies_[3];
  PartList list_;
};

TEST_F(PartListTest, ALaunchedPieceWaitsFadesAndIsRemoved) {
  const PieceDefinition definitions[] = {Definition(30, 3, 10), Definition(0, 3, 10), Definition(3, 3, 10)};
  Launch(definitions, 1000);
  // The clock runs in milliseconds at 30 frames a second, so 30 frames from 1000 give 2000 and 3
  // frames give 1100. A time of 0 means that no fade is due.
  EXPECT_EQ(list_.records[0].time, 2000u);  // 30 frames: a second
  EXPECT_EQ(list_.records[1].time, 0u);     // never fades
  EXPECT_EQ(list_.records[2].time, 1100u);
  // Saved because removal clears the slot, while the fade log is keyed by the instance's address.
  Instance* third = list_.pieces[2];
  EXPECT_FALSE(FadePiece(list_, 2, definitions, 1099));
  EXPECT_EQ(list_.records[2].state, PieceState::kLaunched);
  // The call that reaches the due time only switches the state and starts at fade 0; 1099 was one
  // millisecond too early.
  EXPECT_FALSE(FadePiece(list_, 2, definitions, 1100));
  EXPECT_EQ(list_.records[2].state, PieceState::kFading);
  EXPECT_FLOAT_EQ(fades_.fades[third], 0.0f);
  // Three fade frames last 100 ms, so 50 ms after 1100 the fade is 0.5, and at 1200 it is complete
  // and the piece is removed.
  EXPECT_FALSE(FadePiece(list_, 2, definitions, 1150));
  EXPECT_NEAR(fades_.fades[third], 0.5f, 1e-3f);
  EXPECT_TRUE(FadePiece(list_, 2, definitions, 1200));
  EXPECT_EQ(list_.pieces[2], nullptr);
  EXPECT_EQ(list_.records[2].state, PieceState::kRemoved);
  EXPECT_FALSE(FadePiece(list_, 2, definitions, 1300));  // an empty slot stays empty
  // Piece 1 has a due time of 0, which must not be read as long past, however late the clock.
  EXPECT_FALSE(FadePiece(list_, 1, definitions, 1000000));
}

TEST_F(PartListTest, ADestroyedPieceWithoutFadeFramesGoesOnTheNextUpdate) {
  const PieceDefinition definitions[] = {Definition(0, 0, 10), Definition(60, 30, 10), Definition(0, 0, 10)};
  Launch(definitions, 0);
  DestroyPiece(list_.records[0], definitions[0], *list_.pieces[0], 500);
  EXPECT_EQ(list_.records[0].state, PieceState::kFading);
  // With 0 fade frames there is no duration to divide by, so the piece goes at the very time it
  // was destroyed.
  EXPECT_TRUE(FadePiece(list_, 0, definitions, 500));
  // With a wait: no fade at all until the wait is over, whatever the clock's difference.
  Instance* second = list_.pieces[1];
  DestroyPiece(list_.records[1], definitions[1], *second, 500);
  // 60 frames are 2000 ms, added to the destruction time of 500.
  EXPECT_EQ(list_.records[1].time, 2500u);
  // In unsigned 32-bit arithmetic 600 - 2500 wraps to 4294965396, which would look like a fade
  // long finished. The due time therefore has to be compared before subtracting.
  EXPECT_FALSE(FadePiece(list_, 1, definitions, 600));
  EXPECT_FLOAT_EQ(fades_.fades[second], 0.0f);
  EXPECT_FALSE(FadePiece(list_, 1, definitions, 3000));
  // 500 ms of the 1000 ms that 30 fade frames last.
  EXPECT_NEAR(fades_.fades[second], 0.5f, 1e-3f);
}

TEST_F(PartListTest, PiecesBelowTheKillHeightGoAndTheLastOneSaysSo) {
  list_.pieces[0]->position.z = -50.0f;
  list_.pieces[1]->position.z = 5.0f;
  list_.pieces[2]->position.z = -11.0f;
  // False because piece 1, at 5, is still there. The second call has to step over the two slots
  // emptied here and returns true once nothing is left.
  EXPECT_FALSE(RemovePiecesBelowKillHeight(list_, -10.0f));
  EXPECT_EQ(list_.pieces[0], nullptr);
  EXPECT_NE(list_.pieces[1], nullptr);
  EXPECT_EQ(list_.pieces[2], nullptr);
  list_.pieces[1]->position.z = -20.0f;
  EXPECT_TRUE(RemovePiecesBelowKillHeight(list_, -10.0f));
}

TEST_F(PartListTest, DamageCountsDownHitPointsAndDestroysAtZero) {
  const PieceDefinition definitions[] = {Definition(0, 0, 100), Definition(0, 0, 0), Definition(0, 0, 5)};
  Launch(definitions, 0);
  const PieceDamageSource anyone = {1, 0, 0};
  EXPECT_TRUE(DamagePiece(list_, {30.9f, list_.pieces[0], anyone}, definitions, 0));
  EXPECT_EQ(list_.records[0].hitPoints, 70);  // the amount truncated
  // The amount is far beyond any integer type, and converting such a float is undefined in C++, so
  // it has to be limited first. Hit points stop at 0 and do not go negative.
  EXPECT_TRUE(DamagePiece(list_, {1e30f, list_.pieces[0], anyone}, definitions, 0));
  EXPECT_EQ(list_.records[0].hitPoints, 0);
  EXPECT_EQ(list_.records[0].state, PieceState::kFading);
  EXPECT_FALSE(DamagePiece(list_, {1.0f, list_.pieces[0], anyone}, definitions, 0));  // no longer launched
  // A piece of 0 hit points dies at the first hit, with no share to divide by.
  EXPECT_TRUE(DamagePiece(list_, {0.5f, list_.pieces[1], anyone}, definitions, 0));
  // The hit of 0.5 truncates to 0 points, yet it still destroys a piece that has none left.
  EXPECT_EQ(list_.records[1].state, PieceState::kFading);
  // Pieces that take no damage, or strangers, are refused.
  PieceDefinition tough[] = {definitions[0], definitions[1], definitions[2]};
  tough[2].takesDamage = 0;
  EXPECT_FALSE(DamagePiece(list_, {1.0f, list_.pieces[2], anyone}, tough, 0));
  EXPECT_FALSE(DamagePiece(list_, {1.0f, nullptr, anyone}, definitions, 0));
  // Both refusals above leave the hit points untouched.
  EXPECT_EQ(list_.records[2].hitPoints, 5);
}

TEST(PieceDamageStatesTest, TheFirstStateInListOrderThatTheHitCrossesWins) {
  // Thresholds are percentages, while the hit points before and after are shares from 0 to 1. A
  // state is crossed when its threshold is below the share before and at or above the share after.
  const PieceDamageState states[] = {{75.0f, 1, 255}, {50.0f, 2, 255}, {25.0f, 3, 255}};
  struct Case {
    float before, after;
    int32_t expected;  // index, -1 none
  };
  const Case cases[] = {{1.0f, 0.4f, 0},  // crosses 75 and 50 at once: the first listed
                        {0.7f, 0.4f, 1},
                        {0.75f, 0.6f, -1},  // 0.75 is not below before
                        {0.8f, 0.75f, 0},   // but is at after
                        {0.3f, 0.29f, -1},
                        {0.0f, 0.0f, -1}};
  for (const Case& c : cases) {
    const PieceDamageState* found = FindCrossedDamageState(states, c.before, c.after);
    // The result points into the states array, so subtracting the array's start gives its index.
    EXPECT_EQ(found == nullptr ? -1 : static_cast<int32_t>(found - states), c.expected) << c.before << " " << c.after;
  }
}

// Static so that the filter's 32-bit word can name them.
const uint32_t g_listedSources[] = {42, 43};

TEST(PieceDamageFilterTest, SourcesAreListedOrMatchedByKindAndOrigin) {
  constexpr uint32_t kCharacter = 0x8, kObject = 0x10;
  PieceDamageFilter filter = {2, g_listedSources, PieceDamageFilter::kCharacterKind3 | PieceDamageFilter::kObjectKind4};
  struct Case {
    PieceDamageSource source;
    bool expected;
  };
  // Source 42 is accepted through the list despite its unmatched kind 9. Unlisted, kind 3 passes
  // only as a character and kind 4 only as an object; kind 2 has no flag and fails with both
  // origins set.
  const Case cases[] = {{{42, 9, 0}, true},          {{7, 3, kCharacter}, true}, {{7, 3, kObject}, false},
                        {{7, 4, kObject}, true},     {{7, 4, kCharacter}, false}, {{7, 2, kCharacter | kObject}, false},
                        {{7, 0, 0}, false}};
  for (const Case& c : cases) EXPECT_EQ(AcceptsDamage(&filter, c.source), c.expected) << c.source.id << " " << c.source.kind;
  filter.flags = PieceDamageFilter::kListedOnly | PieceDamageFilter::kCharacterKind3;
  EXPECT_TRUE(AcceptsDamage(&filter, {43, 3, kCharacter}));
  // Listed-only does not shut out every unlisted source: id 7 passes with kind 0 but is refused
  // with kind 3, even though the kind 3 flag is set.
  EXPECT_TRUE(AcceptsDamage(&filter, {7, 0, kCharacter}));
  EXPECT_FALSE(AcceptsDamage(&filter, {7, 3, kCharacter}));
  EXPECT_TRUE(AcceptsDamage(nullptr, {7, 3, 0}));
}

TEST(TriggerConditionTest, HitsArmByKindOriginAndStrength) {
  TriggerDefinition trigger = {};
  // The player flags take one bit per kind, so shifting the kind 0 flag by 2 gives kind 2. Kind 3
  // stays unset and is refused even when the hit is by a player.
  trigger.flags = TriggerDefinition::kContact | (TriggerDefinition::kPlayerKind0 << 2) | TriggerDefinition::kAnyoneKind6;
  trigger.secondFlags = TriggerDefinition::kPlayerKind13;
  trigger.firstThreshold = 2.0f;
  trigger.secondThreshold = 5.0f;
  const Vector3 small = {1.0f, 0.0f, 0.0f, 0.0f};
  const Vector3 large = {0.0f, 6.0f, 0.0f, 0.0f};
  struct Case {
    TriggerHit hit;
    bool expected;
  };
  // Kind 10 is judged by strength, and one vector over its own threshold is enough: 6 exceeds both
  // 2 and 5, while 1 exceeds neither. Kinds 2 and 13 need a player; kind 6 does not.
  const Case cases[] = {{{10, false, small, small}, false}, {{10, false, large, small}, true},
                        {{10, false, small, large}, true},  {{2, true, {}, {}}, true},
                        {{2, false, {}, {}}, false},        {{3, true, {}, {}}, false},
                        {{13, true, {}, {}}, true},         {{13, false, {}, {}}, false},
                        {{6, false, {}, {}}, true},         {{7, true, {}, {}}, false}};
  for (const Case& c : cases) EXPECT_EQ(TriggerAccepts(trigger, c.hit), c.expected) << c.hit.kind << c.hit.byPlayer;
  trigger.flags = 0;
  // Both vectors are over their thresholds, but with the contact flag cleared strength no longer
  // counts.
  EXPECT_FALSE(TriggerAccepts(trigger, {10, false, large, large}));
}

TEST_F(PartListTest, TheTotalMassIsSharedInTheSameRatios) {
  EXPECT_FLOAT_EQ(TotalPieceMass(list_), 6.0f);
  // The factor is 12 / 6 = 2, so masses 1, 2 and 3 become 2, 4 and 6, and the inertia must grow by
  // the same factor.
  SetTotalPieceMass(list_, 12.0f);
  EXPECT_FLOAT_EQ(bodies_[0].mass, 2.0f);
  EXPECT_FLOAT_EQ(bodies_[2].mass, 6.0f);
  EXPECT_FLOAT_EQ(bodies_[2].inertia.m[0][0], 0.4f * 6.0f);
  EXPECT_FLOAT_EQ(TotalPieceMass(list_), 12.0f);
  for (PhysicsBody& body : bodies_) body.mass = 0.0f;
  SetTotalPieceMass(list_, 12.0f);  // nothing to share: no division by a total of 0
  EXPECT_EQ(TotalPieceMass(list_), 0.0f);
}

TEST_F(PartListTest, PushesNearZeroDoNothingAndOthersWakeTheBody) {
  PhysicsBody& body = bodies_[0];
  body.Sleep();
  body.linearVelocity = {};
  const Vector3 tiny = {0.00001f, -0.00001f, 0.0f, 0.0f};
  // Components of 0.00001 count as zero, so the sleeping body is neither moved nor woken.
  ApplyPieceImpulse(*list_.pieces[0], {tiny, tiny, tiny, tiny, 0});
  EXPECT_TRUE(body.IsAsleep());
  EXPECT_EQ(body.linearVelocity.x, 0.0f);
  // Kind 7 with no material to scale by pushes in full.
  EXPECT_EQ(PieceMaterialFactor(*list_.pieces[0]), 1.0f);
  ApplyPieceImpulse(*list_.pieces[0], {{}, {2.0f, 0.0f, 0.0f, 0.0f}, {}, {}, 7});
  EXPECT_FALSE(body.IsAsleep());
  EXPECT_FLOAT_EQ(body.linearVelocity.x, 2.0f);  // mass 1
}

TEST_F(PartListTest, MessagesNamePiecesOnlyWithinTheList) {
  PieceDefinition definitions[] = {Definition(0, 0, 10), Definition(0, 0, 10), Definition(0, 0, 10)};
  // The ids are 7, 6 and 5 for slots 0, 1 and 2, so no id equals its slot and using an id as an
  // index would not find the piece.
  for (uint32_t i = 0; i < 3; ++i) definitions[i].pieceId = static_cast<uint8_t>(7 - i);
  Launch(definitions, 0);
  // By id: slot 7 does not exist, so the list is searched.
  const PieceFound five = FindPieceById(list_, 5, definitions);
  EXPECT_EQ(five.piece, list_.pieces[2]);
  EXPECT_EQ(five.record, &list_.records[2]);
  EXPECT_EQ(FindPieceById(list_, 9, definitions).piece, nullptr);
  // Destroy by index, only a launched piece and only an index in the list.
  SetPieceDestroyedByMessage(list_, 1, definitions, 100);
  EXPECT_EQ(list_.records[1].state, PieceState::kFading);
  // Covers the indices just outside the list on both sides as well as distant ones; none may touch
  // a record.
  for (int32_t index : {-1, 3, 28, 1000}) SetPieceDestroyedByMessage(list_, index, definitions, 100);
  EXPECT_EQ(list_.records[0].state, PieceState::kLaunched);
  // Sleep and wake every body; remove by index.
  SetPiecePhysicsAwake(list_, false);
  EXPECT_TRUE(bodies_[2].IsAsleep());
  SetPiecePhysicsAwake(list_, true);
  EXPECT_FALSE(bodies_[2].IsAsleep());
  // Removal must reject indices outside the list in the same way, before the valid index 0 empties
  // its slot.
  RemovePieceByMessage(list_, 40);
  RemovePieceByMessage(list_, -2);
  EXPECT_NE(list_.pieces[0], nullptr);
  RemovePieceByMessage(list_, 0);
  EXPECT_EQ(list_.pieces[0], nullptr);
  // A damage state the definition does not have is ignored (no states here).
  SetPieceDamageModel(list_, -1, 0, definitions);
  // Nothing is compared afterwards: the test is that both calls return without using a state that
  // does not exist.
  SetPieceDamageModel(list_, 99, 0, definitions);
}

}  // namespace part_list_test
}  // namespace zyn
