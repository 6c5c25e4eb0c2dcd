#pragma once
// One read of a run of neighbouring archive sections (same archive and part, in archive
// order): the bytes from the first extent to the end of the last are read with one direct
// request, and each section's relocation block and data are handed out as they pass.
//
//   SectionBatch* batch = new SectionBatch(urgent);
//   batch->Add(entry); ...             // archive order
//   batch->StartReading();             // one direct request, priority 2 (urgent) or 4
//   ... Receive fills, relocates and marks each section loaded; a patched section's
//   descriptor goes to its SectionPatcher; Done or Cancelled destroy the batch ...
//   batch->Remove(entry);              // its section was released or became urgent

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/file/FileSystem.h"
#include "engine/resource/ArchiveSections.h"
#include "engine/resource/RelocationBlock.h"

namespace zyn {

class SectionBatch final : public FileReceiver {
 public:
  explicit SectionBatch(bool urgent);
  ~SectionBatch() override;

  /// Appends a section (state in a batch).
  void Add(ArchiveSection* entry);
  /// The bytes the read would take with its entries so far.
  uint32_t ReadSize() const;
  /// Requests the read; a batch without entries destroys itself.
  void StartReading();
  /// Whether bytes have begun to arrive.
  bool HasStartedReading() const { return started_; }
  /// Takes a section out: its bytes are skipped; with no section left the read is cancelled.
  void Remove(ArchiveSection* entry);

  uint32_t Receive(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                   bool* hold) override;
  void Start(FileRequest* request, uint32_t totalSize) override;
  void Cancelled(FileRequest* request) override;
  void Done(FileRequest* request) override;

 private:
  enum State : uint8_t {
    kBegin = 1,             // the section at the current index starts
    kRelocations = 2,       // its relocation block arrives
    kAfterRelocations = 3,  // data or patch descriptor next
    kData = 4,
    kDescriptor = 5,  // a patched section's descriptor goes to its patcher
    kNext = 6,        // on to the next section, skipping the gap
    kSkip = 7,
    kEnd = 9,  // nothing more is wanted
  };

  uint32_t Walk(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset);
  // The index of the first section still in the batch at or after `from`, or the count.
  uint32_t NextPresent(uint32_t from) const;
  void FinishSection(ArchiveSection* entry);
  void UpdateBytesInFlight(uint64_t position);

  bool urgent_;
  bool started_ = false;
  State state_ = kBegin;
  FileRequest* request_ = nullptr;
  Array<ArchiveSection*> entries_;  // a slot empties when its section leaves while current
  uint32_t current_ = 0;
  RelocationBlock relocations_;
  uint32_t dataLeft_ = 0;
  uint32_t descriptorFill_ = 0;
  uint64_t skipTo_ = 0;  // stream position the skip ends at
  uint32_t firstOffset_ = 0;
  uint32_t readSize_ = 0;
  uint32_t totalSize_ = 0;
  uint64_t inFlight_ = 0;  // this batch's share of the bytes in flight
};

}  // namespace zyn
