#pragma once
// The file-system layer that unpacks CDRM containers on the fly. A read whose first bytes
// are not a container passes through unchanged; a read that starts with one is unpacked
// block group by block group on the job workers, and the caller's receiver sees only the
// unpacked bytes. One container stream is unpacked at a time; all instances share one
// 1 MiB output buffer.
//
//   zyn::PushResolveDecompressor();                 // game start, below the threaded layer
//   zyn::FileRequest* r = zyn::GetFileSystem()->RequestRead(receiver, "pc-w\\x.drm", 0);
//   r->Submit(3);                                   // the receiver gets "x.drm" unpacked
//
// Parsing, delivery and all state run on the thread that updates the file system; the jobs
// run on the workers, on a thread that waits in Sync or WaitForRequest, and on the updating
// thread between its updates (RunQueuedJob). A read that is not a container is passed
// through, into the caller's own memory once its first bytes have shown it is none.

#include <atomic>
#include <cstdint>

#include "engine/core/jobs/JobChain.h"
#include "engine/file/FileSystemLayer.h"
#include "engine/resource/CdrmFormat.h"
#include "engine/resource/CdrmJobs.h"

namespace zyn {

class ResolveDecompressor final : public FileSystemLayer {
 public:
  /// Reads open through the layer at once, at most.
  static constexpr uint32_t kReceiverCount = 750;
  /// Bytes of the shared output buffer.
  static constexpr uint32_t kOutputSize = 1u << 20;
  /// Jobs issued per output cycle, the completion job included.
  static constexpr uint32_t kMaxJobsPerCycle = 80;
  /// Stored groups below this size are copied at once instead of by a job.
  static constexpr uint32_t kInlineCopyLimit = 2048;

  explicit ResolveDecompressor(FileSystem* lower);
  ~ResolveDecompressor() override;

  /// A read of the layer below whose bytes come to `receiver` through one of the nodes.
  FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) override;
  FileRequest* RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                 uint32_t startOffset) override;
  /// Creates the wake-up event signalled when a job group completes, and forwards.
  void SetEventManager(FileEventManager* manager) override;
  /// True while a container stream is being unpacked, else the layer below's answer.
  bool IsBusy() override;
  void Update() override;
  void Sync() override;
  void WaitForRequest(FileRequest* request) override;
  /// Runs one job of the group being unpacked that no worker has taken yet. Only for the
  /// thread that updates the layer (the group's state is that thread's), between updates.
  bool RunQueuedJob() override;

  class Receiver;

 private:
  enum ParseState : uint8_t { kHeader = 0, kTable = 1, kSkip = 2, kBlocks = 3, kNext = 4 };

  Receiver* TakeNode(FileReceiver* receiver);
  void FreeNode(Receiver* node);
  // Update for a thread that blocks in Sync or WaitForRequest: while the group's jobs run,
  // it runs one of them that no worker has taken yet instead of only polling. Update
  // alone never runs a job: a layer above may call it under a lock its other threads need.
  void UpdateAndHelp();
  void ResetStream();
  bool ChainBusy() const;
  void CloseChain();
  // Offers the unpacked bytes to the caller.
  void DeliverOutput();
  void Parse();
  // Walks the input through the container states; returns the bytes consumed.
  uint32_t ParseBytes(const uint8_t* data, uint32_t count);
  // Schedules the next group of blocks; false when nothing could be scheduled.
  bool ScheduleGroup(const uint8_t* data, uint32_t count, uint32_t* consumed);
  void AddJob(const Job& job);
  // Fatal when the request ends before what the parser waits for; else returns used.
  uint32_t EndsEarlyIf(bool truncated, uint32_t used);
  void CheckBlocks();
  bool OutputPending() const { return readPosition_ < writePosition_; }

  Receiver* nodes_;
  Receiver* freeNodes_ = nullptr;
  Receiver* stream_ = nullptr;  // the node whose container stream is being unpacked
  ParseState state_ = kHeader;
  ParseState afterSkip_ = kHeader;
  CdrmBlockEntry* blocks_;
  uint32_t blockCount_ = 0;
  uint32_t nextBlock_ = 0;
  uint32_t tableBytes_ = 0;
  uint32_t inputPosition_ = 0;
  uint32_t containerStart_ = 0;
  uint32_t requestSize_ = 0;
  uint32_t skipLeft_ = 0;
  uint32_t jobsIssued_ = 1;
  uint32_t consumedUnreported_ = 0;
  JobChain chain_;
  bool chainOpen_ = false;
  std::atomic<uint32_t> completion_{kCdrmGroupComplete};
  uint32_t writePosition_ = 0;
  uint32_t readPosition_ = 0;
  uint32_t deliveredOffset_ = 0;  // unpacked bytes delivered (or skipped) so far
  uint32_t outputSkip_ = 0;       // unpacked bytes the caller skipped that are not yet produced
  bool streamCancelled_ = false;
  FileEvent* wakeEvent_ = nullptr;

  friend class Receiver;
};

/// Puts a decompressor on top of the file-system stack.
void PushResolveDecompressor();

}  // namespace zyn
