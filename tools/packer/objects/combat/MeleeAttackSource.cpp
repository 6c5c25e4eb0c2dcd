// The readable form of a character's attack table (MeleeAttackWriter.h lists its lines).

#include <algorithm>
#include <map>

#include "engine/core/events/EventId.h"
#include "tools/packer/objects/combat/MeleeAttackWriter.h"

namespace packer {

namespace {
// The result is false on every call, so a parser can store its reason and fail in one return
// statement. The pointer is written without a test, so problem must not be null.
bool MeleeFail(std::string* problem, const std::string& why) {
  *problem = why;
  return false;
}

/// Reads `n` numbers; false when one is missing.
template <typename T>
bool MeleeReadAll(std::istringstream& in, T* out, size_t n) {
  // Reading stops at the first value that fails. The elements before it stay written, so a false
  // result can leave the array partly filled.
  for (size_t i = 0; i < n; ++i) {
    if (!(in >> out[i])) return false;
  }
  return true;
}

// Tries to read one more word, so trailing blanks pass but the 5 in "hit-window 3 9 5" does not. A
// stream whose earlier read failed also gives true, so the result says nothing about whether that
// read worked.
bool MeleeAtEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

/// The fields of a record the form sets: a name and the reader of its values.
using FieldReader = bool (*)(std::istringstream& in, zyn::MeleeAttack& a);
// Built on the first call and kept for the rest of the run. The readers capture nothing, which is
// what lets them convert to plain function pointers. ParseMeleeLine tests for leftover words after
// calling one, so a new entry needs no end test of its own.
const std::map<std::string, FieldReader>& MeleeFields() {
  static const std::map<std::string, FieldReader> fields = {
      {"hit-window", [](std::istringstream& in, zyn::MeleeAttack& a) { return bool(in >> a.hitFrame >> a.windowEndFrame); }},
      {"sweep",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         // The line itself switches the sweep on. The flag is set before the frames are read, so a
         // malformed line leaves it set in the record while the parse reports failure.
         a.sweepEnabled = 1;
         return bool(in >> a.firstSweepFrame >> a.lastSweepFrame);
       }},
      {"shape",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         std::string which;
         in >> which;
         // Has to come before the choice below, which takes whatever is not "first" as "last". A
         // missing word fails here too.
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
         // The word alone sets the flag; ParseMeleeLine refuses the line if a value follows.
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
      {"push",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         // Marks the modifier as the turn kind, which goes with the impulse and pitch written to
         // hitModifier.turn on the next line.
         a.hitModifierKind = zyn::MeleeAttack::kTurnHit;
         return bool(in >> a.hitModifier.turn.impulse >> a.hitModifier.turn.pitchDegrees >> a.pushYaw);
       }},
      {"reaction",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         return bool(in >> a.reactionDirectionKind >> a.reactionYaw >> a.reactionPitch);
       }},
      {"attacker-event",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         std::string name;
         // Tested before the id is made, so a bare keyword fails the line instead of producing an
         // id without a name.
         if (!(in >> name)) return false;
         a.attackerEvent = zyn::MakeEventId(name.c_str());
         return true;
       }},
      {"hit-event",
       [](std::istringstream& in, zyn::MeleeAttack& a) {
         std::string name;
         if (!(in >> name)) return false;
         a.hitEvent = zyn::MakeEventId(name.c_str());
         return true;
       }},
  };
  return fields;
}
}  // namespace

// Lines that start with attack or group append a record and the other kinds change the last one,
// so line order decides which record a field belongs to. Children refer to records by their
// position, counted from 0. A refused attack, group or selection line adds nothing, but a refused
// field line may be partly applied.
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
    // The loop ends at the first failed read. For children "1 2" that happens at the end of the
    // line, so eof is set and the group gets {1, 2}; for "1 left" it happens at the word, eof
    // stays clear and the line is refused. Indices are not compared with the table here because a
    // group may name records that come later; CheckMeleeTable does that.
    if (!in.eof() || children.empty()) return MeleeFail(problem, "a melee group lists its children by record number");
    attacks.push_back(MeleeGroup(std::move(children), order == "in-order", rotation == "rotate"));
    return true;
  }
  if (what == "selection") {
    // The collision primitives the attack's hit window arms: SELECTOR KIND-OR-GROUP SUBGROUP TARGET.
    zyn::AttackCollisionSelection selection{};
    if (attacks.empty()) return MeleeFail(problem, "melee selection before its attack");
    if (!(in >> selection.selector >> selection.kindOrGroup >> selection.subgroup >> selection.target) ||
        !MeleeAtEnd(in))
      return MeleeFail(problem, "expected melee selection SELECTOR KIND-OR-GROUP SUBGROUP TARGET");
    // Selections accumulate in line order, whereas a repeated field line overwrites the earlier
    // values.
    attacks.back().selections.push_back(selection);
    return true;
  }
  const bool placement = what == "placement" || what == "place";
  const auto field = MeleeFields().find(what);
  // Placement words are not in the map, so the iterator may be the end here and is dereferenced
  // only after the placement branch has returned. Testing this before the empty table means a
  // misspelt word is reported as unknown even ahead of the first attack.
  if (field == MeleeFields().end() && !placement) return MeleeFail(problem, "unknown melee line " + what);
  if (attacks.empty()) return MeleeFail(problem, "melee " + what + " before its attack");
  if (placement) {
    if (!ParseSeizePlacementLine(what, in, attacks.back().placement)) return MeleeFail(problem, "malformed melee " + what);
    return true;
  }
  // The reader's own result is tested first because MeleeAtEnd also gives true on a stream that
  // has failed.
  if (!field->second(in, attacks.back().record) || !MeleeAtEnd(in)) return MeleeFail(problem, "malformed melee " + what);
  return true;
}

namespace {
/// A role's section and its lists; false for another word.
bool SeizeRole(std::istringstream& in, SeizeMoveSource& move, zyn::SeizeSide** side, SeizeSideSource** lists) {
  std::string role;
  in >> role;
  // Refusing other words here lets the choices below take anything but defender as attacker. On
  // false both output pointers keep their old values.
  if (role != "defender" && role != "attacker") return false;
  *side = role == "defender" ? &move.record.defender : &move.record.attacker;
  *lists = role == "defender" ? &move.defender : &move.attacker;
  return true;
}

/// An event name, or "-" for none.
bool SeizeEvent(std::istringstream& in, uint32_t* id) {
  std::string name;
  if (!(in >> name)) return false;
  *id = name == "-" ? 0 : zyn::MakeEventId(name.c_str());
  return true;
}

// Replaces the list, so a second buttons or axes line for the same role discards the first. At
// least one id is needed, and a word such as "left" stops the loop before the end of the line and
// gives false.
bool ReadIds(std::istringstream& in, std::vector<int32_t>& ids) {
  ids.clear();
  for (int32_t id = 0; in >> id;) ids.push_back(id);
  return in.eof() && !ids.empty();
}

/// One field line of the last move.
bool SeizeField(const std::string& what, std::istringstream& in, SeizeMoveSource& move) {
  zyn::SeizeMove& r = move.record;
  if (what == "id") return bool(in >> r.activeId);
  // The assignment sits inside the return so that one expression sets the flag and reports
  // success; the word takes no value.
  if (what == "wait") return (r.wait = 1) != 0;
  if (what == "locked") return (r.meterLocked = 1) != 0;
  if (what == "timeout") return bool(in >> r.timeOutResult);
  if (what == "stand") return bool(in >> r.standDistance >> r.placementTime);
  zyn::SeizeSide* side = nullptr;
  SeizeSideSource* lists = nullptr;
  // The remaining lines name a role first, so the plain fields must return before this read or it
  // would swallow their first value. An unknown keyword also gets this far and fails, either for
  // want of a role or at the last return.
  if (!SeizeRole(in, move, &side, &lists)) return false;
  zyn::SeizeMeterInput& input = side->input;
  if (what == "tap") {
    std::string unit;
    side->inputKind = zyn::SeizeSide::kTap;
    if (!(in >> input.step >> input.easyBonus >> input.hardBonus >> input.cooldown >> unit)) return false;
    // Any unit but plain stores 0 for the moment; the return below then accepts only plain or
    // frames, so a misspelt unit still fails the line.
    input.plainSeconds = unit == "plain" ? 1 : 0;
    return unit == "plain" || unit == "frames";
  }
  if (what == "continuous") {
    side->inputKind = zyn::SeizeSide::kContinuous;
    // The input kinds share these fields: easyBonus holds the easy value of a tap, the interval of
    // a continuous input and the duration of a drain, whose interval is in hardBonus. inputKind
    // has to be known before they can be read.
    return bool(in >> input.step >> input.easyBonus);
  }
  if (what == "drain") {
    std::string direction;
    side->inputKind = zyn::SeizeSide::kDrain;
    if (!(in >> direction >> input.easyBonus >> input.hardBonus)) return false;
    // The direction is stored by position, in the first byte of the meter input: 1 for up, 0 for
    // down.
    reinterpret_cast<uint8_t*>(&input)[0] = direction == "up" ? 1 : 0;
    return direction == "up" || direction == "down";
  }
  if (what == "buttons") return ReadIds(in, lists->buttons);
  if (what == "axes") return ReadIds(in, lists->axes);
  if (what == "flick") {
    input.flick = 1;
    return bool(in >> input.flickThreshold);
  }
  // A negative index is refused, so having no follow-up is expressed by leaving the line out,
  // which keeps the default -1. CheckSeizeTable tests the upper bound.
  if (what == "follow-up") return bool(in >> lists->followUp) && lists->followUp >= 0;
  // The win name is read before the lose name and both must be present; "-" fills the place of one
  // that is not wanted.
  if (what == "events") return SeizeEvent(in, &side->winEvent) && SeizeEvent(in, &side->loseEvent);
  return false;
}
}  // namespace

bool ParseSeizeLine(std::istringstream& in, std::vector<SeizeMoveSource>& moves, std::string* problem) {
  std::string what;
  in >> what;
  if (what == "move") {
    SeizeMoveSource move;
    zyn::SeizeMove& r = move.record;
    if (!(in >> r.initialMeter >> r.meterMaximum >> r.beginDelay >> r.checkDelay))
      return MeleeFail(problem, "expected seize move INITIAL MAXIMUM BEGIN CHECK [DURATION]");
    // "move 5 10 1 2" leaves timed as it was, while "move 5 10 1 2 8" stores 8 as the duration and
    // sets timed.
    if (in >> r.duration) r.timed = 1;
    if (!MeleeAtEnd(in)) return MeleeFail(problem, "malformed seize move");
    moves.push_back(move);
    return true;
  }
  if (what == "group") {
    std::string order;
    in >> order;
    std::vector<int32_t> children;
    if ((order != "in-order" && order != "random") || !ReadIds(in, children))
      return MeleeFail(problem, "expected seize group in-order|random CHILD...");
    // Members not named here keep their defaults, so the group starts with no placement and no
    // follow-ups.
    moves.push_back({.group = true, .inOrder = order == "in-order", .children = std::move(children)});
    return true;
  }
  if (moves.empty()) return MeleeFail(problem, "seize " + what + " before its move");
  if (what == "placement" || what == "place") {
    if (!ParseSeizePlacementLine(what, in, moves.back().placement)) return MeleeFail(problem, "malformed seize " + what);
    return true;
  }
  const bool lists = what == "buttons" || what == "axes";
  // ReadIds has already read buttons and axes up to the end of the line and judged them, so they
  // skip the end test.
  if (!SeizeField(what, in, moves.back()) || (!lists && !MeleeAtEnd(in)))
    return MeleeFail(problem, "malformed or unknown seize " + what);
  return true;
}

const char* CheckSeizeTable(const std::vector<SeizeMoveSource>& moves) {
  const auto outside = [&moves](int32_t c) { return c < 0 || static_cast<size_t>(c) >= moves.size(); };
  for (const SeizeMoveSource& m : moves) {
    // A child of -1 is refused here, although PutChildren can write one as an empty slot.
    if (std::any_of(m.children.begin(), m.children.end(), outside)) return "a seize group names a move past the table";
    for (const SeizeSideSource* side : {&m.defender, &m.attacker}) {
      // -1 means no follow-up and is let through before the range test.
      if (side->followUp >= 0 && outside(side->followUp)) return "a seize follow-up names a move past the table";
    }
  }
  return nullptr;
}

// Meant for the complete table, since groups may name later records. With three records, children
// 0 to 2 pass while 3 or -1 gives the message. Only the range is tested, so a group that names
// itself passes.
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
