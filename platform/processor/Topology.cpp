/*
 * Groups the online processors into cores and packages by the ids the kernel publishes for each
 * one. The ids are read first, then one pass per kind builds the records in a scratch array, and
 * they reach the caller only if all of them fit.
 */
#include "platform/processor/Topology.h"

#include <cstdio>
#include <memory>

namespace platform {
namespace {

bool ReadTopologyNumber(uint32_t processor, const char* field, int& value) {
  char path[128];
  snprintf(path, sizeof(path), "/sys/devices/system/cpu/cpu%u/topology/%s", processor, field);
  FILE* file = fopen(path, "r");
  if (file == nullptr) return false;
  const bool read = fscanf(file, "%d", &value) == 1;
  fclose(file);
  return read;
}

struct ProcessorPlace {
  int package;
  int core;
};

}  // namespace

TopologyResult ReadProcessorTopology(ProcessorRelation* records, uint32_t capacity, uint32_t& needed) {
  needed = 0;
  ProcessorSet online;
  if (!GetSystemProcessors(online)) return TopologyResult::Unavailable;

  // Entries of offline processors stay uninitialized, so the loops below test online before they
  // read a place.
  std::unique_ptr<ProcessorPlace[]> places(new ProcessorPlace[ProcessorSet::kCapacity]);
  for (uint32_t index = 0; index < ProcessorSet::kCapacity; ++index) {
    if (!online.Contains(index)) continue;
    if (!ReadTopologyNumber(index, "physical_package_id", places[index].package) ||
        !ReadTopologyNumber(index, "core_id", places[index].core)) {
      return TopologyResult::Unavailable;
    }
  }

  // A core or package is listed at its lowest processor; its record gathers the rest.
  ProcessorSet listedCore;
  ProcessorSet listedPackage;
  // A processor opens at most one core record and one package record, which bounds the array at
  // twice the capacity.
  std::unique_ptr<ProcessorRelation[]> found(new ProcessorRelation[2 * ProcessorSet::kCapacity]);
  uint32_t cores = 0;
  uint32_t packages = 0;
  for (ProcessorRelationKind kind : {ProcessorRelationKind::Core, ProcessorRelationKind::Package}) {
    ProcessorSet& listed = kind == ProcessorRelationKind::Core ? listedCore : listedPackage;
    for (uint32_t first = 0; first < ProcessorSet::kCapacity; ++first) {
      if (!online.Contains(first) || listed.Contains(first)) continue;
      ProcessorRelation& relation = found[cores + packages];
      relation.kind = kind;
      // Starting at first is enough: a lower member of the same group would have listed this
      // processor already.
      for (uint32_t other = first; other < ProcessorSet::kCapacity; ++other) {
        if (!online.Contains(other) || places[other].package != places[first].package) continue;
        // Core ids may repeat between packages, so a core matches only when both ids do.
        if (kind == ProcessorRelationKind::Core && places[other].core != places[first].core) continue;
        relation.processors.Add(other);
        listed.Add(other);
      }
      (kind == ProcessorRelationKind::Core ? cores : packages) += 1;
    }
  }

  needed = cores + packages;
  // needed is already set here, which is what makes the sizing call with a null buffer work.
  if (capacity < needed || records == nullptr) return TopologyResult::BufferTooSmall;
  for (uint32_t record = 0; record < needed; ++record) records[record] = found[record];
  return TopologyResult::Ok;
}

}  // namespace platform
