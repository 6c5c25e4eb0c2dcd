/*
 * Holds the fixed list of content rows and derives two things from it: the union of feature bits
 * per pack, which the DLC manager's availability test reads, and an ordering of rows by their
 * mount key. Feature bits are numbered per pack: 0x1 appears in packs 1, 3 and 4 alike, so a mask
 * has meaning only together with its pack id.
 */
#include "online/DlcContentTable.h"

#include <algorithm>

namespace zyn {
namespace {

constexpr uint32_t kPack1Key = 1000;
// Shared by two packs, so sorting leaves the rows of pack 2 and pack 3 in the order they had
// before.
constexpr uint32_t kPack2And3Key = 2000;

// Store ids 900001 to 900028 in table order.
constexpr DLCContentEntry kRows[kDlcContentRowCount] = {
    {900001, "Quayside Arms", 1, 0x1, 0, kPack1Key, nullptr},
    {900002, "Quayside Armour", 1, 0x2, 0, kPack1Key, nullptr},
    {900003, "Quayside Bows", 1, 0x4, 0, kPack1Key, nullptr},
    {900004, "Quayside Traps", 1, 0x8, 0, kPack1Key, nullptr},
    {900005, "Quayside Salvage", 1, 0x10, 0, kPack1Key, nullptr},
    {900006, "Quayside Outfit I", 1, 0x10000, 0, kPack1Key, nullptr},
    {900007, "Quayside Outfit II", 1, 0x20000, 0, kPack1Key, nullptr},
    {900008, "Quayside Outfit III", 1, 0x40000, 0, kPack1Key, nullptr},
    {900009, "Quayside Relic I", 1, 0x100000, 0, kPack1Key, nullptr},
    {900010, "Quayside Relic II", 1, 0x200000, 0, kPack1Key, nullptr},
    {900011, "Quayside Relic III", 1, 0x400000, 0, kPack1Key, nullptr},
    {900012, "Harbour Blades", 2, 0x400, 0, kPack2And3Key, nullptr},
    {900013, "Harbour Shields", 2, 0x800, 0, kPack2And3Key, nullptr},
    {900014, "Harbour Lanterns", 2, 0x1000, 0, kPack2And3Key, nullptr},
    {900015, "Harbour Charts", 2, 0x2000, 0, kPack2And3Key, nullptr},
    {900016, "Harbour Bells", 2, 0x4000, 0, kPack2And3Key, nullptr},
    {900017, "Harbour Relic I", 2, 0x100000, 0, kPack2And3Key, nullptr},
    {900018, "Harbour Relic II", 2, 0x200000, 0, kPack2And3Key, nullptr},
    {900019, "Harbour Relic III", 2, 0x400000, 0, kPack2And3Key, nullptr},
    {900020, "Harbour Crest", 2, 0x10000000, 0, kPack2And3Key, nullptr},
    {900021, "Ferry Coats", 3, 0x1, 0, kPack2And3Key, nullptr},
    {900022, "Ferry Hats", 3, 0x2, 0, kPack2And3Key, nullptr},
    {900023, "Ferry Boots", 3, 0x4, 0, kPack2And3Key, nullptr},
    {900024, "Salt Marsh", 4, 0x1, 1, 4000, nullptr},
    {900025, "Tide Caves", 5, 0x1, 1, 5000, nullptr},
    {900026, "Lighthouse Watch", 8, 0x1, 1, 3000, nullptr},
    {900027, "Drowned Market", 7, 0x1, 1, 8000, nullptr},
    {900028, "Beacon Hill", 6, 0x1, 1, 7000, nullptr},
};

}  // namespace

// The rows have static storage, so pointers taken from the span stay valid while the process runs.
std::span<const DLCContentEntry> DLCContentRows() { return kRows; }

// Pack 3 has rows 0x1, 0x2 and 0x4, giving 0x7. A pack without rows gives 0 and so fails any test
// that asks for a feature.
uint32_t GetPackFeatures(uint32_t packId) {
  uint32_t features = 0;
  for (const DLCContentEntry& row : kRows)
    if (row.packId == packId) features |= row.featureMask;
  return features;
}

// Moves only the caller's pointers. Over the whole table, pack 8 (key 3000) lands ahead of pack 4
// (4000), and pack 6 (7000) ahead of pack 7 (8000).
void SortByMountOrder(const DLCContentEntry** rows, size_t count) {
  // A strict order: equal keys compare equal, so a stable sort keeps them in table order.
  std::stable_sort(rows, rows + count,
                   [](const DLCContentEntry* a, const DLCContentEntry* b) { return a->mountOrderKey < b->mountOrderKey; });
}

}  // namespace zyn
