/*
 * Turns the interact and loot statements of an object source, one line at a time, into the
 * contents structures that are laid out later. ReadInteractObjectLine gets the keyword already
 * split from its line, offers it to the use-statement reader first, then picks a line reader by
 * keyword. Most line readers fill a local value and add it to the object once the whole line has
 * passed its checks. The object is the only state carried between lines: the carry detail
 * statements extend its last interaction, so they must follow their carry-interaction directly or
 * after one another.
 */
#include "tools/packer/objects/items/InteractObjectSources.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/hash/NameHash.h"
#include "game/components/interact/CarryInteraction.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
#include "tools/packer/objects/items/UseInteractionSources.h"
#include "tools/packer/script/SourceLines.h"
#include "tools/packer/script/VariableAssignmentWriter.h"

namespace packer {

namespace interact_sources {

constexpr long long kMaxWord = std::numeric_limits<uint32_t>::max();
// Table numbers run from 0 to one less than this, which also bounds how far a single loot-entry
// can grow the table list.
constexpr long long kMaxTables = 16;
constexpr long long kMaxLootKind = 4;

// Splits at the first slash, so "Ammo/Salvage" hashes "Salvage" in scope "Ammo" and "A/B/C" hashes
// "B/C" in scope "A". A token with nothing after the slash is refused, though the key has been
// written by then, so callers use it only on success.
bool ReadSourceKey(std::istringstream& in, uint32_t* key) {
  std::string token;
  if (!(in >> token)) return false;
  const size_t slash = token.find('/');
  if (slash != std::string::npos) {
    *key = zyn::NameHash(token.substr(0, slash).c_str(), token.substr(slash + 1).c_str()).Value();
    return slash + 1 < token.size();
  }
  // The token is already off the line's stream, so the number is parsed from a stream of its own;
  // this keeps the range check the same as for other words.
  std::istringstream number(token);
  return Read(number, key, 0, kMaxWord);
}

bool ProfileLine(std::istringstream& in, InteractBlockContents* block, std::string* problem) {
  InteractProfileContents profile;
  float radius = 0.0f;
  // The negated comparison also refuses NaN, which a plain "radius <= 0" would let through;
  // infinity passes it and needs the isfinite check.
  if (!(in >> profile.name) || !ReadFloat(in, &radius) || !(radius > 0.0f) || !std::isfinite(radius))
    return Fail(problem, "expected interact-profile NAME RADIUS [KEY...] with a positive radius");
  profile.volume = SphereVolume(radius);
  // Clears the kBusyGated default of InteractProfileContents, so profiles made by this statement
  // are not busy gated.
  profile.flags = 0;
  uint32_t key = 0;
  // Skipping blanks before peeking makes trailing spaces count as the end of the line and not as a
  // malformed key.
  while ((in >> std::ws).peek() != std::char_traits<char>::eof()) {
    if (!ReadSourceKey(in, &key)) return Fail(problem, "expected interact-profile NAME RADIUS [KEY...]");
    profile.keys.push_back(key);
  }
  // A profile without keys still gets one entry, the key 0, so the list is never empty.
  if (profile.keys.empty()) profile.keys.push_back(0);
  block->profiles.push_back(std::move(profile));
  return true;
}

// The two flags are bits 0 and 1, so the sum is 3 and a plain range check of 0 to 3 admits just
// their combinations. A new flag that leaves a gap in the bits would need a mask test instead.
constexpr long long kMaxCarryFlags = zyn::CarryInteraction::kRunToObject | zyn::CarryInteraction::kNoDistanceRunOnThrow;
constexpr float kMaxFacingDegrees = 180.0f;
constexpr long long kMinWord = std::numeric_limits<int32_t>::min();
constexpr long long kMaxSignedWord = std::numeric_limits<int32_t>::max();
/// Segments are signed 16-bit indexes.
constexpr long long kMaxSegment = std::numeric_limits<int16_t>::max();

bool CarryLine(std::istringstream& in, InteractBlockContents* block, std::string* problem) {
  CarryContents carry;
  // The reads run left to right and stop at the first failure, so their order is the statement's
  // word order. Moving one changes the source format.
  if (!Read(in, &carry.pickupFlags, 0, kMaxCarryFlags) || !ReadSize(in, &carry.pickupSearchRadius) ||
      !ReadSize(in, &carry.pickupApproachMin) || !ReadSize(in, &carry.pickupReach) ||
      !ReadSize(in, &carry.pickupFacingTolerance, kMaxFacingDegrees) || !ReadSize(in, &carry.throwApproachSpeed) ||
      !ReadSize(in, &carry.throwReach) || !ReadSize(in, &carry.throwBandMin) || !ReadSize(in, &carry.throwBandMax) ||
      !ReadSize(in, &carry.throwFacingTolerance, kMaxFacingDegrees) || !AtEnd(in))
    return Fail(problem,
                "expected carry-interaction FLAGS SEARCH APPROACH REACH FACING SPEED THROW-REACH BAND-MIN BAND-MAX "
                "THROW-FACING (flags 0 to 3, sizes not negative, facings at most 180)");
  // Equal ends are allowed: APPROACH 50 with REACH 50 passes, while 50 with 40 is refused.
  if (carry.pickupApproachMin > carry.pickupReach || carry.throwBandMin > carry.throwBandMax)
    return Fail(problem, "carry-interaction: a band's near end lies beyond its far end");
  InteractionContents interaction;
  interaction.id = zyn::kCarryInteractionId;
  interaction.carry = std::move(carry);
  block->interactions.push_back(std::move(interaction));
  return true;
}

/// The carry fields of the block's last interaction when it is a carry interaction.
CarryContents* LastCarry(InteractBlockContents* block) {
  // Only the very last interaction counts. After carry-interaction and then throwable-source, a
  // carry-value is refused, since the earlier carry interaction is no longer at the back. The
  // pointer returned leads into the interactions vector and must not be kept across a push_back.
  if (block->interactions.empty() || !block->interactions.back().carry.has_value()) return nullptr;
  return &*block->interactions.back().carry;
}

bool CarryAnimationsLine(const std::string& keyword, std::istringstream& in, InteractBlockContents* block,
                         std::string* problem) {
  CarryContents* carry = LastCarry(block);
  if (carry == nullptr) return Fail(problem, keyword + " needs a carry-interaction before it");
  // Any keyword but the pickup one selects the throw list; the dispatcher sends no others than
  // these two here.
  std::vector<int32_t>& list = keyword == "carry-pickup-animations" ? carry->pickupAnimations : carry->throwAnimations;
  if (!ReadWordList(in, &list, true)) return Fail(problem, "expected " + keyword + " REQUEST... (non-zero requests)");
  return true;
}

bool CarryPointLine(std::istringstream& in, InteractBlockContents* block, std::string* problem) {
  CarryContents* carry = LastCarry(block);
  if (carry == nullptr) return Fail(problem, "carry-pickup-point needs a carry-interaction before it");
  zyn::CarryPickupPoint point;
  // WORD may be any signed 32-bit value, but a negative MARKER is refused.
  if (!Read(in, &point.word0, kMinWord, kMaxSignedWord) || !Read(in, &point.marker, 0, kMaxSignedWord) || !AtEnd(in))
    return Fail(problem, "expected carry-pickup-point WORD MARKER (a marker of 0 or more)");
  carry->pickupPoints.push_back(point);
  return true;
}

constexpr long long kMaxObjectId = 0xFFFF;

bool ThrowableSourceLine(std::istringstream& in, InteractBlockContents* block, std::string* problem) {
  ThrowableSourceContents source;
  uint16_t id = 0;
  bool read = Read(in, &source.sourceFlags, 0, kMaxWord);
  // Stops at the first bad id. Its value is still pushed, which does no harm because the whole
  // local source is dropped when read is false.
  while (read && (in >> std::ws).peek() != std::char_traits<char>::eof()) {
    read = Read(in, &id, 1, kMaxObjectId);
    source.throwables.push_back(id);
  }
  // Both tests are needed: a line with only FLAGS reads well but leaves the list empty, while "1
  // 70000" fills the list but fails the range check. Id 0 is refused too.
  if (!read || source.throwables.empty())
    return Fail(problem, "expected throwable-source FLAGS ID... (one object id or more, 1 to 65535)");
  InteractionContents interaction;
  interaction.id = zyn::kThrowableSourceInteractionId;
  interaction.throwableSource = std::move(source);
  block->interactions.push_back(std::move(interaction));
  return true;
}

bool CarryValueLine(std::istringstream& in, InteractBlockContents* block, std::string* problem) {
  CarryContents* carry = LastCarry(block);
  if (carry == nullptr) return Fail(problem, "carry-value needs a carry-interaction before it");
  // Reads straight into the carry interaction, so a later carry-value replaces the earlier one,
  // unlike the points, segments and assignments, which add up.
  if (!ReadFloat(in, &carry->carryValue) || !AtEnd(in)) return Fail(problem, "expected carry-value VALUE");
  return true;
}

bool CarryAssignLine(std::istringstream& in, InteractBlockContents* block, std::string* problem) {
  CarryContents* carry = LastCarry(block);
  if (carry == nullptr) return Fail(problem, "carry-assign needs a carry-interaction before it");
  AssignmentSource assignment;
  if (!ReadAssignment(in, &assignment)) return Fail(problem, "expected carry-assign NAME SCOPE bool|int|float VALUE");
  carry->assignments.push_back(std::move(assignment));
  return true;
}

bool CarrySegmentLine(std::istringstream& in, InteractBlockContents* block, std::string* problem) {
  CarryContents* carry = LastCarry(block);
  if (carry == nullptr) return Fail(problem, "carry-attach-segment needs a carry-interaction before it");
  zyn::CarryAttachSegment segment;
  if (!Read(in, &segment.word0, kMinWord, kMaxSignedWord) || !Read(in, &segment.segment, 0, kMaxSegment) ||
      !AtEnd(in))
    return Fail(problem, "expected carry-attach-segment WORD SEGMENT (a segment of 0 to 32767)");
  carry->attachSegments.push_back(segment);
  return true;
}

// Reads one loot entry and files it under its table. The key lands in entry.key for kind 0 and in
// entry.reference for the other kinds; KEY has to be present even for kind 1, as the words are
// read by position.
bool EntryLine(std::istringstream& in, LootBlockContents* loot, std::string* problem) {
  uint32_t table = 0;
  LootEntryContents entry;
  uint32_t key = 0;
  if (!Read(in, &table, 0, kMaxTables - 1) || !Read(in, &entry.weight, -100, 100) ||
      !Read(in, &entry.kind, 0, kMaxLootKind) || !ReadSourceKey(in, &key) || !Read(in, &entry.minimum, 0, 0xFFFF) ||
      !Read(in, &entry.maximum, 0, 0xFFFF) || !AtEnd(in))
    return Fail(problem, "expected loot-entry TABLE WEIGHT KIND KEY MINIMUM MAXIMUM");
  (entry.kind == 0 ? entry.key : entry.reference) = key;
  // Tables may be named in any order and with gaps. A first entry for table 2 grows the list to
  // three, leaving 0 and 1 empty; a later entry for table 0 finds it there and resizes nothing, so
  // no entries are cut off.
  if (loot->tables.size() <= table) loot->tables.resize(table + 1);
  loot->tables[table].push_back(entry);
  return true;
}

bool FallbackLine(std::istringstream& in, LootBlockContents* loot, std::string* problem) {
  LootFallbackContents fallback;
  uint32_t key = 0;
  if (!Read(in, &fallback.kind, 0, kMaxLootKind) || !ReadSourceKey(in, &key) || !Read(in, &fallback.count, 0, 0xFFFF) ||
      !AtEnd(in))
    return Fail(problem, "expected loot-fallback KIND KEY COUNT");
  (fallback.kind == 0 ? fallback.key : fallback.reference) = key;
  // There is one fallback per loot block, so a later loot-fallback replaces the earlier one.
  loot->fallback = fallback;
  return true;
}

}  // namespace interact_sources

bool ReadInteractObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                            std::string* problem) {
  // The use statements read into the interact block, made for them when absent.
  const bool hadBlock = object->interact.has_value();
  // The use reader needs a block to write into, so one is made before it is known whether the
  // keyword is a use statement.
  if (!hadBlock) object->interact.emplace();
  const bool useRead = ReadUseInteractionLine(keyword, in, &*object->interact, handled, problem);
  if (*handled) return useRead;
  // Takes the trial block away again; otherwise a loot or unknown keyword would give the object an
  // empty interact block. A block from earlier lines is kept.
  if (!hadBlock) object->interact.reset();
  const bool carry = keyword == "carry-interaction" || keyword == "carry-pickup-animations" ||
                     keyword == "carry-throw-animations" || keyword == "carry-pickup-point" ||
                     keyword == "carry-value" || keyword == "carry-assign" || keyword == "carry-attach-segment";
  // A new interact keyword must be added here, or to the carry test above, and also get its own
  // branch below: one without a branch falls through to CarryAnimationsLine.
  const bool blockLine = carry || keyword == "interact-profile" || keyword == "throwable-source";
  *handled = blockLine || keyword == "loot-entry" || keyword == "loot-fallback";
  // Here false means "not ours" and problem is untouched, so the caller has to look at handled
  // before the result.
  if (!*handled) return false;
  if (blockLine) {
    if (!object->interact) object->interact.emplace();
    InteractBlockContents* block = &*object->interact;
    if (keyword == "interact-profile") return interact_sources::ProfileLine(in, block, problem);
    if (keyword == "throwable-source") return interact_sources::ThrowableSourceLine(in, block, problem);
    if (keyword == "carry-interaction") return interact_sources::CarryLine(in, block, problem);
    if (keyword == "carry-pickup-point") return interact_sources::CarryPointLine(in, block, problem);
    if (keyword == "carry-value") return interact_sources::CarryValueLine(in, block, problem);
    if (keyword == "carry-assign") return interact_sources::CarryAssignLine(in, block, problem);
    if (keyword == "carry-attach-segment") return interact_sources::CarrySegmentLine(in, block, problem);
    return interact_sources::CarryAnimationsLine(keyword, in, block, problem);
  }
  // The loot block is made by the first loot statement and shared by those after it, so entries
  // and fallback gather in one place.
  if (!object->loot) object->loot.emplace();
  if (keyword == "loot-entry") return interact_sources::EntryLine(in, &*object->loot, problem);
  return interact_sources::FallbackLine(in, &*object->loot, problem);
}

}  // namespace packer
