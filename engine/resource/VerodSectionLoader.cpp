/*
 * Tracks one file's sections and dependencies with two counters and queues the loader for delivery
 * once both reach zero after Begin. Scheduler callbacks lower the section count, DropDependency
 * lowers the other, and each then tests for readiness. Deliver constructs what is loaded and
 * finishes the file, while ReleaseSections abandons it and makes later callbacks ineffective.
 */
#include "engine/resource/VerodSectionLoader.h"

#include "engine/resource/ArchiveScheduler.h"

namespace zyn {

VerodSectionLoader::~VerodSectionLoader() {
  DropLoaderDelivery(this);
  for (uint32_t key : keys_) {
    ArchiveSection* entry = FindArchiveSection(key);
    if (entry == nullptr) continue;
    for (uint32_t i = 0; i < entry->listeners.Count();) {
      if (entry->listeners[i] == this) {
        entry->listeners.EraseAt(i);
      } else {
        ++i;
      }
    }
  }
}

bool VerodSectionLoader::AddSection(const ResolveSectionRecord& record, const ArchiveTableEntry& archive,
                                    ResolveHandle* handleOut, bool urgent) {
  ++sectionsPending_;
  // Sections of type 1 are counted but their key is not kept, so Deliver and ReleaseSections pass
  // over them.
  if (record.sectionType != 1) keys_.PushBack(archive.key);
  if (!AddArchiveSection(record, archive, this, handleOut, urgent)) {
    --sectionsPending_;
    return false;
  }
  const ArchiveSection* entry = FindArchiveSection(archive.key);
  return entry != nullptr && entry->state == ArchiveSectionState::AllocationPending;
}

void VerodSectionLoader::Begin() {
  started_ = true;
  if (sectionsPending_ != 0 && HasNormalPendingArchiveSections()) SeparatePendingArchiveSections();
  DeliverWhenReady();
}

void VerodSectionLoader::DeliverWhenReady() {
  // With three sections and one dependency, the third OnLoaded leaves 0 and 1, so nothing is
  // queued until DropDependency.
  if (started_ && !releasing_ && sectionsPending_ == 0 && dependenciesPending_ == 0) QueueLoaderDelivery(this);
}

void VerodSectionLoader::DropDependency() {
  if (dependenciesPending_ != 0) --dependenciesPending_;
  DeliverWhenReady();
}

void VerodSectionLoader::ReleaseSections() {
  releasing_ = true;
  DropLoaderDelivery(this);
  const Array<uint32_t> keys = static_cast<Array<uint32_t>&&>(keys_);
  for (uint32_t key : keys) ReleaseArchiveSection(key, this);
}

void VerodSectionLoader::Deliver() {
  if (releasing_) return;
  for (uint32_t key : keys_) {
    ArchiveSection* entry = FindArchiveSection(key);
    if (entry == nullptr) continue;
    if (entry->state == ArchiveSectionState::Loaded) {
      // Marked before Construct runs, so a key met again, here or in another loader, is not
      // constructed twice.
      entry->state = ArchiveSectionState::Constructed;
      entry->Handler()->Construct(entry->handle, entry->record);
    }
    // The index stays put after an erase, because another listener now occupies that place.
    for (uint32_t i = 0; i < entry->listeners.Count();) {
      if (entry->listeners[i] == this) {
        entry->listeners.EraseAt(i);
      } else {
        ++i;
      }
    }
  }
  keys_.Clear();  // the file's entry list holds the uses from here on
  // Must stay the last statement, since no member may be touched afterwards.
  listener_->Finish();  // may destroy the receiver and this loader with it
}

void VerodSectionLoader::OnAllocated(const ResolveSectionRecord& record, uint32_t key, ResolveHandle handle,
                                     bool skipped) {
  if (releasing_) return;
  listener_->AddArchiveEntry(record, key, handle, skipped);
  // A skipped section is not read, so it is counted down here instead of in OnLoaded.
  if (skipped && sectionsPending_ != 0) {
    --sectionsPending_;
    DeliverWhenReady();
  }
}

void VerodSectionLoader::OnLoaded(const ResolveSectionRecord&, uint32_t, ResolveHandle) {
  if (sectionsPending_ != 0) --sectionsPending_;
  DeliverWhenReady();
}

void VerodSectionLoader::OnConstructed(const ResolveSectionRecord&, uint32_t, ResolveHandle) {}

}  // namespace zyn
