#pragma once
// The joints that hold an uber composite's sections together: one entry per joint made from
// a definition of the composite's object data, holding its physics joint, the records set
// on it, the ranges switched on for sections, and the state of its break thresholds.
//
//   composite->joints.Add(*composite, 2);       // the joint of definition 2, once
//   composite->joints.RunThresholds(*composite); // the frame's joint pass

#include <cstdint>
#include <memory>
#include <vector>

namespace zyn {

class StateReader;
class StateWriter;
class UberObjectComposite;
struct UberJointDefinition;

/// A joint range switched on for a section.
struct UberJointRangeKey {
  uint8_t key;
  uint16_t section;
  uint16_t range;
  bool operator==(const UberJointRangeKey&) const = default;
};

struct UberJointEntry {
  /// Bit of `flags`: kept out of the saved state.
  static constexpr uint8_t kUnsaved = 0x1;
  /// A record index that names no record.
  static constexpr uint16_t kNoRecord = 0xFFFF;

  uint32_t definitionIndex = 0;
  const UberJointDefinition* definition = nullptr;
  uint16_t motorRecord = kNoRecord;
  uint16_t limitRecord = kNoRecord;
  uint16_t profileRecord = kNoRecord;
  std::vector<UberJointRangeKey> rangeKeys;
  void* joint = nullptr;
  uint8_t flags = 0;
  uint8_t linearState = 0;
  uint8_t angularState = 0;
};

class UberJointList {
 public:
  UberJointList() = default;
  /// Frees every physics joint.
  ~UberJointList();
  UberJointList(const UberJointList&) = delete;
  UberJointList& operator=(const UberJointList&) = delete;

  /// Makes the joint of a definition of the composite's object data, telling the composite
  /// and the two sections; nothing when it is listed already. False when the definition does
  /// not exist, its sections are gone, its kind is not made here or the physics refused it.
  bool Add(UberObjectComposite& composite, uint32_t definitionIndex);
  /// The entry made from the definition, or null.
  UberJointEntry* Find(uint32_t definitionIndex);
  /// Frees the joint of the definition and tells the composite and the sections.
  void Destroy(UberObjectComposite& composite, uint32_t definitionIndex);
  /// Frees the joints whose definition ties the section of the index.
  void ReleaseSection(int32_t sectionIndex);
  /// Fires the threshold events of every joint whose measures crossed a threshold since the
  /// last pass, once each way.
  void RunThresholds(UberObjectComposite& composite);
  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
  /// The entry at a list index, or null past the end.
  const UberJointEntry* At(uint32_t index) const { return index < entries_.size() ? entries_[index].get() : nullptr; }

  /// The joint records: count, then per saved joint its definition, record indexes and range
  /// keys. False when anything did not fit.
  bool Save(StateWriter& writer) const;
  /// Reads the records back, making each joint and restoring its records and keys. False on a
  /// short stream or a definition the object data does not have.
  bool Load(StateReader& reader, UberObjectComposite& composite);

 private:
  std::vector<std::unique_ptr<UberJointEntry>> entries_;
};

}  // namespace zyn
