#pragma once
// An object's animation set as it lies in loaded object data: the request table the layered
// player plays rows of, the animation list the requests' ids resolve through, event owners
// with their event lists, and the bone weight tables with their id map. Every pointer is a
// 32-bit word into the same object data; CheckAnimSet proves a set's walks stay inside it.
//
//   const zyn::AnimRequest* row = zyn::RequestAt(set, 3);          // AnimSetAccess.h
//   zyn::AnimSetCheck check = zyn::CheckAnimSet(set, {begin, end}); // AnimSetCheck.h

#include <cstddef>
#include <cstdint>

#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/core/Ptr32.h"
#include "engine/resource/AnimationTable.h"

namespace zyn {

/// One entry of a request's entry list.
struct AnimRequestEntry {
  uint16_t animationId;
  uint8_t fireEvents;
  uint8_t spare;
};
static_assert(sizeof(AnimRequestEntry) == 4);

/// Play modes of a request.
enum AnimPlayMode : uint8_t { kAnimPlayHold = 0, kAnimPlayOnce = 1, kAnimPlayLoop = 2 };

/// Request flag bits.
enum AnimRequestFlagBits : uint8_t { kAnimRequestOwnsEntries = 0x01, kAnimRequestMirrored = 0x80 };

/// What a layer plays: the animations of its channels and how (a row of a set's request table,
/// or built by a caller).
struct AnimRequest {
  uint32_t unread0;
  Ptr32<const uint16_t> ids;                // one animation id per channel
  uint32_t idCount;
  Ptr32<const AnimRequestEntry> entries;    // used instead of the ids when entryCount is not 0
  uint32_t entryCount;
  uint16_t speed;                           // 4.12 fixed point, 4096 = 1.0
  uint8_t playMode;                         // AnimPlayMode
  uint8_t blendMode;
  uint8_t rootMotionMode;
  uint8_t blendInFrames;
  uint8_t startFrame;
  int8_t nextBlendInOverride;               // -1: none
  uint8_t curve;                            // transition curve number, 0 linear
  uint8_t unread29;
  uint8_t unread30;
  int8_t boneWeightTable;                   // -1: none
  uint8_t flags;                            // AnimRequestFlagBits
  uint8_t padding[3];
};
static_assert(sizeof(AnimRequest) == 36);
static_assert(offsetof(AnimRequest, ids) == 4 && offsetof(AnimRequest, entries) == 12);
static_assert(offsetof(AnimRequest, speed) == 20 && offsetof(AnimRequest, boneWeightTable) == 31);

/// Speed 1.0 of a request.
inline constexpr uint16_t kAnimSpeedOne = 4096;

/// The owner data and event list an animation's events are sent with.
struct AnimEventOwner {
  Ptr32<const void> ownerData;
  Ptr32<const uint8_t> events;   // records of 4-byte units ended by flags 0xFFFF; null: none
};
static_assert(sizeof(AnimEventOwner) == 8);

/// Slot of the weight-table id map that names no table.
inline constexpr uint16_t kNoWeightTableSlot = 0xFFFF;

/// The animation set of an object.
struct AnimSetData {
  uint16_t defaultAnimationId;
  uint8_t neverBlend;                          // nonzero: requests of this object never cross-fade
  uint8_t spare;
  uint32_t requestCount;
  Ptr32<const AnimRequest> requests;
  uint32_t animationCount;
  Ptr32<AnimationListRecord> animations;       // eventOwner words point at eventOwners records
  uint32_t eventOwnerCount;
  Ptr32<const AnimEventOwner> eventOwners;
  uint32_t weightTableCount;
  Ptr32<const Ptr32<const BoneWeightRange>> weightTables;
  uint32_t weightIdCount;
  Ptr32<const uint16_t> weightIdMap;           // global table id -> slot of weightTables
  uint32_t programCount;
  Ptr32<const uint8_t> programs;               // AnimProgramEntry rows (AnimProgramVM.h)
  uint32_t regressionCount;
  Ptr32<const uint8_t> regressions;            // regression descriptors (not read by the player)
};
static_assert(sizeof(AnimSetData) == 60);

/// Event record flag fields.
inline constexpr uint16_t kAnimEventListEnd = 0xFFFF;
inline constexpr uint16_t kAnimEventFilterMask = 0x3;
inline constexpr uint16_t kAnimEventDisabled = 0x4;
inline constexpr uint16_t kAnimEventSkipWhenLooped = 0x8;
inline constexpr uint32_t kAnimEventValueShift = 4;
inline constexpr uint16_t kAnimEventValueMask = 0x3F;
inline constexpr uint32_t kAnimEventClassShift = 10;
inline constexpr uint32_t kAnimEventPayloadShift = 12;
/// Bytes of an event record ahead of its payload.
inline constexpr uint32_t kAnimEventHeaderBytes = 8;
inline constexpr uint32_t kAnimEventUnitBytes = 4;

/// Event classes.
enum AnimEventClass : uint8_t { kAnimEventTimed = 0, kAnimEventStarted = 1, kAnimEventStopped = 2, kAnimEventRestarted = 3 };

}  // namespace zyn
