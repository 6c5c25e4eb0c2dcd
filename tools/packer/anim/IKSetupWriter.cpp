/*
 * Turns a filled-in IKSetupWriter into one flat byte record whose internal links are offsets from
 * byte 0. Write grows a single buffer: it reserves a block's zeroed descriptors, appends the
 * variable-length entries behind them, then goes back to fill in the descriptors and the header
 * words. RecordBuilder holds that buffer and notes each nonzero link; PlaceIKSetup later uses the
 * notes to turn offsets into addresses. Positions are kept as offsets throughout, since an append
 * may move the buffer. Leg supplies a ready-made setup for Write.
 */
#include "tools/packer/anim/IKSetupWriter.h"

#include <cstring>

#include "tools/packer/archives/ByteAppend.h"

namespace packer {

namespace {

constexpr uint32_t kSetupHeaderBytes = 48;
constexpr uint32_t kChainBytes = 60;
// Header words of the block pointers and their counts.
constexpr uint32_t kChainsWord = 12, kLimitSetsWord = 20, kGroupsWord = 28, kExclusionsWord = 36, kSpeedWord = 44;

class RecordBuilder {
 public:
  RecordBuilder() { written_.bytes.assign(kSetupHeaderBytes, 0); }
  std::vector<uint8_t>& Bytes() { return written_.bytes; }
  uint32_t Size() const { return static_cast<uint32_t>(written_.bytes.size()); }
  void Set32(uint32_t at, uint32_t value) { memcpy(&written_.bytes[at], &value, sizeof value); }
  // A pointer word at `at` to offset `target` (0: none).
  void Point(uint32_t at, uint32_t target) {
    // Offset 0 can stand for none because the header occupies the record's start, so no block or
    // entry list lands there.
    Set32(at, target);
    if (target != 0) written_.pointers.push_back(at);
  }
  WrittenIKSetup Take() { return std::move(written_); }

 private:
  WrittenIKSetup written_;
};

}  // namespace

WrittenIKSetup IKSetupWriter::Write() const {
  RecordBuilder record;
  // The reference stays valid while the vector grows, but a raw pointer into the bytes would not.
  // Take moves the bytes away, so nothing may use it after that.
  std::vector<uint8_t>& out = record.Bytes();
  record.Set32(0, iterations);
  memcpy(&out[4], &tolerance, sizeof tolerance);
  record.Set32(8, static_cast<uint32_t>(speedLimitSet));

  const uint32_t chainsAt = record.Size();
  // The descriptors are reserved in one go so that they stay contiguous and can be indexed by
  // chain. With two chains they fill bytes 48 to 167, and the first joint starts at 168.
  out.resize(out.size() + kChainBytes * chains.size(), 0);
  for (size_t c = 0; c < chains.size(); ++c) {
    const IKChainSource& chain = chains[c];
    const uint32_t at = chainsAt + kChainBytes * static_cast<uint32_t>(c);
    const uint32_t jointsAt = record.Size();
    for (const IKJointSource& joint : chain.joints) {
      Put16(out, joint.bone);
      Put16(out, 0);
      PutFloat(out, joint.stiffness);
      out.push_back(joint.twoBone ? 1 : 0);
      // Pads the joint to 16 bytes: 2 + 2 + 4 + 1 + 7.
      out.resize(out.size() + 7, 0);
    }
    record.Set32(at + 4, chain.id);
    record.Point(at + 8, chain.joints.empty() ? 0 : jointsAt);
    const uint32_t words[] = {static_cast<uint32_t>(chain.joints.size()), chain.solverKind, chain.jointOrder,
                              chain.startMode};
    for (int i = 0; i < 4; ++i) record.Set32(at + 12 + 4 * i, words[i]);
    // Cut to 16 bits first, so -1 is stored as 0x0000FFFF, unlike speedLimitSet in the header,
    // whose -1 fills the whole word.
    record.Set32(at + 28, static_cast<uint16_t>(chain.limitSet));
    const float floats[] = {chain.weight, chain.reachLimit, chain.blendOutTime};
    // Bytes 0 to 3, 44 to 47 and 49 to 59 of the descriptor are not written and keep the zeros of
    // the resize.
    memcpy(&out[at + 32], floats, sizeof floats);
    out[at + 48] = chain.pin ? 1 : 0;
  }
  record.Point(kChainsWord, chains.empty() ? 0 : chainsAt);
  record.Set32(kChainsWord + 4, static_cast<uint32_t>(chains.size()));

  const uint32_t setsAt = record.Size();
  out.resize(out.size() + 8 * limitSets.size(), 0);
  for (size_t s = 0; s < limitSets.size(); ++s) {
    const uint32_t entriesAt = record.Size();
    for (const IKLimitSource& limit : limitSets[s]) {
      Put16(out, static_cast<uint16_t>(limit.bone));
      Put16(out, 0);
      Put32(out, limit.kind);
      for (float a : limit.axis) PutFloat(out, a);
      for (float a : limit.angles) PutFloat(out, a);
      // This word brings the entry to 48 bytes: 4 for the bone and its padding, 4 for the kind, 12
      // for the axis, 24 for the angles and 4 here.
      Put32(out, 0);
    }
    record.Point(setsAt + 8 * static_cast<uint32_t>(s), limitSets[s].empty() ? 0 : entriesAt);
    record.Set32(setsAt + 8 * static_cast<uint32_t>(s) + 4, static_cast<uint32_t>(limitSets[s].size()));
  }
  record.Point(kLimitSetsWord, limitSets.empty() ? 0 : setsAt);
  record.Set32(kLimitSetsWord + 4, static_cast<uint32_t>(limitSets.size()));

  const uint32_t groupsAt = record.Size();
  out.resize(out.size() + 12 * boneGroups.size(), 0);
  for (size_t g = 0; g < boneGroups.size(); ++g) {
    const uint32_t at = groupsAt + 12 * static_cast<uint32_t>(g);
    const uint32_t entriesAt = record.Size();
    for (int32_t chain : boneGroups[g].chains) {
      Put32(out, static_cast<uint32_t>(chain));
      Put32(out, 0);
    }
    record.Set32(at, static_cast<uint16_t>(boneGroups[g].bone));
    record.Point(at + 4, boneGroups[g].chains.empty() ? 0 : entriesAt);
    record.Set32(at + 8, static_cast<uint32_t>(boneGroups[g].chains.size()));
  }
  record.Point(kGroupsWord, boneGroups.empty() ? 0 : groupsAt);
  record.Set32(kGroupsWord + 4, static_cast<uint32_t>(boneGroups.size()));

  const uint32_t exclusionsAt = record.Size();
  out.resize(out.size() + 8 * exclusionGroups.size(), 0);
  for (size_t g = 0; g < exclusionGroups.size(); ++g) {
    const uint32_t entriesAt = record.Size();
    // Entries here are bare 4-byte words, while a bone group's chain entries take 8 bytes with a
    // zero word after each.
    for (int32_t chain : exclusionGroups[g]) Put32(out, static_cast<uint32_t>(chain));
    record.Point(exclusionsAt + 8 * static_cast<uint32_t>(g), exclusionGroups[g].empty() ? 0 : entriesAt);
    record.Set32(exclusionsAt + 8 * static_cast<uint32_t>(g) + 4, static_cast<uint32_t>(exclusionGroups[g].size()));
  }
  record.Point(kExclusionsWord, exclusionGroups.empty() ? 0 : exclusionsAt);
  record.Set32(kExclusionsWord + 4, static_cast<uint32_t>(exclusionGroups.size()));

  const uint32_t speedAt = record.Size();
  out.resize(out.size() + 12 * speedLimitSets.size(), 0);
  for (size_t s = 0; s < speedLimitSets.size(); ++s) {
    const uint32_t at = speedAt + 12 * static_cast<uint32_t>(s);
    const uint32_t entriesAt = record.Size();
    for (const auto& [bone, speed] : speedLimitSets[s].bones) {
      Put16(out, static_cast<uint16_t>(bone));
      Put16(out, 0);
      PutFloat(out, speed);
    }
    memcpy(&out[at], &speedLimitSets[s].maxSpeed, sizeof(float));
    record.Point(at + 4, speedLimitSets[s].bones.empty() ? 0 : entriesAt);
    record.Set32(at + 8, static_cast<uint32_t>(speedLimitSets[s].bones.size()));
  }
  // This pointer is the header's last word (44 of 48 bytes), so the number of speed-limit sets is
  // not recorded; whoever sets speedLimitSet has to keep it within the list.
  record.Point(kSpeedWord, speedLimitSets.empty() ? 0 : speedAt);
  return record.Take();
}

IKSetupWriter IKSetupWriter::Leg(uint16_t first) {
  IKSetupWriter setup;
  IKChainSource chain;
  chain.id = 1;
  chain.joints = {{first, 0.5f, false}, {static_cast<uint16_t>(first + 1), 1.0f, true},
                  {static_cast<uint16_t>(first + 2), 1.0f, false}};
  chain.solverKind = 3;
  chain.limitSet = 0;
  setup.chains.push_back(chain);
  setup.limitSets.push_back({{static_cast<int16_t>(first + 2), 1, {0.0f, 0.0f, 1.0f}, {0, 150, 0, 0, 0, 0}}});
  setup.boneGroups.push_back({static_cast<int16_t>(first), {0}});
  setup.exclusionGroups.push_back({0});
  setup.speedLimitSets.push_back({6.0f, {{static_cast<int16_t>(first + 1), 12.0f}}});
  setup.speedLimitSet = 0;
  return setup;
}

// Meant to run once on a given record, as a second call would add the address again. With address
// 0x1000 a word holding 108 (0x6C) becomes 0x106C, and a zero word stays zero so that an absent
// block still reads as none.
void PlaceIKSetup(uint8_t* record, const std::vector<uint32_t>& pointers, uint32_t address) {
  for (uint32_t offset : pointers) {
    uint32_t word;
    memcpy(&word, record + offset, sizeof word);
    if (word != 0) word += address;
    memcpy(record + offset, &word, sizeof word);
  }
}

}  // namespace packer
