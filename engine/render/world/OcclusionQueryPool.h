#pragma once
// The records of the on-screen pixel measurements (OcclusionQueryDrawable.h): 100 of them,
// each with a ring of five hardware queries so the drawing side never waits for a result.
// The main thread advances the issue counter and reads the results; the drawing side
// collects results and moves the ring. No lock guards a record: what the main thread reads
// may be frames old.
//
//   zyn::OcclusionQueryPool::CreateAll(device);       // with the device
//   zyn::OcclusionQueryRecord* record = zyn::OcclusionQueryPool::Alloc();   // null when full
//   zyn::OcclusionQueryPool::Free(record);
//   zyn::OcclusionQueryPool::ReleaseAll(device);      // before the device goes

#include <atomic>
#include <cstdint>

namespace zyn {

class CommonRenderDevice;
class RenderQuery;

struct OcclusionQueryRecord {
  static constexpr uint32_t kRingSize = 5;
  static constexpr uint32_t kNoTargetSize = 0xFFFF;
  static constexpr uint8_t kMaxIssuePeriod = 3;

  uint8_t inUse;
  uint32_t visiblePixels;  ///< the last result collected
  uint32_t targetWidth;    ///< the colour target's size when the last query began
  uint32_t targetHeight;
  /// Null where the query could not be made: that query is never begun or read.
  RenderQuery* queries[kRingSize];
  uint32_t readIndex;   ///< the oldest query whose result is not collected
  uint32_t writeIndex;  ///< the query to begin next
  uint8_t frameCounter;
  uint8_t issuePeriod;  ///< 1..3: a query is begun in frames where the counter is 0
};

class OcclusionQueryPool {
 public:
  static constexpr uint32_t kRecordCount = 100;

  /// Marks the pool created, clears every record and makes its queries; the last creation's
  /// result code.
  static int32_t CreateAll(CommonRenderDevice& device);
  /// Gives back every record's queries (the records keep their results); the pool is no
  /// longer created.
  static void ReleaseAll(CommonRenderDevice& device);
  /// Makes every record's queries again, the records untouched (after a device reset); 0
  /// when the pool was never created or no device is given.
  static int32_t RecreateAll(CommonRenderDevice* device);
  /// The first free record, in use and reset; null when all are in use.
  static OcclusionQueryRecord* Alloc();
  /// Frees a record of the pool; anything else is left alone.
  static void Free(OcclusionQueryRecord* record);
  static bool Contains(const OcclusionQueryRecord* record);
  static bool IsCreated() { return created_; }
  /// Queries begun and ended since the program started (the drawing side counts them).
  static uint64_t IssuedCount() { return issued_.load(std::memory_order_relaxed); }
  static void CountIssued() { issued_.fetch_add(1, std::memory_order_relaxed); }
  /// Query results collected since the program started (the drawing side counts them).
  static uint64_t AnsweredCount() { return answered_.load(std::memory_order_relaxed); }
  static void CountAnswered() { answered_.fetch_add(1, std::memory_order_relaxed); }
  /// The record at `index` (< kRecordCount).
  static OcclusionQueryRecord& Record(uint32_t index) { return records_[index]; }

 private:
  static int32_t CreateQueries(CommonRenderDevice& device, OcclusionQueryRecord& record);
  static void ReleaseQueries(CommonRenderDevice& device, OcclusionQueryRecord& record);

  static OcclusionQueryRecord records_[kRecordCount];
  static bool created_;
  /// Only a tally: relaxed order is enough.
  static std::atomic<uint64_t> issued_;
  static std::atomic<uint64_t> answered_;
};

}  // namespace zyn
