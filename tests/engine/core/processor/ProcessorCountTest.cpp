/*
 * Tests the counting of logical processors, cores and packages on a scripted machine. For Intel
 * the count pins the thread to one processor after another and reads its APIC id through CPUID;
 * other vendors are counted from the system's topology records. The fake links the two halves by
 * remembering the pinned processor, so affinity calls decide what CPUID answers. Where the
 * information cannot be had, the result is one of each.
 */
#include "engine/core/processor/ProcessorCount.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The hyper-threading flag, bit 28 of EDX in CPUID leaf 1.
constexpr uint32_t kHyperThreading = 1u << 28;

// A scripted machine: processors with their initial APIC ids, the vendor, and what the
// process may use. CPUID leaf 1 answers for the processor the thread is pinned to.
struct FakeMachine final : zyn::ProcessorQueries {
  bool intel = true;
  uint32_t maxLeaf = 4;
  bool hyperThreading = true;
  uint32_t logicalPerPackage = 1;
  uint32_t coresPerPackage = 1;
  std::vector<uint32_t> apicIds;           // by processor index
  std::vector<uint32_t> unpinnable;        // processors whose pinning fails
  std::vector<uint32_t> processAllowed;    // empty: all
  platform::TopologyResult topologyResult = platform::TopologyResult::Ok;
  std::vector<platform::ProcessorRelation> topology;
  // Mutable because the interface's methods are const, yet pinning has to leave a trace for
  // ReadCpuid.
  mutable uint32_t pinned = 0;
  mutable bool restored = false;

  // Succeeds for any leaf and does not compare it with maxLeaf: leaf 4 answers even when the
  // maximum is 3. Callers have to respect the maximum themselves, which the CPUID test below
  // relies on.
  bool ReadCpuid(uint32_t leaf, uint32_t, platform::CpuidRegisters& out) const override {
    out = {};
    if (leaf == 0) {
      out.eax = maxLeaf;
      if (intel) {
        // The vendor text lies in EBX, EDX, ECX in that order, four characters each with the first
        // in the lowest byte: "Genu", "ineI", "ntel".
        out.ebx = 0x756E6547;
        out.edx = 0x49656E69;
        out.ecx = 0x6C65746E;
      } else {
        out.ebx = 0x68747541;  // "AuthenticAMD"
        out.edx = 0x69746E65;
        out.ecx = 0x444D4163;
      }
    } else if (leaf == 1) {
      out.edx = hyperThreading ? kHyperThreading : 0;
      // Bits 16 to 23 hold the logical processors per package and bits 24 to 31 the initial APIC
      // id. With 4 per package and id 3 pinned this gives 0x03040000.
      out.ebx = logicalPerPackage << 16 | (pinned < apicIds.size() ? apicIds[pinned] : 0) << 24;
    } else if (leaf == 4) {
      // The field starting at bit 26 holds the number of cores minus one, so 2 cores are stored as
      // 1.
      out.eax = (coresPerPackage - 1) << 26;
    }
    return true;
  }
  bool GetProcessAffinity(platform::ProcessorSet& out) const override {
    out = {};
    if (processAllowed.empty()) return GetSystemProcessors(out);
    for (uint32_t index : processAllowed) out.Add(index);
    return true;
  }
  bool GetSystemProcessors(platform::ProcessorSet& out) const override {
    out = {};
    for (uint32_t index = 0; index < apicIds.size(); ++index) out.Add(index);
    return true;
  }
  bool SetThreadAffinity(const platform::ProcessorSet& processors) const override {
    // A set with one processor is a pin; any other count is taken as the process mask being put
    // back. The flag therefore needs a machine with more than one processor.
    if (processors.Count() != 1) {
      restored = true;
      return true;
    }
    for (uint32_t index = 0; index < platform::ProcessorSet::kCapacity; ++index) {
      if (!processors.Contains(index)) continue;
      for (uint32_t refused : unpinnable) {
        // A refused pin leaves the previous processor in place, as a failed call would.
        if (refused == index) return false;
      }
      pinned = index;
    }
    return true;
  }
  void Yield() const override {}
  platform::TopologyResult ReadTopology(platform::ProcessorRelation* records, uint32_t capacity,
                                        uint32_t& needed) const override {
    // Set before any return, so that a caller with too small a buffer learns the size for its next
    // call.
    needed = static_cast<uint32_t>(topology.size());
    if (topologyResult != platform::TopologyResult::Ok) return topologyResult;
    if (capacity < needed) return platform::TopologyResult::BufferTooSmall;
    for (uint32_t record = 0; record < needed; ++record) records[record] = topology[record];
    return platform::TopologyResult::Ok;
  }
};

struct Counts {
  uint32_t logical, cores, physical;
  bool operator==(const Counts&) const = default;
};

Counts Count(const FakeMachine& machine) {
  Counts counts{0, 0, 0};
  zyn::CountProcessors(machine, counts.logical, counts.cores, counts.physical);
  return counts;
}

std::vector<uint32_t> Sequence(uint32_t count) {
  std::vector<uint32_t> ids;
  for (uint32_t id = 0; id < count; ++id) ids.push_back(id);
  return ids;
}

// Builds a record for count consecutive processors from first on, so (Core, 2, 2) covers
// processors 2 and 3.
platform::ProcessorRelation Relation(platform::ProcessorRelationKind kind, uint32_t first, uint32_t count) {
  platform::ProcessorRelation relation;
  relation.kind = kind;
  for (uint32_t index = first; index < first + count; ++index) relation.processors.Add(index);
  return relation;
}

TEST(ProcessorCountTest, IntelCountsByInitialApicIds) {
  struct Case {
    const char* machine;
    uint32_t logicalPerPackage, coresPerPackage;
    std::vector<uint32_t> apicIds;
    Counts expected;
  };
  // Logical processors divided by cores gives the threads per core, and so the low id bits to
  // drop. With 4 and 2 one bit is the thread, the next the core and the rest the package: id 5,
  // binary 101, is package 1, core 0, thread 1. In the last case ids 0 to 39 all fall into one
  // package of up to 64, in pairs, hence 20 cores.
  const Case cases[] = {
      {"two hyper-threaded cores, one package", 4, 2, {0, 1, 2, 3}, {4, 2, 1}},
      {"two packages of two hyper-threaded cores", 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}, {8, 4, 2}},
      {"four cores without hyper-threading ids", 4, 4, {0, 1, 2, 3}, {4, 4, 1}},
      {"32 processors", 32, 16, Sequence(32), {32, 16, 1}},
      {"40 processors: the walk stays bounded", 64, 32, Sequence(40), {40, 20, 1}},
  };
  for (const Case& test : cases) {
    FakeMachine machine;
    machine.logicalPerPackage = test.logicalPerPackage;
    machine.coresPerPackage = test.coresPerPackage;
    machine.apicIds = test.apicIds;
    EXPECT_EQ(Count(machine), test.expected) << test.machine;
    EXPECT_TRUE(machine.restored) << test.machine << ": affinity goes back to the process mask";
  }
}

TEST(ProcessorCountTest, IntelFallsBackOrSkips) {
  FakeMachine restricted;
  restricted.logicalPerPackage = 4;
  restricted.coresPerPackage = 2;
  restricted.apicIds = {0, 1, 2, 3};
  // Two of four processors would give only part of the picture, so the result is one of each and
  // not a partial count.
  restricted.processAllowed = {0, 1};
  EXPECT_EQ(Count(restricted), (Counts{1, 1, 1})) << "process restricted to some processors";

  FakeMachine refusing = restricted;
  // An empty list lifts the restriction copied from the machine above.
  refusing.processAllowed = {};
  refusing.unpinnable = {3};
  // Ids 0, 1 and 2 remain: 0 and 1 share a core and 2 has its own, so 3 logical processors on 2
  // cores.
  EXPECT_EQ(Count(refusing), (Counts{3, 2, 1})) << "a processor that cannot be pinned is not counted";
}

TEST(ProcessorCountTest, OtherVendorsCountTheTopologyRecords) {
  using Kind = platform::ProcessorRelationKind;
  FakeMachine machine;
  machine.intel = false;
  machine.apicIds = Sequence(16);

  machine.topology = {Relation(Kind::Core, 0, 8), Relation(Kind::Package, 0, 8)};
  // The machine lists 16 processors, but only the 8 in the core record are counted.
  EXPECT_EQ(Count(machine), (Counts{8, 1, 1})) << "a core record with 8 processors";

  machine.topology = {Relation(Kind::Core, 0, 2), Relation(Kind::Core, 2, 2), Relation(Kind::Core, 4, 2),
                      Relation(Kind::Core, 40, 2), Relation(Kind::Package, 0, 4), Relation(Kind::Package, 4, 40)};
  // Four core records with two processors each make 8. The package records add only to the package
  // count, although the second one spans 40 processors.
  EXPECT_EQ(Count(machine), (Counts{8, 4, 2})) << "processors above index 31 count too";

  // The records are still filled in, but the failed query keeps them from being used.
  machine.topologyResult = platform::TopologyResult::Unavailable;
  EXPECT_EQ(Count(machine), (Counts{1, 1, 1})) << "no topology";
}

TEST(ProcessorCountTest, CpuidFieldsNeedIntelHyperThreadingAndTheLeaf) {
  struct Case {
    const char* machine;
    bool intel, hyperThreading;
    uint32_t maxLeaf;
    uint32_t expectedLogical, expectedCores;
  };
  // The registers offer 8 logical processors and 4 cores in each case; what varies is whether they
  // may be believed. Without leaf 4 only the core count drops to 1, while without the flag, the
  // vendor or leaf 1 both do.
  const Case cases[] = {
      {"Intel with hyper-threading and leaf 4", true, true, 4, 8, 4},
      {"Intel without leaf 4", true, true, 3, 8, 1},
      {"Intel without hyper-threading", true, false, 4, 1, 1},
      {"other vendor", false, true, 4, 1, 1},
      {"no leaf 1", true, true, 0, 1, 1},
  };
  for (const Case& test : cases) {
    FakeMachine machine;
    machine.intel = test.intel;
    machine.hyperThreading = test.hyperThreading;
    machine.maxLeaf = test.maxLeaf;
    machine.logicalPerPackage = 8;
    machine.coresPerPackage = 4;
    EXPECT_EQ(zyn::IsGenuineIntel(machine), test.intel) << test.machine;
    EXPECT_EQ(zyn::CpuidMaxLeaf(machine), test.maxLeaf) << test.machine;
    EXPECT_EQ(zyn::LogicalPerPackage(machine), test.expectedLogical) << test.machine;
    EXPECT_EQ(zyn::CoresPerPackage(machine), test.expectedCores) << test.machine;
  }
  EXPECT_EQ(zyn::PopCount32(0xFFu), 8u);
  EXPECT_EQ(zyn::PopCount32(0xFFFFFFFFu), 32u);
}

// Runs on the real machine, whose numbers are unknown here, so only their order is checked: no
// more packages than cores and no more cores than logical processors. The fallback of one each
// passes too.
TEST(ProcessorCountTest, ThisMachineCountsAtLeastOneOfEach) {
  uint32_t logical = 0, cores = 0, physical = 0;
  zyn::CountProcessors(logical, cores, physical);
  EXPECT_GE(logical, 1u);
  EXPECT_GE(logical, cores);
  EXPECT_GE(cores, physical);
  EXPECT_GE(physical, 1u);
}

}  // namespace
