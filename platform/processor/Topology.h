#pragma once
// The processor topology as the kernel reports it: one record per core (with the
// processors that share it) and one per physical package.
//
//   uint32_t needed = 0;
//   platform::ReadProcessorTopology(nullptr, 0, needed);   // false, needed is set
//   std::unique_ptr<ProcessorRelation[]> records(new ProcessorRelation[needed]);
//   platform::ReadProcessorTopology(records.get(), needed, needed);

#include <cstdint>

#include "platform/processor/ProcessorSet.h"

namespace platform {

enum class ProcessorRelationKind : uint32_t { Core = 0, Package = 3 };

/// One core or one package and the processors it holds.
struct ProcessorRelation {
  ProcessorRelationKind kind = ProcessorRelationKind::Core;
  ProcessorSet processors;
};

/// Why ReadProcessorTopology failed.
enum class TopologyResult { Ok, BufferTooSmall, Unavailable };

/// Fills records (capacity entries) with every core, then every package of the online
/// processors; sets needed to the number of records. BufferTooSmall leaves records
/// untouched; Unavailable means the kernel gave no topology.
TopologyResult ReadProcessorTopology(ProcessorRelation* records, uint32_t capacity, uint32_t& needed);

}  // namespace platform
