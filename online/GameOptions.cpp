/*
 * Options start as a copy of one shared set of defaults and are then overwritten, property by
 * property, by what a service entity carries. The readers here check a property's presence and
 * type and write to their target only when it can be read, which is how Parse keeps earlier
 * values. The defaults also serve as the measure for lists: their lengths decide which received
 * lists are accepted. InitGameOptionDefaults must therefore run before the first GameOptions is
 * made.
 */
#include "online/GameOptions.h"

#include <cstdlib>
#include <cstring>

#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZProperty.h"

namespace zyn {
namespace {

constexpr const char* kSetIdProperty = "_id";
// The three name tables follow the order of IntOption, BoolOption and List, since Parse uses the
// same index for the name and the stored value.
constexpr const char* kIntProperties[GameOptions::kIntCount] = {"i32_delayBetweenSearches", "i32_searchNbBeforeCreating",
                                                                 "i32_refreshTimeInMin"};
constexpr const char* kBoolProperties[GameOptions::kBoolCount] = {"b_filterByNat", "b_sortQoSResults", "b_sortMatches",
                                                                   "b_matchOptions", "b_migrateAtStartup"};
constexpr const char* kListProperties[GameOptions::kListCount] = {"s_numPlayersSort", "s_casualStatesSort",
                                                                   "s_rankedStatesSort", "s_gameModeWeights"};
constexpr char kListSeparator = ';';
// A list's text is read through a buffer of this size: longer texts are not read.
constexpr size_t kListTextCapacity = 1024;

struct Defaults {
  int32_t ints[GameOptions::kIntCount] = {};
  uint8_t bools[GameOptions::kBoolCount] = {};
  std::vector<int32_t> lists[GameOptions::kListCount];
  bool filled = false;
};

Defaults& GetDefaults() {
  static Defaults defaults;  // filled once at start-up, read-only after
  return defaults;
}

// The result tells whether a number was read; Parse ignores it.
bool ReadInt32(const Feldra::ZEntity& entity, const char* name, int32_t* out) {
  const Feldra::ZProperty* property = entity.FindProperty(name);
  return property != nullptr && property->GetType() == Feldra::kEdmInt32 && property->GetInt32(out);
}

void ReadBool(const Feldra::ZEntity& entity, const char* name, uint8_t* out) {
  const Feldra::ZProperty* property = entity.FindProperty(name);
  // A null property keeps the old value. For one that is not null, every text other than "true"
  // reads as 0.
  if (property == nullptr || property->GetType() != Feldra::kEdmBoolean || property->IsNull()) return;
  *out = property->GetValueText().EqualsIgnoreCase("true") ? 1 : 0;
}

// The ";"-separated items of the property's text (empty items skipped), each read as its
// leading decimal integer; false when the text is missing or too long to read.
bool ReadListItems(const Feldra::ZEntity& entity, const char* name, std::vector<int32_t>& items) {
  const Feldra::ZProperty* property = entity.FindProperty(name);
  if (property == nullptr || property->IsNull()) return false;
  const Feldra::ZString& text = property->GetValueText();
  // The longest text read has 1023 characters, which leaves one byte of the buffer for the
  // terminator copied with it.
  if (text.IsNull() || static_cast<size_t>(text.Length()) >= kListTextCapacity) return false;
  char buffer[kListTextCapacity];
  std::memcpy(buffer, text.CStr(), static_cast<size_t>(text.Length()) + 1);
  items.clear();
  // Works on the copy because each separator is overwritten with a terminator. "0;1;;30" gives 0,
  // 1 and 30: the third item is empty and skipped. An empty text gives no items but still counts
  // as read.
  for (char* item = buffer; *item != '\0';) {
    char* end = std::strchr(item, kListSeparator);
    if (end != nullptr) *end = '\0';
    // Text after the digits is ignored, so "5x" reads as 5, and an item without leading digits
    // reads as 0.
    if (*item != '\0') items.push_back(static_cast<int32_t>(std::strtol(item, nullptr, 10)));
    if (end == nullptr) break;
    item = end + 1;
  }
  return true;
}

}  // namespace

void InitGameOptionDefaults() {
  Defaults& defaults = GetDefaults();
  if (defaults.filled) return;
  defaults.ints[GameOptions::kDelayBetweenSearches] = 7;
  defaults.ints[GameOptions::kSearchesBeforeCreating] = 2;
  defaults.ints[GameOptions::kRefreshTimeInMinutes] = 60;
  defaults.bools[GameOptions::kFilterByNat] = 0;
  defaults.bools[GameOptions::kSortQosResults] = 1;
  defaults.bools[GameOptions::kSortMatches] = 1;
  defaults.bools[GameOptions::kMatchOptions] = 0;
  defaults.bools[GameOptions::kMigrateAtStartup] = 1;
  // The lengths matter as much as the values: 9, 16, 16 and 14 items. Parse drops a received list
  // of another length, so changing a length here changes which service lists are taken.
  defaults.lists[GameOptions::kPlayerCountSort] = {0, 1, 1, 1, 3, 5, 2, 4, 0};
  defaults.lists[GameOptions::kCasualStatesSort] = {0, 0, 0, 0, 0, 0, 1, 5, 5, 5, 0, 0, 3, 3, 0, 0};
  defaults.lists[GameOptions::kRankedStatesSort] = {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0};
  defaults.lists[GameOptions::kGameModeWeights] = {0, 0, 30, 0, 0, 0, 10, 0, 0, 0, 10, 10, 0, 0};
  defaults.filled = true;
}

// Made before InitGameOptionDefaults, an object would hold zeros and empty lists.
GameOptions::GameOptions() {
  const Defaults& defaults = GetDefaults();
  std::memcpy(ints_, defaults.ints, sizeof ints_);
  std::memcpy(bools_, defaults.bools, sizeof bools_);
  for (uint32_t i = 0; i < kListCount; ++i) lists_[i] = defaults.lists[i];
}

void GameOptions::Parse(const Feldra::ZEntity* entity) {
  if (entity == nullptr) return;
  // Until an entity brings this id, GetListValue keeps answering the caller's fallback, even when
  // lists were taken from it.
  ReadInt32(*entity, kSetIdProperty, &setId_);
  for (uint32_t i = 0; i < kBoolCount; ++i) ReadBool(*entity, kBoolProperties[i], &bools_[i]);
  for (uint32_t i = 0; i < kIntCount; ++i) ReadInt32(*entity, kIntProperties[i], &ints_[i]);
  const Defaults& defaults = GetDefaults();
  // Shared by all four reads. A failed read may leave the previous list's items in it, so the
  // result is tested before the size.
  std::vector<int32_t> items;
  for (uint32_t i = 0; i < kListCount; ++i) {
    // A list of another length than the default's is not one this game can use.
    if (ReadListItems(*entity, kListProperties[i], items) && items.size() == defaults.lists[i].size()) lists_[i] = items;
  }
}

// Once a set id has arrived, element 2 of the default game mode weights is 30, while element 14 is
// past the 14 items and gives the fallback.
int32_t GameOptions::GetListValue(uint32_t list, uint32_t element, int32_t fallback) const {
  if (setId_ == kNeverReceived || list >= kListCount || element >= lists_[list].size()) return fallback;
  return lists_[list][element];
}

const std::vector<int32_t>& GameOptions::GetList(uint32_t list) const {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<int32_t> kNone;
  return list < kListCount ? lists_[list] : kNone;
}

}  // namespace zyn
