/*
 * Turns the close-combat part of an NPC's text source into bytes. A table maps each word's source
 * name to its place and number kind in NpcData, and is handed out for use with the "npc NAME
 * VALUE" lines. The list lines go through ReadNpcAttackLine instead, which picks a reader by
 * keyword and collects moves, follow-ups and armour in the caller's vectors. Source order matters
 * there, because a follow-up joins the latest move. Once the lines are read, LayOutNpcAttackLists
 * appends the vectors to the layout and writes their counts and pointers into the definition.
 */
#include "tools/packer/objects/combat/NpcAttackSource.h"

#include <cstddef>

#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

// Offsets count from the start of NpcData, not from the attack block, so they can be added
// straight to the offset of a definition. The kind must agree with the field's own type, since a
// float field marked kInt would compile just the same; here flags are kUint, requests and attack
// types kInt. meleeApproachExtra takes four entries, one per float, at 0, 4, 8 and 12 bytes. The
// counts and pointers of the move table and the armour list have no name here, because
// LayOutNpcAttackLists writes them from the vectors.
constexpr NpcNamedValue kNpcAttackNamedValues[] = {
    {"melee-flags", offsetof(NpcData, meleeAttack.meleeFlags), NpcWord::kUint},
    {"melee-attack-type", offsetof(NpcData, meleeAttack.meleeAttackType), NpcWord::kInt},
    {"melee-min-health", offsetof(NpcData, meleeAttack.meleeMinHealth), NpcWord::kFloat},
    {"melee-point-search-range", offsetof(NpcData, meleeAttack.meleePointSearchRange), NpcWord::kFloat},
    {"melee-combo-limit", offsetof(NpcData, meleeAttack.meleeComboLimit), NpcWord::kInt},
    {"melee-squad-combo-limit", offsetof(NpcData, meleeAttack.meleeSquadComboLimit), NpcWord::kInt},
    {"melee-retry-delay", offsetof(NpcData, meleeAttack.meleeRetryDelay), NpcWord::kFloat},
    {"melee-lockout-extra", offsetof(NpcData, meleeAttack.meleeLockoutExtra), NpcWord::kFloat},
    {"attack-fail-delay", offsetof(NpcData, meleeAttack.attackFailDelay), NpcWord::kFloat},
    {"flight-strike-height-min", offsetof(NpcData, meleeAttack.flightStrikeHeightMin), NpcWord::kFloat},
    {"flight-strike-height-max", offsetof(NpcData, meleeAttack.flightStrikeHeightMax), NpcWord::kFloat},
    {"melee-unseen-cost", offsetof(NpcData, meleeAttack.meleeUnseenCost), NpcWord::kFloat},
    {"fresh-sight-window", offsetof(NpcData, meleeAttack.freshSightWindow), NpcWord::kFloat},
    {"melee-slot-cooldown", offsetof(NpcData, meleeAttack.meleeSlotCooldown), NpcWord::kFloat},
    {"melee-approach-value", offsetof(NpcData, meleeAttack.meleeApproachValue), NpcWord::kFloat},
    {"melee-approach-extra-0", offsetof(NpcData, meleeAttack.meleeApproachExtra) + 0, NpcWord::kFloat},
    {"melee-approach-extra-1", offsetof(NpcData, meleeAttack.meleeApproachExtra) + 4, NpcWord::kFloat},
    {"melee-approach-extra-2", offsetof(NpcData, meleeAttack.meleeApproachExtra) + 8, NpcWord::kFloat},
    {"melee-approach-extra-3", offsetof(NpcData, meleeAttack.meleeApproachExtra) + 12, NpcWord::kFloat},
    {"melee-budget-extra", offsetof(NpcData, meleeAttack.meleeBudgetExtra), NpcWord::kFloat},
    {"pre-strike-window", offsetof(NpcData, meleeAttack.preStrikeWindow), NpcWord::kFloat},
    {"pre-strike-request", offsetof(NpcData, meleeAttack.preStrikeRequest), NpcWord::kInt},
    {"melee-chase-limit", offsetof(NpcData, meleeAttack.meleeChaseLimit), NpcWord::kFloat},
    {"heroic-flags", offsetof(NpcData, heroicAttack.heroicFlags), NpcWord::kUint},
    {"heroic-attack-type", offsetof(NpcData, heroicAttack.heroicAttackType), NpcWord::kInt},
    {"heroic-min-health", offsetof(NpcData, heroicAttack.heroicMinHealth), NpcWord::kFloat},
    {"heroic-min-start-distance", offsetof(NpcData, heroicAttack.heroicMinStartDistance), NpcWord::kFloat},
    {"heroic-search-range", offsetof(NpcData, heroicAttack.heroicSearchRange), NpcWord::kFloat},
    {"heroic-intercept-distance", offsetof(NpcData, heroicAttack.heroicInterceptDistance), NpcWord::kFloat},
    {"heroic-predict-time", offsetof(NpcData, heroicAttack.heroicPredictTime), NpcWord::kFloat},
    {"heroic-intercept-angle", offsetof(NpcData, heroicAttack.heroicInterceptAngle), NpcWord::kFloat},
    {"heroic-band-min", offsetof(NpcData, heroicAttack.heroicBandMin), NpcWord::kFloat},
    {"heroic-band-max", offsetof(NpcData, heroicAttack.heroicBandMax), NpcWord::kFloat},
    {"heroic-ally-clear-radius", offsetof(NpcData, heroicAttack.heroicAllyClearRadius), NpcWord::kFloat},
    {"heroic-turn-tolerance", offsetof(NpcData, heroicAttack.heroicTurnTolerance), NpcWord::kFloat},
    {"heroic-view-angle", offsetof(NpcData, heroicAttack.heroicViewAngle), NpcWord::kFloat},
    {"heroic-max-elevation", offsetof(NpcData, heroicAttack.heroicMaxElevation), NpcWord::kFloat},
    {"heroic-approach-speed", offsetof(NpcData, heroicAttack.heroicApproachSpeed), NpcWord::kFloat},
    {"heroic-watch-speed", offsetof(NpcData, heroicAttack.heroicWatchSpeed), NpcWord::kFloat},
    {"heroic-retry-delay", offsetof(NpcData, heroicAttack.heroicRetryDelay), NpcWord::kFloat},
    {"heroic-lockout-extra", offsetof(NpcData, heroicAttack.heroicLockoutExtra), NpcWord::kFloat},
    {"heroic-strike-cooldown", offsetof(NpcData, heroicAttack.heroicStrikeCooldown), NpcWord::kFloat},
    {"heroic-pre-request", offsetof(NpcData, heroicAttack.heroicPreRequest), NpcWord::kInt},
    {"heroic-request", offsetof(NpcData, heroicAttack.heroicRequest), NpcWord::kInt},
    {"heroic-slow-request", offsetof(NpcData, heroicAttack.heroicSlowRequest), NpcWord::kInt},
    {"heroic-slot-cooldown", offsetof(NpcData, heroicAttack.heroicSlotCooldown), NpcWord::kFloat},
    {"heroic-max-route-segments", offsetof(NpcData, heroicAttack.heroicMaxRouteSegments), NpcWord::kInt},
    {"heroic-max-route-links", offsetof(NpcData, heroicAttack.heroicMaxRouteLinks), NpcWord::kInt},
    {"heroic-max-route-stretch", offsetof(NpcData, heroicAttack.heroicMaxRouteStretch), NpcWord::kFloat},
    {"heroic-chance", offsetof(NpcData, heroicAttack.heroicChance), NpcWord::kFloat},
    {"heroic-chance-delay", offsetof(NpcData, heroicAttack.heroicChanceDelay), NpcWord::kFloat},
    {"charge-flags", offsetof(NpcData, chargeAttack.chargeFlags), NpcWord::kUint},
    {"charge-request", offsetof(NpcData, chargeAttack.chargeRequest), NpcWord::kInt},
    {"charge-attack-type", offsetof(NpcData, chargeAttack.chargeAttackType), NpcWord::kInt},
    {"charge-min-health", offsetof(NpcData, chargeAttack.chargeMinHealth), NpcWord::kFloat},
    {"charge-max-start-distance", offsetof(NpcData, chargeAttack.chargeMaxStartDistance), NpcWord::kFloat},
    {"charge-band-min", offsetof(NpcData, chargeAttack.chargeBandMin), NpcWord::kFloat},
    {"charge-band-max", offsetof(NpcData, chargeAttack.chargeBandMax), NpcWord::kFloat},
    {"charge-view-angle", offsetof(NpcData, chargeAttack.chargeViewAngle), NpcWord::kFloat},
    {"charge-max-angle", offsetof(NpcData, chargeAttack.chargeMaxAngle), NpcWord::kFloat},
    {"charge-retry-delay", offsetof(NpcData, chargeAttack.chargeRetryDelay), NpcWord::kFloat},
    {"charge-lockout-extra", offsetof(NpcData, chargeAttack.chargeLockoutExtra), NpcWord::kFloat},
    {"charge-slot-cooldown", offsetof(NpcData, chargeAttack.chargeSlotCooldown), NpcWord::kFloat},
    {"fly-by-request", offsetof(NpcData, flyByAttack.flyByRequest), NpcWord::kInt},
    {"fly-by-other-side-request", offsetof(NpcData, flyByAttack.flyByOtherSideRequest), NpcWord::kInt},
    {"fly-by-attack-type", offsetof(NpcData, flyByAttack.flyByAttackType), NpcWord::kInt},
    {"fly-by-min-health", offsetof(NpcData, flyByAttack.flyByMinHealth), NpcWord::kFloat},
    {"fly-by-min-start-distance", offsetof(NpcData, flyByAttack.flyByMinStartDistance), NpcWord::kFloat},
    {"fly-by-search-range", offsetof(NpcData, flyByAttack.flyBySearchRange), NpcWord::kFloat},
    {"fly-by-band-min", offsetof(NpcData, flyByAttack.flyByBandMin), NpcWord::kFloat},
    {"fly-by-band-max", offsetof(NpcData, flyByAttack.flyByBandMax), NpcWord::kFloat},
    {"fly-by-turn-tolerance", offsetof(NpcData, flyByAttack.flyByTurnTolerance), NpcWord::kFloat},
    {"fly-by-max-elevation", offsetof(NpcData, flyByAttack.flyByMaxElevation), NpcWord::kFloat},
    {"fly-by-view-angle", offsetof(NpcData, flyByAttack.flyByViewAngle), NpcWord::kFloat},
    {"fly-by-side-spacing", offsetof(NpcData, flyByAttack.flyBySideSpacing), NpcWord::kFloat},
    {"fly-by-retry-delay", offsetof(NpcData, flyByAttack.flyByRetryDelay), NpcWord::kFloat},
    {"fly-by-lockout-extra", offsetof(NpcData, flyByAttack.flyByLockoutExtra), NpcWord::kFloat},
    {"fly-by-slot-cooldown", offsetof(NpcData, flyByAttack.flyBySlotCooldown), NpcWord::kFloat},
    {"fly-by-approach-speed", offsetof(NpcData, flyByAttack.flyByApproachSpeed), NpcWord::kFloat},
    {"fly-by-flags", offsetof(NpcData, flyByAttack.flyByFlags), NpcWord::kUint},
    {"jump-launch-request", offsetof(NpcData, jumpAttack.jumpLaunchRequest), NpcWord::kInt},
    {"jump-flight-request", offsetof(NpcData, jumpAttack.jumpFlightRequest), NpcWord::kInt},
    {"jump-land-request", offsetof(NpcData, jumpAttack.jumpLandRequest), NpcWord::kInt},
    {"jump-attack-type", offsetof(NpcData, jumpAttack.jumpAttackType), NpcWord::kInt},
    {"jump-min-health", offsetof(NpcData, jumpAttack.jumpMinHealth), NpcWord::kFloat},
    {"jump-min-start-distance", offsetof(NpcData, jumpAttack.jumpMinStartDistance), NpcWord::kFloat},
    {"jump-search-range", offsetof(NpcData, jumpAttack.jumpSearchRange), NpcWord::kFloat},
    {"jump-band-min", offsetof(NpcData, jumpAttack.jumpBandMin), NpcWord::kFloat},
    {"jump-band-max", offsetof(NpcData, jumpAttack.jumpBandMax), NpcWord::kFloat},
    {"jump-land-distance", offsetof(NpcData, jumpAttack.jumpLandDistance), NpcWord::kFloat},
    {"jump-turn-tolerance", offsetof(NpcData, jumpAttack.jumpTurnTolerance), NpcWord::kFloat},
    {"jump-max-elevation", offsetof(NpcData, jumpAttack.jumpMaxElevation), NpcWord::kFloat},
    {"jump-view-angle", offsetof(NpcData, jumpAttack.jumpViewAngle), NpcWord::kFloat},
    {"jump-retry-delay", offsetof(NpcData, jumpAttack.jumpRetryDelay), NpcWord::kFloat},
    {"jump-lockout-extra", offsetof(NpcData, jumpAttack.jumpLockoutExtra), NpcWord::kFloat},
    {"jump-slot-cooldown", offsetof(NpcData, jumpAttack.jumpSlotCooldown), NpcWord::kFloat},
    {"jump-approach-speed", offsetof(NpcData, jumpAttack.jumpApproachSpeed), NpcWord::kFloat},
    {"jump-flight-speed", offsetof(NpcData, jumpAttack.jumpFlightSpeed), NpcWord::kFloat},
    {"jump-flags", offsetof(NpcData, jumpAttack.jumpFlags), NpcWord::kUint},
    {"seize-flags", offsetof(NpcData, seizeAttack.seizeFlags), NpcWord::kUint},
    {"seize-attack-type", offsetof(NpcData, seizeAttack.seizeAttackType), NpcWord::kInt},
    {"seize-min-health", offsetof(NpcData, seizeAttack.seizeMinHealth), NpcWord::kFloat},
    {"seize-search-range", offsetof(NpcData, seizeAttack.seizeSearchRange), NpcWord::kFloat},
    {"seize-retry-delay", offsetof(NpcData, seizeAttack.seizeRetryDelay), NpcWord::kFloat},
    {"seize-fail-delay", offsetof(NpcData, seizeAttack.seizeFailDelay), NpcWord::kFloat},
    {"seize-lockout-extra", offsetof(NpcData, seizeAttack.seizeLockoutExtra), NpcWord::kFloat},
    {"seize-slot-cooldown", offsetof(NpcData, seizeAttack.seizeSlotCooldown), NpcWord::kFloat},
    {"seize-max-target-health", offsetof(NpcData, seizeAttack.seizeMaxTargetHealth), NpcWord::kFloat},
    {"seize-recent-hit-window", offsetof(NpcData, seizeAttack.seizeRecentHitWindow), NpcWord::kFloat},
    {"seize-close-distance", offsetof(NpcData, seizeAttack.seizeCloseDistance), NpcWord::kFloat},
    {"seize-request", offsetof(NpcData, seizeAttack.seizeRequest), NpcWord::kInt},
    {"seize-band-min", offsetof(NpcData, seizeAttack.seizeBandMin), NpcWord::kFloat},
    {"seize-band-max", offsetof(NpcData, seizeAttack.seizeBandMax), NpcWord::kFloat},
    {"seize-turn-tolerance", offsetof(NpcData, seizeAttack.seizeTurnTolerance), NpcWord::kFloat},
    {"seize-max-elevation", offsetof(NpcData, seizeAttack.seizeMaxElevation), NpcWord::kFloat},
    {"seize-view-angle", offsetof(NpcData, seizeAttack.seizeViewAngle), NpcWord::kFloat},
    {"seize-turn-timeout", offsetof(NpcData, seizeAttack.seizeTurnTimeout), NpcWord::kFloat},
    {"seize-after-attack-delay", offsetof(NpcData, seizeAttack.seizeAfterAttackDelay), NpcWord::kFloat},
    {"seize-approach-speed", offsetof(NpcData, seizeAttack.seizeApproachSpeed), NpcWord::kFloat},
    {"seize-pre-request", offsetof(NpcData, seizeAttack.seizePreRequest), NpcWord::kInt},
    {"seize-intercept-distance", offsetof(NpcData, seizeAttack.seizeInterceptDistance), NpcWord::kFloat},
    {"seize-intercept-angle", offsetof(NpcData, seizeAttack.seizeInterceptAngle), NpcWord::kFloat},
    {"seize-predict-time", offsetof(NpcData, seizeAttack.seizePredictTime), NpcWord::kFloat},
    {"seize-max-facing", offsetof(NpcData, seizeAttack.seizeMaxFacing), NpcWord::kFloat},
    {"seize-turn-distance", offsetof(NpcData, seizeAttack.seizeTurnDistance), NpcWord::kFloat},
    {"seize-alt-request", offsetof(NpcData, seizeAttack.seizeAltRequest), NpcWord::kInt},
    {"seize-weak-health", offsetof(NpcData, seizeAttack.seizeWeakHealth), NpcWord::kFloat},
    {"seize-alt-end-health", offsetof(NpcData, seizeAttack.seizeAltEndHealth), NpcWord::kFloat},
    {"seize-weak-band-min", offsetof(NpcData, seizeAttack.seizeWeakBandMin), NpcWord::kFloat},
    {"seize-weak-band-max", offsetof(NpcData, seizeAttack.seizeWeakBandMax), NpcWord::kFloat},
    {"seize-alt-cost", offsetof(NpcData, seizeAttack.seizeAltCost), NpcWord::kFloat},
    {"seize-weak-search-range", offsetof(NpcData, seizeAttack.seizeWeakSearchRange), NpcWord::kFloat},
    {"seize-alt-view-angle", offsetof(NpcData, seizeAttack.seizeAltViewAngle), NpcWord::kFloat},
    {"seize-alt-max-unseen", offsetof(NpcData, seizeAttack.seizeAltMaxUnseen), NpcWord::kFloat},
    {"seize-vulnerable-band-min", offsetof(NpcData, seizeAttack.seizeVulnerableBandMin), NpcWord::kFloat},
    {"seize-vulnerable-band-max", offsetof(NpcData, seizeAttack.seizeVulnerableBandMax), NpcWord::kFloat},
    {"seize-vulnerable-search-range", offsetof(NpcData, seizeAttack.seizeVulnerableSearchRange), NpcWord::kFloat},
};

// Takes the line's twelve words in column order and adds a move only when all of them were read
// and nothing is left over, so a failed line leaves `moves` as it was.
bool ReadMeleeMove(std::istringstream& in, std::vector<NpcMeleeMoveSource>* moves, std::string* problem) {
  // The follow-up count and pointer inside the move have no word on this line. They keep their
  // initial values here, and LayOutNpcAttackLists fills them in the written bytes.
  NpcMeleeMoveSource source;
  NpcMeleeMove& m = source.move;
  // The && chain stops at the first word that fails, and its order is the column order of the
  // source line. Swapping two reads would silently swap two columns: "3 10" after LEFT-REQUEST is
  // a minDistance of 3 and a maxDistance of 10. The bounds let moveFlags use all 32 bits and let
  // both requests be negative.
  const bool read = Read(in, &m.moveFlags, 0, 0xFFFFFFFF) && Read(in, &m.request, INT32_MIN, INT32_MAX) &&
                    Read(in, &m.leftRequest, INT32_MIN, INT32_MAX) && ReadFloat(in, &m.minDistance) &&
                    ReadFloat(in, &m.maxDistance) && ReadFloat(in, &m.minFacing) && ReadFloat(in, &m.maxFacing) &&
                    ReadFloat(in, &m.minElevation) && ReadFloat(in, &m.maxElevation) &&
                    ReadFloat(in, &m.minSideAngle) && ReadFloat(in, &m.maxSideAngle) && ReadFloat(in, &m.rushReach);
  // Too few words fail in the chain and a thirteenth fails AtEnd; both get the same message with
  // the full column list.
  if (!read || !AtEnd(in))
    return Fail(problem,
                "expected npc-melee-move FLAGS REQUEST LEFT-REQUEST MIN MAX MIN-FACING MAX-FACING MIN-ELEVATION "
                "MAX-ELEVATION MIN-SIDE MAX-SIDE RUSH-REACH");
  // The new move becomes moves->back(), which is where the next npc-melee-follow-up lines go.
  moves->push_back(source);
  return true;
}

// Adds a follow-up to the move read last, so the order of lines alone decides the owner: after
// move A, follow-ups x and y, move B and follow-up z, A holds x and y while B holds z.
bool ReadFollowUp(std::istringstream& in, std::vector<NpcMeleeMoveSource>* moves, std::string* problem) {
  NpcMeleeFollowUp f = {};
  const bool read = Read(in, &f.flags, 0, 0xFFFFFFFF) && Read(in, &f.request, INT32_MIN, INT32_MAX) &&
                    ReadFloat(in, &f.minDistance) && ReadFloat(in, &f.maxDistance);
  // The words are checked before the owner, so a malformed line that also comes too early is
  // reported for its form.
  if (!read || !AtEnd(in)) return Fail(problem, "expected npc-melee-follow-up FLAGS REQUEST MIN MAX");
  // back() on an empty vector is undefined, so this test has to stay ahead of the push below.
  if (moves->empty()) return Fail(problem, "npc-melee-follow-up comes after npc-melee-move");
  moves->back().followUps.push_back(f);
  return true;
}

// Adds one armour piece per line, in source order and without looking for a piece already listed:
// two identical lines give two entries, and heroicArmourCount counts both.
bool ReadHeroicArmour(std::istringstream& in, std::vector<NpcArmourPiece>* armour, std::string* problem) {
  NpcArmourPiece piece = {};
  if (!Read(in, &piece.pieceId, INT32_MIN, INT32_MAX) || !Read(in, &piece.kind, INT32_MIN, INT32_MAX) || !AtEnd(in))
    return Fail(problem, "expected npc-heroic-armour PIECE-ID KIND");
  armour->push_back(piece);
  return true;
}

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run. Its length
// comes from the array, so a new entry needs no count changed.
std::span<const NpcNamedValue> NpcAttackNamedValues() { return kNpcAttackNamedValues; }

// Sends the line to the reader of its keyword. False has two meanings that only `known` separates:
// with `known` true the line was one of these but malformed, with `known` false the keyword is not
// handled here and `problem` is untouched. A caller has to test `known` before it treats false as
// an error. The stream must stand just after the keyword, since the readers take the first column
// at once. Use the same `moves` for all lines of one NPC, as a follow-up looks for its move there.
bool ReadNpcAttackLine(const std::string& keyword, std::istringstream& in, std::vector<NpcMeleeMoveSource>* moves,
                       std::vector<NpcArmourPiece>* heroicArmour, bool* known, std::string* problem) {
  *known = true;
  if (keyword == "npc-melee-move") return ReadMeleeMove(in, moves, problem);
  if (keyword == "npc-melee-follow-up") return ReadFollowUp(in, moves, problem);
  if (keyword == "npc-heroic-armour") return ReadHeroicArmour(in, heroicArmour, problem);
  *known = false;
  return false;
}

// Appends the lists and fills in words of the definition itself, so the definition at `at` has to
// be in the layout already. The appended order is armour, move table, then the follow-ups move by
// move. An empty list writes neither count nor pointer, and the definition keeps what it had in
// those words. Counts are taken from the vectors at this point, so lines read after this call
// would not be in the output.
void LayOutNpcAttackLists(ByteLayout& out, uint32_t at, const std::vector<NpcMeleeMoveSource>& moves,
                          const std::vector<NpcArmourPiece>& heroicArmour) {
  if (!heroicArmour.empty()) {
    // Offsets add up in two steps, definition to block and block to field: with `at` 1000, a block
    // 200 bytes into NpcData and a count 40 bytes into the block, the count would be written at
    // 1240. The melee block below works the same way.
    const uint32_t heroic = at + offsetof(NpcData, heroicAttack);
    out.Put<int32_t>(heroic + offsetof(NpcHeroicBlock, heroicArmourCount), static_cast<int32_t>(heroicArmour.size()));
    out.Point(heroic + offsetof(NpcHeroicBlock, heroicArmourList), out.AppendArray(heroicArmour));
  }
  // This return stands after the armour part so that an NPC with heroic armour but no melee moves
  // still gets its armour list.
  if (moves.empty()) return;
  const uint32_t melee = at + offsetof(NpcData, meleeAttack);
  // An NpcMeleeMoveSource holds a vector beside its move, so the sources can't be appended as they
  // are; the plain moves are copied out into one array. The order is kept, which makes table[i]
  // the move of moves[i] in the loop below.
  std::vector<NpcMeleeMove> table;
  for (const NpcMeleeMoveSource& source : moves) table.push_back(source.move);
  out.Put<uint32_t>(melee + offsetof(NpcMeleeBlock, meleeMoveCount), static_cast<uint32_t>(table.size()));
  // The whole table goes in before the first follow-up, because moves are found by stride:
  // follow-ups appended between them would push later moves away from first + i *
  // sizeof(NpcMeleeMove). `first` is an offset, not an address, so it still holds after more is
  // appended.
  const uint32_t first = out.AppendArray(table);
  out.Point(melee + offsetof(NpcMeleeBlock, meleeMoves), first);
  // Three moves with 2, 0 and 1 follow-ups give a table of three, then an array of two for move 0
  // and an array of one for move 2. Move 1 is skipped and keeps the words copied from its source.
  for (size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].followUps.empty()) continue;
    // The place of move i in the layout: with `first` at 2000 and, say, 64 bytes to a move, move 2
    // is at 2128.
    const auto move = static_cast<uint32_t>(first + i * sizeof(NpcMeleeMove));
    // These words are set in the layout's bytes, not in `table`, because the table has been
    // appended by now and a follow-up array gets its place only here.
    out.Put<uint32_t>(move + offsetof(NpcMeleeMove, followUpCount), static_cast<uint32_t>(moves[i].followUps.size()));
    out.Point(move + offsetof(NpcMeleeMove, followUps), out.AppendArray(moves[i].followUps));
  }
}

}  // namespace packer
