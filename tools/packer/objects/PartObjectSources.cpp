/*
 * Parses the statements of a part object, one line per call, into the contents that the record
 * writer consumes. ReadPartObjectLine picks the reader by keyword; each reader checks its operands
 * against fixed limits, insists on the end of the line and reports the expected form on failure.
 * Lines build on one another, because a shake amends the trigger read last. FinishPartObject is
 * the closing check once the lines are in.
 */
#include "tools/packer/objects/PartObjectSources.h"

#include "game/components/parts/PartList.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace part_object_sources {

constexpr long long kMostHits = 0xFFFF;
constexpr long long kMostSegment = 254;  // 255 names no segment
constexpr long long kMostFrames = 0xFFFF;
constexpr long long kLastKind = 3;
constexpr long long kMostWord = 0xFFFFFFFFLL;
constexpr uint8_t kNoAnimation = 255;

// Reads straight into the contents, so a line that fails midway can leave its earlier values
// changed. The part and trigger readers fill a local instead and add it only once the whole line
// has parsed.
bool ObjectLine(std::istringstream& in, PartObjectContents* contents, std::string* problem) {
  zyn::PartObjectDefinition& fields = contents->fields;
  int pin = 0;
  if (!Read(in, &fields.hitsNeeded, 0, kMostHits) || !Read(in, &pin, 0, 1) || !Read(in, &fields.navObstacle, 0, 1) ||
      !ReadFloat(in, &fields.distributedValue) || !AtEnd(in))
    return Fail(problem, "expected part-object HITS PIN NAV VALUE");
  // PIN is a plain 0 or 1 in the source and becomes the flag bit here; a later part-object line
  // replaces the earlier flags.
  fields.pinFlags = pin != 0 ? zyn::PartObjectDefinition::kPinned : 0;
  return true;
}

}  // namespace part_object_sources

bool ReadPieceLine(std::istringstream& in, std::vector<PieceContents>* pieces, std::string* problem) {
  using namespace part_object_sources;
  // Checked before parsing: with 28 pieces already held, the 29th line is refused whatever its
  // operands.
  if (pieces->size() >= zyn::PartList::kCapacity) return Fail(problem, "more parts than a part list holds");
  PieceContents part;
  zyn::PieceDefinition& fields = part.fields;
  if (!Read(in, &fields.pieceId, 0, kMostSegment) || !Read(in, &fields.hitPoints, 0, kMostHits) ||
      !Read(in, &fields.framesUntilFade, 0, kMostFrames) || !Read(in, &fields.fadeFrames, 0, kMostFrames) || !AtEnd(in))
    return Fail(problem, "expected part SEGMENT HIT-POINTS FADE-AFTER FADE");
  // The statement has no animation operand, and the zero from initialisation is not the "none"
  // value, so 255 is set by hand.
  fields.destroyedAnim = kNoAnimation;
  pieces->push_back(part);
  return true;
}

namespace part_object_sources {

bool TriggerLine(std::istringstream& in, PartObjectContents* contents, std::string* problem) {
  if (contents->triggers.size() >= zyn::kMaxPartTriggers) return Fail(problem, "too many triggers");
  TriggerContents trigger;
  // Refers into the local trigger, so the values read below are part of what push_back copies.
  zyn::PartTriggerAction& action = trigger.action;
  if (!Read(in, &trigger.trigger.flags, 0, 0xFFFF) || !ReadFloat(in, &trigger.trigger.strengthThreshold) ||
      !Read(in, &action.id, 0, 0xFFFF) || !Read(in, &action.kind, 0, kLastKind) ||
      !Read(in, &action.delayFrames, 0, kMostFrames) || !Read(in, &action.flags, 0, kMostWord) || !AtEnd(in))
    return Fail(problem, "expected part-trigger FLAGS THRESHOLD ID KIND DELAY ACTION-FLAGS");
  action.releaseAnim = kNoAnimation;
  action.armedAnim = kNoAnimation;
  contents->triggers.push_back(trigger);
  return true;
}

// Works on the most recent trigger, so it must follow that trigger's line; a second shake line for
// the same trigger overwrites the first.
bool ShakeLine(std::istringstream& in, PartObjectContents* contents, std::string* problem) {
  if (contents->triggers.empty()) return Fail(problem, "a part-shake before any part-trigger");
  zyn::PartTriggerAction& action = contents->triggers.back().action;
  for (float& amplitude : action.amplitude)
    if (!ReadFloat(in, &amplitude)) return Fail(problem, "expected part-shake AX AY AZ FX FY FZ DURATION");
  for (float& frequency : action.frequency)
    if (!ReadFloat(in, &frequency)) return Fail(problem, "expected part-shake AX AY AZ FX FY FZ DURATION");
  if (!Read(in, &action.duration, 0, kMostFrames) || !AtEnd(in))
    return Fail(problem, "expected part-shake AX AY AZ FX FY FZ DURATION");
  // Added with OR so the ACTION-FLAGS of the trigger line survive: 0x1 there becomes 0x41 here.
  action.flags |= zyn::PartTriggerAction::kShakeDuration;
  return true;
}

}  // namespace part_object_sources

// Keywords match exactly, and the stream must already stand behind the keyword, since the readers
// start with the first operand.
bool ReadPartObjectLine(const std::string& keyword, std::istringstream& in, PartObjectContents* contents,
                        std::string* problem) {
  if (keyword == "part-object") return part_object_sources::ObjectLine(in, contents, problem);
  if (keyword == "part") return ReadPieceLine(in, &contents->parts, problem);
  if (keyword == "part-trigger") return part_object_sources::TriggerLine(in, contents, problem);
  if (keyword == "part-shake") return part_object_sources::ShakeLine(in, contents, problem);
  return Fail(problem, "unknown statement " + keyword);
}

// Only an empty part list is refused; a record without triggers passes.
bool FinishPartObject(const PartObjectContents& contents, std::string* problem) {
  return contents.parts.empty() ? Fail(problem, "a part-object record without parts") : true;
}

}  // namespace packer
