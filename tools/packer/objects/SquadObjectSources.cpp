/*
 * Writes squad data as raw bytes from source lines: a tagged tuning record that can grow a
 * weighted choice list at its end, and the separate component data of an NPC. The squad-object
 * line must come first for tuning and choice lines, which check the record's size and family
 * before they touch it. A tuning name is looked up in a table that gives its offset and kind, and
 * the kind decides how the text is parsed and how many bytes are written. Component lines don't
 * depend on the record. The last function fills a placement record from its arguments and shares
 * no state with the rest.
 */
#include "tools/packer/objects/SquadObjectSources.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadSettings.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace squad_object_sources {

constexpr uint16_t kSquadFamily = 44;
// The record: the family tag's 8 bytes, the block, the choice list's word, then the list.
constexpr size_t kChoiceCountAt = squad_settings::kChoiceListAt + sizeof(uint32_t);
// The list is a count word followed by its entries. Neither exists until the first choice line is
// read.
constexpr size_t kChoiceEntriesAt = kChoiceCountAt + sizeof(uint32_t);
constexpr long long kMostWeight = 0xFF;
constexpr long long kMostObjectId = 0xFFFF;

// How a value is parsed and stored: kByte fills one byte, the other kinds four. A kind that
// doesn't match its field would overwrite the neighbouring bytes or leave part of the field unset.
enum class Kind { kByte, kInt, kWord, kFloat };

// One row of the name table. The offset counts from the start of the tuning block, not of the
// record, so kBlockStart is added before use.
struct Setting {
  const char* name;
  uint32_t offset;
  Kind kind;
};

// The block's values by the names sources give them; a word read for two uses has both names.
constexpr Setting kSettings[] = {
    {"leader-election", squad_settings::kLeaderElection, Kind::kByte},
    {"leader-path-penalty", squad_settings::kLeaderPathPenalty, Kind::kFloat},
    {"leader-margin", squad_settings::kLeaderMargin, Kind::kFloat},
    {"speed-variation", squad_settings::kSpeedVariationOn, Kind::kByte},
    {"speed-variation-shortest", squad_settings::kSpeedVariationShortest, Kind::kFloat},
    {"speed-variation-longest", squad_settings::kSpeedVariationLongest, Kind::kFloat},
    {"speed-variation-percent", squad_settings::kSpeedVariationPercent, Kind::kFloat},
    {"boost", squad_settings::kBoostOn, Kind::kByte},
    {"boost-period", squad_settings::kBoostPeriod, Kind::kFloat},
    {"boost-factor", squad_settings::kBoostFactor, Kind::kFloat},
    {"no-nearest-node-search", squad_settings::kNoNearestNodeSearch, Kind::kByte},
    {"waypoint-speed-percent", squad_settings::kWaypointSpeedPercent, Kind::kFloat},
    {"other-speed-percent", squad_settings::kOtherSpeedPercent, Kind::kFloat},
    {"node-search-radius", squad_settings::kNodeSearchRadius, Kind::kFloat},
    {"attack-flags", squad_settings::kAttackFlags, Kind::kWord},
    {"attack-range-cap", squad_settings::kAttackRangeCap, Kind::kFloat},
    {"attack-turn-seconds", squad_settings::kAttackTurnSeconds, Kind::kFloat},
    {"max-attackers", squad_settings::kMaxAttackers, Kind::kInt},
    {"max-attackers-easy", squad_settings::kMaxAttackersEasy, Kind::kInt},
    {"max-attackers-hard", squad_settings::kMaxAttackersHard, Kind::kInt},
    {"short-pause", squad_settings::kShortPause, Kind::kFloat},
    {"long-pause", squad_settings::kLongPause, Kind::kFloat},
    {"long-pause-every", squad_settings::kLongPauseEvery, Kind::kInt},
    {"paced-above", squad_settings::kPacedAbove, Kind::kInt},
    {"turn-end-lock", squad_settings::kTurnEndLock, Kind::kFloat},
    {"target-forget-delay", squad_settings::kTargetForgetDelay, Kind::kFloat},
    {"wide-radius-extra", squad_settings::kWideRadiusExtra, Kind::kFloat},
    {"ring-spacing", squad_settings::kRingSpacing, Kind::kFloat},
    {"ring-radius-min", squad_settings::kRingRadiusMin, Kind::kFloat},
    {"front-distance", squad_settings::kFrontDistance, Kind::kFloat},
    {"ring-radius-max", squad_settings::kRingRadiusMax, Kind::kFloat},
    {"assault-range", squad_settings::kAssaultRange, Kind::kFloat},
    {"surround-radius", squad_settings::kSurroundRadius, Kind::kFloat},
    {"base-attack-range", squad_settings::kBaseAttackRange, Kind::kFloat},
    {"ring-base-slots", squad_settings::kRingBaseSlots, Kind::kInt},
    {"surround-alone", squad_settings::kRingForLoneMember, Kind::kByte},
    {"orbit-engage-low", squad_settings::kOrbitEngageLow, Kind::kFloat},
    {"orbit-engage-high", squad_settings::kOrbitEngageHigh, Kind::kFloat},
    {"orbit-wait-low", squad_settings::kOrbitWaitLow, Kind::kFloat},
    {"orbit-wait-high", squad_settings::kOrbitWaitHigh, Kind::kFloat},
    {"destination-tolerance", squad_settings::kDestinationTolerance, Kind::kFloat},
    {"flank-distance-min", squad_settings::kFlankDistanceMin, Kind::kFloat},
    {"flank-distance-max", squad_settings::kFlankDistanceMax, Kind::kFloat},
    {"orbit-updates-per-turn", squad_settings::kOrbitUpdatesPerTurn, Kind::kInt},
    {"orbit-hold-seconds", squad_settings::kOrbitHoldSeconds, Kind::kFloat},
    {"orbit-smallest-radius", squad_settings::kOrbitSmallestRadius, Kind::kFloat},
    {"threat-ageing", squad_settings::kThreatSettings, Kind::kFloat},
    {"most-members", squad_settings::kMostMembers, Kind::kByte},
    {"member-speed", squad_settings::kMemberSpeed, Kind::kFloat},
    {"empty-lifetime", squad_settings::kEmptyLifetime, Kind::kFloat},
    {"side-flags", squad_settings::kSideFlags, Kind::kByte},
    {"max-initial-delay", squad_settings::kMaxInitialDelay, Kind::kFloat},
    {"hold-search-mode", squad_settings::kHoldSearchMode, Kind::kInt},
    {"hold-search-radius", squad_settings::kHoldSearchRadius, Kind::kFloat},
    {"min-hold-time", squad_settings::kMinHoldTime, Kind::kFloat},
    {"hold-switch-damage", squad_settings::kHoldSwitchDamage, Kind::kFloat},
    {"alert-duration", squad_settings::kAlertDuration, Kind::kFloat},
    {"alert-lapse", squad_settings::kAlertLapse, Kind::kFloat},
    {"engage-flag", squad_settings::kEngageFlag, Kind::kByte},
    {"engage-member-limit", squad_settings::kEngageMemberLimit, Kind::kInt},
    {"gather-layer", squad_settings::kGatherLayer, Kind::kInt},
    {"place-reach", squad_settings::kPlaceReach, Kind::kFloat},
    {"maneuver-speed-factor", squad_settings::kManeuverSpeedFactor, Kind::kFloat},
};

// Copies a value's bytes to an offset, first growing the record with zeros if it is too short. The
// width written is that of T, so callers fix T by the variable's type or name it outright. The
// copy also works at offsets that are not aligned for T.
template <typename T>
void Put(std::vector<uint8_t>& record, size_t at, T value) {
  if (record.size() < at + sizeof value) record.resize(at + sizeof value);
  std::memcpy(record.data() + at, &value, sizeof value);
}

// Compares with a minimum size, not an exact one, because choice lines lengthen the record. The
// size is tested first, so the family is read only from a record that has its tag.
bool IsSquadRecord(const ObjectContents& object) {
  return object.record.size() >= kChoiceCountAt && zyn::FamilyOfRecord(object.record.data()) == kSquadFamily;
}

bool SettingLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  std::string name;
  if (!IsSquadRecord(*object)) return Fail(problem, "a squad line comes after its squad-object line");
  // A line with no name gets its own message here instead of being reported as an unknown setting.
  if (!(in >> name)) return Fail(problem, "expected squad NAME VALUE");
  for (const Setting& setting : kSettings) {
    if (name != setting.name) continue;
    // Every table offset lies in the block, which exists in full once squad-object has been read,
    // so a setting changes bytes in place and leaves the choice list alone.
    const size_t at = squad_settings::kBlockStart + setting.offset;
    bool read = false;
    switch (setting.kind) {
      // The local's type sets the width that Put writes: a uint8_t here changes one byte and
      // leaves the three after it as they were.
      case Kind::kByte: {
        uint8_t value = 0;
        read = Read(in, &value, 0, 0xFF) && (Put(object->record, at, value), true);
        break;
      }
      case Kind::kInt: {
        int32_t value = 0;
        read = Read(in, &value, INT32_MIN, INT32_MAX) && (Put(object->record, at, value), true);
        break;
      }
      // Parsed as unsigned so that flags with the top bit set fit: 0x80000000 is above INT32_MAX
      // and outside the range given for kInt.
      case Kind::kWord: {
        uint32_t value = 0;
        read = Read(in, &value, 0, UINT32_MAX) && (Put(object->record, at, value), true);
        break;
      }
      // Floats have no range of their own here; whatever ReadFloat accepts is stored.
      case Kind::kFloat: {
        float value = 0.0f;
        read = ReadFloat(in, &value) && (Put(object->record, at, value), true);
        break;
      }
    }
    // A refused value leaves the record as it was, but a good value followed by extra words is
    // already stored when the line fails.
    return read && AtEnd(in) ? true : Fail(problem, "expected a value of its kind after squad " + name);
  }
  return Fail(problem, "unknown squad setting " + name);
}

// Appends one entry to the list at the end of the record, creating the list on the first call. All
// checks come before the first change, so a refused line alters neither the record nor its
// pointers.
bool ChoiceLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  uint16_t objectId = 0;
  uint8_t weight = 0;
  if (!IsSquadRecord(*object)) return Fail(problem, "a squad-choice comes after its squad-object line");
  if (!Read(in, &objectId, 1, kMostObjectId) || !Read(in, &weight, 1, kMostWeight) || !AtEnd(in))
    return Fail(problem, "expected squad-choice OBJECT WEIGHT (object 1 to 65535, weight 1 to 255)");
  uint32_t count = 0;
  // The record ends exactly where the count word would start until a choice is added, so its size
  // tells whether the list exists.
  if (object->record.size() >= kChoiceEntriesAt) {
    std::memcpy(&count, object->record.data() + kChoiceCountAt, sizeof count);
  } else {
    // Noted once, with the first choice; a second note would list the same pointer word twice. A
    // squad without choices keeps a zero word and no pointer.
    object->recordPointers.push_back({static_cast<uint32_t>(squad_settings::kChoiceListAt),
                                      static_cast<uint32_t>(kChoiceCountAt)});
  }
  // The first choice has count 0 and lands at kChoiceEntriesAt; the second has count 1 and lands
  // one entry size later.
  const size_t entry = kChoiceEntriesAt + count * zyn::kWeightedEntrySize;
  // For the first choice this also makes the count word, which lies before the entry. The zero
  // fill covers the bytes of the entry that the two writes below don't set.
  object->record.resize(entry + zyn::kWeightedEntrySize, 0);
  Put<uint16_t>(object->record, entry, objectId);
  Put<uint8_t>(object->record, entry + sizeof(uint16_t), weight);
  // Must stay in step with the entries, since the next line works out its position from this
  // count.
  Put<uint32_t>(object->record, kChoiceCountAt, count + 1);
  return true;
}

bool ComponentLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  // The fields are read into a local, so a line that fails halfway leaves the object's earlier
  // component data untouched.
  SquadComponentData data = {};
  // The upper limit is both flags together, so 0, 1, 2 and 3 all pass. The negated comparison on
  // the join radius refuses NaN as well as negative numbers, which a plain less-than test would
  // not. The object id may be 0 here, unlike in a choice line.
  if (!Read(in, &data.flags, 0, SquadComponentData::kJoins | SquadComponentData::kFounds) ||
      !ReadFloat(in, &data.joinRadius) || !(data.joinRadius >= 0.0f) || !ReadFloat(in, &data.positionTolerance) ||
      !Read(in, &data.squadObjectId, 0, kMostObjectId) || !Read(in, &data.introId, INT32_MIN, INT32_MAX) ||
      !Read(in, &data.spawnGroup, INT32_MIN, INT32_MAX) || !AtEnd(in))
    return Fail(problem, "expected squad-component FLAGS JOIN-RADIUS TOLERANCE OBJECT INTRO GROUP (flags 0 to 3)");
  // A second squad-component line replaces the first one whole.
  object->squadComponent = data;
  return true;
}

}  // namespace squad_object_sources

// Sorts a line by its keyword. When handled comes back false, the false result is no error and
// problem is not set, so handled has to be looked at first.
bool ReadSquadObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                         std::string* problem) {
  using namespace squad_object_sources;
  *handled = keyword == "squad-object" || keyword == "squad" || keyword == "squad-choice" ||
             keyword == "squad-component";
  if (!*handled) return false;
  if (keyword == "squad") return SettingLine(in, object, problem);
  if (keyword == "squad-choice") return ChoiceLine(in, object, problem);
  if (keyword == "squad-component") return ComponentLine(in, object, problem);
  if (!AtEnd(in)) return Fail(problem, "expected squad-object alone");
  // An object has one record, so this refuses a second squad-object line as well as a record made
  // by another statement.
  if (!object->record.empty()) return Fail(problem, "the object has a record already");
  // Sized to end just after the choice list's word, which is what lets ChoiceLine see that no list
  // exists yet.
  object->record.assign(kChoiceCountAt, 0);
  const zyn::ObjectFamilyTag tag = {0, kSquadFamily, zyn::ObjectFamilyTag::kTag};
  std::memcpy(object->record.data(), &tag, sizeof tag);
  return true;
}

std::vector<uint8_t> SquadDataRecordBytes(uint8_t mode, uint8_t playerFlags, uint32_t flags, int16_t waypointSet,
                                          int32_t introId, uint32_t walkFlags) {
  // Starts from zero, so the fields not given as arguments stay zero in the bytes returned.
  SquadDataRecord record = {};
  record.kind = kSquadDataRecordKind;
  record.mode = mode;
  record.playerFlags = playerFlags;
  record.flags = flags;
  record.waypointSet = waypointSet;
  record.introId = introId;
  record.walkFlags = walkFlags;
  std::vector<uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

}  // namespace packer
