#pragma once
// One objective record of the game mode's rules as the objective manager reads it: plain
// little-endian bytes, each field read only when the record holds it (a field past the
// record reads as 0), so a short or damaged record can never be read past.
//
//   ObjectiveData primary(bytes, ObjectiveData::kPrimaryBytes);
//   for (uint32_t i = 0; i < primary.SubObjectiveCount(); ++i) Use(primary.SubObjective(i));

#include <cstdint>
#include <string_view>

#include "engine/core/math/Vector.h"

namespace zyn {

enum ObjectiveType : uint32_t {
  kPrimaryObjective = 0,
  kSubObjective = 1,
  kCountedObjective = 2,  ///< counted towards its total, shown on the secondary channel
  kCountedObjectiveAlt = 3,
};

inline bool IsCountedObjective(uint32_t type) { return type == kCountedObjective || type == kCountedObjectiveAlt; }

/// A position on the world map.
struct MapPosition {
  float x;
  float y;
};

class ObjectiveData {
 public:
  /// A record without sub-objectives (the challenge list).
  static constexpr uint32_t kRecordBytes = 68;
  static constexpr uint32_t kSubObjectiveBytes = 92;
  static constexpr uint32_t kPrimaryHeadBytes = 72;
  static constexpr uint32_t kMaxSubObjectives = 16;
  static constexpr uint32_t kPrimaryBytes = kPrimaryHeadBytes + kMaxSubObjectives * kSubObjectiveBytes;
  static_assert(kPrimaryBytes == 1544);
  static constexpr uint32_t kTutorialBytes = 184;
  static constexpr uint32_t kImagePathBytes = 28;

  ObjectiveData() = default;
  ObjectiveData(const uint8_t* bytes, uint32_t size) : bytes_(bytes), size_(bytes != nullptr ? size : 0) {}

  uint32_t Type() const { return Word(kTypeAt); }
  bool HasSubObjectives() const { return Byte(kHasSubObjectivesAt) != 0; }
  uint32_t Id() const { return Word(kIdAt); }
  uint16_t TitleId() const { return Half(kTitleAt); }
  uint16_t DescriptionId() const { return Half(kDescriptionAt); }
  /// The inline image path, up to its first zero or the end of its field.
  std::string_view ImagePath() const;
  uint32_t TotalCount() const { return Word(kTotalAt); }
  uint16_t CountTextId() const { return Half(kCountTextAt); }
  uint16_t CompletionTextId() const { return Half(kCompletionTextAt); }
  /// The experience given for each advance that leaves it short of its total.
  int32_t StepAward() const { return static_cast<int32_t>(Word(kStepAwardAt)); }
  /// The experience given when it is completed.
  int32_t CompletionAward() const { return static_cast<int32_t>(Word(kCompletionAwardAt)); }
  bool Hidden() const { return Byte(kHiddenAt) != 0; }
  bool Listed() const { return (Byte(kListedAt) & kListedBit) != 0; }
  /// Its progress belongs to the campaign's save: a change waits for the save system and marks
  /// the campaign changed, and its awards count in the campaign's statistics.
  bool SavesProgress() const { return (Byte(kListedAt) & kSavesProgressBit) != 0; }
  uint16_t UnitId() const { return Half(kUnitAt); }
  Vector3 WorldPosition() const;
  MapPosition Map() const { return {Float(kMapAt), Float(kMapAt + 4)}; }
  bool AutoStart() const { return Byte(kAutoStartAt) != 0; }

  /// The inline sub-objectives a primary record holds: its count, at most 16 and at most
  /// what the record's bytes hold (a larger count is logged).
  uint32_t SubObjectiveCount() const;
  ObjectiveData SubObjective(uint32_t index) const;

  /// A tutorial's extra target and record, null while its flag is clear.
  const uint8_t* ExtraTarget() const { return HasExtra() ? bytes_ + kExtraTargetAt : nullptr; }
  const uint8_t* ExtraRecord() const { return HasExtra() ? bytes_ + kExtraRecordAt : nullptr; }

  // Where each field lies (the packer writes records by them).
  static constexpr uint32_t kTypeAt = 0, kHasSubObjectivesAt = 4, kIdAt = 8, kTitleAt = 12, kDescriptionAt = 14,
                            kImagePathAt = 16, kTotalAt = 44, kCountTextAt = 48, kStepAwardAt = 52,
                            kCompletionTextAt = 56, kCompletionAwardAt = 60,
                            kHiddenAt = 64, kListedAt = 65, kUnitAt = 66, kWorldAt = 68, kSubCountAt = 68,
                            kMapAt = 80, kAutoStartAt = 88, kExtraFlagAt = 90, kExtraTargetAt = 92,
                            kExtraRecordAt = 144;
  /// The bits of the byte at kListedAt: listed, and (a chosen place, as no record field was
  /// free in the shortest record) its progress is saved.
  static constexpr uint8_t kListedBit = 1u << 0, kSavesProgressBit = 1u << 1;

 private:

  /// How many sub-objective records fit: 16, or fewer in a record cut short.
  uint32_t SubObjectiveRoom() const;
  bool HasExtra() const { return size_ >= kTutorialBytes && Byte(kExtraFlagAt) != 0; }
  uint8_t Byte(uint32_t at) const { return at < size_ ? bytes_[at] : 0; }
  uint16_t Half(uint32_t at) const;
  uint32_t Word(uint32_t at) const;
  float Float(uint32_t at) const;

  const uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
};

/// The objective records of a game mode's rules: plain arrays, each of its list's record size
/// (primaries and second primaries kPrimaryBytes, challenges kRecordBytes, tutorials
/// kTutorialBytes).
struct ObjectiveRecordList {
  const uint8_t* records;
  uint32_t count;
};
struct GameRulesObjectives {
  ObjectiveRecordList primaries;
  ObjectiveRecordList challenges;
  ObjectiveRecordList secondPrimaries;
  ObjectiveRecordList tutorials;
};

}  // namespace zyn
