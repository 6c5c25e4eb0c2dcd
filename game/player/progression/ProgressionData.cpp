/*
 * Turns one loaded progression record into typed tables and answers lookups over them. The
 * constructor does the bounds work up front: it checks the tables and the texts, pictures and
 * model parts that traits point to, and sets the base pointer last, so a view is either complete
 * or invalid. The queries then index those tables without checking them again, relying on counts
 * that read as 0 while the view is invalid. Lookups by category and tier, award key or id are
 * linear scans where the first match wins. One shared view is replaced through SetCurrent and read
 * through Current.
 */
#include "game/player/progression/ProgressionData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/hash/NameHash.h"
#include "engine/core/memory/UnalignedWords.h"
#include "engine/file/LocalizedText.h"
#include "engine/instance/units/SectionSpan.h"
#include "game/player/progression/ProgressionMpData.h"

namespace zyn {

namespace {
// Offsets 0 and 8 of the two {count, address} pairs, so that one loop in the constructor reads
// both tables.
constexpr uint32_t kLevelTables[2] = {kProgressionLevelTable0, kProgressionLevelTable1};

// Object kinds 4 to 8 read the upgrade lists of these kinds.
constexpr uint32_t kFirstUpgradeObjectKind = 4;
// Indexed by object kind minus 4 and holds list kinds, not positions in the record. Object kind 6
// gives list kind 1, which UpgradeSlot then places at slot 3.
constexpr uint32_t kObjectKindLists[] = {14, 0, 1, 2, 3};

ProgressionData g_current;  // main thread only

// The table of count entries of entrySize bytes at the address word, checked to lie inside
// the record and to be aligned for its entries; null (and false) when it does not. An empty
// table is accepted whatever its address.
bool TableIn(const uint8_t* record, uint32_t size, uint32_t addressWord, uint64_t count, uint32_t entrySize,
             uint32_t alignment, const uint8_t** table) {
  *table = nullptr;
  // The out pointer stays null here, which is harmless because the stored count is 0 and the
  // queries test the count before they index.
  if (count == 0) return true;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(record);
  // The word is an absolute address compared with the record's own, not an offset from its start.
  // A record placed above the 32-bit address range would therefore fail the next check for any
  // table with entries.
  const uintptr_t at = addressWord;
  // The order matters: once the address is known to be at or before the end, the subtraction that
  // gives the remaining bytes cannot wrap. The 64-bit count keeps the product from overflowing, so
  // a huge count is refused instead of wrapping to a small size.
  if (at < begin || at > begin + size || count * entrySize > begin + size - at || at % alignment != 0) return false;
  *table = reinterpret_cast<const uint8_t*>(at);
  return true;
}

// A trait's presentation pictures and their names lie inside the record (none: any address).
bool PicturesIn(const SectionSpan& span, const ProgressionTrait& trait) {
  if (trait.pictureCount == 0) return true;
  const ProgressionPicture* pictures = trait.pictures.Get();
  // The array itself must be aligned and inside the record before the loop below may read its
  // entries.
  if (pictures == nullptr || reinterpret_cast<uintptr_t>(pictures) % alignof(ProgressionPicture) != 0 ||
      !span.HoldsArray(pictures, trait.pictureCount, sizeof(ProgressionPicture)))
    return false;
  // Every picture needs an image name: one null name refuses the trait, and with it the whole
  // view.
  for (uint32_t p = 0; p < trait.pictureCount; ++p)
    if (pictures[p].image.Get() == nullptr || !span.HoldsText(pictures[p].image.Get())) return false;
  return true;
}

// A trait's model parts lie inside the record and set finite values.
bool ModelPartsIn(const SectionSpan& span, const ProgressionTrait& trait) {
  if (trait.modelPartCount == 0) return true;
  const ProgressionModelPart* parts = trait.modelParts.Get();
  if (parts == nullptr || reinterpret_cast<uintptr_t>(parts) % alignof(ProgressionModelPart) != 0 ||
      !span.HoldsArray(parts, trait.modelPartCount, sizeof(ProgressionModelPart)))
    return false;
  // A single NaN or infinity refuses the view, so code that reads these floats from a valid view
  // need not test for them.
  for (uint32_t p = 0; p < trait.modelPartCount; ++p)
    if (!std::isfinite(parts[p].value)) return false;
  return true;
}
}  // namespace

// Fills the members table by table and returns at the first failure. Tables stored before a
// failure stay set, but the base pointer is still null then, so the queries treat the view as
// having no data. A new table must be checked before the base pointer is set.
ProgressionData::ProgressionData(const void* record, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  // The minimum of 148 bytes covers the highest fixed field, the halfword at 146, so the fixed
  // offsets below can be read without further size checks.
  if (bytes == nullptr || size < kMinimumSize) return;
  const uint8_t* table = nullptr;
  for (uint32_t t = 0; t < 2; ++t) {
    // The count is read as signed so that a word such as 0xFFFFFFFF becomes -1 and is refused.
    const int32_t count = static_cast<int32_t>(LoadU32(bytes, kLevelTables[t]));
    if (count < 0 || !TableIn(bytes, size, LoadU32(bytes, kLevelTables[t] + kProgressionTableAddress), static_cast<uint32_t>(count),
                              sizeof(ProgressionLevel), alignof(ProgressionLevel), &table))
      return;
    levels_[t] = reinterpret_cast<const ProgressionLevel*>(table);
    levelCounts_[t] = static_cast<uint32_t>(count);
  }
  const int32_t traits = static_cast<int32_t>(LoadU32(bytes, kProgressionTraitTable));
  if (traits < 0 || !TableIn(bytes, size, LoadU32(bytes, kProgressionTraitTable + kProgressionTableAddress), static_cast<uint32_t>(traits),
                             sizeof(ProgressionTrait), alignof(ProgressionTrait), &table))
    return;
  traits_ = reinterpret_cast<const ProgressionTrait*>(table);
  traitCount_ = static_cast<uint32_t>(traits);
  const SectionSpan span{bytes, size};
  // The trait table's bounds are already proven here, so its entries can be read. What they point
  // to is checked now because later queries hand out the entries as they are.
  for (uint32_t i = 0; i < traitCount_; ++i) {
    const ProgressionTrait& trait = traits_[i];
    if (trait.nameText.Get() != nullptr && !span.HoldsText(trait.nameText.Get())) return;
    if (!PicturesIn(span, trait) || !ModelPartsIn(span, trait)) return;
  }
  const int32_t records = static_cast<int32_t>(LoadU32(bytes, kProgressionRecord56Table));
  // Alignment 1 accepts any address, since these records are kept and returned as plain bytes.
  if (records < 0 || !TableIn(bytes, size, LoadU32(bytes, kProgressionRecord56Table + kProgressionTableAddress),
                              static_cast<uint32_t>(records), kRecordSize, 1, &table))
    return;
  records_ = table;
  recordCount_ = static_cast<uint32_t>(records);
  for (uint32_t k = 0; k < kUpgradeKindCount; ++k) {
    // Lists start at 60 and lie 8 bytes apart: for k = 2 the address word is at 76 and the length
    // byte at 80. One byte of length limits a list to 255 entries.
    const uint32_t at = kProgressionUpgradeLists + k * kProgressionUpgradeStride;
    const uint8_t length = bytes[at + kProgressionUpgradeLength];
    if (!TableIn(bytes, size, LoadU32(bytes, at), length, sizeof(uint16_t), alignof(uint16_t), &table)) return;
    upgrades_[k] = reinterpret_cast<const uint16_t*>(table);
    upgradeCounts_[k] = length;
  }
  const int32_t achievements = static_cast<int32_t>(LoadU32(bytes, kProgressionAchievementTable));
  if (achievements < 0 || !TableIn(bytes, size, LoadU32(bytes, kProgressionAchievementTable + kProgressionTableAddress),
                                   static_cast<uint32_t>(achievements), sizeof(ProgressionAchievement),
                                   alignof(ProgressionAchievement), &table))
    return;
  achievements_ = reinterpret_cast<const ProgressionAchievement*>(table);
  achievementCount_ = static_cast<uint32_t>(achievements);
  for (uint32_t i = 0; i < achievementCount_; ++i)
    if (achievements_[i].text.Get() != nullptr && !span.HoldsText(achievements_[i].text.Get())) return;
  // Must stay last: a non-null base is what makes the view valid.
  base_ = bytes;
  size_ = size;
}

const ProgressionData& ProgressionData::Current() { return g_current; }

// Copies pointers and counts, not the record, so the record's memory must stay in place while the
// view is current. References from Current show the new view at once, but entry pointers taken
// earlier still point into the old record.
void ProgressionData::SetCurrent(const ProgressionData& data) {
  g_current = data;
  // The multiplayer record hangs from the progression record: resolve it again when asked.
  ProgressionMpData::Forget();
}

// Copies the bytes, so the offset need not be aligned. The offset is not checked against the size:
// callers must pass one that lies within the 148-byte minimum.
uint16_t ProgressionData::Half(uint32_t offset) const {
  if (!IsValid()) return 0;
  uint16_t half;
  std::memcpy(&half, base_ + offset, sizeof half);
  return half;
}

uint32_t ProgressionData::GetLevelCount(uint32_t table) const {
  return IsValid() && table < 2 ? levelCounts_[table] : 0;
}

// Judges by kind alone. An entry of the empty kind with a non-zero value is not counted here,
// although IsLevelEntrySet reports it as set.
uint32_t ProgressionData::CountActiveLevels() const {
  uint32_t active = 0;
  for (uint32_t t = 0; t < 2; ++t)
    for (uint32_t i = 0; i < GetLevelCount(t); ++i) active += levels_[t][i].kind != kEmptyKind ? 1 : 0;
  return active;
}

bool ProgressionData::Holds(const void* at, uint64_t bytes) const {
  if (!IsValid()) return false;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(base_);
  const uintptr_t where = reinterpret_cast<uintptr_t>(at);
  // Compares the length with the bytes left rather than adding it to the address, which could
  // wrap. Zero bytes exactly at the end count as inside.
  return where >= begin && where <= begin + size_ && bytes <= begin + size_ - where;
}

bool ProgressionData::HoldsText(const char* text) const {
  return IsValid() && SectionSpan{base_, size_}.HoldsText(text);
}

const uint16_t* ProgressionData::FurtherPrerequisitesOf(const ProgressionTrait& item) const {
  const uint16_t* further = item.furtherPrerequisites.Get();
  if (item.furtherCount == 0 || further == nullptr) return nullptr;
  // The constructor does not check this list, so its bounds are tested on each call. The 64-bit
  // product keeps a large count from wrapping.
  return Holds(further, uint64_t{item.furtherCount} * sizeof(uint16_t)) ? further : nullptr;
}

const ProgressionLevel* ProgressionData::GetLevelEntry(int32_t n, uint32_t table) const {
  if (n < 0 || static_cast<uint32_t>(n) >= GetLevelCount(table)) return nullptr;
  return &levels_[table][n];
}

bool ProgressionData::IsLevelEntrySet(int32_t n, uint32_t table) const {
  const ProgressionLevel* entry = GetLevelEntry(n, table);
  if (entry == nullptr) return false;
  return entry->kind != kEmptyKind || entry->values[0] != 0 || entry->values[1] != 0 || entry->values[2] != 0;
}

// A result of 0 can also mean a match on the first entry. Callers that must tell the two apart
// need FindAwardByName, which gives -1 for no match.
uint32_t ProgressionData::FindLevelEntryByAward(const char* award, uint32_t table) const {
  const int32_t found = FindAwardByName(award, table);
  return found < 0 ? 0 : static_cast<uint32_t>(found);
}

// Hashes the name once and compares keys only, as entries hold no award name in text. If two
// entries share a key, the lower index is returned.
int32_t ProgressionData::FindAwardByName(const char* award, uint32_t table) const {
  const uint32_t key = NameHash(kAwardScope, award).Value();
  for (uint32_t i = 0; i < GetLevelCount(table); ++i)
    if (levels_[table][i].awardKey == key) return static_cast<int32_t>(i);
  return -1;
}

const ProgressionTrait* ProgressionData::GetItem(int32_t n) const {
  if (n < 0 || static_cast<uint32_t>(n) >= GetItemCount()) return nullptr;
  return &traits_[n];
}

const ProgressionTrait* ProgressionData::FindItem(int32_t category, int32_t tier, uint32_t* index) const {
  for (uint32_t i = 0; i < GetItemCount(); ++i) {
    if (traits_[i].category != category || traits_[i].tier != tier) continue;
    if (index != nullptr) *index = i;
    return &traits_[i];
  }
  return nullptr;
}

// Searches by category and tier instead of using the address, so it also works for a copy of a
// trait. If several traits share both values, the result is the index of the first, which may not
// be the one passed in.
uint16_t ProgressionData::FindItemIndex(const ProgressionTrait& trait) const {
  uint32_t index = 0;
  return FindItem(trait.category, trait.tier, &index) != nullptr ? static_cast<uint16_t>(index) : kNone;
}

uint32_t ProgressionData::CountItemsInCategory(int32_t category) const {
  uint32_t count = 0;
  for (uint32_t i = 0; i < GetItemCount(); ++i) count += traits_[i].category == category ? 1 : 0;
  return count;
}

uint32_t ProgressionData::CountItemsOfType(int32_t type) const {
  uint32_t count = 0;
  for (uint32_t i = 0; i < GetItemCount(); ++i) count += traits_[i].type == type ? 1 : 0;
  return count;
}

bool ProgressionData::ItemHasType(int32_t n, int32_t type) const {
  const ProgressionTrait* trait = GetItem(n);
  return trait != nullptr && trait->type == type;
}

// Follows the chain upwards from trait n. With tiers 1, 2 and 3 at indices 10, 11 and 12, each
// requiring the one before, starting at 10 gives 3 and starting at 11 gives 2. If trait 12
// required 10 instead, starting at 10 would stop at 2.
uint32_t ProgressionData::CountTiersFrom(int32_t n) const {
  const ProgressionTrait* trait = GetItem(n);
  if (trait == nullptr) return 0;
  const uint32_t tiers = CountItemsInCategory(trait->category);
  uint32_t count = 1;
  int32_t previous = n;
  // The bound ends a full chain without one more search that would find nothing.
  while (count < tiers) {
    // Tiers come from the file: the largest has no next one.
    const int32_t tier = traits_[previous].tier;
    uint32_t next = 0;
    // The order of the tests matters: the limit test comes before the addition, which would
    // overflow, and the index is read only after FindItem has set it.
    if (tier == std::numeric_limits<int32_t>::max() || FindItem(trait->category, tier + 1, &next) == nullptr ||
        traits_[next].prerequisite != previous)
      break;
    previous = static_cast<int32_t>(next);
    ++count;
  }
  return count;
}

const uint8_t* ProgressionData::GetRecord56(int32_t n) const {
  if (n < 0 || static_cast<uint32_t>(n) >= GetRecord56Count()) return nullptr;
  // Steps in bytes: record 3 starts 168 bytes into the table.
  return records_ + static_cast<size_t>(n) * kRecordSize;
}

uint32_t ProgressionData::GetMpDataId() const {
  return IsValid() ? LoadU32(base_, kProgressionMpDataId) : 0;
}

// The first special trait met in the list decides, not the higher result. With special traits 1
// and 2 being 7 and 9, the list 7, 9 gives 1 and the list 9, 7 gives 2.
uint32_t ProgressionData::RequiresSpecialTrait(const uint16_t* traits, uint32_t count) const {
  if (!IsValid() || traits == nullptr) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (traits[i] == GetSpecialTrait2()) return 2;
    if (traits[i] == GetSpecialTrait1()) return 1;
  }
  return 0;
}

// Maps a kind's value to its position in the record: kind 14 gives 0 and kind 0 gives 2. An
// unknown kind gives 5, one past the arrays, so callers must test the result before indexing.
uint32_t ProgressionData::UpgradeSlot(uint32_t kind) {
  for (uint32_t k = 0; k < kUpgradeKindCount; ++k)
    if (kUpgradeKinds[k] == kind) return k;
  return kUpgradeKindCount;
}

uint32_t ProgressionData::GetUpgradeCount(uint32_t kind) const {
  const uint32_t slot = UpgradeSlot(kind);
  return IsValid() && slot < kUpgradeKindCount ? upgradeCounts_[slot] : 0;
}

const ProgressionAchievement* ProgressionData::FindAchievement(uint32_t id) const {
  if (!IsValid()) return nullptr;
  for (uint32_t i = 0; i < achievementCount_; ++i)
    if (achievements_[i].id == id) return &achievements_[i];
  return nullptr;
}

const uint16_t* ProgressionData::GetUpgradeList(uint32_t kind, uint32_t* count) const {
  *count = GetUpgradeCount(kind);
  // A non-zero count already proves that the view is valid and the kind is known, so the slot can
  // index the array untested.
  return *count != 0 ? upgrades_[UpgradeSlot(kind)] : nullptr;
}

uint16_t ProgressionData::GetUpgradeId(uint32_t kind, int32_t n) const {
  if (n < 0 || static_cast<uint32_t>(n) >= GetUpgradeCount(kind)) return kNone;
  return upgrades_[UpgradeSlot(kind)][n];
}

uint16_t ProgressionData::GetUpgradeNameId(uint32_t kind) const {
  const uint32_t slot = UpgradeSlot(kind);
  // The name ids are halfwords in slot order from offset 100, so kind 0 in slot 2 is read at 104.
  return IsValid() && slot < kUpgradeKindCount ? Half(kProgressionUpgradeNameIds + slot * sizeof(uint16_t)) : 0;
}

const char* ProgressionData::GetUpgradeName(uint32_t kind, int32_t n) const {
  if (!IsValid() || UpgradeSlot(kind) == kUpgradeKindCount || n < 0) return kNoUpgradeName;
  if (n == 0) return GetLocalizedString(GetUpgradeNameId(kind));
  // Past the end of the list the id is kNone, 65535, which GetItem refuses for a table of that
  // many traits or fewer, and the error text is returned.
  const ProgressionTrait* trait = GetItem(GetUpgradeId(kind, n - 1));
  return trait != nullptr ? GetLocalizedString(trait->nameId) : kNoUpgradeName;
}

// Compares every trait with every list position and keeps the largest match, so the order of the
// traits does not matter. For a list of 20, 21, 22 and traits 22, 20 the result is 3.
uint32_t ProgressionData::HighestUpgradeLevel(uint32_t objectKind, const uint16_t* traits, uint32_t count) const {
  // For an object kind below 4 the unsigned subtraction wraps to a huge number, so the single
  // upper-bound test below refuses both ends of the range.
  const uint32_t list = objectKind - kFirstUpgradeObjectKind;
  if (list >= sizeof(kObjectKindLists) / sizeof(kObjectKindLists[0]) || traits == nullptr) return 0;
  const uint32_t kind = kObjectKindLists[list];
  uint32_t highest = 0;
  for (uint32_t i = 0; i < count; ++i)
    for (uint32_t position = 0; position < GetUpgradeCount(kind); ++position)
      if (GetUpgradeId(kind, static_cast<int32_t>(position)) == traits[i]) highest = std::max(highest, position + 1);
  return highest;
}

}  // namespace zyn
