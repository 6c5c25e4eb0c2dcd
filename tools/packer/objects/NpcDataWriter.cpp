#include "tools/packer/objects/NpcDataWriter.h"

#include <cstddef>
#include <cstring>

#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

enum class NpcWord { kInt, kUint, kFloat };

struct NpcNamedValue {
  const char* name;
  uint32_t offset;
  NpcWord kind;
};

// The values an NPC record's "npc NAME VALUE" lines may give.
constexpr NpcNamedValue kNpcNamedValues[] = {
    {"flags", offsetof(NpcData, flags), NpcWord::kUint},
    {"high-alert-seconds", offsetof(NpcData, highAlertSeconds), NpcWord::kFloat},
    {"sense-duration", offsetof(NpcData, senseDurationSeconds), NpcWord::kFloat},
    {"target-memory", offsetof(NpcData, targetMemorySeconds), NpcWord::kFloat},
    {"visible-seconds", offsetof(NpcData, visibleSeconds), NpcWord::kFloat},
    {"hidden-seconds", offsetof(NpcData, hiddenSeconds), NpcWord::kFloat},
    {"eye-marker", offsetof(NpcData, eyeMarker), NpcWord::kUint},
    {"range", offsetof(NpcData, rangeSetting), NpcWord::kFloat},
    {"aim-height", offsetof(NpcData, aimHeight), NpcWord::kFloat},
    {"target-flags", offsetof(NpcData, targetFlags), NpcWord::kUint},
    {"damage-decay", offsetof(NpcData, damageDecayRate), NpcWord::kFloat},
    {"target-hysteresis", offsetof(NpcData, targetHysteresis), NpcWord::kFloat},
    {"mover-flags", offsetof(NpcData, moverFlags), NpcWord::kUint},
    {"nav-layer", offsetof(NpcData, navLayer), NpcWord::kInt},
    {"low-health-a", offsetof(NpcData, lowHealthA), NpcWord::kInt},
    {"low-health-b", offsetof(NpcData, lowHealthB), NpcWord::kInt},
    {"spawn-group", offsetof(NpcData, spawnGroupId), NpcWord::kInt},
    {"alliance", offsetof(NpcData, alliance), NpcWord::kInt},
    {"death-flags", offsetof(NpcData, deathFlags), NpcWord::kUint},
    {"death-radius", offsetof(NpcData, deathRadius), NpcWord::kFloat},
    {"death-value", offsetof(NpcData, deathStimulusValue), NpcWord::kFloat},
    {"drop-count", offsetof(NpcData, dropCount), NpcWord::kInt},
    {"drop-value", offsetof(NpcData, dropValue), NpcWord::kFloat},
    {"hit-stimulus-radius", offsetof(NpcData, damageStimulusRadius), NpcWord::kFloat},
    {"hit-flags", offsetof(NpcData, hitFlags), NpcWord::kUint},
    {"hit-drop-count", offsetof(NpcData, hitDropCount), NpcWord::kInt},
    {"hit-drop-value", offsetof(NpcData, hitDropValue), NpcWord::kFloat},
    {"attacker-refresh-ratio", offsetof(NpcData, attackerRefreshRatio), NpcWord::kFloat},
    {"flag-word", offsetof(NpcData, flagWord), NpcWord::kUint},
    {"guard-flags", offsetof(NpcData, guardFlags), NpcWord::kUint},
    {"cover-leave-distance", offsetof(NpcData, coverLeaveDistance), NpcWord::kFloat},
    {"armour-sound-cue", offsetof(NpcData, armourSoundCue), NpcWord::kInt},
    {"suppression-flags", offsetof(NpcData, suppressionFlags), NpcWord::kUint},
    {"suppression-seconds", offsetof(NpcData, suppressionSeconds), NpcWord::kFloat},
    {"suppression-cover-factor", offsetof(NpcData, suppressionCoverFactor), NpcWord::kFloat},
    {"default-weapon", offsetof(NpcData, defaultWeaponId), NpcWord::kInt},
    {"initial-weapon", offsetof(NpcData, initialWeaponId), NpcWord::kInt},
    {"random-pause-min", offsetof(NpcData, randomPauseMin), NpcWord::kFloat},
    {"random-pause-max", offsetof(NpcData, randomPauseMax), NpcWord::kFloat},
    {"aim-evade-check-1-min", offsetof(NpcData, aimEvadeCheckMin), NpcWord::kFloat},
    {"aim-evade-check-2-min", offsetof(NpcData, aimEvadeCheckMin) + 4, NpcWord::kFloat},
    {"aim-evade-check-1-max", offsetof(NpcData, aimEvadeCheckMax), NpcWord::kFloat},
    {"aim-evade-check-2-max", offsetof(NpcData, aimEvadeCheckMax) + 4, NpcWord::kFloat},
    {"data-interval", offsetof(NpcData, dataInterval), NpcWord::kFloat},
    {"guard-min", offsetof(NpcData, guardMinDistance), NpcWord::kFloat},
    {"guard-max", offsetof(NpcData, guardMaxDistance), NpcWord::kFloat},
    {"guard-offset", offsetof(NpcData, guardOffset), NpcWord::kFloat},
    {"walk-speed", offsetof(NpcData, walkSpeed), NpcWord::kFloat},
    {"walk-speed-easy", offsetof(NpcData, walkSpeedEasy), NpcWord::kFloat},
    {"walk-speed-hard", offsetof(NpcData, walkSpeedHard), NpcWord::kFloat},
    {"run-speed", offsetof(NpcData, runSpeed), NpcWord::kFloat},
    {"run-speed-easy", offsetof(NpcData, runSpeedEasy), NpcWord::kFloat},
    {"run-speed-hard", offsetof(NpcData, runSpeedHard), NpcWord::kFloat},
    {"intensity-factor", offsetof(NpcData, intensityFactor), NpcWord::kFloat},
    {"minimum-speed", offsetof(NpcData, minimumSpeed), NpcWord::kFloat},
    {"default-speed", offsetof(NpcData, defaultSpeed), NpcWord::kFloat},
    {"vertical-limit", offsetof(NpcData, verticalLimit), NpcWord::kFloat},
    {"horizontal-limit", offsetof(NpcData, horizontalLimit), NpcWord::kFloat},
    {"focus-flags", offsetof(NpcData, focusFlags), NpcWord::kUint},
    {"fall-min-height", offsetof(NpcData, fallMinHeight), NpcWord::kFloat},
    {"fall-damage-percent", offsetof(NpcData, fallDamagePercent), NpcWord::kFloat},
    {"sense-cone-calm", offsetof(NpcData, senseConeDefaults), NpcWord::kUint},
    {"sense-cone-alert", offsetof(NpcData, senseConeDefaults) + 4, NpcWord::kUint},
    {"sense-cone-combat", offsetof(NpcData, senseConeDefaults) + 8, NpcWord::kUint},
    {"attack-range", offsetof(NpcData, attackRangeBase), NpcWord::kFloat},
    {"attack-range-alternative", offsetof(NpcData, attackRangeAlternative), NpcWord::kFloat},
    {"attack-range-mode", offsetof(NpcData, attackRangeMode), NpcWord::kFloat},
    {"finisher-distance", offsetof(NpcData, finisherDistance), NpcWord::kFloat},
    {"cooldown-channel", offsetof(NpcData, cooldownChannel), NpcWord::kInt},
    {"proxy-near-distance", offsetof(NpcData, proxyNearDistance), NpcWord::kFloat},
    {"proxy-far-distance", offsetof(NpcData, proxyFarDistance), NpcWord::kFloat},
};

bool ReadNpcNamedValue(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  std::string name;
  in >> name;
  if (name == "steering") return Read(in, &npc->steering, 0, 255) && AtEnd(in) ? true : Fail(problem, "expected npc steering 0 to 255");
  for (const NpcNamedValue& value : kNpcNamedValues) {
    if (name != value.name) continue;
    uint32_t word = 0;
    bool read = false;
    if (value.kind == NpcWord::kFloat) {
      float f = 0.0f;
      read = ReadFloat(in, &f);
      std::memcpy(&word, &f, sizeof word);
    } else if (value.kind == NpcWord::kInt) {
      int32_t i = 0;
      read = Read(in, &i, INT32_MIN, INT32_MAX);
      std::memcpy(&word, &i, sizeof word);
    } else {
      read = Read(in, &word, 0, 0xFFFFFFFF);
    }
    if (!read || !AtEnd(in)) return Fail(problem, "expected npc " + name + " and one value");
    npc->words[value.offset] = word;
    return true;
  }
  return Fail(problem, "unknown npc value " + name);
}

bool ReadNpcVariant(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcVariant variant = {};
  bool read = Read(in, &variant.mask0, INT32_MIN, INT32_MAX) && Read(in, &variant.mask1, INT32_MIN, INT32_MAX);
  for (uint8_t& colour : variant.colours) read = read && Read(in, &colour, 0, 255);
  read = read && Read(in, &variant.voiceId, 0, 0xFFFF) && AtEnd(in);
  if (!read) return Fail(problem, "expected npc-variant MASK0 MASK1, twelve colour bytes and VOICE");
  npc->variants.push_back(variant);
  return true;
}

bool ReadNpcAssignment(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcAssignmentSource assignment;
  std::string kind;
  bool read = static_cast<bool>(in >> assignment.name) && Read(in, &assignment.scope, 0, 3) && (in >> kind);
  if (read && kind == "bool") {
    read = Read(in, &assignment.value.byte, 0, 1);
    assignment.kind = zyn::VariableAssignment::kBool;
  } else if (read && kind == "int") {
    read = Read(in, &assignment.value.integer, INT32_MIN, INT32_MAX);
    assignment.kind = zyn::VariableAssignment::kInt;
  } else if (read && kind == "float") {
    read = ReadFloat(in, &assignment.value.real);
    assignment.kind = zyn::VariableAssignment::kFloat;
  } else {
    read = false;
  }
  if (!read || !AtEnd(in)) return Fail(problem, "expected npc-assign NAME SCOPE bool|int|float VALUE");
  npc->assignments.push_back(assignment);
  return true;
}

bool ReadNpcSenseShape(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcSenseShape shape = {};
  bool read = true;
  for (uint32_t& word : shape.words) read = read && Read(in, &word, 0, 0xFFFFFFFF);
  if (!read || !AtEnd(in)) return Fail(problem, "expected npc-sense-shape and five words");
  npc->senseShapes.push_back(shape);
  return true;
}

}  // namespace

bool ReadNpcDataLine(const std::string& keyword, std::istringstream& in, NpcDataContents* npc, bool* known,
                     std::string* problem) {
  *known = true;
  if (keyword == "npc") return ReadNpcNamedValue(in, npc, problem);
  if (keyword == "npc-variant") return ReadNpcVariant(in, npc, problem);
  if (keyword == "npc-assign") return ReadNpcAssignment(in, npc, problem);
  if (keyword == "npc-sense-shape") return ReadNpcSenseShape(in, npc, problem);
  *known = false;
  return false;
}

uint32_t AppendNpcData(ByteLayout& out, const NpcDataContents& npc) {
  const uint32_t at = out.Append(sizeof(NpcData));
  for (const auto& [offset, word] : npc.words) out.Put<uint32_t>(at + offset, word);
  out.Put<uint8_t>(at + offsetof(NpcData, steering), npc.steering);
  if (!npc.senseShapes.empty()) {
    const uint32_t list = out.Append(sizeof(NpcSenseShapeList));
    out.Put<uint32_t>(list + offsetof(NpcSenseShapeList, count), static_cast<uint32_t>(npc.senseShapes.size()));
    out.Point(list + offsetof(NpcSenseShapeList, shapes), out.AppendArray(npc.senseShapes));
    out.Point(at + offsetof(NpcData, defaultSenseShapes), list);
  }
  if (!npc.variants.empty()) {
    out.Put<uint32_t>(at + offsetof(NpcData, variantCount), static_cast<uint32_t>(npc.variants.size()));
    out.Point(at + offsetof(NpcData, variants), out.AppendArray(npc.variants));
  }
  if (!npc.assignments.empty()) {
    const uint32_t records = out.Append(npc.assignments.size() * sizeof(NpcVariableAssignment));
    for (size_t i = 0; i < npc.assignments.size(); ++i) {
      const NpcAssignmentSource& source = npc.assignments[i];
      const auto record = static_cast<uint32_t>(records + i * sizeof(NpcVariableAssignment));
      out.Put<int32_t>(record + offsetof(NpcVariableAssignment, scope), source.scope);
      out.Put<int32_t>(record + offsetof(NpcVariableAssignment, kind), source.kind);
      out.Put<zyn::VariableRecordValue>(record + offsetof(NpcVariableAssignment, value), source.value);
      out.Point(record + offsetof(NpcVariableAssignment, name), out.AppendText(source.name));
    }
    out.Put<uint32_t>(at + offsetof(NpcData, assignmentCount), static_cast<uint32_t>(npc.assignments.size()));
    out.Point(at + offsetof(NpcData, assignments), records);
  }
  return at;
}

std::vector<uint8_t> NpcPlacementOverrideBytes(uint32_t flags, int32_t alliance, int32_t spawnGroupId, float range) {
  NpcPlacementOverride record = {};
  record.kind = kNpcPlacementOverrideKind;
  record.flags = flags;
  record.alliance = alliance;
  record.spawnGroupId = spawnGroupId;
  record.rangeOverride = range;
  record.attackRangeOverride = -1.0f;
  std::vector<uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

}  // namespace packer
