/*
 * Reads the object-source statements for fired objects and checkpoints into the raw bytes of an
 * object's record. ReadProjectileObjectLine claims a line by its keyword, refuses an object whose
 * record is already filled, and hands the rest of the line to one of two readers. Both readers
 * finish their checks before they touch the record, so a malformed line leaves it empty.
 */
#include "tools/packer/objects/combat/ProjectileObjectSources.h"

#include <cstring>
#include <limits>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace projectile_object_sources {

constexpr uint16_t kCheckpointFamily = 5;
constexpr uint16_t kProjectileFamilies[] = {21, 48};
constexpr size_t kCheckpointAnimations = 8;
constexpr size_t kCheckpointRecordSize = 12;
constexpr uint32_t kNoAnimation = 255;

constexpr long long kLastImpactKind = 7;

bool ReadProjectile(std::istringstream& in, ObjectContents* object, std::string* problem) {
  static const char* const kExpected =
      "expected projectile-object 21|48 [kind N] [world-kind N] [lifetime FRAMES] [gravity N] [flags WORD]";
  uint32_t family = 0;
  if (!(in >> family) || (family != kProjectileFamilies[0] && family != kProjectileFamilies[1]))
    return Fail(problem, kExpected);
  zyn::ThrownObjectFamilyData data;
  // The whole struct is copied into the record as bytes, so it is cleared first, padding included,
  // to keep stray memory out.
  std::memset(&data, 0, sizeof data);
  data.head = {0, static_cast<uint16_t>(family), zyn::ObjectFamilyTag::kTag};
  // Stays in force unless a `lifetime` key replaces it.
  data.lifetimeWord = zyn::ThrownObjectFamilyData::kWordSelects;
  data.launchAnim = data.flyAnim = data.altFlyAnim = data.stuckAnim = data.enterAnim = data.stuckOnLiveAnim =
      data.landAnim = zyn::ThrownObjectFamilyData::kNoAnimation;
  // Keys may come in any order, and a repeated key overwrites the earlier value. A bad number
  // makes its branch's test false and no later branch has that key, so it ends in the same failure
  // as an unknown key: "kind 8" fails, as 7 is the highest allowed.
  for (std::string key; in >> key;) {
    long long value = 0;
    if (key == "flags" && ReadNumber(in, 0, std::numeric_limits<uint32_t>::max(), &value)) {
      data.projectileFlags = static_cast<uint32_t>(value);
    } else if (key == "kind" && ReadNumber(in, 0, kLastImpactKind, &value)) {
      data.kind = static_cast<int32_t>(value);
    } else if (key == "world-kind" && ReadNumber(in, 0, kLastImpactKind, &value)) {
      data.worldKind = static_cast<int32_t>(value);
    } else if (key == "lifetime" && ReadNumber(in, -1, std::numeric_limits<int16_t>::max(), &value)) {
      data.lifetimeWord = static_cast<int16_t>(value);
    } else if (key == "gravity" && ReadNumber(in, 0, std::numeric_limits<int16_t>::max(), &value)) {
      data.defaultGravity = static_cast<int16_t>(value);
    } else {
      return Fail(problem, kExpected);
    }
  }
  object->record.resize(sizeof data);
  std::memcpy(object->record.data(), &data, sizeof data);
  return true;
}

bool ReadCheckpoint(std::istringstream& in, ObjectContents* object, std::string* problem) {
  uint32_t animations[3] = {};
  if (!(in >> animations[0] >> animations[1] >> animations[2]) || !AtEnd(in))
    return Fail(problem, "expected checkpoint IDLE ACTIVATION LOOP");
  // 255 passes, being the mark for no animation; 256 would not fit the single byte that each one
  // gets.
  for (const uint32_t animation : animations)
    if (animation > kNoAnimation) return Fail(problem, "a checkpoint animation above 255");
  // Of the twelve bytes, the tag comes first, the animations take 8, 9 and 10, and byte 11 stays
  // zero.
  object->record.assign(kCheckpointRecordSize, 0);
  const zyn::ObjectFamilyTag tag = {0, kCheckpointFamily, zyn::ObjectFamilyTag::kTag};
  std::memcpy(object->record.data(), &tag, sizeof tag);
  for (size_t i = 0; i < 3; ++i) object->record[kCheckpointAnimations + i] = static_cast<uint8_t>(animations[i]);
  return true;
}

}  // namespace projectile_object_sources

// False with `handled` false means the keyword is not one of these; false with `handled` true is
// an error.
bool ReadProjectileObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object,
                              bool* handled, std::string* problem) {
  *handled = keyword == "projectile-object" || keyword == "checkpoint";
  if (!*handled) return false;
  if (!object->record.empty()) return Fail(problem, "the object has a record already");
  return keyword == "checkpoint" ? projectile_object_sources::ReadCheckpoint(in, object, problem)
                                 : projectile_object_sources::ReadProjectile(in, object, problem);
}

}  // namespace packer
