#pragma once
// A unit's navigation data as its data stores it (the project's own place for it, reached
// from `UnitContents::navigation`): up to two planner mesh images, each behind a word with
// its length (0: absent), the link markups (places agents pass between by a navigation link)
// and the obstacle markups (boxes cut out of the walkable surface). The unit check tests
// every count, pointer, point block, layer list and object index before navigation reads them.
//
//   const zyn::UnitNavigationData* nav = contents->navigation.Get();
//   const zyn::LinkMarkupRecord& link = *nav->links.Get()[i];

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// A point of a link markup (36 bytes).
struct LinkMarkupPoint {
  float x, y, z;            // +0
  uint32_t word12;          // +12
  uint32_t words16[3];      // +16 0 in run-time records
  uint32_t word28;          // +28
  uint8_t departure;        // +32 non-zero: a link may start here
  uint8_t reserved33[3];
};
static_assert(sizeof(LinkMarkupPoint) == 36 && offsetof(LinkMarkupPoint, departure) == 32);

/// A link markup (160 bytes), in the unit data or made at run time from a template.
struct LinkMarkupRecord {
  static constexpr uint8_t kKindPlain = 0;
  static constexpr uint8_t kKindJump = 1;
  static constexpr uint8_t kKindObjects = 3;
  static constexpr int32_t kNoObject = -1;
  static constexpr int32_t kMinPoints = 2;
  static constexpr int32_t kMaxPoints = 4;

  float placement[16];              // +0 row-vector matrix applied to the points
  uint8_t kind;                     // +64 0, 1 or 3
  uint8_t byte65;
  uint16_t symbol;                  // +66 interned name id
  uint32_t word68;
  uint8_t classSwitches[16];        // +72 each 0 or 1
  int32_t firstObject;              // +88 -1: none
  int32_t secondObject;             // +92 -1: none
  uint8_t jumpDirectionMode;        // +96 kind 1
  uint8_t objectsDirectionMode;     // +97 kind 3
  uint8_t reserved98[2];
  uint32_t word100;
  float distanceA;                  // +104
  float distanceB;                  // +108
  float distanceC;                  // +112
  float penaltyMult;                // +116
  Ptr32<int32_t> objects;           // +120 kind 3: object indices
  int32_t objectCount;              // +124
  uint32_t word128;
  uint8_t byte132, byte133;
  uint8_t reserved134[2];
  int32_t pointCount;               // +136 2 to 4
  uint8_t traversalCheck;           // +140
  uint8_t reserved141[3];
  uint32_t word144;
  int32_t part;                     // +148 -1: the unit itself
  Ptr32<LinkMarkupPoint> points;    // +152
  uint32_t word156;
};
static_assert(sizeof(LinkMarkupRecord) == 160 && offsetof(LinkMarkupRecord, kind) == 64);
static_assert(offsetof(LinkMarkupRecord, classSwitches) == 72 && offsetof(LinkMarkupRecord, firstObject) == 88);
static_assert(offsetof(LinkMarkupRecord, jumpDirectionMode) == 96 && offsetof(LinkMarkupRecord, distanceA) == 104);
static_assert(offsetof(LinkMarkupRecord, penaltyMult) == 116 && offsetof(LinkMarkupRecord, objects) == 120);
static_assert(offsetof(LinkMarkupRecord, pointCount) == 136 && offsetof(LinkMarkupRecord, traversalCheck) == 140);
static_assert(offsetof(LinkMarkupRecord, part) == 148 && offsetof(LinkMarkupRecord, points) == 152);

/// An obstacle markup (112 bytes).
struct ObstacleMarkupRecord {
  static constexpr uint8_t kEnabledAtStart = 0x1;

  float placement[16];              // +0 relative to the unit origin
  float halfExtents[3];             // +64
  int32_t part;                     // +76 -1: the unit itself
  uint8_t flags;                    // +80
  uint8_t reserved81[3];
  float penaltyMult;                // +84
  int32_t layerCount;               // +88
  Ptr32<int32_t> layers;            // +92 planner layer indices
  uint8_t classSwitches[16];        // +96
};
static_assert(sizeof(ObstacleMarkupRecord) == 112 && offsetof(ObstacleMarkupRecord, part) == 76);
static_assert(offsetof(ObstacleMarkupRecord, flags) == 80 && offsetof(ObstacleMarkupRecord, layerCount) == 88);
static_assert(offsetof(ObstacleMarkupRecord, layers) == 92 && offsetof(ObstacleMarkupRecord, classSwitches) == 96);

/// The unit's navigation block (24 bytes).
struct UnitNavigationData {
  static constexpr uint32_t kMeshBlocks = 2;

  Ptr32<uint32_t> meshes[kMeshBlocks];          // +0 first word the image's bytes (0: absent), the image after it
  uint32_t linkCount;                           // +8
  Ptr32<Ptr32<LinkMarkupRecord>> links;         // +12
  uint32_t obstacleCount;                       // +16
  Ptr32<ObstacleMarkupRecord> obstacles;        // +20
};
static_assert(sizeof(UnitNavigationData) == 24 && offsetof(UnitNavigationData, linkCount) == 8);
static_assert(offsetof(UnitNavigationData, obstacleCount) == 16 && offsetof(UnitNavigationData, obstacles) == 20);

}  // namespace zyn
