/*
 * Reads the text lines that describe a unit's AI data into a UnitAiSource, and lays such a source
 * out as a UnitAiData block with its arrays. ReadUnitAiLine picks the reader by the line's key;
 * lines that add detail apply to the waypoint set, use record, usable object, cover point or exit
 * started last, so their order matters. LayOutUnitAiData appends the block first, then has one
 * function per kind append its records and set their count and pointer in the block. Nested lists
 * are appended after the records that own them. Places in the layout are held as offsets, which
 * stay valid while it grows.
 */
#include "tools/packer/units/UnitAiDataWriter.h"

#include <cmath>
#include <cstddef>

#include "engine/instance/units/UnitData.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

using zyn::CoverPoint;
using zyn::PassagePoint;
using zyn::SquadMarker;
using zyn::UnitAiData;
using zyn::UsableObject;
using zyn::UseRecord;
using zyn::UseSpot;
using zyn::WaypointPoint;
using zyn::WaypointSet;

// Goes into the definition of every usable object laid out here; the text options have no word
// that changes it.
constexpr float kNoAngleLimit = 179.0f;
// Three rows of four floats come before it: 3 * 4 * 4 = 48 bytes.
constexpr uint32_t kFramePositionAt = 48;  // row 3 of a marker's frame

// Stops at the first number that fails, so the point may be half filled when this returns false.
// The callers read into a local source and drop it in that case.
bool ReadPoint(std::istringstream& tokens, AiPoint* point) {
  return ReadFloat(tokens, &(*point)[0]) && ReadFloat(tokens, &(*point)[1]) && ReadFloat(tokens, &(*point)[2]);
}

/// An optional last word "disabled".
bool ReadDisabled(std::istringstream& tokens, bool* disabled) {
  std::string word;
  // No word at all is a success and leaves the flag as the caller set it.
  if (!(tokens >> word)) return true;
  *disabled = word == "disabled";
  // A different word leaves the flag false and so fails the line, as does anything after
  // "disabled".
  return *disabled && AtEnd(tokens);
}

// The options after a usable object's position, in any order.
bool ReadUsableOptions(std::istringstream& tokens, UsableObjectSource* object) {
  // Each option takes its own arguments from the stream before the next word is read as an option.
  // An option given twice overwrites its earlier values.
  for (std::string word; tokens >> word;) {
    bool read = true;
    if (word == "disabled") {
      object->disabled = true;
    } else if (word == "attached") {
      object->attached = true;
      // The bounds match the widths written later: the kind goes out as one byte and the index as
      // a signed 16-bit word.
      read = Read(tokens, &object->attachIntroId, 0, UINT32_MAX) && Read(tokens, &object->attachKind, 1, 2) &&
             Read(tokens, &object->attachIndex, INT16_MIN, INT16_MAX);
    } else if (word == "markup" || word == "unit-markup") {
      // Both words fill the same two fields, so the last one given wins: "markup 5 unit-markup 2"
      // ends as kMarkupOfUnitRecord with id 2.
      object->markupSource = word == "markup" ? UsableObject::kMarkupById : UsableObject::kMarkupOfUnitRecord;
      read = Read(tokens, &object->markupId, 0, INT16_MAX);
    } else if (word == "approach") {
      read = ReadFloat(tokens, &object->useRadius) && ReadFloat(tokens, &object->approachAngle) &&
             ReadFloat(tokens, &object->facingAngle) && ReadFloat(tokens, &object->approachFactor);
    } else if (word == "wide") {
      object->wide = true;
    } else if (word == "group") {
      read = Read(tokens, &object->groupId, INT32_MIN, INT32_MAX);
    } else if (word == "category") {
      read = Read(tokens, &object->category, INT32_MIN, INT32_MAX);
    } else if (word == "always-available") {
      object->alwaysAvailable = true;
    } else {
      // An unknown word fails the line instead of being skipped, since its arguments would
      // otherwise be taken for options.
      read = false;
    }
    if (!read) return false;
  }
  return true;
}

void PutPoint(ByteLayout& out, uint32_t at, const AiPoint& point) {
  for (uint32_t c = 0; c < 3; ++c) out.Put<float>(at + c * sizeof(float), point[c]);
}

// The diagonal of a 4 by 4 float matrix lies five floats apart, at bytes 0, 20, 40 and 60. The
// position then fills bytes 48 to 59 and leaves the last 1 in place.
void PutIdentityFrame(ByteLayout& out, uint32_t at, const AiPoint& position) {
  for (uint32_t d = 0; d < 4; ++d) out.Put<float>(at + d * 5 * sizeof(float), 1.0f);
  PutPoint(out, at + kFramePositionAt, position);
}

/// Appends `count` records of `size` bytes and points the block's array at them.
uint32_t AppendArray(ByteLayout& out, uint32_t array, size_t count, size_t size) {
  // The count and the pointer must be neighbours in the record, count first and pointer four bytes
  // on; every field passed as `array` has to keep that layout.
  out.Put<uint32_t>(array, static_cast<uint32_t>(count));
  // An empty array keeps a count of 0 and gets no pointer. The 0 returned is no usable offset, but
  // the callers' loops then run zero times and never write through it.
  if (count == 0) return 0;
  const uint32_t at = out.Append(count * size);
  out.Point(array + 4, at);
  return at;
}

// Reads points in threes until no further X can be read. The set is added to the source only after
// the whole line has been accepted, so a refused line changes nothing.
bool WaypointsLine(std::istringstream& tokens, UnitAiSource* ai, std::string* problem) {
  constexpr const char* kUsage = "expected waypoints MODE X Y Z [X Y Z ...]";
  WaypointSetSource set;
  if (!Read(tokens, &set.mode, -128, 127)) return Fail(problem, kUsage);
  AiPoint point = {};
  while (ReadFloat(tokens, &point[0])) {
    // An X has been read, so a missing Y or Z means a broken point and not the end of the list.
    if (!ReadFloat(tokens, &point[1]) || !ReadFloat(tokens, &point[2])) return Fail(problem, kUsage);
    set.points.push_back(point);
  }
  // At least one point is required because LayOutWaypointSets takes the first as the set's origin.
  if (set.points.empty() || !tokens.eof()) return Fail(problem, kUsage);
  ai->waypointSets.push_back(set);
  return true;
}

// Fills the stop fields of a point record that already exists at `point`. The animation ids go to
// a list of their own at the end of the layout.
void LayOutWaypointStop(ByteLayout& out, uint32_t point, const WaypointStopSource& stop) {
  out.Put<uint8_t>(point + offsetof(WaypointPoint, stopFlags), stop.flags);
  out.Put<float>(point + offsetof(WaypointPoint, stopChance), stop.chance);
  out.Put<int32_t>(point + offsetof(WaypointPoint, mostAnimations), stop.mostAnimations);
  out.Put<float>(point + offsetof(WaypointPoint, leastWait), stop.leastWait);
  out.Put<float>(point + offsetof(WaypointPoint, mostWait), stop.mostWait);
  // The yaw is the third of the point's angles, hence the step of two floats; the other two are
  // not written.
  out.Put<float>(point + offsetof(WaypointPoint, angles) + 2 * sizeof(float), stop.yaw);
  // Without animations neither the count nor the pointer is written.
  if (stop.animations.empty()) return;
  out.Put<uint32_t>(point + offsetof(WaypointPoint, animationCount), static_cast<uint32_t>(stop.animations.size()));
  const uint32_t list = out.Append(stop.animations.size() * sizeof(int32_t));
  for (size_t a = 0; a < stop.animations.size(); ++a)
    out.Put<int32_t>(static_cast<uint32_t>(list + a * sizeof(int32_t)), stop.animations[a]);
  out.Point(point + offsetof(WaypointPoint, animations), list);
}

// Gives one point of the last waypoint set its stop. Everything is read and checked before the set
// is touched.
bool WaypointStopLine(std::istringstream& tokens, UnitAiSource* ai, std::string* problem) {
  constexpr const char* kUsage =
      "expected waypoint-stop POINT FLAGS CHANCE MOST-ANIMATIONS LEAST-WAIT MOST-WAIT YAW [ANIMATION ...]";
  uint32_t point = 0;
  uint32_t flags = 0;
  WaypointStopSource stop;
  if (!Read(tokens, &point, 0, UINT32_MAX) || !Read(tokens, &flags, 0, UINT8_MAX) || !ReadFloat(tokens, &stop.chance) ||
      !Read(tokens, &stop.mostAnimations, 0, INT32_MAX) || !ReadFloat(tokens, &stop.leastWait) ||
      !ReadFloat(tokens, &stop.mostWait) || !ReadFloat(tokens, &stop.yaw))
    return Fail(problem, kUsage);
  // The animation list has no length of its own: it runs until a read fails, and the end-of-line
  // test after it decides whether that was the proper end.
  int32_t animation = 0;
  while (Read(tokens, &animation, 0, INT32_MAX)) stop.animations.push_back(animation);
  if (!tokens.eof() || !std::isfinite(stop.chance) || !std::isfinite(stop.yaw)) return Fail(problem, kUsage);
  // The emptiness test must come first, as back() on an empty vector is undefined. Points count
  // from 0, so a set of three accepts 0, 1 and 2.
  if (ai->waypointSets.empty() || point >= ai->waypointSets.back().points.size())
    return Fail(problem, "waypoint-stop names a point of the set started last");
  // The read above limited the value to 0 to 255, so the narrowing loses nothing.
  stop.flags = static_cast<uint8_t>(flags);
  WaypointSetSource& set = ai->waypointSets.back();
  // Keeps the stops parallel to the points. Points without a line of their own get a default stop,
  // and a second line for the same point replaces the first.
  set.stops.resize(set.points.size());
  set.stops[point] = stop;
  return true;
}

// Appends all set records in one run, then for each set its assignments, its points and whatever
// those points own. The sets stay contiguous because nothing else is appended until their array is
// complete.
void LayOutWaypointSets(ByteLayout& out, uint32_t block, const UnitAiSource& ai) {
  const uint32_t sets = AppendArray(out, block + offsetof(UnitAiData, waypointSets), ai.waypointSets.size(),
                                    sizeof(WaypointSet));
  for (size_t i = 0; i < ai.waypointSets.size(); ++i) {
    const WaypointSetSource& source = ai.waypointSets[i];
    const auto at = static_cast<uint32_t>(sets + i * sizeof(WaypointSet));
    // The set's frame (its first 64 bytes) stands at its first point; points are local to it.
    const AiPoint& origin = source.points.front();
    // Needs at least one point in the set, which WaypointsLine ensures for sets read from text; a
    // source filled in by code must keep the same rule.
    PutIdentityFrame(out, at, origin);
    out.Put<int8_t>(at + offsetof(WaypointSet, mode), source.mode);
    out.Put<float>(at + offsetof(WaypointSet, speed), source.speed);
    out.Put<uint8_t>(at + offsetof(WaypointSet, flags), source.flags);
    out.Put<uint32_t>(at + offsetof(WaypointSet, pointCount), static_cast<uint32_t>(source.points.size()));
    // LayOutAssignments appends the list and returns where it starts. The count and pointer are
    // left alone when there is nothing to list.
    if (!source.setAssignments.empty()) {
      out.Put<uint32_t>(at + offsetof(WaypointSet, assignmentCount), static_cast<uint32_t>(source.setAssignments.size()));
      out.Point(at + offsetof(WaypointSet, assignments), LayOutAssignments(out, source.setAssignments));
    }
    // The point records are reserved together, so the assignments and animations appended inside
    // the loop below land behind them and not between them.
    const uint32_t points = out.Append(source.points.size() * sizeof(WaypointPoint));
    out.Point(at + offsetof(WaypointSet, points), points);
    for (size_t p = 0; p < source.points.size(); ++p) {
      const auto point = static_cast<uint32_t>(points + p * sizeof(WaypointPoint));
      const AiPoint& world = source.points[p];
      // With a first point of (10, 0, 5) and a second of (12, 1, 5), the frame stands at (10, 0,
      // 5) and the points are stored as (0, 0, 0) and (2, 1, 0).
      PutPoint(out, point + offsetof(WaypointPoint, position),
               {world[0] - origin[0], world[1] - origin[1], world[2] - origin[2]});
      // The text format has no mode for a single point, so each one defers to the mode of its set.
      out.Put<int8_t>(point + offsetof(WaypointPoint, modeOverride), WaypointPoint::kUseSetMode);
      // The per-point lists (levels, intro ids, assignments, stops) may be empty or shorter than
      // the points, so each is tested against its own size before it is indexed.
      out.Put<int8_t>(point + offsetof(WaypointPoint, level),
                      p < source.levels.size() ? source.levels[p] : WaypointPoint::kDefaultLevel);
      if (p < source.introIds.size()) out.Put<uint32_t>(point + offsetof(WaypointPoint, introId), source.introIds[p]);
      if (p < source.assignments.size() && !source.assignments[p].empty()) {
        out.Put<uint32_t>(point + offsetof(WaypointPoint, assignmentCount),
                          static_cast<uint32_t>(source.assignments[p].size()));
        out.Point(point + offsetof(WaypointPoint, assignments), LayOutAssignments(out, source.assignments[p]));
      }
      // Once one point of a set has a stop the list covers all its points, so the others have
      // default stop values written too.
      if (p < source.stops.size()) LayOutWaypointStop(out, point, source.stops[p]);
    }
  }
}

// Writes the use records and, behind them, one list of spots for each record that has any.
void LayOutUseRecords(ByteLayout& out, uint32_t block, const UnitAiSource& ai) {
  const uint32_t records =
      AppendArray(out, block + offsetof(UnitAiData, useRecords), ai.useRecords.size(), sizeof(UseRecord));
  for (size_t i = 0; i < ai.useRecords.size(); ++i) {
    const UseRecordSource& source = ai.useRecords[i];
    const auto at = static_cast<uint32_t>(records + i * sizeof(UseRecord));
    PutPoint(out, at + offsetof(UseRecord, position), source.position);
    // The two bits are independent: a record can be disabled and usable at once.
    out.Put<uint8_t>(at + offsetof(UseRecord, flags), static_cast<uint8_t>((source.disabled ? UseRecord::kDisabled : 0) |
                                                                          (source.usable ? UseRecord::kUsable : 0)));
    out.Put<int16_t>(at + offsetof(UseRecord, maxUsers), source.maxUsers);
    out.Put<float>(at + offsetof(UseRecord, reuseDelay), source.reuseDelay);
    out.Put<float>(at + offsetof(UseRecord, spotDelay), source.spotDelay);
    // The field has 16 bits; the "spot" line keeps a record within 65535 spots for this reason.
    out.Put<uint16_t>(at + offsetof(UseRecord, spotCount), static_cast<uint16_t>(source.spots.size()));
    // The count of 0 is already written, and a record without spots gets no pointer.
    if (source.spots.empty()) continue;
    const uint32_t spots = out.Append(source.spots.size() * sizeof(UseSpot));
    out.Point(at + offsetof(UseRecord, spots), spots);
    for (size_t s = 0; s < source.spots.size(); ++s)
      PutPoint(out, static_cast<uint32_t>(spots + s * sizeof(UseSpot) + offsetof(UseSpot, position)), source.spots[s]);
  }
}

// Splits each source object over two records: the object itself, in the shared array, and a
// definition appended for it alone. Definitions are not shared, even between objects with equal
// values.
void LayOutUsableObjects(ByteLayout& out, uint32_t block, const UnitAiSource& ai) {
  const uint32_t objects = AppendArray(out, block + offsetof(UnitAiData, usableObjects), ai.usableObjects.size(),
                                       sizeof(UsableObject));
  for (size_t i = 0; i < ai.usableObjects.size(); ++i) {
    const UsableObjectSource& source = ai.usableObjects[i];
    const auto at = static_cast<uint32_t>(objects + i * sizeof(UsableObject));
    PutIdentityFrame(out, at + offsetof(UsableObject, frame), source.position);
    // The stored bit has the opposite sense to the source: it says that the object starts enabled,
    // so "disabled" leaves it clear.
    out.Put<uint8_t>(at + offsetof(UsableObject, startFlags),
                     static_cast<uint8_t>((source.disabled ? 0 : UsableObject::kStartsEnabled) |
                                          (source.alwaysAvailable ? UsableObject::kAlwaysAvailable : 0)));
    out.Put<int32_t>(at + offsetof(UsableObject, groupId), source.groupId);
    out.Put<int32_t>(at + offsetof(UsableObject, category), source.category);
    // The attachment fields are written only for an attached object; otherwise the placement byte
    // keeps the value Append gave it.
    if (source.attached) {
      out.Put<uint8_t>(at + offsetof(UsableObject, placement), UsableObject::kAttached);
      out.Put<uint32_t>(at + offsetof(UsableObject, attachIntroId), source.attachIntroId);
      out.Put<uint8_t>(at + offsetof(UsableObject, attachKind), source.attachKind);
      out.Put<int16_t>(at + offsetof(UsableObject, attachIndex), source.attachIndex);
    }
    out.Put<int16_t>(at + offsetof(UsableObject, markupId), source.markupId);
    out.Put<uint8_t>(at + offsetof(UsableObject, markupSource), source.markupSource);
    out.Put<uint8_t>(at + offsetof(UsableObject, approachFlags), source.wide ? UsableObject::kWideApproach : 0);
    out.Put<float>(at + offsetof(UsableObject, approachFactor), source.approachFactor);
    // The radius and the angles belong to the definition, while the approach factor from the same
    // "approach" option is stored in the object above.
    const uint32_t def = out.Append(sizeof(zyn::UsableObjectDef));
    out.Put<float>(def + offsetof(zyn::UsableObjectDef, useRadius), source.useRadius);
    out.Put<float>(def + offsetof(zyn::UsableObjectDef, approachAngle), source.approachAngle);
    out.Put<float>(def + offsetof(zyn::UsableObjectDef, facingAngle), source.facingAngle);
    out.Put<float>(def + offsetof(zyn::UsableObjectDef, angleLimit), kNoAngleLimit);
    out.Put<int32_t>(def + offsetof(zyn::UsableObjectDef, useCount), 1);
    // These assignments hang from the definition, not from the object record.
    if (!source.assignments.empty()) {
      out.Put<uint32_t>(def + offsetof(zyn::UsableObjectDef, assignmentCount),
                        static_cast<uint32_t>(source.assignments.size()));
      out.Point(def + offsetof(zyn::UsableObjectDef, assignments), LayOutAssignments(out, source.assignments));
    }
    out.Point(at + offsetof(UsableObject, def), def);
  }
}

// The squad marker records own no further lists, so this is one array filled in place. The three
// hold values are written even when the text line left them out, and then carry the source's
// defaults.
void LayOutSquadMarkers(ByteLayout& out, uint32_t block, const UnitAiSource& ai) {
  const uint32_t markers =
      AppendArray(out, block + offsetof(UnitAiData, squadMarkers), ai.squadMarkers.size(), sizeof(SquadMarker));
  for (size_t i = 0; i < ai.squadMarkers.size(); ++i) {
    const SquadMarkerSource& source = ai.squadMarkers[i];
    const auto at = static_cast<uint32_t>(markers + i * sizeof(SquadMarker));
    PutIdentityFrame(out, at + offsetof(SquadMarker, frame), source.position);
    out.Put<float>(at + offsetof(SquadMarker, gatherRadius), source.radius);
    out.Put<float>(at + offsetof(SquadMarker, reuseDelay), source.reuseDelay);
    out.Put<int32_t>(at + offsetof(SquadMarker, memberCapacity), source.capacity);
    out.Put<float>(at + offsetof(SquadMarker, holdTime), source.holdTime);
    out.Put<float>(at + offsetof(SquadMarker, holdDuration), source.holdDuration);
    out.Put<float>(at + offsetof(SquadMarker, spacing), source.spacing);
  }
}

// Writes the cover points, then for each an optional descriptor and an optional list of links.
// `unitId` is the unit that owns the data and goes into every link.
void LayOutCoverPoints(ByteLayout& out, uint32_t block, const UnitAiSource& ai, int32_t unitId) {
  const uint32_t covers =
      AppendArray(out, block + offsetof(UnitAiData, coverPoints), ai.coverPoints.size(), sizeof(CoverPoint));
  for (size_t i = 0; i < ai.coverPoints.size(); ++i) {
    const CoverPointSource& source = ai.coverPoints[i];
    const auto at = static_cast<uint32_t>(covers + i * sizeof(CoverPoint));
    // A cover point's placement matrix fills its first 64 bytes, its position being row 3.
    PutIdentityFrame(out, at, source.position);
    // Row 1 is the cover direction.
    out.Put<float>(at + 4 * 4, source.direction[0]);
    // Byte 20 is also where PutIdentityFrame puts the second 1 of the diagonal, so the direction
    // has to be written after the frame or it would be overwritten.
    out.Put<float>(at + 5 * 4, source.direction[1]);
    // The source direction has two components; the third is fixed at 0.
    out.Put<float>(at + 6 * 4, 0.0f);
    out.Put<uint32_t>(at + offsetof(CoverPoint, maxOccupants), source.maxOccupants);
    out.Put<uint8_t>(at + offsetof(CoverPoint, pointFlags), source.linkedPosition ? CoverPoint::kUsesLinkedPosition : 0);
    out.Put<int16_t>(at + offsetof(CoverPoint, groupRestriction), source.group);
    out.Put<int16_t>(at + offsetof(CoverPoint, allianceRestriction), source.alliance);
    out.Put<uint8_t>(at + offsetof(CoverPoint, poseType), source.poseType);
    // Only a "cover-kind" line, or code that sets the flag itself, gives a cover point a
    // descriptor. Without one the pointer is not set.
    if (source.described) {
      const uint32_t descriptor = out.Append(sizeof(zyn::CoverDescriptor));
      out.Put<uint32_t>(descriptor + offsetof(zyn::CoverDescriptor, flags), source.descriptor.flags);
      out.Put<int32_t>(descriptor + offsetof(zyn::CoverDescriptor, squadSlot), source.descriptor.squadSlot);
      out.Put<float>(descriptor + offsetof(zyn::CoverDescriptor, maxUseDistance), source.descriptor.maxUseDistance);
      out.Put<float>(descriptor + offsetof(zyn::CoverDescriptor, coverAngle), source.descriptor.coverAngle);
      out.Put<uint32_t>(descriptor + offsetof(zyn::CoverDescriptor, shootingPosition),
                        source.descriptor.shootingPosition);
      out.Put<uint32_t>(descriptor + offsetof(zyn::CoverDescriptor, holdsEngagement), source.descriptor.holdsEngagement);
      // This `i` hides the index of the cover point for the length of the statement; `at` and
      // `source` were fixed before it and are not affected.
      for (uint32_t i = 0; i < 3; ++i)
        out.Put<float>(descriptor + offsetof(zyn::CoverDescriptor, approachRadii) + 4 * i, source.descriptor.approachRadii[i]);
      out.Put<int32_t>(descriptor + offsetof(zyn::CoverDescriptor, enterCommand), source.descriptor.enterCommand);
      out.Put<int32_t>(descriptor + offsetof(zyn::CoverDescriptor, exitCommand), source.descriptor.exitCommand);
      out.Put<uint32_t>(descriptor + offsetof(zyn::CoverDescriptor, approachFlags), source.descriptor.approachFlags);
      out.Point(at + offsetof(CoverPoint, descriptor), descriptor);
    }
    // Written for 0 links as well, after which the record is complete. The "cover" line limits the
    // number to what 16 bits hold.
    out.Put<uint16_t>(at + offsetof(CoverPoint, linkCount), static_cast<uint16_t>(source.links.size()));
    if (source.links.empty()) continue;
    const uint32_t links = out.Append(source.links.size() * sizeof(zyn::CoverLink));
    out.Point(at + offsetof(CoverPoint, links), links);
    for (size_t l = 0; l < source.links.size(); ++l) {
      const auto link = static_cast<uint32_t>(links + l * sizeof(zyn::CoverLink));
      // The text gives a link as a bare index, so all links name cover points by this one unit id.
      out.Put<int16_t>(link + offsetof(zyn::CoverLink, unitId), static_cast<int16_t>(unitId));
      out.Put<int32_t>(link + offsetof(zyn::CoverLink, index), source.links[l]);
    }
  }
}

// Reads the ten fixed values and then any number of excluded classes up to the end of the line.
// The exit is added last, so that "exit-sub" lines can find it at the back of the list.
bool ExitLine(std::istringstream& tokens, UnitAiSource* ai, std::string* problem) {
  constexpr const char* kUsage =
      "expected exit X Y Z DIR-X DIR-Y DIR-Z FLAGS ALLIANCE SPAWN-GROUP EXIT-COMMAND [EXCLUDED-CLASS ...]";
  ExitPointSource exit;
  if (!ReadPoint(tokens, &exit.position) || !ReadPoint(tokens, &exit.direction) ||
      !Read(tokens, &exit.flags, 0, UINT32_MAX) || !Read(tokens, &exit.alliance, INT32_MIN, INT32_MAX) ||
      !Read(tokens, &exit.spawnGroup, INT32_MIN, INT32_MAX) || !Read(tokens, &exit.exitCommand, 0, INT32_MAX))
    return Fail(problem, kUsage);
  int32_t excluded = 0;
  while (Read(tokens, &excluded, INT32_MIN, INT32_MAX)) exit.excluded.push_back(excluded);
  // The loop above also stops at a word that is not a fitting number, so the end of the line has
  // to be confirmed.
  if (!tokens.eof()) return Fail(problem, kUsage);
  ai->exitPoints.push_back(exit);
  return true;
}

}  // namespace

// Takes one line whose key has already been split off. `handled` tells two kinds of false apart:
// true with a false result means that the key is known but the line is wrong, with the reason in
// `problem`; false means that the key is not one of these, and `problem` is left untouched. A
// caller has to look at `handled` before it reports an error.
bool ReadUnitAiLine(const std::string& key, std::istringstream& tokens, UnitAiSource* ai, bool* handled,
                    std::string* problem) {
  *handled = true;
  if (key == "waypoints") return WaypointsLine(tokens, ai, problem);
  if (key == "waypoint-instance") {
    uint32_t point = 0;
    uint32_t introId = 0;
    if (!Read(tokens, &point, 0, UINT32_MAX) || !Read(tokens, &introId, 0, UINT32_MAX) || !AtEnd(tokens))
      return Fail(problem, "expected waypoint-instance POINT INTRO-ID");
    if (ai->waypointSets.empty() || point >= ai->waypointSets.back().points.size())
      return Fail(problem, "waypoint-instance names a point of the set started last");
    std::vector<uint32_t>& ids = ai->waypointSets.back().introIds;
    // Points not named keep their id or get 0. In a set of three, "waypoint-instance 2 70" alone
    // gives 0, 0, 70.
    ids.resize(ai->waypointSets.back().points.size(), 0);
    ids[point] = introId;
    return true;
  }
  if (key == "waypoint-set") {
    float speed = 0.0f;
    uint32_t flags = 0;
    // The comparison alone would let infinity through, and it is false for a NaN, so the finite
    // test is needed beside it.
    if (!ReadFloat(tokens, &speed) || !std::isfinite(speed) || speed < 0.0f || !Read(tokens, &flags, 0, UINT8_MAX) || !AtEnd(tokens))
      return Fail(problem, "expected waypoint-set SPEED FLAGS (a speed of 0 or more)");
    if (ai->waypointSets.empty()) return Fail(problem, "waypoint-set comes after waypoints");
    ai->waypointSets.back().speed = speed;
    ai->waypointSets.back().flags = static_cast<uint8_t>(flags);
    return true;
  }
  if (key == "waypoint-levels") {
    if (ai->waypointSets.empty()) return Fail(problem, "waypoint-levels comes after waypoints");
    WaypointSetSource& set = ai->waypointSets.back();
    // A second line replaces the levels of the first instead of adding to them. The values go
    // straight into the set, so the old ones are gone even when the line is then refused.
    set.levels.clear();
    int32_t level = 0;
    while (Read(tokens, &level, INT8_MIN, INT8_MAX)) set.levels.push_back(static_cast<int8_t>(level));
    // Levels have no point number and are matched by position, so there must be exactly one per
    // point.
    if (!tokens.eof() || set.levels.size() != set.points.size())
      return Fail(problem, "expected waypoint-levels LEVEL for each point of the set started last");
    return true;
  }
  if (key == "cover-post") {
    // The values go into the descriptor, which LayOutCoverPoints writes only for a described cover
    // point; without a "cover-kind" line first they would be lost.
    if (ai->coverPoints.empty() || !ai->coverPoints.back().described)
      return Fail(problem, "cover-post comes after cover-kind");
    zyn::CoverDescriptor& d = ai->coverPoints.back().descriptor;
    if (!Read(tokens, &d.shootingPosition, 0, UINT32_MAX) || !Read(tokens, &d.holdsEngagement, 0, UINT32_MAX) ||
        !AtEnd(tokens))
      return Fail(problem, "expected cover-post SHOOTING-POSITION HOLDS-ENGAGEMENT");
    return true;
  }
  if (key == "cover-approach") {
    if (ai->coverPoints.empty() || !ai->coverPoints.back().described)
      return Fail(problem, "cover-approach comes after cover-kind");
    zyn::CoverDescriptor& d = ai->coverPoints.back().descriptor;
    if (!ReadFloat(tokens, &d.approachRadii[0]) || !ReadFloat(tokens, &d.approachRadii[1]) ||
        !ReadFloat(tokens, &d.approachRadii[2]) || !Read(tokens, &d.enterCommand, 0, INT32_MAX) ||
        !Read(tokens, &d.exitCommand, 0, INT32_MAX))
      return Fail(problem, "expected cover-approach INNER OUTER NEAR ENTER EXIT [closed]");
    std::string closed;
    // A fifth number may be followed by nothing or by the single word "closed".
    if (tokens >> closed) {
      if (closed != "closed" || !AtEnd(tokens)) return Fail(problem, "expected cover-approach ... [closed]");
      // Adds its bit and keeps any others already set in the flags.
      d.approachFlags |= zyn::CoverDescriptor::kClosedApproach;
    }
    return true;
  }
  if (key == "waypoint-assign") {
    uint32_t point = 0;
    AssignmentSource assignment;
    if (!Read(tokens, &point, 0, UINT32_MAX) || !ReadAssignment(tokens, &assignment))
      return Fail(problem, "expected waypoint-assign POINT NAME SCOPE bool|int|float VALUE");
    if (ai->waypointSets.empty() || point >= ai->waypointSets.back().points.size())
      return Fail(problem, "waypoint-assign names a point of the set started last");
    WaypointSetSource& set = ai->waypointSets.back();
    // Gives every point a list, empty for those without assignments. Unlike "waypoint-stop", a
    // repeated line for one point adds to its list.
    set.assignments.resize(set.points.size());
    set.assignments[point].push_back(assignment);
    return true;
  }
  if (key == "waypoint-stop") return WaypointStopLine(tokens, ai, problem);
  // These assignments belong to the set as a whole and are stored in the set record, apart from
  // those of its points.
  if (key == "waypoint-set-assign") {
    AssignmentSource assignment;
    if (!ReadAssignment(tokens, &assignment))
      return Fail(problem, "expected waypoint-set-assign NAME SCOPE bool|int|float VALUE");
    if (ai->waypointSets.empty()) return Fail(problem, "waypoint-set-assign comes after waypoints");
    ai->waypointSets.back().setAssignments.push_back(assignment);
    return true;
  }
  if (key == "usable-assign") {
    AssignmentSource assignment;
    if (!ReadAssignment(tokens, &assignment)) return Fail(problem, "expected usable-assign NAME SCOPE bool|int|float VALUE");
    if (ai->usableObjects.empty()) return Fail(problem, "usable-assign comes after usable");
    ai->usableObjects.back().assignments.push_back(assignment);
    return true;
  }
  if (key == "use-record") {
    UseRecordSource record;
    if (!ReadPoint(tokens, &record.position) || !ReadFloat(tokens, &record.reuseDelay) ||
        !ReadFloat(tokens, &record.spotDelay) || !ReadDisabled(tokens, &record.disabled))
      return Fail(problem, "expected use-record X Y Z REUSE-DELAY SPOT-DELAY [disabled]");
    ai->useRecords.push_back(record);
    return true;
  }
  if (key == "passage") {
    PassagePointSource passage;
    // The upper bound is the engine's own constant, so the range follows it if it changes; the
    // message spells out the number and has to be changed by hand.
    if (!ReadPoint(tokens, &passage.position) ||
        !Read(tokens, &passage.capacity, 0, static_cast<long long>(PassagePoint::kMaxOccupants)) || !AtEnd(tokens))
      return Fail(problem, "expected passage X Y Z CAPACITY (0 to 8)");
    ai->passagePoints.push_back(passage);
    return true;
  }
  if (key == "usable-markup") {
    int32_t users = 0;
    // The lower bound is the marker for unlimited users, -1, which makes it the one negative value
    // accepted.
    if (!Read(tokens, &users, UseRecord::kUnlimitedUsers, INT16_MAX) || !AtEnd(tokens))
      return Fail(problem, "expected usable-markup MAX-USERS (-1: unlimited)");
    if (ai->useRecords.empty()) return Fail(problem, "usable-markup comes after use-record");
    // Marks the record as usable as well as limiting its users; there is no separate line for the
    // flag.
    ai->useRecords.back().usable = true;
    ai->useRecords.back().maxUsers = static_cast<int16_t>(users);
    return true;
  }
  if (key == "spot") {
    AiPoint spot = {};
    if (!ReadPoint(tokens, &spot) || !AtEnd(tokens)) return Fail(problem, "expected spot X Y Z");
    if (ai->useRecords.empty()) return Fail(problem, "spot comes after use-record");
    // Tested before the spot is added: the 65535th still goes in and the next one is refused, so
    // the 16-bit count cannot wrap.
    if (ai->useRecords.back().spots.size() >= UINT16_MAX) return Fail(problem, "too many spots in a use record");
    ai->useRecords.back().spots.push_back(spot);
    return true;
  }
  if (key == "usable") {
    UsableObjectSource object;
    if (!ReadPoint(tokens, &object.position) || !ReadUsableOptions(tokens, &object))
      return Fail(problem,
                  "expected usable X Y Z [disabled] [attached INTRO-ID KIND 1|2 INDEX] [markup ID | unit-markup INDEX] "
                  "[approach RADIUS ANGLE FACING FACTOR] [wide] [group ID] [category ID] [always-available]");
    ai->usableObjects.push_back(object);
    return true;
  }
  if (key == "squad-marker") {
    SquadMarkerSource marker;
    if (!ReadPoint(tokens, &marker.position) || !ReadFloat(tokens, &marker.radius) ||
        !ReadFloat(tokens, &marker.reuseDelay) || !Read(tokens, &marker.capacity, 0, INT32_MAX))
      return Fail(problem, "expected squad-marker X Y Z RADIUS REUSE-DELAY CAPACITY [HOLD-TIME HOLD-DURATION SPACING]");
    // The hold values come together or not at all.
    std::string first;
    // Whether the hold values are present is found by reading one word. That word is then out of
    // `tokens`, so it is parsed through a stream of its own. For "4 2.5 10 3" from the capacity
    // on, `first` is "2.5" and becomes the hold time, and 10 and 3 are read from the line as
    // duration and spacing.
    std::istringstream holdTime(tokens >> first ? first : std::string());
    // An empty `first` means that the line ended after the capacity, and the marker keeps its
    // default hold values.
    if (!first.empty() && (!ReadFloat(holdTime, &marker.holdTime) || !ReadFloat(tokens, &marker.holdDuration) ||
                           !ReadFloat(tokens, &marker.spacing) || !AtEnd(tokens)))
      return Fail(problem, "expected squad-marker X Y Z RADIUS REUSE-DELAY CAPACITY [HOLD-TIME HOLD-DURATION SPACING]");
    ai->squadMarkers.push_back(marker);
    return true;
  }
  // Describes the cover point started last. The direction is stored in the cover point itself, the
  // four values before it in its descriptor, and both are filled in place.
  if (key == "cover-kind") {
    if (ai->coverPoints.empty()) return Fail(problem, "cover-kind comes after cover");
    CoverPointSource& cover = ai->coverPoints.back();
    zyn::CoverDescriptor& d = cover.descriptor;
    if (!Read(tokens, &d.flags, 0, UINT32_MAX) || !Read(tokens, &d.squadSlot, -1, INT32_MAX) ||
        !ReadFloat(tokens, &d.maxUseDistance) || !ReadFloat(tokens, &d.coverAngle) ||
        !ReadFloat(tokens, &cover.direction[0]) || !ReadFloat(tokens, &cover.direction[1]))
      return Fail(problem, "expected cover-kind FLAGS SLOT MAX-DISTANCE ANGLE DX DY [GROUP ALLIANCE POSE [linked]]");
    // From here on LayOutCoverPoints writes the descriptor, and "cover-post" and "cover-approach"
    // lines are accepted.
    cover.described = true;
    std::string more;
    if (tokens >> more) {
      // The word taken to see whether restrictions follow is the group itself, so it is parsed
      // from its own stream while the other two come from the line.
      std::istringstream group(more);
      if (!Read(group, &cover.group, INT16_MIN, INT16_MAX) || !Read(tokens, &cover.alliance, INT16_MIN, INT16_MAX) ||
          !Read(tokens, &cover.poseType, 0, 255))
        return Fail(problem, "expected cover-kind restrictions GROUP ALLIANCE POSE");
      std::string linked;
      if (tokens >> linked) {
        // "linked" needs a link to refer to, and links come only from the "cover" line, so that
        // line must have given at least one.
        if (linked != "linked" || cover.links.empty()) return Fail(problem, "expected cover-kind ... linked after links");
        cover.linkedPosition = true;
      }
    }
    return AtEnd(tokens) ? true : Fail(problem, "unexpected words after cover-kind");
  }
  if (key == "cover") {
    CoverPointSource cover;
    if (!ReadPoint(tokens, &cover.position) || !Read(tokens, &cover.maxOccupants, 0, UINT32_MAX))
      return Fail(problem, "expected cover X Y Z MAX-OCCUPANTS [LINK ...]");
    // Each link is taken as a word and then parsed, so a word that is not an index is reported
    // with a message of its own and does not merely end the list.
    for (std::string token; tokens >> token;) {
      std::istringstream link(token);
      int32_t index = 0;
      if (!Read(link, &index, 0, INT16_MAX)) return Fail(problem, "expected cover links as indices");
      cover.links.push_back(index);
    }
    // The count is stored in 16 bits.
    if (cover.links.size() > UINT16_MAX) return Fail(problem, "too many links of a cover point");
    ai->coverPoints.push_back(cover);
    return true;
  }
  if (key == "exit") return ExitLine(tokens, ai, problem);
  if (key == "exit-sub") {
    ExitSubPointSource sub;
    if (!ReadPoint(tokens, &sub.position) || !ReadPoint(tokens, &sub.direction) ||
        !Read(tokens, &sub.exitCommand, 0, INT32_MAX) || !AtEnd(tokens))
      return Fail(problem, "expected exit-sub X Y Z DIR-X DIR-Y DIR-Z EXIT-COMMAND");
    // Checked after the line is read, so a malformed line reports its format even when no exit
    // precedes it.
    if (ai->exitPoints.empty()) return Fail(problem, "exit-sub comes after exit");
    ai->exitPoints.back().subPoints.push_back(sub);
    return true;
  }
  *handled = false;
  return false;
}

namespace {

// Writes the exits, then for each its excluded classes and its sub-points, both optional.
void LayOutExitPoints(ByteLayout& out, uint32_t block, const UnitAiSource& ai) {
  using zyn::ExitPoint;
  using zyn::ExitSubPoint;
  const uint32_t exits =
      AppendArray(out, block + offsetof(UnitAiData, exitPoints), ai.exitPoints.size(), sizeof(ExitPoint));
  for (size_t i = 0; i < ai.exitPoints.size(); ++i) {
    const ExitPointSource& source = ai.exitPoints[i];
    const auto at = static_cast<uint32_t>(exits + i * sizeof(ExitPoint));
    PutPoint(out, at + offsetof(ExitPoint, position), source.position);
    PutPoint(out, at + offsetof(ExitPoint, direction), source.direction);
    out.Put<uint32_t>(at + offsetof(ExitPoint, flags), source.flags);
    out.Put<int32_t>(at + offsetof(ExitPoint, alliance), source.alliance);
    out.Put<int32_t>(at + offsetof(ExitPoint, spawnGroup), source.spawnGroup);
    out.Put<int32_t>(at + offsetof(ExitPoint, exitCommand), source.exitCommand);
    if (!source.excluded.empty()) {
      out.Put<uint32_t>(at + offsetof(ExitPoint, excludedCount), static_cast<uint32_t>(source.excluded.size()));
      const uint32_t list = out.Append(source.excluded.size() * sizeof(int32_t));
      for (size_t e = 0; e < source.excluded.size(); ++e)
        out.Put<int32_t>(static_cast<uint32_t>(list + e * sizeof(int32_t)), source.excluded[e]);
      out.Point(at + offsetof(ExitPoint, excluded), list);
    }
    // The same count-and-pointer pair as in the block, this time inside an exit record, so
    // subPointCount must be directly followed by the pointer to the sub-points.
    const uint32_t subs = AppendArray(out, at + offsetof(ExitPoint, subPointCount), source.subPoints.size(),
                                      sizeof(ExitSubPoint));
    for (size_t p = 0; p < source.subPoints.size(); ++p) {
      const auto sub = static_cast<uint32_t>(subs + p * sizeof(ExitSubPoint));
      PutPoint(out, sub + offsetof(ExitSubPoint, position), source.subPoints[p].position);
      PutPoint(out, sub + offsetof(ExitSubPoint, direction), source.subPoints[p].direction);
      out.Put<int32_t>(sub + offsetof(ExitSubPoint, exitCommand), source.subPoints[p].exitCommand);
    }
  }
}

void LayOutPassagePoints(ByteLayout& out, uint32_t block, const UnitAiSource& ai) {
  const uint32_t passages =
      AppendArray(out, block + offsetof(UnitAiData, passagePoints), ai.passagePoints.size(), sizeof(PassagePoint));
  for (size_t i = 0; i < ai.passagePoints.size(); ++i) {
    const auto at = static_cast<uint32_t>(passages + i * sizeof(PassagePoint));
    PutPoint(out, at + offsetof(PassagePoint, position), ai.passagePoints[i].position);
    out.Put<int32_t>(at + offsetof(PassagePoint, capacity), ai.passagePoints[i].capacity);
  }
}

}  // namespace

// Appends the AI data of one unit and points the unit's contents at it. A unit with none gets no
// block, and its contents keep the pointer field as it was.
void LayOutUnitAiData(ByteLayout& out, uint32_t contents, const UnitAiSource& ai, int32_t unitId) {
  if (ai.Empty()) return;
  // The block has to exist before the arrays, since the functions below write their counts and
  // pointers into it. Their own order decides only where the arrays lie: each is reached through
  // its own field.
  const uint32_t block = out.Append(sizeof(UnitAiData));
  out.Point(contents + offsetof(zyn::UnitContents, aiData), block);
  LayOutWaypointSets(out, block, ai);
  LayOutUseRecords(out, block, ai);
  LayOutUsableObjects(out, block, ai);
  LayOutSquadMarkers(out, block, ai);
  LayOutCoverPoints(out, block, ai, unitId);
  LayOutPassagePoints(out, block, ai);
  LayOutExitPoints(out, block, ai);
}

}  // namespace packer
