#pragma once
// State the archive section table, its batches and patchers share (internal to the archive
// section loading; ArchiveSections.h is the interface).

#include <cstdint>

#include "engine/resource/ArchiveSections.h"

namespace zyn {

class VerodSectionLoader;

struct ArchiveScheduler {
  uint32_t liveBatches = 0;
  uint32_t livePatchers = 0;
  uint64_t bytesInFlight = 0;  // the unread share of every live batch's read
};

ArchiveScheduler& GetArchiveScheduler();

/// State queued, appended to the read queue of its urgency.
void QueueArchiveSectionForReading(ArchiveSection* entry);

/// A loader whose sections are all in: it delivers at the next scheduler step, outside any
/// batch's delivery.
void QueueLoaderDelivery(VerodSectionLoader* loader);
void DropLoaderDelivery(VerodSectionLoader* loader);

}  // namespace zyn

namespace zyn {

/// Marks the end of the sections a file registered so far in the normal pending list.
void SeparatePendingArchiveSections();
/// Whether the normal pending list holds sections.
bool HasNormalPendingArchiveSections();

}  // namespace zyn
