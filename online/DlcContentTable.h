#pragma once
// The downloadable content the game knows: 28 rows, one per store content, each adding
// features to a pack (1 to 32) and, for the packs with an archive of their own, where the
// archive stands in the mount order. Rows of one pack share its bit (pack - 1) in every
// pack mask; a pack's features are the OR of its rows'.
//
//   for (const zyn::DLCContentEntry& entry : zyn::DLCContentRows()) ...
//   uint32_t features = zyn::GetPackFeatures(3);     // 0x7

#include <cstddef>
#include <cstdint>
#include <span>

namespace zyn {

struct DLCContentEntry {
  uint32_t storeAppId = 0;
  const char* title = nullptr;  ///< display title; nothing reads it
  uint32_t packId = 0;
  uint32_t featureMask = 0;
  uint8_t hasArchive = 0;
  uint32_t mountOrderKey = 0;
  const char* archiveName = nullptr;  ///< base name under "DLC\"; null: "PACK<pack id>"
};

inline constexpr size_t kDlcContentRowCount = 28;
inline constexpr uint32_t kMaxPackId = 32;

/// The rows in table order: pack 1's, 2's and 3's feature rows, then the archive rows of
/// packs 4, 5, 8, 7 and 6.
std::span<const DLCContentEntry> DLCContentRows();
/// The OR of the pack's rows' feature masks (0 for a pack without rows).
uint32_t GetPackFeatures(uint32_t packId);
/// Orders rows by ascending mount-order key; rows of equal keys keep their order.
void SortByMountOrder(const DLCContentEntry** rows, size_t count);

}  // namespace zyn
