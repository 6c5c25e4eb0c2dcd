/*
 * Parses the probe statements of an object source and applies them to the ObjectContents being
 * filled. ReadProbeObjectLine picks the parser by keyword; each parser checks its whole line
 * before changing the object, so a refused line leaves it as it was. Order matters: probe-start
 * changes the last probe, and probe-ref joins the last group and may name only probes already
 * given.
 */
#include "tools/packer/units/ProbeObjectSources.h"

#include <cmath>
#include <cstdlib>

#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

constexpr long long kMostMaskNumber = 24;
constexpr long long kMostNavigationLayer = 6;
// With the flags being 0x1 and 0x2 this is 3, so a plain range check admits exactly their
// combinations.
constexpr long long kMostProbeReferenceFlags = zyn::ProbeReference::kForceRefresh | zyn::ProbeReference::kHitsOnly;

// The whole token must be a finite number: "1.5x" fails because parsing stops at the x, and "nan",
// "inf" or an overflowing "1e99" fail the finite test. The value is written even when the result
// is false.
bool ProbeFloatOf(const std::string& token, float* value) {
  char* end = nullptr;
  *value = std::strtof(token.c_str(), &end);
  return end != token.c_str() && *end == '\0' && std::isfinite(*value);
}

bool ReadProbeFloat(std::istringstream& in, float* value) {
  std::string token;
  return (in >> token) && ProbeFloatOf(token, value);
}

// Consumes a word if there is one, so it belongs last in a statement's checks. Trailing blanks do
// not count as a word.
bool NoMoreWords(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

// The kind's word: a mask number, a navigation layer or any collision class word.
bool WordFits(int16_t kind, long long word) {
  // Called only with kinds ProbeLine accepts, so the default case is the instance-collision ray,
  // whose word may be any 32-bit value.
  switch (kind) {
    case zyn::ProbeDefinition::kRay:
    case zyn::ProbeDefinition::kSweptSphere: return word >= 0 && word <= kMostMaskNumber;
    case zyn::ProbeDefinition::kNavigationRay: return word >= 0 && word <= kMostNavigationLayer;
    default: return true;
  }
}

bool ProbeLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  const std::string form = "expected probe KIND MODE PERIOD BASE BONE WORD END-KIND EX EY EZ [VALUE]";
  // Numbers are read wide and range-checked first; the bounds below make the later narrowing casts
  // lossless.
  long long kind = 0, mode = 0, period = 0, base = 0, bone = 0, word = 0, endKind = 0;
  ProbeSource source;
  // The reads follow the order of the words in the statement, and the first failure ends the
  // chain.
  if (!ReadNumber(in, 0, 7, &kind) || !ReadNumber(in, 0, 2, &mode) || !ReadNumber(in, 0, 0x7FFF, &period) ||
      !ReadNumber(in, -0x8000, 0x7FFF, &base) || !ReadNumber(in, -0x8000, 0x7FFF, &bone) ||
      !ReadNumber(in, INT32_MIN, INT32_MAX, &word) || !ReadNumber(in, 0, 5, &endKind) ||
      !ReadProbeFloat(in, &source.end[0]) || !ReadProbeFloat(in, &source.end[1]) || !ReadProbeFloat(in, &source.end[2]))
    return Fail(problem, form);
  source.kind = static_cast<int16_t>(kind);
  // The range check above lets 2 to 5 through; they are refused here.
  if (source.kind != zyn::ProbeDefinition::kRay && source.kind != zyn::ProbeDefinition::kSweptSphere &&
      source.kind != zyn::ProbeDefinition::kNavigationRay && source.kind != zyn::ProbeDefinition::kInstanceCollisionRay)
    return Fail(problem, "a probe's kind is 0, 1, 6 or 7");
  if (!WordFits(source.kind, word)) return Fail(problem, "a probe's mask number is 0 to 24 and its layer 0 to 6");
  std::string value;
  // VALUE is optional: when the line ends after EZ, the condition stops at the failed read and the
  // value stays 0. When present, it must be a finite number and the last word.
  if ((in >> value) && (!ProbeFloatOf(value, &source.value) || !NoMoreWords(in))) return Fail(problem, form);
  source.mode = static_cast<int16_t>(mode);
  source.period = static_cast<int16_t>(period);
  source.base = static_cast<int16_t>(base);
  source.boneOrSegment = static_cast<int16_t>(bone);
  source.word = static_cast<int32_t>(word);
  source.endKind = static_cast<int16_t>(endKind);
  // ProbeOf leaves the start offset zeroed; a following probe-start fills it in.
  object->probes.push_back(ProbeOf(source));
  return true;
}

// The start offset of the probe given last: its kind (0 none, 1 the base's frame, 2 the
// instance's frame, 3 untransformed, 4 unused, 5 the carrier's frame) and the offset.
bool ProbeStartLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  if (object->probes.empty()) return Fail(problem, "probe-start before any probe");
  long long kind = 0;
  float offset[3] = {};
  if (!ReadNumber(in, 0, 5, &kind) || !ReadProbeFloat(in, &offset[0]) || !ReadProbeFloat(in, &offset[1]) ||
      !ReadProbeFloat(in, &offset[2]) || !NoMoreWords(in))
    return Fail(problem, "expected probe-start KIND X Y Z");
  // Edits the stored definition in place, so a second probe-start for the same probe replaces the
  // first.
  zyn::ProbeDefinition& probe = object->probes.back();
  probe.startOffsetKind = static_cast<int16_t>(kind);
  for (uint32_t axis = 0; axis < 3; ++axis) probe.startOffset[axis] = offset[axis];
  return true;
}

bool ProbeReferenceLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  if (object->probeGroups.empty()) return Fail(problem, "probe-ref before any probe-group");
  const long long probes = static_cast<long long>(object->probes.size());
  long long type = 0, probe = 0, flags = 0, second = 0;
  zyn::ProbeReference reference = {};
  // Probe indices are limited to 0xFFFF because the reference stores them in 16 bits; whether the
  // probe exists is tested further down.
  if (!ReadNumber(in, 0, zyn::ProbeReference::kTypeCount - 1, &type) || !ReadNumber(in, 0, 0xFFFF, &probe) ||
      !ReadProbeFloat(in, &reference.limit) || !ReadNumber(in, 0, kMostProbeReferenceFlags, &flags))
    return Fail(problem, "expected probe-ref TYPE PROBE LIMIT FLAGS [SECOND]");
  const bool difference = type == zyn::ProbeReference::kDifference;
  // SECOND is read only for a difference. For other types it stays 0, and a fifth word is refused
  // by the next check.
  if (difference && !ReadNumber(in, 0, 0xFFFF, &second)) return Fail(problem, "a difference names its SECOND probe");
  if (!NoMoreWords(in)) return Fail(problem, "expected probe-ref TYPE PROBE LIMIT FLAGS [SECOND]");
  // The count is the number of probes given so far: after two probe lines only 0 and 1 pass. A
  // probe added later in the source cannot be named.
  if (probe >= probes || second >= probes) return Fail(problem, "a probe-ref names a probe not given above");
  if (reference.limit < 0.0f) return Fail(problem, "a probe-ref's limit is not negative");
  reference.type = static_cast<uint8_t>(type);
  reference.flags = static_cast<uint8_t>(flags);
  reference.probe = static_cast<uint16_t>(probe);
  reference.secondProbe = static_cast<uint16_t>(second);
  object->probeGroups.back().push_back(reference);
  return true;
}

}  // namespace

// Expects the stream just past the keyword. A false result has two meanings: with handled true the
// statement was malformed and problem tells why; with handled false the keyword is not a probe
// statement and the caller may try others.
bool ReadProbeObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                         std::string* problem) {
  *handled = true;
  if (keyword == "probe") return ProbeLine(in, object, problem);
  if (keyword == "probe-group") {
    if (!NoMoreWords(in)) return Fail(problem, "expected probe-group alone");
    // The group starts empty and may stay so; following probe-ref lines fill it.
    object->probeGroups.emplace_back();
    return true;
  }
  if (keyword == "probe-ref") return ProbeReferenceLine(in, object, problem);
  if (keyword == "probe-start") return ProbeStartLine(in, object, problem);
  *handled = false;
  return false;
}

}  // namespace packer
