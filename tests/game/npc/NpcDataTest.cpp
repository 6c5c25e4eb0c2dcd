/*
 * Packs NPC definitions from text or sample object sources and reads the bytes back through the
 * game's own structures, which holds the packer's writer and the game's checks to one layout. The
 * layout test and the damage test share kLines: the first shows that it is accepted as packed, the
 * second repacks it for each case, spoils a count, pointer or name and expects CheckNpcData to
 * refuse it with a reason. Placement override records are likewise accepted whole and refused when
 * cut short or overrun. Malformed lines must fail earlier, while the text is read, as an exception
 * from the fixture or a false return from ParseObjectSource.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/npc/NpcData.h"
#include "tests/game/npc/NpcDataFixture.h"
#include "tools/packer/objects/ObjectSources.h"

namespace {

// The damage cases below write through the first assignment, the sense shape list and the first
// movement profile, cover pose and muzzle table, so each of those needs a line here. There are no
// melee moves or heroic armour; cases that need such an element set its count to 1 themselves.
// Order matters for npc-profile-variable, which adds its condition to the npc-profile line before
// it.
constexpr const char* kLines =
    "npc alliance 3\n"
    "npc nav-layer 2\n"
    "npc walk-speed 160\n"
    "npc guard-max 900\n"
    "npc-turn-curve 0 1 180 2.5\n"
    "npc-variant 1 0 1 2 3 4 5 6 7 8 9 10 11 12 301\n"
    "npc-variant 2 0 1 2 3 4 5 6 7 8 9 10 11 12 302\n"
    "npc-assign npc_is_sentry 2 bool 1\n"
    "npc-sense-shape 1500 120 30 30 0 0\n"
    "npc-sense-shape 400 300 20 20 1 1\n"
    "npc-reactions 3 -7\n"
    "npc-armour 11 2\n"
    "npc-variation 0 7 21 22\n"
    "npc-muzzle barrel 4 5 0 10 0 1 2 3\n"
    "npc body-radius 30\n"
    "npc-profile 5 2 2 1 2 2 2 2 2 2 0 500 0 0 0 0 0 0 0 0 200 0 90 0 0 0 0\n"
    "npc-profile-variable 7 1\n"
    "npc-cover-pose crouch 2 1 0 0 60 0 10 0 60 0\n"
    "npc cover-walks 10\n"
    "npc cover-length-factor 1.5\n";

TEST(NpcData, TheWriterLaysOutWhatTheComponentReads) {
  const test::PackedNpcData npc(kLines);
  const NpcData& data = npc.Data();
  EXPECT_EQ(data.alliance, 3);
  EXPECT_EQ(data.navLayer, 2);
  // Counts are asserted rather than expected wherever later lines index the list, because going on
  // with a short list would read past its end.
  ASSERT_EQ(data.turnCurve.pointCount, 2);
  EXPECT_FLOAT_EQ(data.turnCurve.points[1].x, 180.0f);
  EXPECT_FLOAT_EQ(data.turnCurve.points[1].y, 2.5f);
  EXPECT_EQ(data.walkSpeed, 160.0f);
  EXPECT_EQ(data.guardMaxDistance, 900.0f);
  ASSERT_EQ(data.variantCount, 2u);
  // The two npc-variant lines differ only in their first and last numbers, so reading the wrong
  // element here would give 301.
  EXPECT_EQ(data.variants.Get()[1].voiceId, 302);
  ASSERT_EQ(data.assignmentCount, 1u);
  EXPECT_STREQ(data.assignments.Get()[0].name.Get(), "npc_is_sentry");
  ASSERT_NE(data.defaultSenseShapes.Get(), nullptr);
  ASSERT_EQ(data.defaultSenseShapes.Get()->count, 2u);
  const NpcSenseShape& slab = data.defaultSenseShapes.Get()->shapes.Get()[1];
  EXPECT_EQ(data.defaultSenseShapes.Get()->shapes.Get()[0].range, 1500.0f);
  EXPECT_EQ(slab.fieldOfView, 300.0f);
  EXPECT_EQ(slab.slab, 1);
  EXPECT_EQ(slab.noSightNeeded, 1);
  ASSERT_EQ(data.reactionKindCount, 2u);
  EXPECT_EQ(data.reactionKinds.Get()[1], -7);
  ASSERT_EQ(data.armourPieceCount, 1u);
  EXPECT_EQ(data.armourPieces.Get()[0].pieceId, 11);
  ASSERT_EQ(data.muzzleTableCount, 1u);
  const NpcMuzzleTable& muzzle = data.muzzleTables.Get()[0];
  EXPECT_STREQ(muzzle.attachmentName.Get(), "barrel");
  EXPECT_EQ(muzzle.ids[1], 5u);
  ASSERT_EQ(muzzle.offsetCount, 2u);
  // The offsets are one flat run of floats. The line's 0 10 0 and 1 2 3 become two records with a
  // fourth float each, so the 3 is the third float of the second record; packed three to a record,
  // the list would end before this index.
  EXPECT_EQ(muzzle.offsets.Get()[kMuzzleOffsetFloats + 2], 3.0f) << "three floats a line, four a record";
  EXPECT_EQ(data.bodyRadius, 30.0f);
  ASSERT_EQ(data.movementProfileCount, 1);
  const NpcMovementProfile& profile = data.movementProfiles.Get()[0];
  EXPECT_EQ(profile.priority, 5);
  // The expected numbers differ from their neighbours on the npc-profile line, so a field shifted
  // by one shows up: this 1 stands among 2s, and the 500 and the 90 below stand between zeros.
  EXPECT_EQ(profile.conditions[NpcMovementProfile::kHasTarget], 1);
  EXPECT_EQ(profile.goalDistance[1], 500.0f);
  EXPECT_EQ(profile.overrides[NpcMovementProfile::kTurnRate], 90.0f);
  ASSERT_EQ(profile.variableConditionCount, 1u);
  EXPECT_EQ(profile.variableConditions.Get()[0].symbol, 7);
  ASSERT_EQ(data.coverPoseCount, 1u);
  const NpcCoverPose& pose = data.coverPoses.Get()[0];
  EXPECT_STREQ(pose.name.Get(), "crouch");
  EXPECT_EQ(pose.poseType, 2u);
  ASSERT_EQ(pose.offsetCount, 2u);
  // Pose offsets are written with all four floats, 0 0 60 0 and then 10 0 60 0, so index 6 is the
  // third float of the second one.
  EXPECT_EQ(pose.offsets.Get()[6], 60.0f);
  EXPECT_EQ(data.coverPaths[0].maxWalks, 10);
  EXPECT_EQ(data.coverPaths[0].lengthFactor, 1.5f);
  const char* why = nullptr;
  // The refusals in the next test mean something only because the same lines pass here undamaged.
  EXPECT_TRUE(CheckNpcData(&data, npc.Section(), npc.Size(), &why)) << why;
}

TEST(NpcData, EveryListAndPointerIsHeldAgainstTheSection) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. Section and size are
    // passed so that a case can form addresses just before or after the section.
    void (*breakIt)(NpcData& data, uint8_t* section, uint32_t size);
  };
  // Each entry damages one place that CheckNpcData has to hold against the section. The very large
  // counts also guard the arithmetic: 0x40000000 elements of four bytes come to 2^32 bytes, which
  // is 0 in 32 bits, so a length kept in 32 bits would seem to fit.
  const Case cases[] = {
      {"a variant count past the section", [](NpcData& d, uint8_t*, uint32_t) { d.variantCount = 100000; }},
      {"variants outside", [](NpcData& d, uint8_t* s, uint32_t n) { d.variants = reinterpret_cast<const NpcVariant*>(s + n); }},
      {"an assignment count past the section", [](NpcData& d, uint8_t*, uint32_t) { d.assignmentCount = 0x10000000; }},
      {"an assignment name outside",
       [](NpcData& d, uint8_t* s, uint32_t n) {
         // The lists are reached through pointers to const, but the bytes belong to the fixture's
         // writable buffer, so casting const away to damage them is well defined. The buffer has
         // only 16 bytes to spare, so an address 64 past the section must be refused without being
         // read.
         const_cast<zyn::StoredVariableAssignment*>(d.assignments.Get())->name = reinterpret_cast<const char*>(s + n + 64);
       }},
      {"a name without its end in the section",
       [](NpcData& d, uint8_t* s, uint32_t n) {
         auto* assignment = const_cast<zyn::StoredVariableAssignment*>(d.assignments.Get());
         // Fills everything from the name's first character to the section's last byte, along with
         // whatever was laid out after the name. The pointer stays good and no terminator is left,
         // so the search for one has to stop at the section's end.
         std::memset(const_cast<char*>(assignment->name.Get()), 'x', static_cast<size_t>(s + n - reinterpret_cast<const uint8_t*>(assignment->name.Get())));
       }},
      {"the sense list outside", [](NpcData& d, uint8_t* s, uint32_t) { d.defaultSenseShapes = reinterpret_cast<const NpcSenseShapeList*>(s - 64); }},
      {"a sense shape count past the section",
       [](NpcData& d, uint8_t*, uint32_t) { const_cast<NpcSenseShapeList*>(d.defaultSenseShapes.Get())->count = 50000; }},
      {"a negative profile count", [](NpcData& d, uint8_t*, uint32_t) { d.movementProfileCount = -1; }},
      {"a profile count past the section", [](NpcData& d, uint8_t*, uint32_t) { d.movementProfileCount = 1000; }},
      {"profiles outside",
       [](NpcData& d, uint8_t* s, uint32_t n) { d.movementProfiles = reinterpret_cast<const NpcMovementProfile*>(s + n); }},
      {"a variable-condition count past the section",
       [](NpcData& d, uint8_t*, uint32_t) {
         const_cast<NpcMovementProfile*>(d.movementProfiles.Get())->variableConditionCount = 0x40000000;
       }},
      {"a pose count past the section", [](NpcData& d, uint8_t*, uint32_t) { d.coverPoseCount = 100000; }},
      {"a negative turn-curve point count", [](NpcData& d, uint8_t*, uint32_t) { d.turnCurve.pointCount = -2; }},
      {"turn-curve points outside",
       [](NpcData& d, uint8_t* s, uint32_t n) { d.turnCurve.points = reinterpret_cast<const zyn::CurvePoint*>(s + n - 8); }},
      {"a pose name outside",
       [](NpcData& d, uint8_t* s, uint32_t n) { const_cast<NpcCoverPose*>(d.coverPoses.Get())->name = reinterpret_cast<const char*>(s + n + 8); }},
      {"a reaction count past the section", [](NpcData& d, uint8_t*, uint32_t) { d.reactionKindCount = 100000; }},
      {"an armour count past the section", [](NpcData& d, uint8_t*, uint32_t) { d.armourPieceCount = 0x20000000; }},
      {"a muzzle table count past the section", [](NpcData& d, uint8_t*, uint32_t) { d.muzzleTableCount = 100000; }},
      {"a variation count past the section", [](NpcData& d, uint8_t*, uint32_t) { d.variations2.count = 0x40000000u; }},
      {"variation ids outside",
       [](NpcData& d, uint8_t* s, uint32_t n) { d.variations0.ids = reinterpret_cast<const uint16_t*>(s + n); }},
      {"a muzzle offset count past the section",
       [](NpcData& d, uint8_t*, uint32_t) { const_cast<NpcMuzzleTable*>(d.muzzleTables.Get())->offsetCount = 0x40000000u; }},
      {"a muzzle attachment name outside",
       [](NpcData& d, uint8_t* s, uint32_t n) { const_cast<NpcMuzzleTable*>(d.muzzleTables.Get())->attachmentName = reinterpret_cast<const char*>(s + n + 8); }},
      {"a melee move count past the section", [](NpcData& d, uint8_t*, uint32_t) { d.meleeAttack.meleeMoveCount = 100000; }},
      {"melee moves outside",
       [](NpcData& d, uint8_t* s, uint32_t n) {
         // The packed definition has no melee moves, so the count is raised to 1 to give the bad
         // pointer an element to refer to.
         d.meleeAttack.meleeMoveCount = 1;
         d.meleeAttack.meleeMoves = reinterpret_cast<const NpcMeleeMove*>(s + n);
       }},
      {"a follow-up count past the section",
       [](NpcData& d, uint8_t* s, uint32_t) {
         // A move laid over the section's first bytes, its follow-ups beyond the end.
         auto* move = reinterpret_cast<NpcMeleeMove*>(s);
         // The move shares its bytes with the NpcData at the start of the section, so this write
         // changes the definition too. The move count and pointer are set afterwards and so keep
         // their values.
         move->followUpCount = 0x10000000u;
         d.meleeAttack.meleeMoveCount = 1;
         d.meleeAttack.meleeMoves = move;
       }},
      {"a negative heroic armour count", [](NpcData& d, uint8_t*, uint32_t) { d.heroicAttack.heroicArmourCount = -1; }},
      {"a heroic armour count past the section",
       [](NpcData& d, uint8_t*, uint32_t) { d.heroicAttack.heroicArmourCount = 0x10000000; }},
      {"heroic armour outside",
       [](NpcData& d, uint8_t* s, uint32_t n) {
         // This count is signed, unlike the melee move count, which is why it also has a negative
         // case above.
         d.heroicAttack.heroicArmourCount = 1;
         d.heroicAttack.heroicArmourList = reinterpret_cast<const NpcArmourPiece*>(s + n);
       }},
      {"a pose offset count past the section",
       [](NpcData& d, uint8_t*, uint32_t) { const_cast<NpcCoverPose*>(d.coverPoses.Get())->offsetCount = 0xFFFFFFFFu; }},
  };
  for (const Case& c : cases) {
    // Packed afresh for every case, since the damage is done in place and would otherwise carry
    // over to the next one.
    const test::PackedNpcData npc(kLines);
    c.breakIt(npc.Data(), npc.Section(), npc.Size());
    const char* why = nullptr;
    EXPECT_FALSE(CheckNpcData(&npc.Data(), npc.Section(), npc.Size(), &why)) << c.what;
    // The reason starts as null, so a refusal that gives none fails here.
    EXPECT_NE(why, nullptr) << c.what;
  }
  const test::PackedNpcData npc(kLines);
  const char* why = nullptr;
  // All the bytes are still in memory; only the stated size falls four short of the fixed part of
  // the record, and that alone must be enough for a refusal.
  EXPECT_FALSE(CheckNpcData(&npc.Data(), npc.Section(), sizeof(NpcData) - 4, &why)) << "a record cut short";
  EXPECT_FALSE(CheckNpcData(nullptr, npc.Section(), npc.Size(), &why));
}

TEST(NpcData, PlacementRecordsAreKnownByTheirKindAndChecked) {
  const std::vector<uint8_t> bytes = packer::NpcPlacementOverrideBytes(NpcPlacementOverride::kKeepPlacedPose, 5, 7, 800.0f);
  constexpr size_t kSize = sizeof(NpcPlacementOverride);
  const std::unique_ptr<NpcPlacementOverride> storage(new NpcPlacementOverride);  // low heap: data words fit
  auto* placed = reinterpret_cast<uint8_t*>(storage.get());
  // Takes exactly the size of the structure, so the writer has to supply at least that many bytes.
  std::memcpy(placed, bytes.data(), kSize);
  const NpcPlacementOverride* record = AsNpcPlacementOverride(placed);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->alliance, 5);
  EXPECT_EQ(record->spawnGroupId, 7);
  const char* why = nullptr;
  EXPECT_TRUE(CheckNpcPlacementOverride(record, placed, kSize, &why)) << why;
  EXPECT_FALSE(CheckNpcPlacementOverride(record, placed, kSize - 4, &why)) << "cut short";
  auto* broken = reinterpret_cast<NpcPlacementOverride*>(placed);
  broken->variantCount = 3;
  // The list begins inside the record, so its address alone is no ground for refusal; it is the
  // length of three variants that runs past kSize.
  broken->variants = reinterpret_cast<const NpcVariant*>(placed);
  EXPECT_FALSE(CheckNpcPlacementOverride(record, placed, kSize, &why)) << "variants past the record";
  const uint32_t otherKind = 1036;
  // Only the first four bytes change, which shows that the kind is read from the record's first
  // word and that the rest does not matter to AsNpcPlacementOverride.
  std::memcpy(placed, &otherKind, sizeof otherKind);
  EXPECT_EQ(AsNpcPlacementOverride(placed), nullptr);
  EXPECT_EQ(AsNpcPlacementOverride(nullptr), nullptr);
}

// A sample object's source as the packer reads it; its NPC record must be present.
void ReadSampleObject(const std::string& name, packer::ObjectContents* object) {
  // A failed ASSERT returns only from this function, not from the test that called it, so callers
  // wrap the call in ASSERT_NO_FATAL_FAILURE.
  std::ifstream file(std::string(VALLORN_SOURCE_DATA_PATH) + "/objects/" + name);
  ASSERT_TRUE(file.good()) << name;
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource(text.str(), name, object, &error)) << error;
  // Callers dereference object->npc without looking, so a source without an NPC record has to stop
  // the test here.
  ASSERT_TRUE(object->npc.has_value()) << name;
}

TEST(NpcData, TheSampleSentryPacksIntoAnAcceptedDefinition) {
  packer::ObjectContents object;
  ASSERT_NO_FATAL_FAILURE(ReadSampleObject("sentry.object.txt", &object));
  const test::PackedNpcData placed(*object.npc);
  const NpcData* data = &placed.Data();
  const char* why = nullptr;
  EXPECT_TRUE(CheckNpcData(data, placed.Section(), placed.Size(), &why)) << why;
  EXPECT_EQ(data->alliance, 2);
  EXPECT_EQ(data->variantCount, 3u);
  EXPECT_FLOAT_EQ(data->moveTuning[NpcData::kCombatTuning].turnRate, 270.0f) << "the locomotion tail";
  EXPECT_EQ(data->moveTuning[NpcData::kCombatTuning].linkMask[2], 1);
  EXPECT_FLOAT_EQ(data->maximumSpeedScale, 1.5f);
  EXPECT_NE(data->moverFlags & NpcData::kHasMoverTuning, 0u);
  // The loop below trusts this count, so a wrong one ends the test before any state is read.
  ASSERT_EQ(data->threatConfig.stateCount, 4) << "carefree, alert, about to panic, panicked";
  for (int32_t i = 0; i < data->threatConfig.stateCount; ++i)
    EXPECT_NE(data->threatConfig.states.Get()[i].sensesActive, 0) << "state " << i << " keeps the senses on";
  std::string problem;
  packer::ObjectContents broken;
  // An unknown name is refused, and so on the next line is a known name without its value. Only
  // the return value is looked at, so both calls can share the same output object.
  EXPECT_FALSE(packer::ParseObjectSource("id 64\nrecord npc\nnpc wobble 3\n", "x.object.txt", &broken, &problem));
  EXPECT_FALSE(packer::ParseObjectSource("id 64\nrecord npc\nnpc alliance\n", "x.object.txt", &broken, &problem));
}

// The gull flies in two dimensions and names the three requests of its flight.
TEST(NpcData, TheSampleGullPacksIntoAnAcceptedFlyingDefinition) {
  packer::ObjectContents object;
  ASSERT_NO_FATAL_FAILURE(ReadSampleObject("gull.object.txt", &object));
  const test::PackedNpcData placed(*object.npc);
  const NpcData* data = &placed.Data();
  const char* why = nullptr;
  EXPECT_TRUE(CheckNpcData(data, placed.Section(), placed.Size(), &why)) << why;
  // The three requests are consecutive numbers, so any two fields exchanged in the layout would be
  // noticed.
  EXPECT_EQ(data->takeOffCommand, 380);
  EXPECT_EQ(data->levelFlightCommand, 381);
  EXPECT_EQ(data->landingCommand, 382);
  ASSERT_EQ(data->assignmentCount, 1u);
  EXPECT_STREQ(data->assignments.Get()[0].name.Get(), "npc_canfly2d");
}

}  // namespace

TEST(NpcData, TheTurnCurveLineTakesWholePairsOfNumbers) {
  // In turn: no numbers, a third number without its partner, a word in place of a number, and a
  // number with a letter stuck to it.
  for (const char* line : {"npc-turn-curve", "npc-turn-curve 0 1 90", "npc-turn-curve 0 1 x 2", "npc-turn-curve 0 1 2 3x"}) {
    // The braces are needed: with parentheses the statement would declare a new variable called
    // line instead of building a definition from it, and nothing would throw.
    EXPECT_THROW(test::PackedNpcData{line}, std::invalid_argument) << line;
  }
  const test::PackedNpcData npc("npc-turn-curve 0 0.5 45 1 90 2\n");
  EXPECT_EQ(npc.Data().turnCurve.pointCount, 3);
}

TEST(NpcData, TheCloseCombatLinesLayOutTheMovesFollowUpsAndAttackBlocks) {
  const test::PackedNpcData npc(
      "npc melee-combo-limit 3\n"
      "npc charge-request 41\n"
      "npc fly-by-band-max 900.5\n"
      "npc jump-flight-speed 600\n"
      "npc seize-alt-request 77\n"
      "npc heroic-chance 0.25\n"
      "npc-melee-move 4 500 501 50 150 0 45 -30 30 0 180 0.5\n"
      "npc-melee-follow-up 1 510 10 40\n"
      "npc-melee-follow-up 0 511 20 60\n"
      "npc-melee-move 0 600 0 80 200 0 90 -30 30 0 180 1\n"
      "npc-heroic-armour 7 1\n");
  const NpcData& data = npc.Data();
  const char* why = nullptr;
  // Asserted before the moves and follow-ups are read, so their pointers are followed only once
  // the check has accepted them.
  ASSERT_TRUE(CheckNpcData(&data, npc.Section(), npc.Size(), &why)) << why;
  EXPECT_EQ(data.meleeAttack.meleeComboLimit, 3);
  EXPECT_EQ(data.chargeAttack.chargeRequest, 41);
  EXPECT_FLOAT_EQ(data.flyByAttack.flyByBandMax, 900.5f);
  EXPECT_FLOAT_EQ(data.jumpAttack.jumpFlightSpeed, 600.0f);
  EXPECT_EQ(data.seizeAttack.seizeAltRequest, 77);
  EXPECT_FLOAT_EQ(data.heroicAttack.heroicChance, 0.25f);
  ASSERT_EQ(data.meleeAttack.meleeMoveCount, 2u);
  const NpcMeleeMove& first = data.meleeAttack.meleeMoves.Get()[0];
  EXPECT_EQ(first.moveFlags, NpcMeleeMove::kCooldown);
  EXPECT_EQ(first.leftRequest, 501);
  // Follow-up lines join the latest npc-melee-move before them. Both stand after the first move
  // and none after the second, hence 2 here and 0 for the second.
  ASSERT_EQ(first.followUpCount, 2u);
  EXPECT_EQ(first.followUps.Get()[1].request, 511);
  EXPECT_EQ(first.followUps.Get()[0].flags, NpcMeleeFollowUp::kNotFacingSquad);
  EXPECT_EQ(data.meleeAttack.meleeMoves.Get()[1].followUpCount, 0u);
  ASSERT_EQ(data.heroicAttack.heroicArmourCount, 1);
  EXPECT_EQ(data.heroicAttack.heroicArmourList.Get()[0].pieceId, 7);
  // Refused in turn: a follow-up with no move to join, a move with too few numbers, and an armour
  // line without its second number.
  for (const char* line : {"npc-melee-follow-up 0 510 10 40", "npc-melee-move 0 500 0 50 150", "npc-heroic-armour 7"})
    EXPECT_THROW(test::PackedNpcData{line}, std::invalid_argument) << line;
}
