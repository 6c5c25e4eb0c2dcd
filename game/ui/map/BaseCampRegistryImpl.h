#pragma once
// The base-camp registry over a chained hash map of 17 buckets from camp id to entry. The
// entries sit in one array in table order; the buckets chain indices into it, so the save
// block's iteration order (bucket 0 upwards, each chain from its head) is the map's.
//
//   zyn::BaseCampRegistryImpl camps;
//   camps.Build({records, count});

#include <array>
#include <cstdint>
#include <vector>

#include "game/ui/map/BaseCampRegistry.h"

namespace zyn {

class BaseCampRegistryImpl final : public BaseCampRegistry {
 public:
  static constexpr uint32_t kBuckets = 17;

  void Build(CampTable table) override;
  void Clear() override;
  void ResetStates() override;
  const CampRecord* FindCampRecordByNumber(int32_t campsiteNumber) override;
  BaseCampEntry* FindEntry(uint32_t campId) override;
  uint32_t EntryCount() override { return static_cast<uint32_t>(entries_.size()); }
  uint32_t CurrentBaseCamp() override { return currentBaseCamp_; }
  void SetCurrentBaseCamp(uint32_t campId) override { currentBaseCamp_ = campId; }
  uint32_t ForwardBaseCamp() override { return forwardBaseCamp_; }
  void SetForwardBaseCamp(uint32_t campId) override { forwardBaseCamp_ = campId; }
  uint32_t GetSavedSize() override;
  void Save(uint8_t* block, uint32_t bytes) override;
  bool Load(const uint8_t* block, uint32_t bytes) override;

 private:
  static constexpr int32_t kNoEntry = -1;
  static uint32_t BucketOf(uint32_t campId) { return campId % kBuckets; }
  int32_t IndexOf(uint32_t campId) const;

  CampTable table_;
  std::vector<BaseCampEntry> entries_;
  std::vector<int32_t> next_;  ///< the chain's next entry of each entry
  std::array<int32_t, kBuckets> heads_ = MakeEmptyHeads();
  uint32_t currentBaseCamp_ = 0;
  uint32_t forwardBaseCamp_ = 0;

  static std::array<int32_t, kBuckets> MakeEmptyHeads() {
    std::array<int32_t, kBuckets> heads;
    heads.fill(kNoEntry);
    return heads;
  }
};

}  // namespace zyn
