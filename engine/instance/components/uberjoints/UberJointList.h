#pragma once
// The joints that hold an uber composite's sections together: one entry per joint made from
// a definition of the composite's object data, holding its physics joint, its rope and the
// rope's renderable, the records set on it, the ranges switched on for sections, and the
// state of its break thresholds.
//
//   composite->joints.Add(*composite, 2);    // the joint of definition 2, once
//   composite->joints.RunPass(*composite);   // the frame's joint pass

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/instance/components/uberjoints/UberJointParts.h"
#include "engine/instance/components/uberjoints/UberMotorisedJoint.h"

namespace zyn {

class Instance;
class StateReader;
class StateWriter;
class UberObjectComposite;
struct UberJointDefinition;

struct UberJointEntry {
  /// Bit of `flags`: kept out of the saved state and no section wake when broken.
  static constexpr uint8_t kUnsaved = 0x1;
  /// A record index that names no record.
  static constexpr uint16_t kNoRecord = 0xFFFF;

  uint32_t definitionIndex = 0;
  const UberJointDefinition* definition = nullptr;
  uint16_t motorRecord = kNoRecord;
  uint16_t limitRecord = kNoRecord;
  uint16_t profileRecord = kNoRecord;
  std::vector<UberJointRangeKey> rangeKeys;
  UberRope parts;  ///< the physics joint (null for a rope without one), rope and renderable
  /// A motorised joint's target from its section's last track step (run after each physics
  /// step); the joint aims at it during the next.
  UberMotorTarget motorAim;
  bool motorAimed = false;
  uint8_t flags = 0;
  uint8_t linearState = 0;
  uint8_t angularState = 0;
};

/// A rope's end frames and body velocities (nothing when section B is missing or has no
/// body, or when A exists without a body). The other instance, given with two marker bytes
/// other than 255, stands in for section A.
bool RopeEndFrames(const UberObjectComposite& composite, const UberJointDefinition& definition,
                   const Instance* other, const uint8_t markers[2], UberRopeEnds& ends);

class UberJointList {
 public:
  /// The marker byte that names no marker.
  static constexpr uint8_t kNoMarker = 255;

  UberJointList() = default;
  /// Releases every rope and frees every physics joint.
  ~UberJointList();
  UberJointList(const UberJointList&) = delete;
  UberJointList& operator=(const UberJointList&) = delete;

  /// Makes the joint of a definition of the composite's object data, telling the composite
  /// and the two sections; nothing when it is listed already. An other instance given stands
  /// in for section A, its two marker bytes (unless 255) for the marker. False when the
  /// definition does not exist, its sections are gone or the physics refused it.
  bool Add(UberObjectComposite& composite, uint32_t definitionIndex, Instance* other = nullptr,
           uint8_t markerA = kNoMarker, uint8_t markerB = kNoMarker);
  /// The entry made from the definition, or null.
  UberJointEntry* Find(uint32_t definitionIndex);
  /// The list index of the entry made from the definition, -1 when none.
  int32_t IndexOf(uint32_t definitionIndex) const;
  /// Frees the joint of the definition and tells the composite and the sections.
  void Destroy(UberObjectComposite& composite, uint32_t definitionIndex);
  /// A section leaves: the joints that tie it go, and ropes without a physics joint lose
  /// their simulation and renderable.
  void ReleaseSection(UberObjectComposite& composite, int32_t sectionIndex);
  /// The joint-broken callback: the physics world freed one of the list's joints on its own.
  void OnJointBroken(UberObjectComposite& composite, void* joint);

  /// Sets a motor, limit or range-profile record (by its index in the object data's table)
  /// on the joint of the definition and applies it. False without the joint or the record.
  bool SetRecord(UberObjectComposite& composite, uint32_t definitionIndex, UberJointRecordKind kind, uint16_t record);
  /// Switches a motor axis (-1: all of the type's) of the joint at a list index.
  void SetMotorEnabled(uint32_t listIndex, int32_t axis, bool enabled);
  /// Switches a joint range on or off for a section through the composite's rigid body; the
  /// entry's keys follow. False when the range does not apply to the joint's kind.
  bool SetRange(UberObjectComposite& composite, uint32_t definitionIndex, uint8_t key, uint16_t sectionIndex,
                uint16_t rangeIndex, bool enabled);
  /// The range callback: a range's limit reached or left tells the section and the composite.
  void OnRangeReport(UberObjectComposite& composite, uint32_t listIndex, const UberJointRangeKey& key, bool reached,
                     uint32_t value);

  /// The frame's joint pass: thresholds, rope stepping, rope renderables.
  void RunPass(UberObjectComposite& composite);
  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
  /// The entry at a list index, or null past the end.
  const UberJointEntry* At(uint32_t index) const { return index < entries_.size() ? entries_[index].get() : nullptr; }

  /// The joint records, then the coupling states. False when anything did not fit.
  bool Save(StateWriter& writer) const;
  /// Reads the records back, making each joint and restoring its records and keys, then the
  /// coupling states. False on a short stream or a definition the object data does not have.
  bool Load(StateReader& reader, UberObjectComposite& composite);

 private:
  void RunThresholds(UberObjectComposite& composite);
  void StepRopes(UberObjectComposite& composite);
  bool MakeParts(UberObjectComposite& composite, UberJointEntry& entry, Instance* a, Instance* b, Instance* other,
                 const uint8_t markers[2]);
  std::unique_ptr<UberJointEntry> Take(void* joint);
  bool SaveCouplings(StateWriter& writer) const;
  bool LoadCouplings(StateReader& reader);

  std::vector<std::unique_ptr<UberJointEntry>> entries_;
};

}  // namespace zyn
