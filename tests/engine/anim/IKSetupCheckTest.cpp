/*
 * Runs the IK set-up check over one good record and a table of records with one thing broken each,
 * and compares the result codes. Each case starts from a fresh one-leg writer, may alter the
 * writer's values, has the record written and placed in game-heap memory with its pointers
 * patched, and may then alter the placed record or the size handed to the check. A chain count or
 * size that disagrees with the bytes goes in after placing; the other damage goes in before
 * writing.
 */
#include "engine/anim/ik/IKSetupData.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/memory/MemorySystem.h"
#include "tools/packer/anim/IKSetupWriter.h"

namespace {

using zyn::IKSetupCheck;

constexpr uint32_t kSetupBones = 6;

// A written set-up at its final address.
class PlacedSetup {
 public:
  explicit PlacedSetup(const packer::WrittenIKSetup& written)
      : size_(static_cast<uint32_t>(written.bytes.size())),
        memory_(static_cast<uint8_t*>(zyn::GameHeap().Alloc(written.bytes.size(), zyn::kMemMisc))) {
    memcpy(memory_, written.bytes.data(), written.bytes.size());
    // The base address is passed as 32 bits, so the patched pointers are right only when the block
    // lies in the low 4 GB.
    packer::PlaceIKSetup(memory_, written.pointers, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(memory_)));
  }
  ~PlacedSetup() { zyn::GameHeap().Free(memory_); }
  // The destructor frees memory_, so a copy would free the same block twice.
  PlacedSetup(const PlacedSetup&) = delete;
  PlacedSetup& operator=(const PlacedSetup&) = delete;
  zyn::IKSetupData& Setup() { return *reinterpret_cast<zyn::IKSetupData*>(memory_); }
  uint32_t Size() const { return size_; }

 private:
  uint32_t size_;
  uint8_t* memory_;
};

TEST(IKSetupCheckTest, TheLegPassesAndEachBrokenCountIsRefusedWithItsReason) {
  const struct {
    const char* what;
    // This function and the next may be null, which means no change at that stage.
    std::function<void(packer::IKSetupWriter&)> writer;
    std::function<void(zyn::IKSetupData&, uint32_t&)> placed;
    IKSetupCheck expected;
  } cases[] = {
      {"the leg", nullptr, nullptr, IKSetupCheck::kGood},
      {"too small", nullptr, [](zyn::IKSetupData&, uint32_t& size) { size = 40; }, IKSetupCheck::kTooSmall},
      {"no iterations", [](packer::IKSetupWriter& w) { w.iterations = 0; }, nullptr, IKSetupCheck::kBadIterations},
      {"65 iterations", [](packer::IKSetupWriter& w) { w.iterations = 65; }, nullptr, IKSetupCheck::kBadIterations},
      {"a negative tolerance", [](packer::IKSetupWriter& w) { w.tolerance = -1.0f; }, nullptr,
       IKSetupCheck::kBadIterations},
      {"25 chains", nullptr, [](zyn::IKSetupData& s, uint32_t&) { s.chainCount = 25; }, IKSetupCheck::kTooManyChains},
      {"chains past the record", nullptr, [](zyn::IKSetupData& s, uint32_t&) { s.chainCount = 24; },
       IKSetupCheck::kBlockOutside},
      {"nine joints", [](packer::IKSetupWriter& w) { w.chains[0].joints.resize(9, {2}); }, nullptr,
       IKSetupCheck::kBadJoints},
      {"no joints", [](packer::IKSetupWriter& w) { w.chains[0].joints.clear(); }, nullptr, IKSetupCheck::kBadJoints},
      {"a joint past the skeleton", [](packer::IKSetupWriter& w) { w.chains[0].joints[2].bone = kSetupBones; }, nullptr,
       IKSetupCheck::kBoneOutOfRange},
      {"a chain at bone 0", [](packer::IKSetupWriter& w) { w = packer::IKSetupWriter::Leg(0); }, nullptr,
       IKSetupCheck::kChainAtRoot},
      {"a limit set past the table", [](packer::IKSetupWriter& w) { w.chains[0].limitSet = 1; }, nullptr,
       IKSetupCheck::kBadIndex},
      {"limit kind 6", [](packer::IKSetupWriter& w) { w.limitSets[0][0].kind = 6; }, nullptr,
       IKSetupCheck::kBadLimitKind},
      {"a group naming chain 1", [](packer::IKSetupWriter& w) { w.boneGroups[0].chains = {1}; }, nullptr,
       IKSetupCheck::kBadIndex},
      {"an exclusion naming chain -1", [](packer::IKSetupWriter& w) { w.exclusionGroups[0] = {-1}; }, nullptr,
       IKSetupCheck::kBadIndex},
      {"a speed set past the record", [](packer::IKSetupWriter& w) { w.speedLimitSet = 1000; }, nullptr,
       IKSetupCheck::kBadIndex},
      {"a speed set named without a table",
       [](packer::IKSetupWriter& w) {
         // An index with no table behind it: the check must refuse it without reading a set.
         w.speedLimitSets.clear();
         w.speedLimitSet = 5;
       },
       nullptr, IKSetupCheck::kBadIndex},
      {"a speed entry past the skeleton", [](packer::IKSetupWriter& w) { w.speedLimitSets[0].bones[0].first = 300; },
       nullptr, IKSetupCheck::kBoneOutOfRange},
  };
  // The two chain-count cases show the order of the checks: 25 is over the maximum and is refused
  // as a count, while 24 passes that test and fails because 24 chains do not fit in a record
  // written with one.
  for (const auto& c : cases) {
    packer::IKSetupWriter writer = packer::IKSetupWriter::Leg(1);
    if (c.writer) c.writer(writer);
    PlacedSetup placed(writer.Write());
    // A local copy, so a case can claim 40 bytes while the block keeps its real size.
    uint32_t size = placed.Size();
    if (c.placed) c.placed(placed.Setup(), size);
    const IKSetupCheck check = zyn::CheckIKSetup(&placed.Setup(), size, kSetupBones);
    EXPECT_EQ(check, c.expected) << c.what << ": " << zyn::IKSetupCheckName(check);
  }
}

}  // namespace
