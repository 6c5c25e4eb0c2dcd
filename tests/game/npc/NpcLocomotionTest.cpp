// The NPC's mover settings (tuning, styles, turn rates, path-sharing penalty, plan layer, the
// speed scale) and its reachability and flight checks over a scripted navigation.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcFlightVolumes.h"
#include "tests/game/npc/NpcMoverFixture.h"
#include "tools/packer/objects/NpcDataWriter.h"

namespace {

// The expected numbers in the fixture's tests are derived from these lines, so a changed line
// means changed expectations. The mask lines list bit positions: "block-mask 0 3" becomes 0x9 and
// "link-mask 2 15" becomes 0x8004, while "extra-mask-words 77 88" gives two ready words. The
// combat tuning sets a block mask and crouch has no line here; the area filter test needs both
// facts.
constexpr const char* kLocomotionLines =
    "npc default-turn-rate 90\n"
    "npc path-sharing-penalty 3\n"
    "npc slow-walk-multiplier 0.5\n"
    "npc maximum-speed-scale 4\n"
    "npc speed-limit 300\n"
    "npc vertical-tolerance 0.5\n"
    "npc-tuning normal speeds 160 420\n"
    "npc-tuning normal turn-rate 180\n"
    "npc-tuning normal style 400 600 50 720\n"
    "npc-tuning normal radius 40\n"
    "npc-tuning normal path-sharing-penalty 2\n"
    "npc-tuning normal flags 0x2006\n"
    "npc-tuning normal block-mask 0 3\n"
    "npc-tuning normal alt-block-mask 1\n"
    "npc-tuning normal link-mask 2 15\n"
    "npc-tuning normal alt-link-mask 4\n"
    "npc-tuning normal allowed-flags 0 1 2\n"
    "npc-tuning normal extra-mask-a 5\n"
    "npc-tuning normal extra-mask-words 77 88\n"
    "npc-tuning combat block-mask 0 1\n";

class NpcLocomotionTest : public test::NpcMoverFixture {
 protected:
  NpcLocomotionTest() : NpcMoverFixture(kLocomotionLines) {}
};

// The four factors and the slow walk multiplier are multiplied together, then cut at
// maximum-speed-scale. The fake mover keeps the last scale it was sent and counts the sends, so
// value and traffic can be checked apart.
TEST_F(NpcLocomotionTest, TheSpeedScaleIsTheFactorsProductCappedAndSentOnlyOnChange) {
  test::FakeMover& mover = GiveMover();
  npc->SetSquadSpeedMultiplier(0.5f);
  npc->SetSpeedFactor3(2.0f);
  EXPECT_FLOAT_EQ(mover.speedScale, 1.0f) << "factors 1, 0.5, 2, 1";
  // The count is compared with this snapshot, so sends made by the setup and the earlier setters
  // do not matter.
  const int pushes = mover.scalePushes;
  npc->SetSpeedFactor1(1.0f);
  EXPECT_EQ(mover.scalePushes, pushes) << "an unchanged factor leaves the mover alone";
  npc->SetSpeedFactor4(1.0f);
  EXPECT_EQ(mover.scalePushes, pushes + 1) << "the fourth factor re-applies always";
  npc->SetSlowWalk(true);
  EXPECT_FLOAT_EQ(mover.speedScale, 0.5f) << "slow walk multiplies";
  npc->SetSlowWalk(false);
  // With the slow walk off the product is 1 * 0.5 * 10 * 1 = 5, which is above the maximum of 4.
  npc->SetSpeedFactor3(10.0f);
  EXPECT_FLOAT_EQ(mover.speedScale, 4.0f) << "capped at the definition's maximum";

  // Without a mover the setter has nobody to send to, but it still has to keep the factor in its
  // slot, counted from 0.
  npc->locomotion.mover.reset();
  npc->SetSpeedFactor1(0.25f);
  EXPECT_FLOAT_EQ(npc->locomotion.speedFactors[0], 0.25f) << "stored without a mover too";
}

// A style is a flat row of seven values: index 1 goes to speeds[1], index 2 to the turn rate, and
// indices 3, 4 and 6 to style[0], style[1] and style[3]. A value of 0 or below means "not set", so
// the setting keeps what it had.
TEST_F(NpcLocomotionTest, AStyleOverwritesItsPositiveValuesOnce) {
  test::FakeMover& mover = GiveMover();
  // These starting values differ from the style's, so a kept value (120) and an overwritten one
  // (400 to 500) can be told apart.
  npc->locomotion.settings->turnRate = 120.0f;
  npc->locomotion.settings->speeds[1] = 400.0f;
  const NpcMovementStyle run = {{0.0f, 500.0f, 0.0f, 10.0f, -1.0f, 0.0f, 30.0f}};
  npc->SetMovementStyle(&run);
  EXPECT_FLOAT_EQ(mover.settings.turnRate, 120.0f) << "a style turn rate of 0 keeps the previous one";
  EXPECT_FLOAT_EQ(mover.settings.speeds[1], 500.0f);
  EXPECT_FLOAT_EQ(mover.settings.style[0], 10.0f);
  EXPECT_FLOAT_EQ(mover.settings.style[1], 0.0f) << "a negative value changes nothing";
  EXPECT_FLOAT_EQ(mover.settings.style[3], 30.0f);
  const int pushes = mover.settingsPushes;
  npc->SetMovementStyle(&run);
  EXPECT_EQ(mover.settingsPushes, pushes) << "the current style again does nothing";
}

// The order of choice is: with true as the first argument the stored override, otherwise a
// positive argument, then the current style's turn rate, then the definition's default of 90. The
// steps build on each other, since the style set halfway stays current to the end.
TEST_F(NpcLocomotionTest, TurnRatesComeFromTheArgumentTheOverrideTheStyleOrTheDefault) {
  test::FakeMover& mover = GiveMover();
  npc->SetTurnRate(false, 45.0f);
  EXPECT_FLOAT_EQ(mover.settings.turnRate, 45.0f);
  npc->locomotion.storedTurnRate = 60.0f;
  npc->SetTurnRate(true, 0.0f);
  EXPECT_FLOAT_EQ(mover.settings.turnRate, 60.0f) << "the stored override";
  npc->SetTurnRate(false, 0.0f);
  EXPECT_FLOAT_EQ(mover.settings.turnRate, 90.0f) << "no style: the definition's default";
  // Index 2 is the turn rate; the zeros around it leave the other settings alone.
  const NpcMovementStyle style = {{0.0f, 0.0f, 200.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
  npc->SetMovementStyle(&style);
  // A negative rate counts as "none given", just as 0 did above, but now there is a style to
  // answer before the default.
  npc->SetTurnRate(false, -1.0f);
  EXPECT_FLOAT_EQ(mover.settings.turnRate, 200.0f) << "the style's turn rate";
  const int pushes = mover.settingsPushes;
  npc->SetTurnRate(false, 200.0f);
  EXPECT_EQ(mover.settingsPushes, pushes) << "an unchanged rate is not sent";

  // Settings and definition hold degrees per second while GetTurnRate answers in radians, so 200
  // comes back as about 3.49.
  constexpr float kRad = 0.017453292f;
  EXPECT_FLOAT_EQ(npc->GetTurnRate(), 200.0f * kRad) << "on the ground without a ground rate: the settings'";
  npc->locomotion.flying = true;
  EXPECT_FLOAT_EQ(npc->GetTurnRate(), 200.0f * kRad) << "in flight without a flying rate: the settings'";
  // The mover is still there and only the settings go, so the getter has to fall back to the
  // definition's 90 instead of reading them.
  npc->locomotion.settings.reset();
  EXPECT_FLOAT_EQ(npc->GetTurnRate(), 90.0f * kRad) << "in flight without settings or a flying default";
  npc->SetTurnRate(false, 10.0f);  // no settings: nothing
  // Back on the ground the answer is again 90 and not 10, so the call without settings left
  // nothing behind.
  npc->locomotion.flying = false;
  EXPECT_FLOAT_EQ(npc->GetTurnRate(), 90.0f * kRad);
}

TEST_F(NpcLocomotionTest, PathSharingPenaltyAndPlanLayerReachTheSettings) {
  test::FakeMover& mover = GiveMover();
  // The wish and its result are kept apart: the override stores the -1 as given, while the
  // settings receive the 3 from the definition.
  npc->SetPathSharingPenalty(-1.0f);
  EXPECT_FLOAT_EQ(mover.settings.pathSharingPenalty, 3.0f) << "negative: the definition's default";
  EXPECT_FLOAT_EQ(npc->locomotion.pathSharingOverride, -1.0f);
  const int pushes = mover.settingsPushes;
  // The value is compared with the 3 already in the settings, not with the stored override of -1,
  // or this call would send again.
  npc->SetPathSharingPenalty(3.0f);
  EXPECT_EQ(mover.settingsPushes, pushes) << "the same value is not sent";
  // The layer is stored on the NPC as well as in the settings, because a tuning applied later
  // reads it from navLayer.
  npc->SetPlanLayer(5);
  EXPECT_EQ(npc->navLayer, 5);
  EXPECT_EQ(mover.settings.planLayer, 5);
  npc->StopMoving();
  EXPECT_EQ(npc->locomotion.state, NpcLocomotion::kStopped);
  ASSERT_EQ(mover.stops.size(), 1u);
  EXPECT_EQ(mover.stops[0], 0);
}

// Applying a tuning writes into the settings it is handed, so this test needs no mover. Each
// listed bit position n becomes 1 << n in the finished mask.
TEST_F(NpcLocomotionTest, TuningFillsTheSettingsWithMasksFromTruthBytes) {
  // The layer has to be set before the tuning is applied, since the plan layer is copied from it
  // at that moment.
  npc->navLayer = 2;
  zyn::NavMoverSettings settings;
  const NpcMovementTuning& tuning = npc->npcData->moveTuning[NpcData::kNormalTuning];
  npc->ApplyMovementTuning(tuning, &settings);
  EXPECT_FLOAT_EQ(settings.speeds[1], 420.0f);
  EXPECT_FLOAT_EQ(settings.turnRate, 180.0f);
  EXPECT_FLOAT_EQ(settings.style[3], 720.0f);
  EXPECT_FLOAT_EQ(settings.radius, 40.0f);
  // Of 0x2006 bits 1 and 2 pass into the options. Bit 13 (0x2000) is dropped there, but it decides
  // below how the extra masks are read.
  EXPECT_EQ(settings.options, 0x6u) << "bits 1 to 10 only";
  EXPECT_EQ(settings.planLayer, 2);
  // Positions 0 and 3 give 1 + 8 = 0x9; for the links, positions 2 and 15 give 0x4 + 0x8000 =
  // 0x8004.
  EXPECT_EQ(settings.blockMask, 0x9u);
  EXPECT_EQ(settings.linkMask, 0x8004u);
  EXPECT_EQ(settings.allowedFlags, 0x7u);
  EXPECT_EQ(settings.extraMasks[0], 0x20u) << "bit 13: the extra masks from truth bytes";
  EXPECT_EQ(settings.extraMasks[1], 0u);

  // The switches are read while a tuning is applied, so they are set first. Position 1 of the
  // alternative block mask then gives 0x2, and position 4 of the alternative link mask gives 0x10.
  npc->locomotion.altBlockMask = true;
  npc->locomotion.altLinkMask = true;
  // The flags are changed on a copy, as the tuning itself belongs to the NPC's definition.
  NpcMovementTuning plain = tuning;
  plain.flags = 0;
  npc->ApplyMovementTuning(plain, &settings);
  EXPECT_EQ(settings.blockMask, 0x2u);
  EXPECT_EQ(settings.linkMask, 0x10u);
  EXPECT_EQ(settings.extraMasks[0], 77u) << "bit 13 clear: plain words";
  EXPECT_EQ(settings.extraMasks[1], 88u);
}

// Without settings the filter is built from the definition's tuning, chosen by stance; once the
// NPC has settings, their masks win.
TEST_F(NpcLocomotionTest, TheAreaFilterComesFromTheSettingsOrTheDefinition) {
  bfx::AreaFilter filter;
  // A marker value that matches no link mask of the definition, so it shows whether the call wrote
  // the field. True as the second argument leaves it alone, false replaces it.
  filter.linkKinds = 0xABC;
  npc->FillAreaFilter(&filter, true);
  EXPECT_EQ(filter.blockMask, 0x9);
  EXPECT_EQ(filter.allowedFlags, 0x7u);
  EXPECT_EQ(filter.linkKinds, 0xABCu) << "kept";
  npc->locomotion.altLinkMask = true;
  npc->FillAreaFilter(&filter, false);
  EXPECT_EQ(filter.linkKinds, 0x10u);
  npc->locomotion.combat = true;
  npc->FillAreaFilter(&filter, false);
  EXPECT_EQ(filter.blockMask, 0x3) << "the combat tuning";
  // Combat stays on here, so the result shows which stance is asked first. The crouch tuning has
  // no block mask line and therefore gives 0.
  npc->locomotion.crouch = true;
  npc->FillAreaFilter(&filter, false);
  EXPECT_EQ(filter.blockMask, 0x0) << "the crouch tuning, before the combat one";
  npc->locomotion.combat = npc->locomotion.crouch = false;

  GiveMover();
  // These masks differ from the tuning's, so a match proves that they came from the settings. The
  // alternative link switch is still on and no longer has an effect.
  npc->locomotion.settings->blockMask = 0x40;
  npc->locomotion.settings->linkMask = 0x3;
  npc->locomotion.settings->allowedFlags = 0x100;
  npc->FillAreaFilter(&filter, false);
  EXPECT_EQ(filter.blockMask, 0x40);
  EXPECT_EQ(filter.linkKinds, 0x3u);
  EXPECT_EQ(filter.allowedFlags, 0x100u);
}

TEST_F(NpcLocomotionTest, TheSpeedLimitHoldsUnlessPacedOrWalkingSlowly) {
  EXPECT_TRUE(npc->IsBelowSpeedLimit()) << "no mover";
  test::FakeMover& mover = GiveMover();
  mover.velocity = {300, 0, 0, 0};
  EXPECT_TRUE(npc->IsBelowSpeedLimit()) << "at the limit";
  // The length is now about 300.002, just above the limit of 300, which is itself still allowed.
  mover.velocity = {300, 1, 0, 0};
  EXPECT_FALSE(npc->IsBelowSpeedLimit());
  npc->locomotion.slowWalk = true;
  EXPECT_TRUE(npc->IsBelowSpeedLimit());
  npc->locomotion.slowWalk = false;
  // Standing still rules out speed as the reason, so the refusal below comes from the pace check
  // alone.
  mover.velocity = {};
  npc->locomotion.paceCheck = true;
  npc->focus = true;
  EXPECT_FALSE(npc->IsBelowSpeedLimit()) << "pace check with focus, no assault, not marked";
  npc->locomotion.markedPace = true;
  EXPECT_TRUE(npc->IsBelowSpeedLimit());
}

// The checks are taken one after another: connection, height above the area, distance aside and,
// on request, a straight walk. Each stage first makes the earlier checks pass, so the order of the
// steps matters.
TEST_F(NpcLocomotionTest, ATargetIsUnreachableWhenUnconnectedTooHighOrTooFarAside) {
  zyn::Instance& target = world->AddInstance(20, {500, 0, 0.6f, 0});
  EXPECT_FALSE(npc->IsTargetUnreachable(&target, 0.0f, false)) << "no mover";
  test::FakeMover& mover = GiveMover();
  // The mover stands in area 3 and the target will be found in area 5; the two are unconnected
  // until Connect is called.
  mover.area = 3;
  npc->locomotion.settings->radius = 40.0f;
  npc->locomotion.settings->blockMask = 0x9;
  nav.areaAt = [](const zyn::Vector3&) { return 5u; };
  // The closest point lies straight below the target at height 0, so its own z of 0.6 is the whole
  // offset.
  nav.closestPoint = [](uint32_t, const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y, 0.0f, 0.0f}; };
  EXPECT_TRUE(npc->IsTargetUnreachable(&target, 0.0f, false)) << "not connected";
  EXPECT_EQ(nav.lastFilter.blockMask, 0x9) << "the NPC's filter";
  nav.Connect(3, 5);
  EXPECT_TRUE(npc->IsTargetUnreachable(&target, 0.0f, false)) << "0.6 above its area with a tolerance of 0.5";
  target.position.z = 0.4f;
  EXPECT_FALSE(npc->IsTargetUnreachable(&target, 0.0f, false));

  // The offset of 116 is one more than the 40 + 75 allowed. The extra radius of 120 in the second
  // call lifts the limit above it.
  nav.closestPoint = [](uint32_t, const zyn::Vector3& p) { return zyn::Vector3{p.x - 116.0f, p.y, 0.0f, 0.0f}; };
  EXPECT_TRUE(npc->IsTargetUnreachable(&target, 0.0f, false)) << "116 aside, beyond radius 40 + 75";
  EXPECT_FALSE(npc->IsTargetUnreachable(&target, 120.0f, false)) << "a larger extra radius";
  // The offset runs entirely along x, as does this normal. Taking that part away leaves 0 aside,
  // so the same 116 now passes.
  nav.normal = {1, 0, 0, 0};
  EXPECT_FALSE(npc->IsTargetUnreachable(&target, 0.0f, false)) << "the offset along the normal does not count";

  nav.straightWalk = false;
  EXPECT_TRUE(npc->IsTargetUnreachable(&target, 0.0f, true)) << "no straight walk";
  nav.straightWalk = true;
  EXPECT_FALSE(npc->IsTargetUnreachable(&target, 0.0f, true));
  EXPECT_FALSE(npc->IsTargetUnreachable(nullptr, 0.0f, false));
}

// The two ends treat the limit differently: a volume exactly 200 from the start still serves,
// while at the far end the distance must be below 200.
TEST_F(NpcLocomotionTest, FlightVolumesServeWithin200) {
  nav.nearVolume = 0;
  nav.islandVolume = 1;
  // Volume 0 lies 200 along x and serves the start; volume 1 lies 200 along y and serves the end.
  nav.volumePoints = {{200, 0, 0, 0}, {0, 200, 0, 0}};
  const zyn::Vector3 origin = {0, 0, 0, 0};
  EXPECT_FALSE(npc->CanFlyNear(origin, nullptr)) << "an NPC that cannot fly";
  npc->locomotion.canFly = true;
  zyn::NavVolume volume;
  EXPECT_TRUE(npc->CanFlyNear(origin, &volume)) << "exactly 200 away";
  EXPECT_EQ(volume.id, 0);
  EXPECT_EQ(nav.askedVolumeMask, NpcFlightVolumeMask());
  EXPECT_FALSE(npc->CanFlyBetween(origin, origin)) << "the end exactly 200 away";
  // From y = 1 the second volume is 199 away, which is enough.
  EXPECT_TRUE(npc->CanFlyBetween(origin, {0, 1, 0, 0}));
  nav.islandVolume = -1;
  EXPECT_FALSE(npc->CanFlyBetween(origin, {0, 1, 0, 0})) << "no volume reachable";
  nav.volumePoints[0] = {200.1f, 0, 0, 0};
  EXPECT_FALSE(npc->CanFlyNear(origin, &volume));
  nav.nearVolume = -1;
  EXPECT_FALSE(npc->CanFlyNear(origin, &volume));
}

// Word 0 keeps its place and the source's words 1 to 14 move up by 8, so settings[9] becomes 101
// and settings[22] becomes 114.
TEST(NpcFlightTuning, CopiesTheFirstWordAndTheNextFourteenFromTheTenth) {
  NpcFlightTuning source = {};
  for (uint32_t i = 0; i < NpcFlightTuning::kValues; ++i) source.values[i] = 100 + i;
  zyn::NavFlightSettings settings;
  // The 7 marks untouched words; it cannot be mistaken for a copied one, as those start at 100.
  for (uint32_t& value : settings.values) value = 7;
  NpcComponent::CopyFlightTuning(&settings, source);
  EXPECT_EQ(settings.values[0], 100u);
  for (uint32_t i = 1; i < 9; ++i) EXPECT_EQ(settings.values[i], 7u) << "values 2 to 9 unchanged";
  for (uint32_t i = 9; i < 23; ++i) EXPECT_EQ(settings.values[i], 100u + i - 8);
  EXPECT_EQ(settings.values[23], 7u);
}

// The cases cover an unknown tuning name, too few and too many numbers, a mask position past 15, a
// mask that is no number, an unknown field and a short flight line.
TEST(NpcTuningLines, BrokenLinesAreNamed) {
  for (const char* line : {"npc-tuning sprint speeds 1 2", "npc-tuning normal speeds 1", "npc-tuning normal speeds 1 2 3",
                           "npc-tuning normal block-mask 16", "npc-tuning normal block-mask x", "npc-tuning normal wings 1",
                           "npc-flight-tuning 1 2 3"}) {
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    packer::NpcDataContents contents;
    bool known = false;
    std::string problem;
    EXPECT_FALSE(packer::ReadNpcDataLine(keyword, in, &contents, &known, &problem)) << line;
    // A broken line still counts as known: the keyword was recognised and only its contents
    // failed, which a caller can tell from a foreign keyword.
    EXPECT_TRUE(known) << line;
    EXPECT_FALSE(problem.empty()) << line;
  }
}

}  // namespace

TEST(NpcLocomotionInit, BirthTiesTheRecordToItsNpcAndPlacesItAtTheInstance) {
  // The class byte is the second byte of the flags: 1280 is 5 * 256. The height class checked
  // below is then 5 + 3 = 8.
  test::NpcWorld world{"npc alliance 2\nnpc flags 1280\n"};  // class byte 5
  NpcComponent* npc = world.Spawn(10, {40, 50, 60, 0});
  ASSERT_NE(npc, nullptr);
  const NpcLocomotion& locomotion = npc->locomotion;
  EXPECT_EQ(locomotion.owner, npc);
  EXPECT_EQ(locomotion.instance, npc->instance);
  EXPECT_EQ(locomotion.animation.instance, npc->instance);
  EXPECT_EQ(locomotion.animation.handle, npc->instance->handle);
  EXPECT_TRUE(locomotion.animation.initialised);
  EXPECT_EQ(locomotion.heightClass, 8) << "the class byte plus 3";
  EXPECT_EQ(locomotion.lastPosition.y, 50.0f);
  EXPECT_EQ(locomotion.lastSyncPosition.z, 60.0f);
  EXPECT_EQ(locomotion.stateBits & NpcLocomotion::kInitialised, NpcLocomotion::kInitialised);
  // Birth sets the initialised bit but must leave this one clear.
  EXPECT_EQ(locomotion.stateBits & NpcLocomotion::kCommandsCountDone, 0);
  EXPECT_EQ(locomotion.stateControlDefinition, world.data.Data().stateControlDefinitions.Get());
}
