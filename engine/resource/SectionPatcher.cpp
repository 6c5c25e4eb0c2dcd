/*
 * Rebuilds a patched section in its own memory, from the descriptor to the relocated result.
 * CollectDescriptor gathers and checks the descriptor, then requests the patch data; Receive
 * copies ranges as they arrive, and Finish adds inline blocks before relocating. The patcher
 * deletes itself on completion or cancellation, so callers must drop their pointer then.
 */
#include "engine/resource/SectionPatcher.h"

#include <cstring>

#include "engine/resource/ArchiveScheduler.h"
#include "engine/resource/PatchDescriptor.h"

namespace zyn {

SectionPatcher::SectionPatcher(ArchiveSection* entry, uint8_t* relocations, uint32_t relocationSize)
    : entry_(entry), relocations_(relocations), relocationSize_(relocationSize) {
  entry->patcher = this;
  ++GetArchiveScheduler().livePatchers;
}

SectionPatcher::~SectionPatcher() {
  delete[] descriptor_;
  delete[] relocations_;
  if (request_ != nullptr) request_->Release();
  if (entry_ != nullptr) entry_->patcher = nullptr;
  --GetArchiveScheduler().livePatchers;
  ConstructLoadedArchiveSections();
}

uint8_t* SectionPatcher::Base() const {
  auto* base = static_cast<uint8_t*>(entry_->Handler()->GetBase(entry_->handle));
  if (base == nullptr) ArchiveSectionBroken(entry_, "patched section without memory of its own");
  return base;
}

bool SectionPatcher::CollectDescriptor(const uint8_t* bytes, uint32_t count, uint32_t offset, uint32_t* taken) {
  *taken = 0;
  const uint32_t sectionSize = entry_->record.dataSize;
  if (offset == 0) {
    if (count < 4) return false;
    memcpy(&descriptorSize_, bytes, sizeof(descriptorSize_));
    // The descriptor is gathered in the section's memory: it has to fit there.
    if (descriptorSize_ < sizeof(PatchDescriptorHeader) || descriptorSize_ > sectionSize)
      ArchiveSectionBroken(entry_, "patch descriptor size does not fit its section");
  }
  // With a 100-byte descriptor, offset 64 and count 50, want is 36: 36 bytes are taken and 14 stay
  // with the caller.
  const uint32_t want = descriptorSize_ - offset;
  *taken = count < want ? count : want;
  uint8_t* base = Base();
  memcpy(base + offset, bytes, *taken);
  if (offset + *taken < descriptorSize_) return false;

  if (const char* why = CheckPatchDescriptor(base, descriptorSize_, sectionSize)) ArchiveSectionBroken(entry_, why);
  // Patch ranges are written over the memory the descriptor was gathered in, so later steps read
  // this copy.
  descriptor_ = new uint8_t[descriptorSize_];
  memcpy(descriptor_, base, descriptorSize_);
  PatchDescriptorHeader header;
  memcpy(&header, descriptor_, sizeof(header));
  // Without patch data there is no read to wait for: Finish deletes the patcher, so no member may
  // be touched after it.
  if (header.patchSize == 0) {
    Finish();
    return true;
  }
  DirectLocation location;
  location.byteCount = header.patchSize;
  location.location = header.patchLocation;
  request_ = GetFileSystem()->RequestReadDirect(this, location, 0);
  request_->Submit(1);
  return true;
}

uint32_t SectionPatcher::Receive(FileRequest*, const uint8_t* data, uint32_t count, uint32_t streamOffset, bool*) {
  if (entry_ != nullptr) ApplyPatchRanges(descriptor_, Base(), data, count, streamOffset, &rangeIndex_);
  return count;
}

void SectionPatcher::Done(FileRequest*) {
  if (entry_ == nullptr) {
    delete this;
    return;
  }
  Finish();
}

void SectionPatcher::Finish() {
  ApplyPatchInlineBlocks(descriptor_, Base());
  ArchiveSection* entry = entry_;
  if (relocations_ != nullptr) ApplyArchiveRelocations(entry, relocations_, relocationSize_);
  // Both links are cut before the section is marked loaded, so the destructor leaves the entry
  // alone.
  entry->patcher = nullptr;
  entry_ = nullptr;
  MarkArchiveSectionLoaded(entry);
  delete this;
}

void SectionPatcher::Cancelled(FileRequest*) { delete this; }

void SectionPatcher::Cancel() {
  // A null entry_ makes Receive discard late bytes and Done only delete the patcher, so the
  // released section is not written.
  entry_->patcher = nullptr;
  entry_ = nullptr;
  if (request_ != nullptr) {
    request_->Cancel();  // Cancelled destroys the patcher
  } else {
    delete this;
  }
}

}  // namespace zyn
