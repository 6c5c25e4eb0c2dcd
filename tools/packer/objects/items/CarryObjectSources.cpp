/*
 * Parses the statements for carried objects and stores the result in an ObjectContents.
 * ReadCarryObjectLine picks a handler by keyword; the handler reads all its values into locals,
 * with ranges checked in a single condition, and changes the object only once the whole line has
 * been accepted. Gear and portable share object->record: gear needs it empty, and portable fills
 * it when it is empty. An object that has both therefore needs its gear line first.
 */
#include "tools/packer/objects/items/CarryObjectSources.h"

#include <cstring>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/families/gear/GearRecord.h"
#include "game/components/families/portable/Portable.h"
#include "tools/packer/objects/items/GearRecordWriter.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace carry_sources {

constexpr long long kLastGearKind = 22;
// The largest int16_t, so a count within this limit keeps its value when it is narrowed below.
constexpr long long kMostCount = 0x7FFF;
constexpr long long kMostWord = 0xFFFFFFFFLL;
constexpr int kMostSegments = 256;
constexpr uint16_t kPortableFamilyId = 50;

// A record that is already filled makes the line fail, so a second gear statement is refused
// rather than replacing the first. FIXED-COUNT is read into a 32-bit local and narrowed after the
// range check.
bool GearLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  zyn::GearRecord gear;
  int32_t fixed = 0;
  if (!object->record.empty() || !Read(in, &gear.kind, 0, kLastGearKind) || !Read(in, &fixed, -1, kMostCount) ||
      !Read(in, &gear.cooldown, 0, 0xFFFF) || !Read(in, &gear.dataWord, 0, kMostWord) || !AtEnd(in))
    return Fail(problem, "expected one gear KIND FIXED-COUNT COOLDOWN DATA-WORD (kind 0 to 22, count -1 to 32767)");
  // A fixed count is also what a refill adds and the most the item holds.
  gear.fixedCount = static_cast<int16_t>(fixed);
  // A count of 3 gives a limit of 3. With -1 there is no fixed amount to use, so the limit becomes
  // 32767, and the next line copies that value too.
  gear.countLimit = fixed >= 0 ? static_cast<int16_t>(fixed) : static_cast<int16_t>(kMostCount);
  gear.countDifficulty1 = gear.countLimit;
  object->record = GearItemRecord(gear);
  return true;
}

// Fills the portable definition and, for an object with no record yet, a minimal family record as
// well. A second portable line fails because object->portable is already set.
bool PortableLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  zyn::PortableData data = {};
  data.size = sizeof data;
  data.flags = zyn::PortableData::kHasThrowData;
  data.gripSegment = zyn::PortableData::kNoGripSegment;
  float speed = 0.0f;
  if (object->portable || !Read(in, &data.dropAllowed, 0, 1) || !Read(in, &data.takeAllowed, 0, 1) ||
      !ReadFloat(in, &data.velocityInheritance) || !ReadFloat(in, &data.collisionWindow) || !ReadFloat(in, &speed) ||
      !Read(in, &data.throwData.upwardPercent, 0, 100) || !Read(in, &data.throwData.segmentCount, 0, kMostSegments) ||
      !AtEnd(in))
    return Fail(problem, "expected one portable DROP TAKE INHERIT WINDOW SPEED UP SEGMENTS");
  // The statement has one SPEED, so both ends of the range get it: a SPEED of 12 gives a minimum
  // and maximum of 12.
  data.throwData.minimumSpeed = speed;
  data.throwData.maximumSpeed = speed;
  data.throwData.directionMode = 1;  // the thrower's facing
  data.throwSpinScale = 1.0f;
  object->portable = data;
  // Family 50's tagged record, when the object has no record of its own: no own grip segment.
  if (object->record.empty()) {
    // The record starts as zeros and gets the tagged head at offset 0. An existing record, such as
    // one from a gear line, is left as it is.
    object->record.assign(zyn::PortableRecord::kSize, 0);
    const zyn::ObjectFamilyTag head = {0, kPortableFamilyId, zyn::ObjectFamilyTag::kTag};
    std::memcpy(object->record.data(), &head, sizeof head);
    // The zero fill would leave segment 0 here, so -1 is written over it to say there is none.
    const int16_t noGrip = -1;
    std::memcpy(object->record.data() + zyn::PortableRecord::kGripSegment, &noGrip, sizeof noGrip);
  }
  return true;
}

bool FlagLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  zyn::FlagSettings flag = {};
  if (object->flag || !ReadFloat(in, &flag.fadeOutDelay) || !ReadFloat(in, &flag.pickupDisableDelay) ||
      !ReadFloat(in, &flag.timeout) || !Read(in, &flag.resetToHome, 0, 1) || !AtEnd(in))
    return Fail(problem, "expected one flag FADE DISABLE TIMEOUT HOME (HOME 0 or 1)");
  object->flag = flag;
  return true;
}

}  // namespace carry_sources

// `handled` and the return value answer different questions. An unknown keyword gives handled
// false and returns true, so the caller can try another reader; a malformed known statement gives
// handled true and returns false.
bool ReadCarryObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                         std::string* problem) {
  *handled = true;
  if (keyword == "gear") return carry_sources::GearLine(in, object, problem);
  if (keyword == "portable") return carry_sources::PortableLine(in, object, problem);
  if (keyword == "flag") return carry_sources::FlagLine(in, object, problem);
  *handled = false;
  return true;
}

}  // namespace packer
