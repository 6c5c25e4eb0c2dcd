#pragma once
// Counts the machine's logical processors, processor cores and physical packages.
//
//   uint32_t logical, cores, physical;
//   zyn::CountProcessors(logical, cores, physical);
//   if (logical < 6) ...   // the render device picks its mode by this count
//
// Intel processors are counted by pinning the calling thread to each processor in turn
// and reading its initial APIC id; other processors from the kernel's topology. When
// the count cannot be made, all three are 1. The job system sizes its workers from the
// logical count.

#include <cstdint>

#include "platform/processor/Cpuid.h"
#include "platform/processor/ProcessorSet.h"
#include "platform/processor/Topology.h"

namespace zyn {

/// The machine queries counting goes through; tests hand in a scripted machine.
class ProcessorQueries {
 public:
  virtual ~ProcessorQueries() = default;
  /// CPUID of the processor the calling thread runs on; false where there is none.
  virtual bool ReadCpuid(uint32_t leaf, uint32_t subLeaf, platform::CpuidRegisters& out) const = 0;
  /// The processors the process may use.
  virtual bool GetProcessAffinity(platform::ProcessorSet& out) const = 0;
  /// The processors of the system.
  virtual bool GetSystemProcessors(platform::ProcessorSet& out) const = 0;
  /// Restricts the calling thread to the given processors; false when refused.
  virtual bool SetThreadAffinity(const platform::ProcessorSet& processors) const = 0;
  /// Gives up the time slice, so that a new affinity takes effect.
  virtual void Yield() const = 0;
  /// The core and package records (see platform::ReadProcessorTopology).
  virtual platform::TopologyResult ReadTopology(platform::ProcessorRelation* records, uint32_t capacity,
                                                uint32_t& needed) const = 0;
};

/// The queries of the machine the program runs on.
const ProcessorQueries& GetMachineProcessorQueries();

/// Counts logical processors, cores and packages of the machine; each starts at 1.
void CountProcessors(uint32_t& logical, uint32_t& cores, uint32_t& physical);
/// The same over the given queries.
void CountProcessors(const ProcessorQueries& queries, uint32_t& logical, uint32_t& cores, uint32_t& physical);

/// True when CPUID leaf 0 names the processor vendor "GenuineIntel".
bool IsGenuineIntel(const ProcessorQueries& queries = GetMachineProcessorQueries());
/// The highest standard CPUID leaf.
uint32_t CpuidMaxLeaf(const ProcessorQueries& queries = GetMachineProcessorQueries());
/// Logical processors per package on a hyper-threaded Intel processor, else 1.
uint32_t LogicalPerPackage(const ProcessorQueries& queries = GetMachineProcessorQueries());
/// Cores per package on a hyper-threaded Intel processor with CPUID leaf 4, else 1.
uint32_t CoresPerPackage(const ProcessorQueries& queries = GetMachineProcessorQueries());
/// The number of set bits of a 32-bit mask.
uint32_t PopCount32(uint32_t mask);

}  // namespace zyn
