/*
 * Parses the two text lines that describe placed level geometry and appends the results to the
 * unit. ReadUnitImfLine picks the reader by keyword, and each reader builds its entry in a local
 * and pushes it only after the checks have passed, so a bad line leaves the unit as it was.
 * Records refer to parts by index, which is why the parts must be read before them.
 */
#include "tools/packer/units/UnitImfLines.h"

#include <cmath>
#include <limits>

#include "platform/processor/PortableMath.h"
#include "tools/packer/script/SourceLines.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace packer {
namespace {

// The largest finite float serves as a distance no fade reaches.
constexpr float kNeverFaded = std::numeric_limits<float>::max();
// Ids and keys must fit 32 unsigned bits, and the readers pass 1 as the lower bound so that zero
// is refused.
constexpr long long kMostId = 0xFFFFFFFFll;

// The next token, when there is one, as a finite float; `given` tells whether there was one.
bool ReadOptionalFloat(std::istringstream& tokens, float* value, bool* given) {
  // A missing token counts as success with `given` false and `value` untouched, so the caller's
  // default stands. Only a token that is present but not a finite number fails.
  std::string word;
  *given = static_cast<bool>(tokens >> word);
  if (!*given) return true;
  std::istringstream token(word);
  return ReadFloat(token, value) && std::isfinite(*value);
}

bool ReadImfModel(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kForm = "expected imf-model KEY MODEL [FADE-OUT-START FADE-OUT-END]";
  ImfModelEntrySource entry;
  if (!Read(tokens, &entry.key, 1, kMostId) || !Read(tokens, &entry.model, 1, kMostId))
    return Fail(problem, std::string(kForm) + " with non-zero ids");
  zyn::ImfLodEntry& own = entry.lods[0];
  // The defaults go in first, because the fade distances keep them when the line ends after MODEL.
  own = {0.0f, 0.0f, kNeverFaded, kNeverFaded};
  bool given = false;
  if (!ReadOptionalFloat(tokens, &own.fadeOutStart, &given)) return Fail(problem, kForm);
  // The fade comes as a pair or not at all, and nothing may follow it. Equal ends are refused too:
  // 10 20 passes, 10 10 does not.
  if (given && (!ReadFloat(tokens, &own.fadeOutEnd) || !std::isfinite(own.fadeOutEnd) || !AtEnd(tokens) ||
                own.fadeOutStart < 0.0f || !(own.fadeOutEnd > own.fadeOutStart)))
    return Fail(problem, std::string(kForm) + " with the fade's end beyond its start");
  // Records name an entry by its key alone, so a second entry with the same key would be
  // ambiguous.
  for (const ImfModelEntrySource& known : unit->imfModels)
    if (known.key == entry.key) return Fail(problem, "imf-model " + std::to_string(entry.key) + " given twice");
  unit->imfModels.push_back(entry);
  return true;
}

bool ReadImfRecord(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kForm = "expected imf KEY X Y Z [HEADING [PART]]";
  ImfSource record;
  float position[3] = {};
  if (!Read(tokens, &record.modelKey, 1, kMostId) || !ReadFloat(tokens, &position[0]) ||
      !ReadFloat(tokens, &position[1]) || !ReadFloat(tokens, &position[2]))
    return Fail(problem, kForm);
  float heading = 0.0f;
  bool given = false;
  if (!ReadOptionalFloat(tokens, &heading, &given)) return Fail(problem, std::string(kForm) + " with HEADING in degrees");
  std::string word;
  // PART can only follow HEADING, and without it the record keeps its default part. The index must
  // name a part already read: with three parts, 0 to 2 are accepted. The empty list is tested
  // first because it has no valid index.
  if (given && (tokens >> word)) {
    std::istringstream partToken(word);
    if (unit->parts.empty() || !Read(partToken, &record.part, 0, static_cast<long long>(unit->parts.size()) - 1) ||
        !AtEnd(tokens))
      return Fail(problem, std::string(kForm) + " with a part listed before");
  }
  // Rows: the x and y axes turned about z, the z axis, then the position.
  const float c = zyn::Cos(heading * kDegreesToRadians);
  // A heading of 90 degrees gives c = 0 and s = 1, so the x axis row becomes (0, 1, 0) and the y
  // axis row (-1, 0, 0), a counterclockwise turn seen from +z.
  const float s = zyn::Sin(heading * kDegreesToRadians);
  const float matrix[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, position[0], position[1], position[2], 1};
  for (uint32_t i = 0; i < 16; ++i) record.matrix[i] = matrix[i];
  unit->imfs.push_back(record);
  return true;
}

}  // namespace

// False has two meanings here: with `handled` true the line was bad and `problem` tells why, and
// with `handled` false the keyword belongs to some other reader and `problem` is untouched.
// Callers therefore need to look at `handled` before treating false as an error.
bool ReadUnitImfLine(const std::string& key, std::istringstream& tokens, UnitSource* unit, bool* handled,
                     std::string* problem) {
  *handled = key == "imf" || key == "imf-model";
  if (key == "imf-model") return ReadImfModel(tokens, unit, problem);
  if (key == "imf") return ReadImfRecord(tokens, unit, problem);
  return false;
}

}  // namespace packer
