#pragma once
// Band job records for water jobs queued outside a device: a fixed number of records the
// caller rewinds between frames, then none, as a full frame's memory gives none.
//
//   test::WaterJobRecordPool pool(16);
//   zyn::CommonWaterSurface::QueueSimulationJobs(chain, &copy, pool.Records(), step);
//   chain.WaitAll();  pool.Rewind();

#include <cstddef>
#include <vector>

#include "engine/render/water/CommonWaterSurface.h"

namespace test {

class WaterJobRecordPool {
 public:
  explicit WaterJobRecordPool(size_t room) : records_(room) {}

  zyn::WaterJobRecords Records() { return {&Take, this}; }
  void Rewind() { taken_ = 0; }
  size_t Taken() const { return taken_; }

 private:
  struct alignas(16) Record {
    unsigned char bytes[zyn::kWaterJobRecordBytes];
  };
  static void* Take(void* owner) {
    auto& pool = *static_cast<WaterJobRecordPool*>(owner);
    return pool.taken_ < pool.records_.size() ? &pool.records_[pool.taken_++] : nullptr;
  }

  std::vector<Record> records_;
  size_t taken_ = 0;
};

}  // namespace test
