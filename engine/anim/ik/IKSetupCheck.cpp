/*
 * Validates an IK set-up record against its byte size and the skeleton's bone count before
 * anything relies on its pointers and indices. The header is checked first, then chains, joint
 * limits, groups and the applied speed-limit set, and the first failure is returned. Each block is
 * proven to lie inside the record before its entries are read, so the order of tests within a
 * check matters as much as the tests. Nothing is changed or repaired.
 */
#include <cmath>
#include <initializer_list>

#include "engine/anim/ik/IKSetupData.h"

namespace zyn {

namespace {

constexpr uint32_t kMaxLimitKind = 5;

// The record's address range, kept as integers so that a pointer taken from the data can be
// compared without being dereferenced.
class SetupSpan {
 public:
  SetupSpan(const void* begin, uint32_t bytes)
      : begin_(reinterpret_cast<uintptr_t>(begin)), end_(reinterpret_cast<uintptr_t>(begin) + bytes) {}
  // `count` records of `size` bytes at `at`, 4-aligned, inside the record (none: always true).
  bool Holds(const void* at, uint64_t count, uint64_t size) const {
    // An empty block passes whatever its pointer is, null included, because its entries are never
    // visited.
    if (count == 0) return true;
    const uintptr_t address = reinterpret_cast<uintptr_t>(at);
    // Testing address against end_ first keeps the subtraction from wrapping. With 40 bytes left,
    // one 48-byte joint limit is refused, while a block ending exactly at end_ passes.
    return address % 4 == 0 && address >= begin_ && address <= end_ && count * size <= end_ - address;
  }

 private:
  uintptr_t begin_;
  uintptr_t end_;
};

bool BoneInRange(int32_t bone, uint32_t boneCount) { return bone >= 0 && static_cast<uint32_t>(bone) < boneCount; }

IKSetupCheck CheckChains(const IKSetupData& setup, const SetupSpan& span, uint32_t boneCount) {
  // The count is capped before the table is measured or walked.
  if (setup.chainCount > kMaxIKChains) return IKSetupCheck::kTooManyChains;
  if (!span.Holds(setup.chains.Get(), setup.chainCount, sizeof(IKChainSetup))) return IKSetupCheck::kBlockOutside;
  for (uint32_t c = 0; c < setup.chainCount; ++c) {
    const IKChainSetup& chain = setup.chains.Get()[c];
    if (chain.jointCount == 0 || chain.jointCount > kMaxIKJoints) return IKSetupCheck::kBadJoints;
    if (!span.Holds(chain.joints.Get(), chain.jointCount, sizeof(IKJointSetup))) return IKSetupCheck::kBlockOutside;
    for (uint32_t j = 0; j < chain.jointCount; ++j) {
      if (!BoneInRange(chain.joints.Get()[j].bone, boneCount)) return IKSetupCheck::kBoneOutOfRange;
    }
    // Only the first joint is held to this; a later joint naming bone 0 passes.
    if (chain.joints.Get()[0].bone == 0) return IKSetupCheck::kChainAtRoot;
    // -1 means no limit set. Only the index is compared here, as the limit table itself is
    // examined by CheckLimits afterwards.
    if (chain.limitSet < -1 || chain.limitSet >= static_cast<int32_t>(setup.limitSetCount)) return IKSetupCheck::kBadIndex;
  }
  return IKSetupCheck::kGood;
}

IKSetupCheck CheckLimits(const IKSetupData& setup, const SetupSpan& span, uint32_t boneCount) {
  if (!span.Holds(setup.limitSets.Get(), setup.limitSetCount, sizeof(IKLimitSetSetup))) return IKSetupCheck::kBlockOutside;
  for (uint32_t s = 0; s < setup.limitSetCount; ++s) {
    const IKLimitSetSetup& set = setup.limitSets.Get()[s];
    if (set.count > kMaxIKBones) return IKSetupCheck::kBadIndex;
    if (!span.Holds(set.entries.Get(), set.count, sizeof(IKJointLimit))) return IKSetupCheck::kBlockOutside;
    for (uint32_t e = 0; e < set.count; ++e) {
      const IKJointLimit& limit = set.entries.Get()[e];
      // The 16-bit id widens with its sign, so a negative bone is refused rather than read as a
      // large index.
      if (!BoneInRange(limit.boneId, boneCount)) return IKSetupCheck::kBoneOutOfRange;
      if (limit.kind == 0 || limit.kind > kMaxLimitKind) return IKSetupCheck::kBadLimitKind;
    }
  }
  return IKSetupCheck::kGood;
}

IKSetupCheck CheckGroups(const IKSetupData& setup, const SetupSpan& span, uint32_t boneCount) {
  // CheckChains has already capped the count at 24, so the signed copy is exact. Running this
  // check before that one would lose the guarantee.
  const int32_t chains = static_cast<int32_t>(setup.chainCount);
  if (!span.Holds(setup.boneGroups.Get(), setup.boneGroupCount, sizeof(IKBoneGroup))) return IKSetupCheck::kBlockOutside;
  for (uint32_t g = 0; g < setup.boneGroupCount; ++g) {
    const IKBoneGroup& group = setup.boneGroups.Get()[g];
    if (!BoneInRange(group.bone, boneCount)) return IKSetupCheck::kBoneOutOfRange;
    if (!span.Holds(group.entries.Get(), group.count, sizeof(IKBoneGroupEntry))) return IKSetupCheck::kBlockOutside;
    for (uint32_t e = 0; e < group.count; ++e) {
      // Entries hold signed chain indices: with 3 chains, 0 to 2 pass, and -1 is refused because
      // it has no special meaning here.
      if (group.entries.Get()[e].chain < 0 || group.entries.Get()[e].chain >= chains) return IKSetupCheck::kBadIndex;
    }
  }
  if (!span.Holds(setup.exclusionGroups.Get(), setup.exclusionGroupCount, sizeof(IKExclusionGroup))) {
    return IKSetupCheck::kBlockOutside;
  }
  for (uint32_t g = 0; g < setup.exclusionGroupCount; ++g) {
    const IKExclusionGroup& group = setup.exclusionGroups.Get()[g];
    // Each group points to its own list, so every list needs its own range test besides the one
    // for the table.
    if (!span.Holds(group.chains.Get(), group.count, sizeof(int32_t))) return IKSetupCheck::kBlockOutside;
    for (uint32_t e = 0; e < group.count; ++e) {
      if (group.chains.Get()[e] < 0 || group.chains.Get()[e] >= chains) return IKSetupCheck::kBadIndex;
    }
  }
  return IKSetupCheck::kGood;
}

IKSetupCheck CheckSpeedSet(const IKSetupData& setup, const SetupSpan& span, uint32_t boneCount) {
  // Only the set the set-up applies is read; its table has no count of its own.
  if (setup.speedLimitSet == -1) return IKSetupCheck::kGood;
  // -1 has already returned as no set, so any other negative value is an error.
  if (setup.speedLimitSet < 0) return IKSetupCheck::kBadIndex;
  if (setup.speedLimitSets == nullptr) return IKSetupCheck::kBadIndex;
  // The address is formed as a number first: an index far past the table must not make a pointer.
  const uintptr_t address = setup.speedLimitSets.Word() + static_cast<uintptr_t>(setup.speedLimitSet) * sizeof(IKSpeedLimitSet);
  const auto* set = reinterpret_cast<const IKSpeedLimitSet*>(address);
  // With no table count to compare against, the indexed set itself must lie in the record, which
  // is why a miss is reported as a bad index and not as an outside block.
  if (!span.Holds(set, 1, sizeof(IKSpeedLimitSet))) return IKSetupCheck::kBadIndex;
  if (!span.Holds(set->entries.Get(), set->count, sizeof(IKSpeedLimitEntry))) return IKSetupCheck::kBlockOutside;
  for (uint32_t e = 0; e < set->count; ++e) {
    if (!BoneInRange(set->entries.Get()[e].bone, boneCount)) return IKSetupCheck::kBoneOutOfRange;
  }
  return IKSetupCheck::kGood;
}

}  // namespace

// Returns fixed text for logging, so callers own nothing. The 24 and 8 in the texts repeat
// kMaxIKChains and kMaxIKJoints and must be changed along with them.
const char* IKSetupCheckName(IKSetupCheck check) {
  switch (check) {
    case IKSetupCheck::kGood: return "good";
    case IKSetupCheck::kTooSmall: return "smaller than its header";
    case IKSetupCheck::kBadIterations: return "iterations not 1 to 64, or a bad tolerance";
    case IKSetupCheck::kTooManyChains: return "more than 24 chains";
    case IKSetupCheck::kBlockOutside: return "a block outside the record";
    case IKSetupCheck::kBadJoints: return "a chain with no joints or more than 8";
    case IKSetupCheck::kBoneOutOfRange: return "a bone the skeleton lacks";
    case IKSetupCheck::kChainAtRoot: return "a chain starting at bone 0";
    case IKSetupCheck::kBadIndex: return "an index past its table";
    case IKSetupCheck::kBadLimitKind: return "an unknown joint-limit kind";
  }
  return "?";
}

IKSetupCheck CheckIKSetup(const IKSetupData* setup, uint32_t bytes, uint32_t boneCount) {
  // Must come first: no header field may be read until the record is known to be that long.
  if (bytes < sizeof(IKSetupData)) return IKSetupCheck::kTooSmall;
  // The negated comparison also rejects a NaN tolerance, which would slip through a plain test for
  // below zero; infinity is left to isfinite. A tolerance of exactly 0 is accepted.
  if (setup->iterations == 0 || setup->iterations > kMaxIKIterations || !(setup->tolerance >= 0.0f) ||
      !std::isfinite(setup->tolerance)) {
    return IKSetupCheck::kBadIterations;
  }
  const SetupSpan span(setup, bytes);
  // The sequence is part of the contract, since CheckGroups relies on limits that CheckChains has
  // enforced. A new check joins by matching this signature.
  for (IKSetupCheck (*check)(const IKSetupData&, const SetupSpan&, uint32_t) :
       {&CheckChains, &CheckLimits, &CheckGroups, &CheckSpeedSet}) {
    const IKSetupCheck result = check(*setup, span, boneCount);
    if (result != IKSetupCheck::kGood) return result;
  }
  return IKSetupCheck::kGood;
}

}  // namespace zyn
