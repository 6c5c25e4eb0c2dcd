/*
 * Parses the progression statements into a ProgressionSource, one line per call. Levels, traits,
 * achievements and entries are appended, while values, upgrade lists and the record count are set
 * in place, so a later line for the same one replaces the earlier. Some statements add to what
 * came before: award-notice fills the last level of its table, and presents, model-part and
 * part-masks fill the last trait. Those fail when there is nothing to fill yet.
 */
#include "tools/packer/objects/items/ProgressionObjectSources.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "game/player/progression/ProgressionData.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

constexpr long long kMaxUpgradeTraits = 255;  // the list length is a byte
// Bounds are kept in long long, so that signed 32-bit limits and the unsigned 0xFFFFFFFF used
// below fit the same type.
constexpr long long kInt32Min = INT32_MIN;
constexpr long long kInt32Max = INT32_MAX;
/// The reward id of an award that names none.
constexpr int32_t kNoReward = -1;

// The level is built in a local and added to table 0 or 1 at the end, so a malformed line adds
// nothing. The award is one optional word; a second word fails the end check.
bool LevelLine(std::istringstream& in, ProgressionSource* source, std::string* problem) {
  uint32_t table = 0;
  ProgressionLevelSource level;
  if (!Read(in, &table, 0, 1) || !Read(in, &level.kind, kInt32Min, kInt32Max))
    return Fail(problem, "expected level TABLE KIND V1 V2 V3 [AWARD]");
  for (int32_t& value : level.values)
    if (!Read(in, &value, kInt32Min, kInt32Max)) return Fail(problem, "expected level TABLE KIND V1 V2 V3 [AWARD]");
  in >> level.award;
  if (!AtEnd(in)) return Fail(problem, "expected level TABLE KIND V1 V2 V3 [AWARD]");
  source->levels[table].push_back(level);
  return true;
}

// A number, or "none" for `none`.
template <class T>
bool ReadOrNone(std::istringstream& in, T* value, long long low, long long high, T none) {
  // Reading a whole token first lets the word be tried before the number. The type is named at the
  // calls, since the `none` constants need not have the type of the field.
  std::string token;
  if (!(in >> token)) return false;
  if (token == "none") {
    *value = none;
    return true;
  }
  std::istringstream number(token);
  return Read(number, value, low, high);
}

bool NoticeLine(std::istringstream& in, ProgressionSource* source, std::string* problem) {
  constexpr const char* kExpected =
      "expected award-notice TABLE NAME-ID DESCRIPTION-ID UNLOCK-ITEM|none ACHIEVEMENT-ID|none [REWARD-ID|none]";
  uint32_t table = 0;
  if (!Read(in, &table, 0, 1)) return Fail(problem, kExpected);
  if (source->levels[table].empty()) return Fail(problem, "award-notice before any level of its table");
  // A notice belongs to the newest level of the table it names, not to the level line read last:
  // after a level of table 0 and one of table 1, a notice for table 0 still goes to the former.
  ProgressionLevelSource& level = source->levels[table].back();
  // The unlock item's range stops at 0xFFFE, so 0xFFFF cannot be written as a number. The
  // achievement id takes the full 32 bits.
  if (!Read(in, &level.nameText, 0, 0xFFFF) || !Read(in, &level.descriptionText, 0, 0xFFFF) ||
      !ReadOrNone<uint16_t>(in, &level.unlockItem, 0, 0xFFFE, zyn::ProgressionData::kNone) ||
      !ReadOrNone<uint32_t>(in, &level.achievementId, 0, 0xFFFFFFFF, zyn::ProgressionData::kNoAchievement))
    return Fail(problem, kExpected);
  // Looks past the blanks for a further token, so that a missing reward id, which is allowed and
  // leaves the level's value alone, is told apart from a malformed one, which is an error.
  const bool namesReward = (in >> std::ws).peek() != std::char_traits<char>::eof();
  if ((namesReward && !ReadOrNone<int32_t>(in, &level.rewardId, 0, kInt32Max, kNoReward)) || !AtEnd(in))
    return Fail(problem, kExpected);
  return true;
}

bool AchievementLine(std::istringstream& in, ProgressionSource* source, std::string* problem) {
  ProgressionAchievementSource achievement;
  if (!Read(in, &achievement.id, 0, 0xFFFFFFFF) || !Read(in, &achievement.bitIndex, 0, 63))
    return Fail(problem, "expected achievement ID BIT [TEXT], BIT 0 to 63");
  in >> achievement.text;
  if (!AtEnd(in)) return Fail(problem, "expected achievement ID BIT [TEXT], the text one word");
  // Ids must be unique; bit indexes are not compared with each other.
  for (const ProgressionAchievementSource& other : source->achievements)
    if (other.id == achievement.id) return Fail(problem, "a second achievement of the same id");
  source->achievements.push_back(achievement);
  return true;
}

bool TraitLine(std::istringstream& in, ProgressionSource* source, std::string* problem) {
  ProgressionTraitSource trait;
  std::string flag;
  if (!Read(in, &trait.nameId, 0, 0xFFFF) || !Read(in, &trait.category, kInt32Min, kInt32Max) ||
      !Read(in, &trait.type, kInt32Min, kInt32Max) || !Read(in, &trait.tier, kInt32Min, kInt32Max) ||
      !Read(in, &trait.prerequisite, -1, kInt32Max) || !(in >> trait.name))
    return Fail(problem, "expected trait NAME-ID CATEGORY TYPE TIER PREREQUISITE NAME [no-record]");
  // The name is a single word, so whatever follows it must be exactly the no-record flag and then
  // the end of the line.
  if (in >> flag) {
    if (flag != "no-record" || !AtEnd(in)) return Fail(problem, "expected no-record or nothing after the trait's name");
    trait.doNotRecord = true;
  }
  source->traits.push_back(trait);
  return true;
}

// "presents TITLE DESCRIPTION INTERVAL IMAGE...": how the last trait shows on the tutorial
// skills screen, its pictures element images by name.
bool PresentsLine(std::istringstream& in, ProgressionSource* source, std::string* problem) {
  // The tag stored beside each picture name, marking it as an element image.
  constexpr int32_t kElementImage = 2;
  if (source->traits.empty()) return Fail(problem, "presents comes after the trait it presents");
  ProgressionTraitSource& trait = source->traits.back();
  if (!Read(in, &trait.titleText, 0, 0xFFFF) || !Read(in, &trait.descriptionText, 0, 0xFFFF) ||
      !(in >> trait.pictureInterval) || trait.pictureInterval < 0.0f)
    return Fail(problem, "expected presents TITLE DESCRIPTION INTERVAL IMAGE...");
  // A second presents line for the trait replaces its pictures. The line may name none, which
  // leaves the list empty.
  trait.pictures.clear();
  std::string image;
  while (in >> image) trait.pictures.emplace_back(kElementImage, image);
  return true;
}

// "model-part SYMBOL VALUE": a named float the last trait sets on the campsite's weapon model.
bool ModelPartLine(std::istringstream& in, ProgressionSource* source, std::string* problem) {
  if (source->traits.empty()) return Fail(problem, "model-part comes after the trait it belongs to");
  uint16_t symbol = 0;
  float value = 0.0f;
  // Symbol 0 is refused, as are infinities and NaN. Unlike pictures, model parts add up, one per
  // line.
  if (!Read(in, &symbol, 1, 0xFFFF) || !ReadFloat(in, &value) || !std::isfinite(value) || !AtEnd(in))
    return Fail(problem, "expected model-part SYMBOL VALUE, a symbol id and a finite number");
  source->traits.back().modelParts.emplace_back(symbol, value);
  return true;
}

// "part-masks FIRST SECOND": the last trait's two part masks.
bool PartMasksLine(std::istringstream& in, ProgressionSource* source, std::string* problem) {
  if (source->traits.empty()) return Fail(problem, "part-masks comes after the trait it belongs to");
  ProgressionTraitSource& trait = source->traits.back();
  if (!Read(in, &trait.skillMasks[0], 0, 0xFFFFFFFF) || !Read(in, &trait.skillMasks[1], 0, 0xFFFFFFFF) || !AtEnd(in))
    return Fail(problem, "expected part-masks FIRST SECOND");
  return true;
}

bool UpgradeLine(std::istringstream& in, ProgressionSource* source, std::string* problem) {
  uint32_t kind = 0;
  uint16_t nameId = 0;
  if (!Read(in, &kind, 0, 14) || !Read(in, &nameId, 0, 0xFFFF)) return Fail(problem, "expected upgrade KIND NAME-ID [TRAIT...]");
  ProgressionUpgradeSource* list = nullptr;
  // The list is chosen by the kind's position in kUpgradeKinds, not by the kind itself, as kind 14
  // has to fit among five lists. A number such as 7 passes the range check above but matches no
  // position, so the list stays null.
  for (uint32_t k = 0; k < 5; ++k)
    if (zyn::ProgressionData::kUpgradeKinds[k] == kind) list = &source->upgrades[k];
  if (list == nullptr) return Fail(problem, "an upgrade kind other than 0, 1, 2, 3 or 14");
  list->nameId = nameId;
  // Restating a kind replaces its name and its traits rather than adding to them.
  list->traits.clear();
  std::string token;
  while (in >> token) {
    std::istringstream number(token);
    uint16_t trait = 0;
    if (!Read(number, &trait, 0, 0xFFFF)) return Fail(problem, "expected trait numbers after upgrade KIND NAME-ID");
    list->traits.push_back(trait);
  }
  // Counted after the loop: 255 traits pass and 256 fail, as the count would no longer fit its
  // byte.
  if (static_cast<long long>(list->traits.size()) > kMaxUpgradeTraits) return Fail(problem, "more than 255 upgrade traits");
  return true;
}

bool ValueLine(std::istringstream& in, ProgressionSource* source, std::string* problem) {
  std::string field;
  in >> field;
  // Stays false when the field name is missing or unknown, so those cases and a number out of
  // range end in the same message.
  bool read = false;
  if (field == "special-trait-1") read = Read(in, &source->specialTrait1, 0, 0xFFFF);
  else if (field == "setting-48") read = Read(in, &source->setting48, 0, 0xFF);
  else if (field == "trait-value-50") read = Read(in, &source->traitValue50, 0, 0xFFFF);
  else if (field == "special-trait-2") read = Read(in, &source->specialTrait2, 0, 0xFFFF);
  else if (field == "setting-54") read = Read(in, &source->setting54, 0, 0xFF);
  else if (field == "default-outfit") read = Read(in, &source->defaultOutfit, 0, 0xFFFF);
  else if (field == "achievement-trait") read = Read(in, &source->achievementTrait, 0, 0xFFFF);
  else if (field == "instinct-trait") read = Read(in, &source->instinctTrait, 0, 0xFFFF);
  else if (field == "mp-data") read = Read(in, &source->mpDataId, 0, 0xFFFFFFFF);
  return read && AtEnd(in) ? true : Fail(problem, "expected value FIELD NUMBER with a known field and its range");
}

}  // namespace

// Hands the line to the parser for its keyword and handles the two shortest statements itself.
// Lines must come in file order, because the statements that fill a level or trait find it as the
// last one added.
bool ReadProgressionLine(const std::string& keyword, std::istringstream& in, ProgressionSource* source,
                         std::string* problem) {
  if (keyword == "level") return LevelLine(in, source, problem);
  if (keyword == "award-notice") return NoticeLine(in, source, problem);
  if (keyword == "achievement") return AchievementLine(in, source, problem);
  if (keyword == "trait") return TraitLine(in, source, problem);
  if (keyword == "presents") return PresentsLine(in, source, problem);
  if (keyword == "model-part") return ModelPartLine(in, source, problem);
  if (keyword == "part-masks") return PartMasksLine(in, source, problem);
  if (keyword == "upgrade") return UpgradeLine(in, source, problem);
  if (keyword == "records56")
    return Read(in, &source->record56Count, 0, 0xFFFF) && AtEnd(in) ? true : Fail(problem, "expected records56 COUNT");
  if (keyword == "value") return ValueLine(in, source, problem);
  // An entry is an id with two 32-bit words, kept in the order written; repeated ids are not
  // refused.
  if (keyword == "entry") {
    ProgressionEntry entry{};
    if (!Read(in, &entry.id, 0, 0xFFFFFFFF) || !Read(in, &entry.words[0], 0, 0xFFFFFFFF) ||
        !Read(in, &entry.words[1], 0, 0xFFFFFFFF) || !AtEnd(in))
      return Fail(problem, "expected entry ID WORD WORD");
    source->entries.push_back(entry);
    return true;
  }
  return Fail(problem, "unknown progression statement " + keyword);
}

}  // namespace packer
