// The readable form of a character's attack table (MeleeAttackWriter.h lists its lines).

#include <algorithm>
#include <map>

#include "engine/core/events/EventId.h"
#include "tools/packer/objects/MeleeAttackWriter.h"

namespace packer {

namespace {
bool MeleeFail(std::string* problem, const std::string& why) {
  *problem = why;
  return false;
}

/// Reads `n` numbers; false when one is missing.
template <typename T>
bool MeleeReadAll(std::istringstream& in, T* out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!(in >> out[i])) return false;
  }
  return true;
}

// A stream that has already failed also counts as ended here, so callers test their own reads
// first.
bool MeleeAtEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

/// The fields of a record the form sets: a name and the reader of its values.
using FieldReader = bool (*)(std::istringstream& in, zyn::MeleeAttack& a);
// Built on the first call and shared after that. Each reader returns false for missing values;
// words left over are caught by ParseMeleeLine.
const std::map<std::string, FieldReader>& MeleeFields() {
  static const std::map<std::string, FieldReader> fields = {
      {"hit-window", [](std::istringstream& in, zyn::MeleeAttack& a) { return bool(in >> a.hitFrame >> a.windowEndFrame); }},
      {"sweep",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         // Giving the line is what switches the sweep on; there is no separate word for it.
         a.sweepEnabled = 1;
         return bool(in >> a.firstSweepFrame >> a.lastSweepFrame);
       }},
      {"shape",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         std::string which;
         in >> which;
         if (which != "first" && which != "last") return false;
         return MeleeReadAll(in, which == "first" ? a.firstShape : a.lastShape, 6);
       }},
      {"interpolate",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         a.interpolateShape = 1;
         return bool(in >> a.firstInterpolationFrame >> a.lastInterpolationFrame);
       }},
      {"move-id", [](std::istringstream& in, zyn::MeleeAttack& a) { return bool(in >> a.meleeMoveId); }},
      {"hold-frames", [](std::istringstream& in, zyn::MeleeAttack& a) { return bool(in >> a.holdFrames); }},
      {"rehit", [](std::istringstream& in, zyn::MeleeAttack& a) { return bool(in >> a.rehitMode >> a.rehitDelay); }},
      {"direction", [](std::istringstream& in, zyn::MeleeAttack& a) { return bool(in >> a.sweepDirectionKind); }},
      {"outside-window",
       [](std::istringstream&, zyn::MeleeAttack& a) {
         // No values follow this name, so a word after it fails the end check in ParseMeleeLine.
         a.outsideAngleWindow = 1;
         return true;
       }},
      {"chain",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         return bool(in >> a.chainAction >> a.chainWindowStart >> a.chainWindowEnd);
       }},
      {"damage-type", [](std::istringstream& in, zyn::MeleeAttack& a) { return bool(in >> a.damageType); }},
      {"damage-mode", [](std::istringstream& in, zyn::MeleeAttack& a) { return bool(in >> a.damageMode); }},
      {"target-kind", [](std::istringstream& in, zyn::MeleeAttack& a) { return bool(in >> a.targetKind); }},
      {"hit-event",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         std::string name;
         if (!(in >> name)) return false;
         // Only the id made from the name is stored in the record, not the text.
         a.hitEvent = zyn::MakeEventId(name.c_str());
         return true;
       }},
  };
  return fields;
}
}  // namespace

// Attack and group lines each append a row, and every other line changes the row appended last, so
// the order of lines decides what a field belongs to. A row's number, as groups name it, is its
// place in that order from 0.
bool ParseMeleeLine(std::istringstream& in, std::vector<MeleeAttackSource>& attacks, std::string* problem) {
  std::string what;
  in >> what;
  if (what == "attack") {
    float damage = 0.0f, minimum = 0.0f, maximum = 0.0f;
    if (!(in >> damage >> minimum >> maximum) || !MeleeAtEnd(in)) return MeleeFail(problem, "expected melee attack DAMAGE MIN MAX");
    attacks.push_back(MeleeLeaf(damage, minimum, maximum));
    return true;
  }
  if (what == "group") {
    std::string order, rotation;
    in >> order >> rotation;
    if ((order != "in-order" && order != "random") || (rotation != "rotate" && rotation != "fixed"))
      return MeleeFail(problem, "expected melee group in-order|random rotate|fixed CHILD...");
    std::vector<int32_t> children;
    for (int32_t child = 0; in >> child;) children.push_back(child);
    // The loop stops at the first word that is no number. For "1 2" that is the end of the line
    // and eof is set; for "1 x" it stops at x without eof, and the line fails. Negative numbers
    // pass here and are left to CheckMeleeTable.
    if (!in.eof() || children.empty()) return MeleeFail(problem, "a melee group lists its children by record number");
    attacks.push_back(MeleeGroup(std::move(children), order == "in-order", rotation == "rotate"));
    return true;
  }
  const auto field = MeleeFields().find(what);
  if (field == MeleeFields().end()) return MeleeFail(problem, "unknown melee line " + what);
  if (attacks.empty()) return MeleeFail(problem, "melee " + what + " before its attack");
  if (!field->second(in, attacks.back().record) || !MeleeAtEnd(in)) return MeleeFail(problem, "malformed melee " + what);
  return true;
}

// Has to run on the finished table, since a group may name a row that a later line appends. With
// three rows the numbers 0 to 2 pass, and 3 or -1 gives the message; an empty table gives null.
const char* CheckMeleeTable(const std::vector<MeleeAttackSource>& attacks) {
  for (const MeleeAttackSource& a : attacks) {
    const bool outside = std::any_of(a.children.begin(), a.children.end(), [&attacks](int32_t c) {
      return c < 0 || static_cast<size_t>(c) >= attacks.size();
    });
    if (outside) return "a melee group names a record past the table";
  }
  return nullptr;
}

}  // namespace packer
