#pragma once
// The per-markup-kind tuning block of the player's tagged record (loaded data): how a jump
// toward a markup of one kind is searched, started and attached. A target record holds one as
// its tuning and one as its jump record.
//
//   const zyn::MarkupKindTuning* t = record.tuning;
//   if ((t->flags & zyn::MarkupKindTuning::kCaseChoosesOffset) != 0) ...

#include <cstddef>
#include <cstdint>

namespace zyn {

struct MarkupKindTuning {
  /// flags: the attach case may choose the attach offset.
  static constexpr uint32_t kCaseChoosesOffset = 1u << 0;
  /// queryFlags.
  static constexpr uint32_t kKeepCurrentTarget = 1u << 1;       ///< do not exclude the current target
  static constexpr uint32_t kExcludeWholeCurrent = 1u << 2;     ///< exclude it at parameter -1
  static constexpr uint32_t kExcludeLastAttached = 1u << 6;
  static constexpr uint32_t kNearZeroGravity = 1u << 7;
  static constexpr uint32_t kExcludeLastWithoutTarget = 1u << 12;
  static constexpr uint32_t kQueryFlagA = 1u << 14;
  static constexpr uint32_t kQueryFlagB = 1u << 15;
  static constexpr uint32_t kPublishMarkupVariables = 1u << 16;
  /// reaimFlags: exclusions on a retry.
  static constexpr uint16_t kRetryExcludesTarget = 1u << 2;
  static constexpr uint16_t kRetryExcludesLastAttached = 1u << 3;
  /// startKind.
  static constexpr uint32_t kStartAtPosition = 0;
  static constexpr uint32_t kStartAtAttachPoint = 1;
  static constexpr uint32_t kStartAtCandidate = 2;

  uint32_t flags;
  float offset[3];          ///< the attach offset; y also scales the attach direction (case 6)
  float searchValue1;
  float searchAngle1;       ///< degrees
  int16_t searchValue2;
  uint16_t unused26;
  uint32_t queryFlags;
  float startHeight;
  float startBackOffset;
  float startSideOffset;
  float retargetTimeFraction;
  float retargetWindow;
  uint16_t queryWords[2];   ///< copied into the query
  uint16_t reaimFlags;
  uint16_t unused58;
  uint32_t searchBlock[4];  ///< the sub-record whose address the query keeps
  int16_t searchAngle2;     ///< degrees
  uint16_t unused78;
  int32_t searchLimit;      ///< negative: the player's default limit
  int16_t startMatrixIndex;
  uint8_t queryByte;
  uint8_t unused87;
  uint32_t startKind;
  float directionBias;
};
static_assert(offsetof(MarkupKindTuning, offset) == 4);
static_assert(offsetof(MarkupKindTuning, searchValue2) == 24);
static_assert(offsetof(MarkupKindTuning, queryFlags) == 28);
static_assert(offsetof(MarkupKindTuning, startHeight) == 32);
static_assert(offsetof(MarkupKindTuning, retargetTimeFraction) == 44);
static_assert(offsetof(MarkupKindTuning, queryWords) == 52);
static_assert(offsetof(MarkupKindTuning, reaimFlags) == 56);
static_assert(offsetof(MarkupKindTuning, searchBlock) == 60);
static_assert(offsetof(MarkupKindTuning, searchAngle2) == 76);
static_assert(offsetof(MarkupKindTuning, searchLimit) == 80);
static_assert(offsetof(MarkupKindTuning, startMatrixIndex) == 84);
static_assert(offsetof(MarkupKindTuning, startKind) == 88);
static_assert(offsetof(MarkupKindTuning, directionBias) == 92);
static_assert(sizeof(MarkupKindTuning) == 96);

}  // namespace zyn
