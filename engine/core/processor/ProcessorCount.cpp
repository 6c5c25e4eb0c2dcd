/*
 * Counts processors in one of two ways, chosen by the CPUID vendor. For Intel, the calling thread
 * visits each processor in turn and its 8-bit APIC id is split into package, core and thread bits;
 * otherwise the kernel's topology records are added up. Both ways read the machine only through
 * ProcessorQueries, so the same arithmetic runs over any implementation of it.
 */
#include "engine/core/processor/ProcessorCount.h"

#include <bit>
#include <memory>

#include "platform/threads/Thread.h"

namespace zyn {
namespace {

// "GenuineIntel" as CPUID leaf 0 returns it in EBX, EDX, ECX.
constexpr uint32_t kIntelEbx = 0x756E6547;
constexpr uint32_t kIntelEdx = 0x49656E69;
constexpr uint32_t kIntelEcx = 0x6C65746E;
// Leaf 1 EDX bit 28 says that the logical processor count in EBX is meaningful; multi-core
// processors without two threads per core set it too.
constexpr uint32_t kHyperThreadingBit = 1u << 28;

class MachineProcessorQueries final : public ProcessorQueries {
 public:
  bool ReadCpuid(uint32_t leaf, uint32_t subLeaf, platform::CpuidRegisters& out) const override {
    return platform::ReadCpuid(leaf, subLeaf, out);
  }
  bool GetProcessAffinity(platform::ProcessorSet& out) const override { return platform::GetProcessAffinity(out); }
  bool GetSystemProcessors(platform::ProcessorSet& out) const override {
    return platform::GetSystemProcessors(out);
  }
  bool SetThreadAffinity(const platform::ProcessorSet& processors) const override {
    return platform::SetThreadAffinity(processors);
  }
  void Yield() const override { platform::YieldThread(); }
  platform::TopologyResult ReadTopology(platform::ProcessorRelation* records, uint32_t capacity,
                                        uint32_t& needed) const override {
    return platform::ReadProcessorTopology(records, capacity, needed);
  }
};

platform::CpuidRegisters Cpuid(const ProcessorQueries& queries, uint32_t leaf) {
  platform::CpuidRegisters registers;
  queries.ReadCpuid(leaf, 0, registers);  // a machine without CPUID reads zeros: the fallback values
  return registers;
}

bool HasHyperThreading(const ProcessorQueries& queries) {
  // The highest leaf is checked first because an Intel processor answers a leaf above it with
  // other data, not zeros.
  return CpuidMaxLeaf(queries) >= 1 && IsGenuineIntel(queries) && (Cpuid(queries, 1).edx & kHyperThreadingBit) != 0;
}

// Bits needed to hold n - 1 (0 for n of 1 or less).
uint32_t FieldWidth(uint32_t n) { return n <= 1 ? 0 : static_cast<uint32_t>(std::bit_width(n - 1)); }

void CountByApicIds(const ProcessorQueries& queries, uint32_t& logical, uint32_t& cores, uint32_t& physical) {
  platform::ProcessorSet process;
  platform::ProcessorSet system;
  // Counting goes ahead only when the process may use every processor of the system; otherwise the
  // outputs stay as the caller set them.
  if (!queries.GetProcessAffinity(process) || !queries.GetSystemProcessors(system) || !(process == system)) return;

  // Read once, before pinning, and applied to every id, which takes all packages to be alike.
  const uint32_t logicalPerPackage = LogicalPerPackage(queries);
  const uint32_t coresPerPackage = CoresPerPackage(queries);
  const uint32_t threadsPerCore = coresPerPackage == 0 ? 1 : logicalPerPackage / coresPerPackage;
  // With 8 logical processors and 4 cores per package there are 2 threads per core, so smtWidth is
  // 1, coreWidth 2 and packageShift 3. Widths round up to whole bits: 6 cores need 3, as 5 is 101
  // in binary.
  const uint32_t smtWidth = FieldWidth(threadsPerCore);
  const uint32_t coreWidth = FieldWidth(coresPerPackage);
  const uint32_t packageShift = FieldWidth(logicalPerPackage);

  // Ids are 8-bit, so 256 flags each tell which packages and cores were seen.
  bool packageSeen[256] = {};
  bool coreSeen[256] = {};
  uint32_t counted = 0;
  uint32_t packageCount = 0;
  uint32_t coreCount = 0;
  // Bounded by the width of the set: no mask shift can wrap around.
  for (uint32_t index = 0; index < platform::ProcessorSet::kCapacity; ++index) {
    if (!system.Contains(index)) continue;
    platform::ProcessorSet one;
    one.Add(index);
    if (!queries.SetThreadAffinity(one)) continue;
    queries.Yield();
    const uint32_t apic = Cpuid(queries, 1).ebx >> 24 & 0xFFu;
    // With those widths the package mask is 0xF8 and the core mask 0x06. APIC ids 12 and 13 both
    // give package 8 and core 4: two threads of one core.
    const uint32_t packageId = apic & (0xFFu << packageShift) & 0xFFu;
    const uint32_t coreId = apic & ((0xFFu << (smtWidth + coreWidth)) ^ (0xFFu << smtWidth)) & 0xFFu;
    ++counted;
    if (!packageSeen[packageId]) {
      packageSeen[packageId] = true;
      ++packageCount;
    }
    // Core bits repeat from package to package, so the package bits join the key: 8 | 4 = 12 in
    // the example.
    const uint32_t coreKey = (packageId | coreId) & 0xFFu;
    if (!coreSeen[coreKey]) {
      coreSeen[coreKey] = true;
      ++coreCount;
    }
  }
  // Unpins the thread ahead of the empty-count check, so both ways out leave it free to run on the
  // whole process set.
  queries.SetThreadAffinity(process);
  queries.Yield();

  if (counted == 0) return;
  logical = counted;
  physical = packageCount;
  cores = coreCount;
}

void CountByTopology(const ProcessorQueries& queries, uint32_t& logical, uint32_t& cores, uint32_t& physical) {
  uint32_t needed = 0;
  std::unique_ptr<platform::ProcessorRelation[]> records;
  platform::TopologyResult result = queries.ReadTopology(nullptr, 0, needed);
  // A loop, not a single retry, because the needed size may grow between two calls.
  while (result == platform::TopologyResult::BufferTooSmall) {
    records.reset(new platform::ProcessorRelation[needed]);
    result = queries.ReadTopology(records.get(), needed, needed);
  }
  if (result != platform::TopologyResult::Ok) return;

  uint32_t logicalSum = 0;
  uint32_t coreSum = 0;
  uint32_t packageSum = 0;
  for (uint32_t record = 0; record < needed; ++record) {
    const platform::ProcessorRelation& relation = records[record];
    if (relation.kind == platform::ProcessorRelationKind::Core) {
      ++coreSum;
      for (uint32_t word = 0; word < platform::ProcessorSet::kWordCount; ++word) {
        // A core record carries the mask of its logical processors: a core with two threads adds 2
        // here and 1 to coreSum.
        logicalSum += PopCount32(relation.processors.Word(word));
      }
    } else if (relation.kind == platform::ProcessorRelationKind::Package) {
      ++packageSum;
    }
  }
  logical = logicalSum;
  cores = coreSum;
  physical = packageSum;
}

}  // namespace

const ProcessorQueries& GetMachineProcessorQueries() {
  static const MachineProcessorQueries machine;
  return machine;
}

bool IsGenuineIntel(const ProcessorQueries& queries) {
  const platform::CpuidRegisters leaf0 = Cpuid(queries, 0);
  return leaf0.ebx == kIntelEbx && leaf0.edx == kIntelEdx && leaf0.ecx == kIntelEcx;
}

uint32_t CpuidMaxLeaf(const ProcessorQueries& queries) { return Cpuid(queries, 0).eax; }

uint32_t LogicalPerPackage(const ProcessorQueries& queries) {
  if (!HasHyperThreading(queries)) return 1;
  return Cpuid(queries, 1).ebx >> 16 & 0xFFu;
}

uint32_t CoresPerPackage(const ProcessorQueries& queries) {
  if (!HasHyperThreading(queries) || CpuidMaxLeaf(queries) < 4) return 1;
  // Bits 31 to 26 hold the count less one: a field of 3 means 4 cores.
  return (Cpuid(queries, 4).eax >> 26 & 0x3Fu) + 1;
}

uint32_t PopCount32(uint32_t mask) { return static_cast<uint32_t>(std::popcount(mask)); }

void CountProcessors(const ProcessorQueries& queries, uint32_t& logical, uint32_t& cores, uint32_t& physical) {
  // Set first because either way of counting may return without writing its outputs.
  logical = 1;
  cores = 1;
  physical = 1;
  if (IsGenuineIntel(queries)) {
    CountByApicIds(queries, logical, cores, physical);
  } else {
    CountByTopology(queries, logical, cores, physical);
  }
}

void CountProcessors(uint32_t& logical, uint32_t& cores, uint32_t& physical) {
  CountProcessors(GetMachineProcessorQueries(), logical, cores, physical);
}

}  // namespace zyn
