// The player's layer, limb-lock and markup-target property handlers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/core/math/Angles.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupOverrideRecords.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/QuietPlayerServices.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/player/statecontrol/StateValues.h"
#include "tests/support/LowPlacedLayout.h"
#include "tests/support/MarkupFixtures.h"

namespace player_target_properties_test {

using namespace test::state_values;

using zyn::StateControlValue;
namespace props = zyn::player_properties;

TEST(PlayerTargetProperties, TheTransitionHoldByValueAndNothingWhileSetUpFromTheParent) {
  struct Case {
    const char* what;
    StateControlValue value;
    uint8_t holdBefore;
    uint8_t holdAfter;
    uint32_t heldAfter;
  };
  // Each case starts with the remembered value 0 (entry 201 on a clear hold remembers 0).
  const Case cases[] = {
      {"truth true", Truth(11, true), 0, 1, 0},
      {"enumerated 0", Typed(11, StateControlValue::kEnum, 0), 1, 0, 0},
      {"enumerated 1", Typed(11, StateControlValue::kEnum, 1), 0, 1, 0},
      {"enumerated 201 keeps the hold and remembers it", Typed(11, StateControlValue::kEnum, 201), 1, 1, 1},
      {"another value takes the remembered one", Typed(11, StateControlValue::kInt, 7), 1, 1, 1},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kOneController);
    zyn::StateControl& sc = p.Controller(0);
    sc.holdFlag = c.holdBefore;
    props::TransitionHold(&sc, &c.value);
    EXPECT_EQ(sc.holdFlag, c.holdAfter) << c.what;
    EXPECT_EQ(sc.heldLastUpdate, c.heldAfter) << c.what;
  }
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl& sc = p.Controller(0);
  const StateControlValue reset = Typed(11, StateControlValue::kEnum, 201);
  sc.holdFlag = 0;
  props::TransitionHold(&sc, &reset);  // the remembered value back to 0
  // The first case above shows that this same true value sets a clear hold to 1. Here the depth of
  // -1 is what differs, so a hold still at 0 shows the handler left early.
  sc.propertyDepth = -1;
  sc.holdFlag = 0;
  const StateControlValue on = Truth(11, true);
  props::TransitionHold(&sc, &on);
  EXPECT_EQ(sc.holdFlag, 0) << "set up from the control it hangs under: nothing";
}

TEST(PlayerTargetProperties, TheLimbSideAndTheMirrorOfTheFirstLayer) {
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl* sc = &p.Controller(0);
  // 305 swaps the side: 0 has no opposite and stays 0, while the later call with the same value
  // turns 1 into 2.
  const StateControlValue swap = Typed(87, StateControlValue::kEnum, 305);
  props::LimbSide(sc, &swap);
  EXPECT_EQ(p.player->limbSide, 0u) << "a swap of no side stays 0";
  const StateControlValue first = Typed(87, StateControlValue::kEnum, 301);
  props::LimbSide(sc, &first);
  EXPECT_EQ(p.player->limbSide, 1u);
  // The side is 1 at this point, so entry 6 turns the mirror on and entry 7 turns it off. The
  // payload 0 of the second value does not matter to that result.
  const StateControlValue mirror = Truth(6, true);
  props::MirrorByLimbSide(sc, &mirror);
  EXPECT_TRUE(p.rig.ownerSide.layers[0].flag20);
  const StateControlValue reverse = Typed(7, StateControlValue::kInt, 0);
  props::MirrorByLimbSide(sc, &reverse);
  EXPECT_FALSE(p.rig.ownerSide.layers[0].flag20) << "entry 7 is the reverse";
  props::LimbSide(sc, &swap);
  EXPECT_EQ(p.player->limbSide, 2u);
  // A truth value on entry 87 names no side, so even true resets the side to 0.
  const StateControlValue other = Truth(87, true);
  props::LimbSide(sc, &other);
  EXPECT_EQ(p.player->limbSide, 0u);
}

TEST(PlayerTargetProperties, TheControllersLayerRestartsItsDefaultAnimationAndMovesItsWeight) {
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl* sc = &p.Controller(0);
  test::RecordingLayer& layer = p.rig.ownerSide.layers[0];
  const StateControlValue four = {17, StateControlValue::kInt, 4, 0, 0};
  const StateControlValue truth = Truth(17, true);
  // The integer form starts the default animation with 0.25 and the truth form with 0.0, in call
  // order.
  props::DefaultAnimation(sc, &four);
  props::DefaultAnimation(sc, &truth);
  EXPECT_EQ(layer.defaultPlays, (std::vector<float>{0.25f, 0.0f}));
  layer.weight = 0.2f;
  // The weight 2.0 is capped at a target of 1.0. The layer has no rate of its own yet, so the rate
  // comes from the distance left: (1.0 - 0.2) / 10 = 0.08.
  const StateControlValue heavy = {61, StateControlValue::kFloat, 0x40000000u /* 2.0 */, 0, 0};
  props::LayerWeight(sc, &heavy);
  // The payload is unsigned, so -1 is stored as its bit pattern and the handler has to read it
  // back as signed to see a negative weight.
  const StateControlValue negative = {61, StateControlValue::kInt, static_cast<uint32_t>(-1), 0, 0};
  props::LayerWeight(sc, &negative);
  props::LayerWeight(sc, &truth);
  // With a nonzero rate on the layer the computed tenth is not used, and 0.5 is passed on
  // unchanged.
  layer.weightRate = 0.5f;
  props::LayerWeight(sc, &heavy);
  ASSERT_EQ(layer.targetWeights.size(), 2u) << "a negative value and a truth value move nothing";
  EXPECT_EQ(layer.targetWeights[0].first, 1.0f);
  EXPECT_FLOAT_EQ(layer.targetWeights[0].second, 0.08f) << "a tenth of the way from 0.2";
  EXPECT_EQ(layer.targetWeights[1].second, 0.5f) << "the layer's own rate";
}

TEST(PlayerTargetProperties, LimbLocksByIndexListOrTruthAndNothingPastTheLocks) {
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl* sc = &p.Controller(0);
  zyn::GenericLimbLockController a(zyn::LimbLockOwner{}, nullptr), b(zyn::LimbLockOwner{}, nullptr);
  a.Enable();
  b.Enable();
  // The player borrows this local array without owning it, so the pointer and the count are both
  // cleared at the end of the test.
  zyn::GenericLimbLockController* locks[] = {&a, &b};
  p.player->limbLocks = locks;
  p.player->limbLockCount = 2;

  // Type 51 carries a lock index in the payload: index 1 engages b and leaves a alone. Entry 97
  // engages and entry 98 releases.
  const StateControlValue engageSecond = Typed(97, 51, 1);
  props::LimbLocks(sc, &engageSecond);
  EXPECT_FALSE(a.IsEngaged());
  EXPECT_TRUE(b.IsEngaged());
  EXPECT_EQ(sc->limbLockStates[2], 1) << "engaged";
  // Index 7 is not below the count of 2, so the handler must stop before it touches the array.
  const StateControlValue pastTheLocks = Typed(97, 51, 7);
  props::LimbLocks(sc, &pastTheLocks);  // nothing, and no read past the array

  // A list {count 2, indices 0 and 5}: lock 0 engages, index 5 names none.
  packer::ByteLayout bytes;
  // The numbers are 16 bits wide, low byte first: 2, 0 is the count, 0, 0 the first index and 5, 0
  // the second.
  bytes.bytes = {2, 0, 0, 0, 5, 0};
  // The list's address travels in the 32-bit payload. An ordinary stack or heap address could lose
  // its upper half in the cast below.
  const test::LowPlacedLayout list(bytes);
  const StateControlValue byList = Typed(97, 52, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(list.As<uint8_t>(0))));
  props::LimbLocks(sc, &byList);
  EXPECT_TRUE(a.IsEngaged());
  const StateControlValue nullList = Typed(98, 52, 0);
  props::LimbLocks(sc, &nullList);
  EXPECT_TRUE(a.IsEngaged()) << "a null list releases nothing";
  const StateControlValue truthIsNoList = Truth(97, false);
  // Earlier calls left this byte at 1. It is cleared by hand so that a 0 after the call shows the
  // handler did not set it.
  sc->limbLockStates[2] = 0;
  props::LimbLocks(sc, &truthIsNoList);
  EXPECT_EQ(sc->limbLockStates[2], 0) << "a truth value names no locks";

  // Releasing lock 0 by index sets byte 1, the released mark, and leaves b engaged for the release
  // of all locks that follows.
  const StateControlValue releaseOne = Typed(98, 51, 0);
  props::LimbLocks(sc, &releaseOne);
  EXPECT_FALSE(a.IsEngaged());
  EXPECT_EQ(sc->limbLockStates[1], 1);
  EXPECT_EQ(sc->limbLockStates[2], 0) << "the index form leaves the engaged byte as it was";
  const StateControlValue releaseAll = Truth(98, true);
  props::LimbLocks(sc, &releaseAll);
  EXPECT_FALSE(b.IsEngaged());
  EXPECT_EQ(sc->limbLockStates[0], 0);
  EXPECT_EQ(sc->limbLockStates[1], 1);
  EXPECT_EQ(sc->limbLockStates[2], 0) << "the truth form sets the released byte alone";
  // The cached foot locks: 89 releases the first, 91 false the engaged ones.
  p.player->cachedLimbLocks[2] = &a;
  // Cached slots 2 and 3 hold the two feet. The handler for entries 89 and 91 reaches the locks
  // through this cache, not through the limbLocks array.
  p.player->cachedLimbLocks[3] = &b;
  a.Engage();
  b.Engage();
  // Payload 0 picks the first foot, slot 2, so a lets go and b stays engaged until the false value
  // on entry 91.
  const StateControlValue releaseFirstFoot = Typed(89, StateControlValue::kInt, 0);
  props::ReleaseLimbLocks(sc, &releaseFirstFoot);
  EXPECT_FALSE(a.IsEngaged());
  EXPECT_TRUE(b.IsEngaged());
  const StateControlValue bothFeet = Truth(91, false);
  props::ReleaseLimbLocks(sc, &bothFeet);
  EXPECT_FALSE(b.IsEngaged());
  // Both the array pointer and the cached pointers refer to locals that end before the rig, so all
  // of them are cleared here.
  p.player->limbLocks = nullptr;
  p.player->limbLockCount = 0;
  for (auto*& cached : p.player->cachedLimbLocks) cached = nullptr;
}

TEST(PlayerTargetProperties, TheMovementTuningBlockIsCopiedFromAPointerAndNothingFromNull) {
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl* sc = &p.Controller(0);
  const StateControlValue none = Typed(104, 50, 0);
  // Seeded with a nonzero number in the slot that the second half overwrites, so the null payload
  // must leave exactly this value behind.
  sc->movementTuning[9] = 4.0f;
  props::MovementTuning(sc, &none);
  EXPECT_EQ(sc->movementTuning[9], 4.0f);
  packer::ByteLayout bytes;
  bytes.bytes.resize(64);
  const float push = 2.5f;
  // Byte 36 is float number 9 of the block (36 / 4), the same slot that was seeded with 4.0. The
  // 64 bytes hold 16 floats, and resize has set the others to zero.
  std::memcpy(bytes.bytes.data() + 36, &push, sizeof push);
  const test::LowPlacedLayout block(bytes);
  const StateControlValue tuning = Typed(104, 50, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block.As<uint8_t>(0))));
  props::MovementTuning(sc, &tuning);
  EXPECT_EQ(sc->movementTuning[zyn::StateControl::kSupportPushSpeed], 2.5f);
}

TEST(PlayerTargetProperties, TargetTuningsAttachOffsetsAndTheFourthRecord) {
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl* sc = &p.Controller(0);
  zyn::Player& player = *p.player;
  packer::ByteLayout bytes;
  bytes.bytes.resize(sizeof(zyn::MarkupKindTuning));
  zyn::MarkupKindTuning values{};
  values.flags = zyn::MarkupKindTuning::kCaseChoosesOffset;
  values.offset[0] = 4.0f;
  std::memcpy(bytes.bytes.data(), &values, sizeof values);
  const test::LowPlacedLayout placed(bytes);
  const auto* tuning = placed.As<zyn::MarkupKindTuning>(0);
  const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tuning));
  // Entry 156 writes the candidate's tuning and entry 158 that of otherTargets[1]. The same two
  // entries are then given null, which they treat differently.
  for (int16_t entry : {156, 158}) {
    const StateControlValue set = Typed(entry, 49, word);
    props::TargetTuning(sc, &set);
  }
  EXPECT_EQ(player.candidateTarget.tuning, tuning);
  EXPECT_EQ(player.otherTargets[1].tuning, tuning);
  for (int16_t entry : {156, 158}) {
    const StateControlValue null = Typed(entry, 49, 0);
    props::TargetTuning(sc, &null);
  }
  EXPECT_EQ(player.candidateTarget.tuning, tuning) << "156 keeps its tuning for null";
  EXPECT_EQ(player.otherTargets[1].tuning, nullptr) << "158 clears it";

  // This relies on the candidate still having its tuning after the null above: the
  // kCaseChoosesOffset flag and the offset 4.0 are both read from it.
  const StateControlValue offset = Typed(700, 47, 7);
  props::TargetAttachOffset(sc, &offset);
  EXPECT_EQ(player.candidateTarget.attachOffset.x, 4.0f) << "case 7 takes the tuning offset";

  player.otherTargets[2].markupKind = 9;
  player.movingPlatformAttach = 1;
  // 630 brings the fourth record, otherTargets[2], into the candidate, which is how kind 9 gets
  // there. The same call sets the parameter to 0.5 and drops the moving platform attach from 1 to
  // 0.
  const StateControlValue fourth = Typed(121, StateControlValue::kEnum, 630);
  props::CandidateTarget(sc, &fourth);
  EXPECT_EQ(player.candidateTarget.markupKind, 9);
  EXPECT_EQ(player.candidateTarget.parameter, 0.5f);
  EXPECT_EQ(player.movingPlatformAttach, 0u);
  const StateControlValue moving = Truth(169, true);
  // The old mode 4 moves to slot 1 when the new mode 1 takes slot 0, so the handler must save the
  // first before it writes the second.
  sc->attachMode[0] = 4;
  props::MovingPlatformAttach(sc, &moving);
  EXPECT_EQ(player.movingPlatformAttach, 1u);
  EXPECT_EQ(sc->attachMode[0], 1u);
  EXPECT_EQ(sc->attachMode[1], 4u);
}

TEST(PlayerTargetProperties, AnEnumeratedAttachHeadingComesFromTheHeadingsItNames) {
  constexpr float kPi = 3.14159265f;
  struct Case {
    uint32_t value;
    float expected;
  };
  // Her heading 1.0, her movement heading 7.0 (a whole turn and 0.7168), level support.
  const Case cases[] = {
      {410, 1.0f}, {411, 1.0f + kPi}, {412, 1.0f + kPi / 2}, {413, 1.0f - kPi / 2 + 2 * kPi}, {414, 7.0f - 2 * kPi},
      {418, 1.0f}, {421, 1.0f - kPi / 2 + 2 * kPi}, {999, 7.0f - 2 * kPi},
  };
  // Results are wrapped into one turn. For 413, 1.0 - 1.5708 = -0.5708, and adding a whole turn
  // gives 5.7124; for 414, 7.0 - 6.2832 = 0.7168. On level support 418 and 421 fall back to her
  // own heading, giving 1.0 and 5.7124. The unknown 999 takes the movement heading, as 414 does.
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kOneController);
    p.hero->rotation.z = 1.0f;
    p.player->moveHeading = 7.0f;
    const StateControlValue v = {222, StateControlValue::kEnum, c.value, 0, 0};
    props::TargetAttachHeading(&p.Controller(0), &v);
    EXPECT_NEAR(p.player->candidateTarget.attachHeading, c.expected, 1e-5f) << c.value;
  }
  test::PlayerStateControlRig p(kOneController);
  p.hero->rotation.z = 1.0f;
  // The support now has a horizontal part, so 418 takes its heading from that and no longer from
  // her own 1.0.
  p.player->supportUp = {1.0f, 0.0f, 1.0f, 0.0f};  // leaning toward +x: heading of -x facing
  // Entry 225 writes the first of the other targets, where entry 222 in the cases above writes the
  // candidate.
  const StateControlValue second = {225, StateControlValue::kEnum, 418, 0, 0};
  props::TargetAttachHeading(&p.Controller(0), &second);
  EXPECT_NEAR(p.player->otherTargets[0].attachHeading, zyn::HeadingOf({1.0f, 0.0f, 0.0f, 0.0f}), 1e-5f);
}

/// Counts the targeting calls.
class CountingTargeting final : public test::QuietJumpSearch {
 public:
  // These three overrides note their name in call order, so a test can check both which calls were
  // made and their sequence.
  void RefreshTarget(zyn::Instance&) override { calls.push_back("refresh"); }
  void DropTarget(zyn::Instance&) override { calls.push_back("drop"); }
  void AcquireTarget(zyn::Instance&, const zyn::Vector3&) override { calls.push_back("acquire"); }
  const zyn::MarkupKindTuning* GetMarkupKindTuning(zyn::Instance&, int32_t kind) override {
    return kind == 19 || kind == 4 ? &tuning : nullptr;
  }
  zyn::MarkupKindTuning tuning{};
  std::vector<std::string> calls;
};

TEST(PlayerTargetProperties, TheCandidateIsRefreshedOrAcquiredWhileItsMarkupsOwnerIsThere) {
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl* sc = &p.Controller(0);
  CountingTargeting targeting;
  const zyn::ScopedService<zyn::PlayerJumpSearch> use(zyn::PlayerJumpSearchSlot(), targeting);
  zyn::MarkupData data{};
  zyn::Markup candidate;
  candidate.data = &data;
  const StateControlValue refresh = Truth(120, true);
  const StateControlValue acquire = Truth(121, true);
  // The candidate's markup is null here, so the handler must return before it asks the service for
  // anything.
  props::CandidateTarget(sc, &refresh);
  EXPECT_TRUE(targeting.calls.empty()) << "no candidate markup";
  p.player->candidateTarget.markup = &candidate;
  props::CandidateTarget(sc, &refresh);
  props::CandidateTarget(sc, &acquire);
  // While she holds a current markup, acquiring drops that one first. The three effective calls
  // therefore record refresh, then acquire, then drop and acquire.
  zyn::Markup current;
  p.player->markup = &current;
  props::CandidateTarget(sc, &acquire);
  EXPECT_EQ(targeting.calls, (std::vector<std::string>{"refresh", "acquire", "drop", "acquire"}));
  targeting.calls.clear();
  // This handle resolves to no instance, which blocks the call. The default handle used until now
  // names no owner at all and does not block it.
  p.player->candidateTarget.markupOwner = {66, 6666};  // its owner is gone
  props::CandidateTarget(sc, &refresh);
  // The owner is put back to the default so that the disabled flag is the sole reason the acquire
  // is refused.
  p.player->candidateTarget.markupOwner = {};
  candidate.flags = zyn::Markup::kDisabled;
  props::CandidateTarget(sc, &acquire);
  EXPECT_TRUE(targeting.calls.empty()) << "a gone owner or an inactive markup";
  p.player->markup = nullptr;
  p.player->candidateTarget.markup = nullptr;
}

TEST(PlayerTargetProperties, AMarkupKindTakesItsTuningAndKind19IsAlsoTheJumpRecord) {
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl* sc = &p.Controller(0);
  CountingTargeting targeting;
  const zyn::ScopedService<zyn::PlayerJumpSearch> use(zyn::PlayerJumpSearchSlot(), targeting);
  // Entry 220 writes the candidate. Kind 19 fills its kind and tuning as other kinds do, and also
  // its jump kind and jump record from the same tuning.
  const StateControlValue edge = {220, StateControlValue::kInt, 19, 0, 0};
  props::TargetMarkupKind(sc, &edge);
  EXPECT_EQ(p.player->candidateTarget.markupKind, 19);
  EXPECT_EQ(p.player->candidateTarget.tuning, &targeting.tuning);
  EXPECT_EQ(p.player->candidateTarget.jumpKind, 19u);
  EXPECT_EQ(p.player->candidateTarget.jumpRecord, &targeting.tuning);
  // Entry 224 writes the first of the other targets, which gets the tuning but keeps a jump kind
  // of 0 for the same payload 19.
  const StateControlValue second = {224, StateControlValue::kInt, 19, 0, 0};
  props::TargetMarkupKind(sc, &second);
  EXPECT_EQ(p.player->otherTargets[0].tuning, &targeting.tuning);
  EXPECT_EQ(p.player->otherTargets[0].jumpKind, 0u) << "no special case for the second record";
  const StateControlValue zero = {220, StateControlValue::kInt, 0, 0, 0};
  props::TargetMarkupKind(sc, &zero);
  EXPECT_EQ(p.player->candidateTarget.markupKind, 19) << "a kind of 0 changes nothing";
  const StateControlValue limit = {427, StateControlValue::kFloat, 0x40400000u /* 3.0 */, 0, 0};
  const StateControlValue negative = {427, StateControlValue::kFloat, 0xBF800000u /* -1.0 */, 0, 0};
  // The limit becomes 3.0, and the negative value that follows is ignored and not clamped to 0, so
  // 3.0 remains.
  props::MarkupSpeedLimit(sc, &limit);
  props::MarkupSpeedLimit(sc, &negative);
  EXPECT_EQ(p.player->markupSpeedLimit, 3.0f);
}

// One markup carries an override record; no other has one.
class OneOverrideRecord final : public zyn::MarkupOverrideRecords {
 public:
  // Matches by address, not by content. With a null owner no markup matches, since the address of
  // a reference is not null.
  const float* FindOverrideRecord(const zyn::Markup& markup) override { return &markup == owner ? values : nullptr; }
  const zyn::Markup* owner = nullptr;
  float values[2] = {};
};

TEST(PlayerTargetProperties, ATrueSpeedLimitTakesHerTargetMarkupsOverrideElseHerFlatOrZiplineTuning) {
  constexpr uint32_t kFlatLimit = 5088;
  constexpr uint32_t kZiplineLimit = 5092;
  packer::ByteLayout record = test::PlayerRecordOf(kOneController);
  // Both limits are written at byte offsets in the player's record before any rig is built from
  // it, and they differ so that the result tells which one was read.
  record.Put<float>(kFlatLimit, 4.0f);
  record.Put<float>(kZiplineLimit, 6.0f);
  // Over a run of 100 the first line climbs 10 and the second 100. The zipline and the plain
  // markup share the steep line and differ in their flags word, so it is the flags that separate a
  // limit of 6.0 from none.
  test::MarkupDataBlock level({{0, 0, 0, 0}, {100, 0, 10, 0}});
  test::MarkupDataBlock steep({{0, 0, 0, 0}, {100, 0, 100, 0}});
  zyn::Markup flat = test::MarkupOver(level, 0x2000000);
  zyn::Markup zipline = test::MarkupOver(steep, 0x1000000);
  zyn::Markup plain = test::MarkupOver(steep, 0);
  OneOverrideRecord overrides;
  const zyn::ScopedService<zyn::MarkupOverrideRecords> use(zyn::MarkupOverrideRecordsSlot(), overrides);
  enum Where { kCurrent, kCandidate, kLastAttached, kNowhere };
  struct Case {
    const char* what;
    zyn::Markup* markup;
    Where where;
    float overrideValue;  ///< NAN: the markup has no override record
    float limit;
  };
  const Case cases[] = {
      {"an override record's value", &plain, kCurrent, 2.5f, 2.5f},
      {"a negative override gives way to the tuning", &zipline, kCurrent, -1.0f, 6.0f},
      {"a flat markup", &flat, kCandidate, NAN, 4.0f},
      {"a zipline", &zipline, kLastAttached, NAN, 6.0f},
      {"a markup neither flat nor a zipline", &plain, kCandidate, NAN, 0.0f},
      {"no markup at all", nullptr, kNowhere, NAN, 0.0f},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(record);
    zyn::Player& player = *p.player;
    // Starts at 99 so that an expected 0.0 must have been written by the handler and cannot be a
    // leftover.
    player.markupSpeedLimit = 99.0f;
    if (c.where == kCurrent) player.markup = c.markup;
    if (c.where == kCandidate) player.candidateTarget.markup = c.markup;
    if (c.where == kLastAttached) player.lastAttachedMarkup = c.markup;
    // NAN does not compare equal to itself, so isnan is needed to spot the mark for no record. The
    // -1.0 case does have a record; the handler finds it, rejects the negative value and goes on
    // to the zipline's 6.0.
    overrides.owner = std::isnan(c.overrideValue) ? nullptr : c.markup;
    overrides.values[0] = c.overrideValue;
    const StateControlValue on = Truth(427, true);
    props::MarkupSpeedLimit(&p.Controller(0), &on);
    EXPECT_EQ(player.markupSpeedLimit, c.limit) << c.what;
    player.markup = nullptr;
    player.candidateTarget.markup = nullptr;
    player.lastAttachedMarkup = nullptr;
  }
  // The current target comes first, then a candidate whose owner is still there.
  test::PlayerStateControlRig p(record);
  zyn::Player& player = *p.player;
  overrides.owner = nullptr;
  // Both targets have a limit, 6.0 for the zipline and 4.0 for the flat candidate, so reading 6.0
  // settles which is asked first.
  player.markup = &zipline;
  player.candidateTarget.markup = &flat;
  const StateControlValue on = Truth(427, true);
  props::MarkupSpeedLimit(&p.Controller(0), &on);
  EXPECT_EQ(player.markupSpeedLimit, 6.0f) << "her current target before the candidate";
  player.markup = nullptr;
  // The candidate would still give 4.0 if its owner were not checked. The last attached markup is
  // neither flat nor a zipline, so its 0.0 shows that the candidate was skipped.
  player.candidateTarget.markupOwner = {66, 6666};  // the candidate's owner is gone
  player.lastAttachedMarkup = &plain;
  props::MarkupSpeedLimit(&p.Controller(0), &on);
  EXPECT_EQ(player.markupSpeedLimit, 0.0f) << "a candidate whose owner is gone gives way to the last attached";
  const StateControlValue off = Truth(427, false);
  player.markupSpeedLimit = 3.0f;
  props::MarkupSpeedLimit(&p.Controller(0), &off);
  EXPECT_EQ(player.markupSpeedLimit, 3.0f) << "false does nothing";
  // Resets the whole record, which clears the stale owner handle together with the markup pointer.
  player.candidateTarget = {};
  player.lastAttachedMarkup = nullptr;
}

TEST(PlayerTargetProperties, TheLedgeSetUpIsReadiedOrHeldByATruthValue) {
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl* sc = &p.Controller(0);
  zyn::Player& player = *p.player;
  // Filled with 7 so that bytes the handler clears, sets or leaves alone can be told apart.
  for (uint8_t& b : player.ledgeSetup) b = 7;
  for (uint8_t& b : player.ledgeBytes) b = 7;
  const StateControlValue kindOne = {213, StateControlValue::kInt, 1, 0, 0};
  // The handler reads entry 213 from the control's own table, so the value is planted there and
  // not passed in.
  sc->Entry(213).value = &kindOne;
  const StateControlValue ready = Truth(244, true);
  props::LedgeSetUp(sc, &ready);
  EXPECT_EQ(player.supportSecondFlag, 1);
  EXPECT_EQ(player.ledgeSetup[0], 7) << "only bytes 1, 2 and 5 are cleared";
  // The bytes are unsigned, so their sum is 0 just when all three are 0.
  EXPECT_EQ(player.ledgeSetup[1] + player.ledgeSetup[2] + player.ledgeSetup[5], 0);
  EXPECT_EQ(player.ledgeBytes[0], 1) << "entry 213 reads 1";
  EXPECT_EQ(player.ledgeBytes[5], 0);
  sc->Entry(213).value = nullptr;
  // False is a real command here, unlike on the speed limit: it clears the second support flag and
  // sets byte 2 of the setup, which the true value had just cleared.
  const StateControlValue hold = Truth(244, false);
  props::LedgeSetUp(sc, &hold);
  EXPECT_EQ(player.supportSecondFlag, 0);
  EXPECT_EQ(player.ledgeSetup[2], 1);
}

}  // namespace player_target_properties_test
