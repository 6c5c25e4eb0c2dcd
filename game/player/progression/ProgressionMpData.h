#pragma once
// The multiplayer data record that the progression record names by object id: five lists
// (their counts, and the entries of the two whose size is known: 16-byte entries and 56-byte
// map entries with a file path), checked against the record's size when it is first asked
// for, and a name slot filled once by the multiplayer data script type.
//
//   const zyn::ProgressionMpData& mp = zyn::ProgressionMpData::Current();   // resolved once
//   for (uint32_t i = 0; i < mp.GetCount(zyn::ProgressionMpData::kMaps); ++i) mp.GetMapPath(i);
//   zyn::ProgressionMpData::SetName(fileName);                                // first one wins
//
// Main thread only, like the progression record it hangs from.

#include <cstdint>

namespace zyn {

class ProgressionMpData {
 public:
  /// The lists, by the offset of their count word.
  enum List : uint32_t { kEntries = 0, kCount24 = 24, kList32 = 32, kMaps = 40, kList48 = 48 };
  static constexpr uint32_t kEntrySize = 16;
  static constexpr uint32_t kMapEntrySize = 56;
  /// Characters of the name slot, its terminator included.
  static constexpr uint32_t kNameCapacity = 128;

  /// No data: counts 0, entries null.
  ProgressionMpData() = default;
  /// A view over a loaded record; invalid when a sized list or a map path lies outside it.
  ProgressionMpData(const void* record, uint32_t size);

  bool IsValid() const { return base_ != nullptr; }
  /// A list's count (0 without data).
  uint32_t GetCount(List list) const;
  /// The n-th 16-byte entry; null out of range.
  const uint8_t* GetEntry(uint32_t n) const;
  /// The n-th 56-byte map entry; null out of range.
  const uint8_t* GetMapEntry(uint32_t n) const;
  /// The file path of map entry n (null out of range or when it has none).
  const char* GetMapPath(uint32_t n) const;

  /// The record of the current progression data, resolved from its object id on first use
  /// (no data when that object is not resident or is broken).
  static const ProgressionMpData& Current();
  /// Stores the name once: false when one is stored already or the text has 128 characters
  /// or more.
  static bool SetName(const char* text);
  /// The stored name ("" before one is stored).
  static const char* GetName();
  /// Forgets the resolved record and the name (the progression record changed).
  static void Forget();

 private:
  // The little-endian word at an address of the record.
  static uint32_t Word(const uint8_t* at);

  const uint8_t* base_ = nullptr;
  uint32_t counts_[5] = {};
  const uint8_t* entries_ = nullptr;
  const uint8_t* maps_ = nullptr;
};

}  // namespace zyn
