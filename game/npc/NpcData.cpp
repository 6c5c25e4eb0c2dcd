/*
 * Checks that NPC definitions and placement records, with the lists and names they point to, lie
 * inside the loaded block that holds them. Each checker tests the record itself first, then its
 * lists in turn, and stops at the first failure with a reason in `why`. The helpers answer only
 * yes or no, and their caller supplies the text. A list's own extent has to pass before its
 * elements are read to check what they point to. AsNpcPlacementOverride comes earlier in the path:
 * it tells by kind whether birth parameters are a placement record at all.
 */
#include "game/npc/NpcData.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"
#include "game/npc/goap/GoapSettings.h"
#include "game/npc/statecontrol/NpcStateControlDefinitions.h"
#include "game/npc/threat/ThreatStateDef.h"

namespace {

// A missing list is accepted, since sense shapes are optional. The list header must lie inside the
// section before its count and pointer can be read.
bool ShapeListFits(const NpcSenseShapeList* list, const void* section, size_t size) {
  if (list == nullptr) return true;
  if (!zyn::ElementsInsideSection(list, 1, section, size)) return false;
  return zyn::LoadedListFits(list->shapes.Get(), list->count, section, size);
}

bool AssignmentsFit(const zyn::StoredVariableAssignment* assignments, uint32_t count, const void* section, size_t size) {
  if (!zyn::LoadedListFits(assignments, count, section, size)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const char* name = assignments[i].name.Get();
    // An assignment must have a name, so null is refused here, whereas cover poses and muzzle
    // tables may go without one.
    if (name == nullptr || !zyn::TextInsideSection(name, section, size)) return false;
  }
  return true;
}

bool ProfilesFit(const NpcData& data, const void* section, size_t size) {
  // Must come before the cast: -1 would turn into 4294967295 as an unsigned count.
  if (data.movementProfileCount < 0) return false;
  const auto count = static_cast<uint32_t>(data.movementProfileCount);
  const NpcMovementProfile* profiles = data.movementProfiles.Get();
  if (!zyn::LoadedListFits(profiles, count, section, size)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    // The profiles themselves have just been shown to fit, so reading each one's condition list
    // pointer and count stays inside the section.
    if (!zyn::LoadedListFits(profiles[i].variableConditions.Get(), profiles[i].variableConditionCount, section, size))
      return false;
  }
  return true;
}


bool PosesFit(const NpcData& data, const void* section, size_t size) {
  const NpcCoverPose* poses = data.coverPoses.Get();
  if (!zyn::LoadedListFits(poses, data.coverPoseCount, section, size)) return false;
  for (uint32_t i = 0; i < data.coverPoseCount; ++i) {
    const char* name = poses[i].name.Get();
    if (name != nullptr && !zyn::TextInsideSection(name, section, size)) return false;
    // offsetCount counts groups of floats, so the list's length is the product. Widening to 64
    // bits before multiplying keeps a huge count from wrapping: in 32 bits, 2147483648 groups of
    // two would come out as 0 and seem to fit.
    if (!zyn::LoadedListFits(poses[i].offsets.Get(), uint64_t{poses[i].offsetCount} * kCoverPoseOffsetFloats, section, size))
      return false;
  }
  return true;
}

bool MuzzleTablesFit(const NpcData& data, const void* section, size_t size) {
  const NpcMuzzleTable* tables = data.muzzleTables.Get();
  if (!zyn::LoadedListFits(tables, data.muzzleTableCount, section, size)) return false;
  for (uint32_t i = 0; i < data.muzzleTableCount; ++i) {
    const char* name = tables[i].attachmentName.Get();
    if (name != nullptr && !zyn::TextInsideSection(name, section, size)) return false;
    // The product is formed in 64 bits for the same reason as in PosesFit.
    if (!zyn::LoadedListFits(tables[i].offsets.Get(), uint64_t{tables[i].offsetCount} * kMuzzleOffsetFloats, section,
                             size))
      return false;
  }
  return true;
}

/// The melee move table and each move's follow-ups.
bool MeleeMovesFit(const NpcMeleeBlock& melee, const void* section, size_t size) {
  const NpcMeleeMove* moves = melee.meleeMoves.Get();
  if (!zyn::LoadedListFits(moves, melee.meleeMoveCount, section, size)) return false;
  // The null test keeps the loop off a missing table even when the data gives a move count,
  // whatever LoadedListFits answers for that pair.
  for (uint32_t i = 0; moves != nullptr && i < melee.meleeMoveCount; ++i) {
    if (!zyn::LoadedListFits(moves[i].followUps.Get(), moves[i].followUpCount, section, size)) return false;
  }
  return true;
}

}  // namespace

// The section must be the one the definition was loaded in, because every pointer is measured
// against it. Nothing is repaired or skipped: one bad list refuses the whole definition.
bool CheckNpcData(const NpcData* data, const void* section, size_t size, const char** why) {
  // Comes first because every later test reads its pointers and counts out of this record.
  if (data == nullptr || !zyn::ElementsInsideSection(data, 1, section, size))
    return zyn::RefuseLoaded(why, "NPC data: the record lies outside the section");
  if (!ShapeListFits(data->defaultSenseShapes.Get(), section, size))
    return zyn::RefuseLoaded(why, "NPC data: the sense shapes lie outside the section");
  if (!AssignmentsFit(data->assignments.Get(), data->assignmentCount, section, size))
    return zyn::RefuseLoaded(why, "NPC data: a variable assignment lies outside the section");
  if (!zyn::LoadedListFits(data->variants.Get(), data->variantCount, section, size))
    return zyn::RefuseLoaded(why, "NPC data: the variants lie outside the section");
  if (!ProfilesFit(*data, section, size))
    return zyn::RefuseLoaded(why, "NPC data: a movement profile or its conditions lie outside the section");
  if (!PosesFit(*data, section, size))
    return zyn::RefuseLoaded(why, "NPC data: a cover pose or its offsets lie outside the section");
  if (!zyn::LoadedListFits(data->reactionKinds.Get(), data->reactionKindCount, section, size))
    return zyn::RefuseLoaded(why, "NPC data: the reaction list lies outside the section");
  // The three groups share one layout and one message, so the reason does not tell which of them
  // failed.
  for (const NpcVariationGroup* group : {&data->variations0, &data->variations1, &data->variations2}) {
    if (!zyn::LoadedListFits(group->ids.Get(), group->count, section, size))
      return zyn::RefuseLoaded(why, "NPC data: a variation list lies outside the section");
  }
  if (!zyn::LoadedListFits(data->armourPieces.Get(), data->armourPieceCount, section, size))
    return zyn::RefuseLoaded(why, "NPC data: the armour list lies outside the section");
  if (!zyn::LoadedListFits(data->stanceTable.Get(), data->stanceCount, section, size))
    return zyn::RefuseLoaded(why, "NPC data: the firing stance table lies outside the section");
  if (!zyn::LoadedListFits(data->stanceBandTable.Get(), data->stanceBandCount, section, size))
    return zyn::RefuseLoaded(why, "NPC data: the stance band table lies outside the section");
  if (!zyn::LoadedListFits(data->aimEvade.armour.Get(), data->aimEvade.armourCount, section, size))
    return zyn::RefuseLoaded(why, "NPC data: the aim evasion's armour list lies outside the section");
  if (!MeleeMovesFit(data->meleeAttack, section, size))
    return zyn::RefuseLoaded(why, "NPC data: a melee move or its follow-ups lie outside the section");
  // The heroic attack's armour count is signed in the data: a negative one is refused here,
  // as a count beyond the section is, rather than read as "use the kind's own list".
  const NpcHeroicBlock& heroic = data->heroicAttack;
  // The sign test stands to the left of the ||, so a negative count never reaches the cast.
  if (heroic.heroicArmourCount < 0 ||
      !zyn::LoadedListFits(heroic.heroicArmourList.Get(), static_cast<uint32_t>(heroic.heroicArmourCount), section, size))
    return zyn::RefuseLoaded(why, "NPC data: the heroic attack's armour list lies outside the section");
  if (!MuzzleTablesFit(*data, section, size))
    return zyn::RefuseLoaded(why, "NPC data: a muzzle table or its offsets lie outside the section");
  // Signed like the heroic count, and handled in the same order: sign first, then extent.
  if (data->turnCurve.pointCount < 0 ||
      !zyn::LoadedListFits(data->turnCurve.points.Get(), static_cast<uint32_t>(data->turnCurve.pointCount), section, size))
    return zyn::RefuseLoaded(why, "NPC data: the turn curve's points lie outside the section");
  // This check and the next are given `why` to fill in themselves, so their answers are passed on
  // without a text from here.
  if (!CheckThreatConfig(data->threatConfig, section, size, why)) return false;
  return CheckNpcStateControlDefinitions(*data, section, size, why);
}

// The counterpart of CheckNpcData for a placement: the bounds are the data of the unit that placed
// the instance, not the object's section.
bool CheckNpcPlacementOverride(const NpcPlacementOverride* record, const void* section, size_t size,
                               const char** why) {
  if (record == nullptr || !zyn::ElementsInsideSection(record, 1, section, size))
    return zyn::RefuseLoaded(why, "NPC placement: the record lies outside the unit data");
  if (!ShapeListFits(record->senseShapes.Get(), section, size))
    return zyn::RefuseLoaded(why, "NPC placement: the sense shapes lie outside the unit data");
  if (!AssignmentsFit(record->assignments.Get(), record->assignmentCount, section, size))
    return zyn::RefuseLoaded(why, "NPC placement: a variable assignment lies outside the unit data");
  if (!zyn::LoadedListFits(record->variants.Get(), record->variantCount, section, size))
    return zyn::RefuseLoaded(why, "NPC placement: the variants lie outside the unit data");
  // The settings are optional: null passes, and anything else must satisfy the GOAP check, which
  // receives `why` directly.
  if (record->goapSettings.Get() != nullptr && !CheckGoapSettings(record->goapSettings.Get(), section, size, why))
    return false;
  return true;
}

// Birth parameters come in several kinds, told apart by their first four bytes. Another kind gives
// null, which CheckedNpcPlacement takes as no placement record and not as a fault. A match settles
// the kind only; the record's extent and lists are left to CheckNpcPlacementOverride.
const NpcPlacementOverride* AsNpcPlacementOverride(const void* birthParams) {
  if (birthParams == nullptr) return nullptr;
  uint32_t kind = 0;
  // Copied out because the pointer is untyped and promises no alignment for a direct 32-bit read.
  std::memcpy(&kind, birthParams, sizeof kind);
  return kind == kNpcPlacementOverrideKind ? static_cast<const NpcPlacementOverride*>(birthParams) : nullptr;
}

