/*
 * Parses the multiplayer item statements one line at a time into a MultiplayerItemSource, then
 * lays the finished source out as a binary record. Parsing depends on line order: an mp-item joins
 * the category opened last, and upgrades, stats and content-pack change the item added last.
 * Checks that need the whole source wait for the writer, which wants the default loadouts complete
 * or absent and turns upgrade ids into indexes within their category. The object receives its
 * bytes and pointers at the very end, so a failed write leaves it as it was.
 */
#include "tools/packer/objects/items/MultiplayerItemObjectSources.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

constexpr long long kItemWordMin = INT32_MIN;
constexpr long long kItemWordMax = INT32_MAX;
// Written for an absent booster or relic, and used as the marker for `free` while a price is
// parsed.
constexpr int32_t kNoItem = -1;
// The kind words of a requirement. Kind 0, a zeroed record, is what `none` gives.
constexpr int32_t kRequirementLevel = 1;
constexpr int32_t kRequirementPrestige = 2;

// A number, or the word for `none`.
bool ReadOr(std::istringstream& in, const char* word, int32_t none, int32_t* value) {
  // The token is taken whole first, because a failed number read would leave the stream unable to
  // try the word. The caller picks both the word and the value it stands for, so `free` and `none`
  // share this helper.
  std::string token;
  if (!(in >> token)) return false;
  if (token == word) {
    *value = none;
    return true;
  }
  std::istringstream number(token);
  return Read(number, value, kItemWordMin, kItemWordMax);
}

// none, level:N, prestige:N or level-or-prestige:N.
bool ReadRequirement(std::istringstream& in, zyn::MpRequirementRecord* requirement) {
  std::string token;
  if (!(in >> token)) return false;
  *requirement = {};
  if (token == "none") return true;
  // Splits at the first colon: "level-or-prestige:5" gives the level kind with value 5 and the
  // any-prestige flag set, while "prestige:5" gives the prestige kind and leaves the flag 0. A
  // token without a colon, or with another word before it, is refused.
  const size_t colon = token.find(':');
  if (colon == std::string::npos) return false;
  const std::string kind = token.substr(0, colon);
  if (kind == "level") requirement->kind = kRequirementLevel;
  else if (kind == "prestige") requirement->kind = kRequirementPrestige;
  else if (kind == "level-or-prestige") {
    requirement->kind = kRequirementLevel;
    requirement->anyPrestigeMeetsLevel = 1;
  } else {
    return false;
  }
  std::istringstream number(token.substr(colon + 1));
  return Read(number, &requirement->value, 0, kItemWordMax) && AtEnd(number);
}

// Parses into locals and stores them once the whole line has proved good, so a malformed line
// changes nothing in the source.
bool DefaultLine(std::istringstream& in, MultiplayerItemSource* source, std::string* problem) {
  constexpr const char* kExpected = "expected default-loadout SIDE LOADOUT PRIMARY SECONDARY THROWN BOOSTER|none RELIC|none";
  uint32_t side = 0;
  uint32_t loadout = 0;
  zyn::MpDefaultLoadout weapons{};
  if (!Read(in, &side, 0, zyn::MultiplayerItemData::kSides - 1) ||
      !Read(in, &loadout, 0, zyn::MultiplayerItemData::kLoadoutsPerSide - 1) ||
      !Read(in, &weapons.primary, kItemWordMin, kItemWordMax) || !Read(in, &weapons.secondary, kItemWordMin, kItemWordMax) ||
      !Read(in, &weapons.thrown, kItemWordMin, kItemWordMax) || !ReadOr(in, "none", kNoItem, &weapons.booster) ||
      !ReadOr(in, "none", kNoItem, &weapons.relic) || !AtEnd(in))
    return Fail(problem, kExpected);
  // The entries are flat, side by side: with five loadouts a side, side 1 loadout 2 is entry 7.
  // The bool marks an entry as given, which catches duplicates here and gaps in the writer.
  auto& entry = source->defaults[side * zyn::MultiplayerItemData::kLoadoutsPerSide + loadout];
  if (entry.first) return Fail(problem, "a second default-loadout of the same side and loadout");
  entry = {true, weapons};
  return true;
}

// The slot number is not stored. It has to equal the count of requirements read so far, so the
// position in the vector is the slot: after slots 0 and 1, the next line must say 2.
bool SlotLine(std::istringstream& in, MultiplayerItemSource* source, std::string* problem) {
  uint32_t slot = 0;
  zyn::MpRequirementRecord requirement{};
  if (!Read(in, &slot, 0, kItemWordMax) || !ReadRequirement(in, &requirement) || !AtEnd(in))
    return Fail(problem, "expected slot-requirement SLOT none|level:N|prestige:N|level-or-prestige:N");
  if (slot != source->slots.size()) return Fail(problem, "slot requirements out of order");
  source->slots.push_back(requirement);
  return true;
}

// Adds an item to the open category. The price and content index are read as 32-bit words first,
// so that the words `free` and `none` can be told apart and the range checked before the content
// index is narrowed to 16 bits.
bool ItemLine(std::istringstream& in, MultiplayerItemSource* source, std::string* problem) {
  constexpr const char* kExpected = "expected mp-item ID KIND REQUIREMENT PRICE|free CONTENT|none";
  if (source->categories.empty()) return Fail(problem, "an mp-item before any category");
  MpItemSource item;
  int32_t price = 0;
  int32_t content = 0;
  if (!Read(in, &item.id, 0, 0xFFFF) || !Read(in, &item.kind, kItemWordMin, kItemWordMax) ||
      !ReadRequirement(in, &item.requirement) || !ReadOr(in, "free", kNoItem, &price) ||
      !ReadOr(in, "none", zyn::MpItemRecord::kNoContent, &content) || !AtEnd(in) || price < kNoItem ||
      content < 0 || content > zyn::MpItemRecord::kNoContent)
    return Fail(problem, kExpected);
  // The marker does not reach the record: a free item is stored as unpriced with price 0, whereas
  // an item written with price 0 stays priced.
  item.priced = price != kNoItem;
  item.price = item.priced ? price : 0;
  item.contentIndex = static_cast<uint16_t>(content);
  // Upgrades name items by id within a category, so an id may stand for one item there. The same
  // id in another category is accepted.
  for (const MpItemSource& other : source->categories.back().items)
    if (other.id == item.id) return Fail(problem, "a second item of the same id in the category");
  source->categories.back().items.push_back(item);
  return true;
}

bool UpgradesLine(std::istringstream& in, MultiplayerItemSource* source, std::string* problem) {
  if (source->categories.empty() || source->categories.back().items.empty())
    return Fail(problem, "upgrades before any mp-item");
  std::vector<uint16_t>& ids = source->categories.back().items.back().upgradeIds;
  // A repeated upgrades line replaces the earlier list. The ids are not looked up yet, so they may
  // name items that come later in the category.
  ids.clear();
  std::string token;
  while (in >> token) {
    std::istringstream number(token);
    uint16_t id = 0;
    if (!Read(number, &id, 0, 0xFFFF)) return Fail(problem, "expected item ids after upgrades");
    ids.push_back(id);
  }
  return true;
}

// "content-pack MASK FEATURES": the last item comes with the pack of the single-bit hexadecimal
// mask and needs its features.
bool ContentPackLine(std::istringstream& in, MultiplayerItemSource* source, std::string* problem) {
  if (source->categories.empty() || source->categories.back().items.empty())
    return Fail(problem, "content-pack before any mp-item");
  uint32_t mask = 0;
  uint32_t features = 0;
  // The mask is read in hexadecimal and the stream set back to decimal for the features; otherwise
  // "10" would read as 16. Clearing the lowest set bit must leave nothing: 8 & 7 is 0 and passes,
  // 6 & 5 is 4 and fails. Zero would pass that test, so it is refused separately.
  if (!(in >> std::hex >> mask) || !(in >> std::dec >> features) || !AtEnd(in) || mask == 0 || (mask & (mask - 1)) != 0)
    return Fail(problem, "expected content-pack MASK FEATURES with a single-bit hexadecimal mask");
  MpItemSource& item = source->categories.back().items.back();
  item.packMask = mask;
  item.featureMask = features;
  return true;
}

// "stats V1 ... V7": the last item's seven stats, each a finite number, shown on the loadout
// screens unless written hidden:V.
bool StatsLine(std::istringstream& in, MultiplayerItemSource* source, std::string* problem) {
  constexpr const char* kHiddenPrefix = "hidden:";
  if (source->categories.empty() || source->categories.back().items.empty())
    return Fail(problem, "stats before any mp-item");
  MpItemSource& item = source->categories.back().items.back();
  for (uint32_t s = 0; s < zyn::MpItemRecord::kStatCount; ++s) {
    std::string token;
    if (!(in >> token)) return Fail(problem, "expected stats and seven values (hidden:V for a hidden one)");
    // The prefix counts only at the start of the token: "hidden:2.5" is parsed as 2.5 with the
    // shown flag 0, and plain "2.5" as the same value with the flag 1.
    const bool hidden = token.rfind(kHiddenPrefix, 0) == 0;
    std::istringstream value(hidden ? token.substr(std::char_traits<char>::length(kHiddenPrefix)) : token);
    if (!ReadFloat(value, &item.stats[s]) || !std::isfinite(item.stats[s]) || !AtEnd(value))
      return Fail(problem, "expected a finite stat value, not " + token);
    item.statShown[s] = hidden ? 0 : 1;
  }
  if (!AtEnd(in)) return Fail(problem, "more than seven stats");
  return true;
}

// The index of an item id in its category; -1 when none.
int32_t IndexOf(const MpItemCategorySource& category, uint16_t id) {
  // A linear scan in file order. The writer stores items in that same order, so the position found
  // is also the item's row in the record.
  for (size_t i = 0; i < category.items.size(); ++i)
    if (category.items[i].id == id) return static_cast<int32_t>(i);
  return -1;
}

// Fills an item row that has already been reserved at `at`. The upgrades passed in are row
// indexes, not the ids held in the item. Their array is appended behind what is already laid out,
// and the pointer is set only when there is something to point at.
void WriteItem(ByteLayout& out, uint32_t at, const MpItemSource& item, const std::vector<uint16_t>& upgrades) {
  using zyn::MpItemRecord;
  out.Put<uint16_t>(at + offsetof(MpItemRecord, id), item.id);
  out.Put<uint16_t>(at + offsetof(MpItemRecord, contentIndex), item.contentIndex);
  out.Put<int32_t>(at + offsetof(MpItemRecord, kind), item.kind);
  out.Put<zyn::MpRequirementRecord>(at + offsetof(MpItemRecord, requirement), item.requirement);
  out.Put<uint8_t>(at + offsetof(MpItemRecord, priced), item.priced ? 1 : 0);
  out.Put<int32_t>(at + offsetof(MpItemRecord, price), item.price);
  out.Put<uint32_t>(at + offsetof(MpItemRecord, upgradeCount), static_cast<uint32_t>(upgrades.size()));
  out.Put<uint32_t>(at + offsetof(MpItemRecord, packMask), item.packMask);
  out.Put<uint32_t>(at + offsetof(MpItemRecord, featureMask), item.featureMask);
  for (uint32_t s = 0; s < MpItemRecord::kStatCount; ++s) {
    out.Put<float>(at + offsetof(MpItemRecord, stats) + s * sizeof(float), item.stats[s]);
    out.Put<uint8_t>(at + offsetof(MpItemRecord, statShown) + s, item.statShown[s]);
  }
  if (!upgrades.empty()) out.Point(at + offsetof(MpItemRecord, upgrades), out.AppendArray(upgrades));
}

}  // namespace

// Hands the rest of the line to the parser for its keyword. Opening a category is done here, and
// it becomes the target of the item statements that follow until the next one opens.
bool ReadMultiplayerItemLine(const std::string& keyword, std::istringstream& in, MultiplayerItemSource* source,
                             std::string* problem) {
  if (keyword == "default-loadout") return DefaultLine(in, source, problem);
  if (keyword == "slot-requirement") return SlotLine(in, source, problem);
  if (keyword == "mp-item") return ItemLine(in, source, problem);
  if (keyword == "content-pack") return ContentPackLine(in, source, problem);
  if (keyword == "upgrades") return UpgradesLine(in, source, problem);
  if (keyword == "stats") return StatsLine(in, source, problem);
  if (keyword == "category") {
    MpItemCategorySource category;
    if (!Read(in, &category.number, 0, kItemWordMax) || !AtEnd(in)) return Fail(problem, "expected category NUMBER");
    for (const MpItemCategorySource& other : source->categories)
      if (other.number == category.number) return Fail(problem, "a second category of the same number");
    source->categories.push_back(category);
    return true;
  }
  return Fail(problem, "unknown multiplayer item statement " + keyword);
}

bool WriteMultiplayerItemRecord(const MultiplayerItemSource& source, ObjectContents* object, std::string* problem) {
  using zyn::MultiplayerItemData;
  // Missing loadouts can only be noticed once the lines are all read. None at all is fine and
  // leaves the default count and pointer unwritten; 7 of 10 is an error.
  size_t given = 0;
  for (const auto& entry : source.defaults) given += entry.first ? 1 : 0;
  if (given != 0 && given != source.defaults.size())
    return Fail(problem, "default loadouts for some sides and loadouts but not all ten");
  ByteLayout out;
  // The slot requirements sit inline at the end of the fixed head, so the first append covers
  // both: two slots add two requirement records to the head's size. What follows is appended
  // behind and reached through pointers.
  out.Append(zyn::kMpItemSlots + source.slots.size() * sizeof(zyn::MpRequirementRecord));
  out.Put<uint32_t>(zyn::kMpItemSlotCount, static_cast<uint32_t>(source.slots.size()));
  for (size_t s = 0; s < source.slots.size(); ++s)
    out.Put<zyn::MpRequirementRecord>(zyn::kMpItemSlots + static_cast<uint32_t>(s * sizeof(zyn::MpRequirementRecord)),
                                      source.slots[s]);
  if (given != 0) {
    std::vector<zyn::MpDefaultLoadout> defaults;
    // The vector's order is kept, so the record is indexed by side * loadouts per side + loadout,
    // as in the source.
    for (const auto& entry : source.defaults) defaults.push_back(entry.second);
    out.Put<uint32_t>(zyn::kMpItemDefaultCount, static_cast<uint32_t>(defaults.size()));
    out.Point(zyn::kMpItemDefaults, out.AppendArray(defaults));
  }
  out.Put<uint32_t>(zyn::kMpItemCategoryCount, static_cast<uint32_t>(source.categories.size()));
  // Without categories the record is complete: the count of 0 stands and no table is appended or
  // pointed at.
  if (source.categories.empty()) {
    object->record = std::move(out.bytes);
    object->recordPointers = std::move(out.pointers);
    return true;
  }
  const uint32_t table = out.Append(source.categories.size() * sizeof(zyn::MpItemCategory));
  out.Point(zyn::kMpItemCategories, table);
  for (size_t c = 0; c < source.categories.size(); ++c) {
    const MpItemCategorySource& category = source.categories[c];
    const uint32_t at = table + static_cast<uint32_t>(c * sizeof(zyn::MpItemCategory));
    out.Put<uint32_t>(at + offsetof(zyn::MpItemCategory, number), category.number);
    out.Put<uint32_t>(at + offsetof(zyn::MpItemCategory, itemCount), static_cast<uint32_t>(category.items.size()));
    if (category.items.empty()) continue;
    // The category's rows are reserved as one block before any upgrade array is appended, so that
    // row i stays at items + i * row size.
    const uint32_t items = out.Append(category.items.size() * sizeof(zyn::MpItemRecord));
    out.Point(at + offsetof(zyn::MpItemCategory, items), items);
    for (size_t i = 0; i < category.items.size(); ++i) {
      std::vector<uint16_t> upgrades;
      for (uint16_t id : category.items[i].upgradeIds) {
        // Ids become positions in the category: with items 10, 20 and 30, the upgrades "30 10" are
        // stored as 2 and 0. An id with no item stops the write.
        const int32_t index = IndexOf(category, id);
        if (index < 0) return Fail(problem, "an upgrade that names no item of its category");
        upgrades.push_back(static_cast<uint16_t>(index));
      }
      WriteItem(out, items + static_cast<uint32_t>(i * sizeof(zyn::MpItemRecord)), category.items[i], upgrades);
    }
  }
  object->record = std::move(out.bytes);
  object->recordPointers = std::move(out.pointers);
  return true;
}

}  // namespace packer
