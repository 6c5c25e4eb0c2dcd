/*
 * Parses the statements that describe usable interactions into an InteractBlockContents, one line
 * at a time. ReadUseInteractionLine matches the keyword, finds the interaction it applies to,
 * which is the last one in the block, and hands the rest of the line to that statement's reader.
 * So use-interaction has to come first, and the use-* statements after it fill in the entry it
 * created. Each reader checks ranges as it reads and reports a malformed line through `problem`.
 */
#include "tools/packer/objects/items/UseInteractionSources.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/variables/VariableRecords.h"
#include "game/components/interact/AttackInteraction.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractUseEntry.h"
#include "tools/packer/script/SourceLines.h"
#include "tools/packer/script/VariableAssignmentWriter.h"

namespace packer {

namespace {

using zyn::InteractUseEntry;

constexpr float kMostDegrees = 360.0f;
constexpr float kMostPitchDegrees = 90.0f;
// Serves both as the upper bound of the read and as the mask of known bits, because a number
// within the bound can still carry an unknown bit.
constexpr long long kUseFlags = InteractUseEntry::kConsume | InteractUseEntry::kRandomUse |
                                InteractUseEntry::kRunToObject | InteractUseEntry::kUseFollowsPoint;
constexpr long long kPlaceFlags = InteractUseEntry::kUseInPlace | InteractUseEntry::kLeaveOnHighAlert;
/// The users a place can wait for: its primary user slots.
constexpr long long kMostUsersNeeded = 4;
constexpr long long kLastFireMode = 3;
constexpr long long kMaxSignedWord = std::numeric_limits<int32_t>::max();
constexpr long long kMinSignedWord = std::numeric_limits<int32_t>::min();
constexpr long long kMaxBone = std::numeric_limits<uint16_t>::max();

// The valid approach types have a gap, 0, 1 and 3, so a range check alone would let 2 through.
bool IsApproachType(int32_t type) {
  return type == InteractUseEntry::kPlainApproach || type == InteractUseEntry::kNoFacingApproach ||
         type == InteractUseEntry::kGlideApproach;
}

bool IsUseKind(uint32_t kind) {
  return kind == InteractUseEntry::kTurret || kind == InteractUseEntry::kUsePlace ||
         kind == InteractUseEntry::kAttackMarker;
}

/// The use entry of the block's last interaction, when it has one.
UseEntryContents* LastUse(InteractBlockContents* block) {
  // The emptiness test must come first, as back() on an empty vector is undefined. The pointer
  // returned leads into the vector's element, so it holds only until another interaction is added.
  if (block->interactions.empty() || !block->interactions.back().use.has_value()) return nullptr;
  return &*block->interactions.back().use;
}

// Builds the interaction in locals and adds it only once the whole line is accepted, so a rejected
// line leaves the block as it was.
bool InteractionLine(std::istringstream& in, InteractBlockContents* block, std::string* problem) {
  uint32_t kind = 0;
  UseEntryContents use;
  zyn::InteractUseEntry& f = use.fields;
  if (!Read(in, &kind, 0, kMaxSignedWord) || !IsUseKind(kind) || !ReadSize(in, &f.bandMinimum) ||
      !ReadSize(in, &f.useRadius) || !ReadSize(in, &f.facingDegrees, kMostDegrees) || !AtEnd(in))
    return Fail(problem,
                "expected use-interaction KIND BAND-MIN RADIUS FACING (kind 2, 20 or 21, sizes not negative, a "
                "facing of at most 360)");
  // Equal sizes pass: a band of 120 to 120 is accepted, 121 to 120 is not.
  if (f.bandMinimum > f.useRadius) return Fail(problem, "use-interaction: the band's near end lies beyond its radius");
  // One user by default: the wait for others passes at once.
  f.usersNeeded = 1;
  // No limit on uses unless a use-limits statement sets one; the zero from initialization would be
  // a different setting.
  f.usesBeforeLeaving = -1;
  InteractionContents interaction;
  interaction.id = kind;
  interaction.use = std::move(use);
  block->interactions.push_back(std::move(interaction));
  return true;
}

bool MannerLine(std::istringstream& in, UseEntryContents* use, std::string* problem) {
  zyn::InteractUseEntry& f = use->fields;
  // Range and mask work together. Use flags of 5 (0x4 and 0x1) lie below 0x1E but fail the mask
  // because of bit 0x1; place flags of 2 lie below 0x9 and fail the same way. Only the exact
  // combinations of known bits remain.
  if (!Read(in, &f.useFlags, 0, kUseFlags) || (f.useFlags & ~kUseFlags) != 0 ||
      !Read(in, &f.placeFlags, 0, kPlaceFlags) || (f.placeFlags & ~kPlaceFlags) != 0 ||
      !Read(in, &f.approachType, InteractUseEntry::kPlainApproach, InteractUseEntry::kGlideApproach) ||
      !IsApproachType(f.approachType) ||
      !Read(in, &f.attachMode, 0, InteractUseEntry::kMoveToPoint) || !AtEnd(in))
    return Fail(problem,
                "expected use-manner USE-FLAGS PLACE-FLAGS APPROACH ATTACH (use flags of 0x1E, place flags of 0x9, "
                "approach 0, 1 or 3, attach 0 to 4)");
  return true;
}

bool LimitsLine(std::istringstream& in, UseEntryContents* use, std::string* problem) {
  zyn::InteractUseEntry& f = use->fields;
  // Replaces the defaults of one user and unlimited uses set by use-interaction. Zero users is
  // refused, while the class may be any signed 32-bit number.
  if (!Read(in, &f.usesBeforeLeaving, -1, kMaxSignedWord) || !Read(in, &f.usersNeeded, 1, kMostUsersNeeded) ||
      !ReadSize(in, &f.longestWaitSeconds) || !ReadSize(in, &f.cooldownSeconds) || !ReadSize(in, &f.threatRadius) ||
      !Read(in, &f.usabilityClass, kMinSignedWord, kMaxSignedWord) || !AtEnd(in))
    return Fail(problem,
                "expected use-limits USES USERS WAIT COOLDOWN THREAT CLASS (uses -1 or more, 1 to 4 users, times and "
                "radius not negative)");
  return true;
}

bool PointLine(std::istringstream& in, UseEntryContents* use, std::string* problem) {
  zyn::InteractUsePoint point = {};
  // Each statement adds one point, in the order of the source; the point's other fields stay zero.
  if (!Read(in, &point.bone, 0, kMaxBone) || !AtEnd(in))
    return Fail(problem, "expected use-point BONE (0 to 65535)");
  use->points.push_back(point);
  return true;
}

bool AnimationsLine(std::istringstream& in, UseEntryContents* use, std::string* problem) {
  std::string list;
  in >> list;
  // The index of the matching name is also the index of the list in `animations`. A missing or
  // unknown name runs through the loop to the general message below, while a bad request gets one
  // naming the list.
  for (size_t i = 0; i < kUseAnimationLists; ++i) {
    if (list != kUseAnimationListNames[i].name) continue;
    if (!ReadWordList(in, &use->animations[i], true))
      return Fail(problem, "expected use-animations " + list + " REQUEST... (non-zero requests)");
    return true;
  }
  return Fail(problem,
              "expected use-animations LIST REQUEST... (LIST enter, exit, use, wait, reload, turn, aim-idle, primary "
              "or secondary)");
}

/// The comparison an operator token names; -1 for none.
int32_t OperatorOf(const std::string& token) {
  // The position in this table is the stored operator value, so the order must follow
  // zyn::VariableCondition's operators: "<" gives 0, "==" gives 2, ">=" gives 5.
  static const char* const kOperators[] = {"<", "<=", "==", "!=", ">", ">="};
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kOperators)); ++i)
    if (token == kOperators[i]) return i;
  return -1;
}
// Pins the first and last operators to the ends of the table; the ones between must be kept in
// step by hand.
static_assert(zyn::VariableCondition::kLess == 0 && zyn::VariableCondition::kGreaterOrEqual == 5);

/// OPERATOR NAME SCOPE bool|int|float VALUE.
bool ReadCondition(std::istringstream& in, UseConditionSource* condition) {
  // Stays empty when the line has no more words, which matches no operator and so fails like an
  // unknown one.
  std::string token;
  in >> token;
  condition->op = OperatorOf(token);
  return condition->op >= 0 && ReadAssignment(in, &condition->variable);
}

bool ConditionLine(std::istringstream& in, UseEntryContents* use, std::string* problem) {
  UseConditionSource condition;
  if (!ReadCondition(in, &condition))
    return Fail(problem, "expected use-condition OPERATOR NAME SCOPE bool|int|float VALUE (OPERATOR < <= == != > >=)");
  use->conditions.push_back(std::move(condition));
  return true;
}

/// The throw words of the block's last interaction, when it is an attack interaction.
AttackThrowContents* LastAttackThrows(InteractBlockContents* block) {
  // Tests the id rather than the use entry, since throw words belong to attack interactions alone.
  if (block->interactions.empty() || block->interactions.back().id != zyn::kAttackInteractionId) return nullptr;
  std::optional<AttackThrowContents>& throws = block->interactions.back().attackThrows;
  // Created on first need and kept afterwards, so attack-throws and attack-throw-condition may
  // come in either order and fill the same contents.
  if (!throws.has_value()) throws.emplace();
  return &*throws;
}

bool AttackThrowsLine(std::istringstream& in, AttackThrowContents* throws, std::string* problem) {
  if (!Read(in, &throws->alliance, kMinSignedWord, kMaxSignedWord) || !Read(in, &throws->objectCount, 0, kMaxSignedWord))
    return Fail(problem, "expected attack-throws ALLIANCE OBJECTS [VARIABLE SCOPE] (OBJECTS 0 or more)");
  // The variable is optional, but only as a pair with its scope: "3 1" ends here, "3 1 door 2"
  // goes on to read both, and "3 1 door" fails below for want of a scope.
  if ((in >> std::ws).peek() == std::char_traits<char>::eof()) return true;
  if (!(in >> throws->variable) || !Read(in, &throws->variableScope, kMinSignedWord, kMaxSignedWord) || !AtEnd(in))
    return Fail(problem, "expected attack-throws ALLIANCE OBJECTS [VARIABLE SCOPE] (OBJECTS 0 or more)");
  return true;
}

bool AttackThrowConditionLine(std::istringstream& in, AttackThrowContents* throws, std::string* problem) {
  UseConditionSource condition;
  if (!ReadCondition(in, &condition))
    return Fail(problem,
                "expected attack-throw-condition OPERATOR NAME SCOPE bool|int|float VALUE (OPERATOR < <= == != > >=)");
  throws->conditions.push_back(std::move(condition));
  return true;
}

bool AssignLine(std::istringstream& in, UseEntryContents* use, std::string* problem) {
  std::string when;
  AssignmentSource assignment;
  in >> when;
  // Any other word is refused here, so the choice below can treat everything that isn't "first" as
  // "last".
  if ((when != "first" && when != "last") || !ReadAssignment(in, &assignment))
    return Fail(problem, "expected use-assign first|last NAME SCOPE bool|int|float VALUE");
  (when == "first" ? use->firstUse : use->lastUse).push_back(std::move(assignment));
  return true;
}

bool TurretLine(std::istringstream& in, UseEntryContents* use, std::string* problem) {
  zyn::InteractUseEntry& f = use->fields;
  // Reads in the statement's order, which the chain of || fixes: the first value out of range
  // stops the reading. Aim tolerance may reach 360 degrees, pitch only 90.
  if (!ReadSize(in, &f.minRange) || !ReadSize(in, &f.maxRange) || !ReadSize(in, &f.primaryIntervalSeconds) ||
      !ReadSize(in, &f.secondaryIntervalSeconds) || !Read(in, &f.fireMode, 0, kLastFireMode) ||
      !ReadSize(in, &f.aimToleranceDegrees, kMostDegrees) || !ReadSize(in, &f.aimingYawMaxSpeed) ||
      !ReadSize(in, &f.pitchLimitDegrees, kMostPitchDegrees) || !AtEnd(in))
    return Fail(problem,
                "expected use-turret MIN MAX PRIMARY SECONDARY MODE AIM YAW PITCH (sizes not negative, mode 0 to 3, a "
                "pitch of at most 90)");
  if (f.minRange > f.maxRange) return Fail(problem, "use-turret: the range's near end lies beyond its far end");
  return true;
}

bool CharacterTypesLine(std::istringstream& in, InteractionContents* interaction, std::string* problem) {
  std::vector<int32_t> types;
  if (!ReadWordList(in, &types, false))
    return Fail(problem, "expected interaction-character-types TYPE... (whole numbers, negative for groups)");
  // Repeated statements add to the types already given rather than replacing them. Reading into a
  // local first keeps a malformed line from adding part of its types.
  interaction->characterTypes.insert(interaction->characterTypes.end(), types.begin(), types.end());
  return true;
}

bool StartLine(std::istringstream& in, InteractionContents* interaction, std::string* problem) {
  std::string state;
  if (!(in >> state) || (state != "enabled" && state != "disabled") || !AtEnd(in))
    return Fail(problem, "expected interaction-start enabled|disabled");
  interaction->startsDisabled = state == "disabled";
  return true;
}

}  // namespace

// Returns false both for a keyword that isn't its own and for a malformed statement. Callers must
// look at `handled` to tell them apart, because `problem` is set only in the second case.
bool ReadUseInteractionLine(const std::string& keyword, std::istringstream& in, InteractBlockContents* block,
                            bool* handled, std::string* problem) {
  const bool any = keyword == "interaction-character-types" || keyword == "interaction-start";
  const bool entry = keyword == "use-manner" || keyword == "use-limits" || keyword == "use-point" ||
                     keyword == "use-animations" || keyword == "use-condition" || keyword == "use-assign" ||
                     keyword == "use-turret";
  const bool throws = keyword == "attack-throws" || keyword == "attack-throw-condition";
  *handled = any || entry || throws || keyword == "use-interaction";
  if (!*handled) return false;
  if (keyword == "use-interaction") return InteractionLine(in, block, problem);
  if (throws) {
    AttackThrowContents* last = LastAttackThrows(block);
    if (last == nullptr) return Fail(problem, keyword + " needs a use-interaction 21 before it");
    return keyword == "attack-throws" ? AttackThrowsLine(in, last, problem) : AttackThrowConditionLine(in, last, problem);
  }
  // These two work on any interaction, with or without a use entry, so they are settled before
  // LastUse is asked for one.
  if (any) {
    if (block->interactions.empty()) return Fail(problem, keyword + " needs an interaction before it");
    InteractionContents* last = &block->interactions.back();
    return keyword == "interaction-start" ? StartLine(in, last, problem) : CharacterTypesLine(in, last, problem);
  }
  UseEntryContents* use = LastUse(block);
  if (use == nullptr) return Fail(problem, keyword + " needs a use-interaction before it");
  if (keyword == "use-manner") return MannerLine(in, use, problem);
  if (keyword == "use-limits") return LimitsLine(in, use, problem);
  if (keyword == "use-point") return PointLine(in, use, problem);
  if (keyword == "use-animations") return AnimationsLine(in, use, problem);
  if (keyword == "use-condition") return ConditionLine(in, use, problem);
  if (keyword == "use-assign") return AssignLine(in, use, problem);
  // Only use-turret is left at this point. A keyword added to `entry` needs its own branch above,
  // or its line would be read as a turret's.
  return TurretLine(in, use, problem);
}

}  // namespace packer
