// The readable form of a seize placement, a seize move's or a finisher's (MeleeAttackWriter.h
// lists its lines).

#include <cstring>
#include <utility>

#include "engine/core/events/EventId.h"
#include "tools/packer/objects/combat/MeleeAttackWriter.h"

namespace packer {

namespace {
// True when only blanks are left. A stream that has already failed gives true as well, so ask only
// after the field's reader has succeeded.
bool PlacementAtEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

// Reads numbers until one fails, then uses eof to tell the end of the line from a stray word: "3
// 5" gives two elements, while "3 5 x" stops short of the end and fails. An empty list fails too,
// and a new list replaces an earlier one.
bool ReadElementList(std::istringstream& in, std::vector<int32_t>& out) {
  out.clear();
  for (int32_t index = 0; in >> index;) out.push_back(index);
  return in.eof() && !out.empty();
}

// Copies the value in at byte `at`. The type T alone decides how many bytes are written, so
// callers cast to the width they want stored.
template <typename T>
void PutParameter(zyn::SeizePlacementSide& side, size_t at, T value) {
  memcpy(side.anchorParameter + at, &value, sizeof value);
}

/// The anchor kind and the parameter that kind reads.
bool ReadAnchor(std::istringstream& in, zyn::SeizePlacementSide& side) {
  if (!(in >> side.anchorKind)) return false;
  int32_t first = 0;
  int32_t second = 0;
  switch (side.anchorKind) {
    case 2:
      if (!(in >> first)) return false;
      PutParameter(side, 0, static_cast<uint16_t>(first));
      return true;
    // Kind 4 puts a single byte at 0 and a 16-bit number at 2; byte 1 is not written.
    case 4:
      if (!(in >> first >> second)) return false;
      side.anchorParameter[0] = static_cast<uint8_t>(first);
      PutParameter(side, 2, static_cast<int16_t>(second));
      return true;
    case 5:
      if (!(in >> first)) return false;
      PutParameter(side, 0, first);
      return true;
    // Other kinds read no parameter, so a number after one fails the line at PlacementAtEnd.
    default:
      return true;
  }
}

bool ReadSideField(const std::string& field, std::istringstream& in, zyn::SeizePlacementSide& side) {
  if (field == "mode") return bool(in >> side.mode);
  if (field == "variables") return bool(in >> side.positionSymbol >> side.rotationSymbol >> side.timeSymbol >> side.waitSymbol);
  if (field == "anchor") return ReadAnchor(in, side);
  if (field == "offset") {
    side.offsetUsed = 1;
    return bool(in >> side.offsetFrame >> side.offset[0] >> side.offset[1] >> side.offset[2]);
  }
  if (field == "facing") return bool(in >> side.facingMode >> side.facingTargetKind >> side.facingElement >> side.facingAngle);
  // The one-word fields set their flag and return true in one expression.
  if (field == "reverse") return (side.reverseFacing = 1) != 0;
  if (field == "horizontal") return (side.horizontalFacing = 1) != 0;
  if (field == "wait") return (side.waitValue = 1) != 0;
  if (field == "drop") return (side.dropAtDetach = 1) != 0;
  if (field == "ground") {
    side.groundAlign = 1;
    return bool(in >> side.alignmentSymbol >> side.alignmentValue >> side.loserStraightenTime >> side.straightenRate);
  }
  if (field == "time") return bool(in >> side.placementTime);
  if (field == "height") {
    if (!(in >> side.heightKind >> side.heightMode)) return false;
    if (!(in >> side.floatDuration)) in.clear(std::ios::eofbit);
    return true;
  }
  if (field == "id") {
    side.idUsed = 1;
    return bool(in >> side.idSymbol >> side.idValue);
  }
  return false;
}

bool ReadPlacementField(const std::string& field, std::istringstream& in, SeizePlacementSource& placement) {
  zyn::SeizePlacement& p = placement.record;
  if (field == "event") {
    std::string name;
    if (!(in >> name)) return false;
    // The event is kept on the attacker's side, whichever side other lines describe; "-" stores 0
    // instead of an id.
    p.attacker.event = name == "-" ? 0 : zyn::MakeEventId(name.c_str());
    return true;
  }
  if (field == "object") return bool(in >> p.objectType);
  if (field == "spread") return ReadElementList(in, placement.spreadElements);
  if (field == "nearest") return ReadElementList(in, placement.nearestElements);
  if (field == "reference") {
    std::string role;
    in >> role;
    p.correctionReference = role == "defender" ? 1 : 0;
    return role == "defender" || role == "attacker";
  }
  return false;
}
}  // namespace

// Works on a copy and moves it back only when the entire line was good, so the readers can set
// flags such as offsetUsed before their numbers are checked. Successive lines build up one
// placement, and the first good line creates it when the optional is empty.
bool ParseSeizePlacementLine(const std::string& what, std::istringstream& in,
                             std::optional<SeizePlacementSource>& placement) {
  // A line read wrong leaves the placement as it was.
  SeizePlacementSource read = placement.value_or(SeizePlacementSource{});
  std::string word;
  if (!(in >> word)) return false;
  bool good = false;
  if (what == "placement") {
    // Lists run to the end of the line and check for it themselves, so they skip PlacementAtEnd.
    const bool lists = word == "spread" || word == "nearest";
    good = ReadPlacementField(word, in, read) && (lists || PlacementAtEnd(in));
  } else if (what == "place" && (word == "attacker" || word == "defender")) {
    zyn::SeizePlacementSide& side = word == "attacker" ? read.record.attacker : read.record.defender;
    std::string field;
    good = bool(in >> field) && ReadSideField(field, in, side) && PlacementAtEnd(in);
  }
  if (good) placement = std::move(read);
  return good;
}

}  // namespace packer
