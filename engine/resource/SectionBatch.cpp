/*
 * Reads a run of archive sections with one request and hands each section its bytes as they
 * arrive. Walk is a state machine whose state, current index and remaining counts live in the
 * batch, so a section may be split over several deliveries at any point. Entries leave the list as
 * they finish, and those still held at destruction are queued for another read. The batch lives on
 * the heap and deletes itself on completion, on cancellation or when started empty. It also keeps
 * its share of the scheduler's in-flight bytes current.
 */
#include "engine/resource/SectionBatch.h"

#include <cstring>

#include "engine/resource/ArchiveScheduler.h"
#include "engine/resource/SectionPatcher.h"

namespace zyn {

SectionBatch::SectionBatch(bool urgent) : urgent_(urgent) { ++GetArchiveScheduler().liveBatches; }

SectionBatch::~SectionBatch() {
  if (request_ != nullptr) request_->Release();
  ArchiveScheduler& scheduler = GetArchiveScheduler();
  // Gives back what UpdateBytesInFlight has not yet returned, so a batch that ends early leaves no
  // bytes counted.
  scheduler.bytesInFlight -= inFlight_;
  --scheduler.liveBatches;
  // Sections a cancelled read left behind are read again by a later batch.
  for (ArchiveSection* entry : entries_) {
    if (entry == nullptr || entry->batch != this) continue;
    entry->batch = nullptr;
    QueueArchiveSectionForReading(entry);
  }
  ConstructLoadedArchiveSections();
}

void SectionBatch::Add(ArchiveSection* entry) {
  entries_.PushBack(entry);
  entry->state = ArchiveSectionState::InBatch;
  entry->batch = this;
}

uint32_t SectionBatch::ReadSize() const {
  // Relies on entries being added in ascending location order; gaps between them are part of the
  // read. A first entry at 4096 and a last at 12288 with extent 2048 give 12288 + 2048 - 4096 =
  // 10240.
  if (entries_.Count() == 0) return 0;
  const ArchiveTableEntry& first = entries_[0]->archive;
  const ArchiveTableEntry& last = entries_[entries_.Count() - 1]->archive;
  return LocationOffset(last.location) + last.extentSize - LocationOffset(first.location);
}

void SectionBatch::StartReading() {
  // An empty batch is gone after this call, so the caller must not touch it again.
  if (entries_.Count() == 0) {
    delete this;
    return;
  }
  const ArchiveTableEntry& first = entries_[0]->archive;
  firstOffset_ = first.offset;
  readSize_ = ReadSize();
  DirectLocation location;
  location.byteCount = readSize_;
  location.location = first.location;
  request_ = GetFileSystem()->RequestReadDirect(this, location, 0);
  request_->SetUserData(reinterpret_cast<uintptr_t>(this));
  inFlight_ = readSize_;
  GetArchiveScheduler().bytesInFlight += inFlight_;
  request_->Submit(urgent_ ? 2 : 4);
}

uint32_t SectionBatch::NextPresent(uint32_t from) const {
  while (from < entries_.Count() && entries_[from] == nullptr) ++from;
  return from;
}

void SectionBatch::Remove(ArchiveSection* entry) {
  uint32_t index = current_;
  while (index < entries_.Count() && entries_[index] != entry) ++index;
  entry->batch = nullptr;
  if (index == entries_.Count()) return;
  if (index == current_) {
    // The section under way (or next): its bytes and the gap behind it are skipped.
    entries_[index] = nullptr;
    // In kSkip, current_ already names a section not yet reached, so the state stays; kBegin then
    // finds the null entry and moves on.
    if (state_ != kSkip && state_ != kEnd) state_ = kNext;
    relocations_.Clear();
  } else {
    // Only entries behind current_ are erased, so the index of the section under way stays valid.
    entries_.EraseAt(index);
  }
  if (NextPresent(current_) == entries_.Count() && request_ != nullptr &&
      request_->GetState() != FileRequestState::Cancelled) {
    state_ = kEnd;
    request_->Cancel();
  }
}

void SectionBatch::Start(FileRequest*, uint32_t totalSize) {
  started_ = true;
  totalSize_ = totalSize;
}

void SectionBatch::FinishSection(ArchiveSection* entry) {
  // Relocations precede the body in the stream but can be applied only once the body is complete,
  // and before the section is marked loaded.
  if (relocations_.Bytes() != nullptr) {
    ApplyArchiveRelocations(entry, relocations_.Bytes(), relocations_.Size());
    relocations_.Clear();
  }
  // Cleared so that neither the destructor nor Done takes the finished section for one left over.
  entries_[current_] = nullptr;
  MarkArchiveSectionLoaded(entry);
}

uint32_t SectionBatch::Walk(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset) {
  uint32_t used = 0;
  // A break leaves only the switch and runs the next state on the same delivery; the returns end
  // the walk when more bytes are needed or the batch is done.
  for (;;) {
    const uint32_t left = count - used;
    const uint64_t position = static_cast<uint64_t>(streamOffset) + used;
    ArchiveSection* entry = current_ < entries_.Count() ? entries_[current_] : nullptr;
    switch (state_) {
      case kBegin:
        if (entry == nullptr) {
          state_ = kNext;
          break;
        }
        entry->state = ArchiveSectionState::BeingRead;
        relocations_.Start(entry->record.RelocationSize());
        state_ = relocations_.Size() != 0 ? kRelocations : kAfterRelocations;
        break;
      case kRelocations: {
        used += relocations_.Gather(data + used, left);
        if (!relocations_.Complete()) return used;
        state_ = kAfterRelocations;
        break;
      }
      case kAfterRelocations:
        if (entry->IsPatched()) {
          // Read before Release, because the order in which constructor arguments are evaluated is
          // unspecified.
          const uint32_t relocationSize = relocations_.Size();
          new SectionPatcher(entry, relocations_.Release(), relocationSize);  // the entry holds it
          descriptorFill_ = 0;
          state_ = kDescriptor;
        } else {
          dataLeft_ = entry->record.dataSize;
          state_ = kData;
        }
        break;
      case kData: {
        // With no bytes left in the delivery Fill is not called, yet a section of size 0 still
        // goes on to finish. The fill offset is the part already taken: size 1000 with 400 left
        // gives 600.
        const uint32_t offer = left < dataLeft_ ? left : dataLeft_;
        if (offer != 0) {
          uint32_t taken =
              entry->Handler()->Fill(entry->handle, data + used, offer, entry->record.dataSize - dataLeft_);
          if (taken > offer) taken = offer;
          used += taken;
          dataLeft_ -= taken;
          if (taken < offer) return used;  // the rest is delivered again
        }
        if (dataLeft_ != 0) return used;
        FinishSection(entry);
        state_ = kNext;
        break;
      }
      case kDescriptor: {
        uint32_t taken = 0;
        const bool complete = entry->patcher->CollectDescriptor(data + used, left, descriptorFill_, &taken);
        used += taken;
        descriptorFill_ += taken;
        if (!complete) return used;
        // The patcher finishes the section on its own read.
        entry->batch = nullptr;
        entries_[current_] = nullptr;
        state_ = kNext;
        break;
      }
      case kNext: {
        relocations_.Clear();
        current_ = NextPresent(current_ + 1);
        if (current_ >= entries_.Count()) {
          state_ = kEnd;
          break;
        }
        ArchiveSection* next = entries_[current_];
        const uint64_t start = static_cast<uint64_t>(next->archive.offset) - firstOffset_;
        // The first test catches an offset before the batch's start, where the subtraction above
        // would wrap to a huge value.
        if (next->archive.offset < firstOffset_ || start < position)
          ArchiveSectionBroken(next, "its body overlaps the section before it");
        skipTo_ = start;
        state_ = kSkip;
        break;
      }
      case kSkip: {
        state_ = kBegin;
        // The result may exceed count, which moves the stream past the gap: streamOffset 1000,
        // count 200 and skipTo_ 1300 return 300. kBegin is already set, so the next delivery
        // starts on the section.
        if (skipTo_ > position + left) return static_cast<uint32_t>(skipTo_ - streamOffset);  // beyond the delivery
        used = static_cast<uint32_t>(skipTo_ - streamOffset);
        break;
      }
      case kEnd:
        // Whatever follows the last section is not wanted.
        if (position < totalSize_ && request->GetState() != FileRequestState::Cancelled) request->Cancel();
        return count > used ? count : used;
    }
  }
}

uint32_t SectionBatch::Receive(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                               bool*) {
  const uint32_t used = Walk(request, data, count, streamOffset);
  UpdateBytesInFlight(static_cast<uint64_t>(streamOffset) + used);
  return used;
}

void SectionBatch::UpdateBytesInFlight(uint64_t position) {
  const uint64_t unread = position >= readSize_ ? 0 : readSize_ - position;
  // The share only shrinks, so bytes delivered a second time are not counted again. With readSize_
  // and inFlight_ at 1000, position 300 leaves 700 and returns 300 to the scheduler.
  if (unread >= inFlight_) return;
  GetArchiveScheduler().bytesInFlight -= inFlight_ - unread;
  inFlight_ = unread;
}

void SectionBatch::Done(FileRequest* request) {
  // No more deliveries come, so an empty final walk at the end of the stream lets sections that
  // need no further bytes finish before the rest are reported.
  if (state_ != kEnd) Walk(request, nullptr, 0, totalSize_);  // sections of no bytes at the end
  for (uint32_t i = current_; i < entries_.Count(); ++i)
    if (entries_[i] != nullptr) ArchiveSectionBroken(entries_[i], "its extent ends before the section does");
  delete this;
}

// The destructor queues the unfinished sections again.
void SectionBatch::Cancelled(FileRequest*) { delete this; }

}  // namespace zyn
