/*
 * Parses an object's single net line into a StoredObjectNetRecord. The record is built in a local
 * with both axis groups full, the options then change it in whatever order they come, and it
 * reaches the object only when the whole line has been read. A malformed line therefore leaves the
 * object without a record.
 */
#include "tools/packer/objects/NetObjectSources.h"

#include <cmath>
#include <cstdint>

#include "engine/instance/objects/ObjectNetRecord.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

using Record = zyn::StoredObjectNetRecord;

constexpr const char kNetUsage[] =
    "expected net MODE [animation] [drift SECONDS] [follow DIVISOR] [position AXES|off] [rotation AXES|off] "
    "[keep-position] [keep-rotation] [override OBJECT-ID]";
constexpr long long kMostMode = 0xFFFFFFFFLL;
constexpr long long kMostObjectId = 0xFFFFFFFFLL;
constexpr uint8_t kEveryAxis = Record::kGroupEnabled | Record::kGroupAxisX | Record::kGroupAxisY | Record::kGroupAxisZ;

// "off", or a word of the letters x, y and z (each once at most).
bool ReadAxes(std::istringstream& in, uint8_t* group) {
  std::string word;
  if (!(in >> word)) return false;
  // The keep bit is carried over, so "keep-position position z" and "position z keep-position"
  // give the same group.
  const uint8_t keep = *group & Record::kGroupKeep;
  if (word == "off") {
    *group = keep;
    return true;
  }
  uint8_t bits = Record::kGroupEnabled;
  for (char axis : word) {
    const uint8_t bit = axis == 'x' ? Record::kGroupAxisX : axis == 'y' ? Record::kGroupAxisY
                                                           : axis == 'z' ? Record::kGroupAxisZ : 0;
    // Refuses an unknown letter and a repeated one: "xz" passes, "xzx" fails at the second x.
    if (bit == 0 || (bits & bit) != 0) return false;
    bits |= bit;
  }
  *group = bits | keep;
  return true;
}

}  // namespace

bool ReadNetObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                       std::string* problem) {
  *handled = keyword == "net";
  if (!*handled) return false;
  // A filled net means that an earlier line was accepted; a second one is refused rather than
  // replacing it.
  if (object->net) return Fail(problem, "an object has one net line at most");
  Record record = {};
  record.positionGroup = kEveryAxis;
  record.rotationGroup = kEveryAxis;
  record.followDivisor = 1.0f;
  if (!Read(in, &record.mode, 0, kMostMode)) return Fail(problem, kNetUsage);
  std::string option;
  while (in >> option) {
    bool read = true;
    if (option == "animation") {
      record.networkAnimation = 1;
    } else if (option == "drift") {
      read = ReadSize(in, &record.driftTolerance);
    } else if (option == "follow") {
      // Infinity passes the lower bound, so the finite test is needed to refuse it.
      read = ReadFloat(in, &record.followDivisor) && std::isfinite(record.followDivisor) && record.followDivisor >= 1.0f;
    } else if (option == "position") {
      read = ReadAxes(in, &record.positionGroup);
    } else if (option == "rotation") {
      read = ReadAxes(in, &record.rotationGroup);
    } else if (option == "keep-position") {
      record.positionGroup |= Record::kGroupKeep;
    } else if (option == "keep-rotation") {
      record.rotationGroup |= Record::kGroupKeep;
    } else if (option == "override") {
      read = Read(in, &record.overrideObjectId, 1, kMostObjectId);
    } else {
      read = false;
    }
    // One check serves all the options, an unknown word among them.
    if (!read) return Fail(problem, kNetUsage);
  }
  object->net = record;
  return true;
}

}  // namespace packer
