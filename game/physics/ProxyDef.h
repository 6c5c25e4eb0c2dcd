#pragma once
// What object data says about an instance's proxy: its definition (whether it is a root,
// its default attach point, flags, collision class, mass and drive parameters) and the
// attach points that place its capsule relative to the owner. Stored layouts.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct ProxyAttachPoint {
  float eulerDegrees[3];
  float offset[3];
  float length;
  float radius;
  uint32_t marker;         ///< the owner's marker reference word
  uint8_t placeAtMarker;
  uint8_t heightFromRoot;  ///< with placeAtMarker: the height of the owner's root matrix
  uint8_t markerOrientation;
  uint8_t unused;
};
static_assert(sizeof(ProxyAttachPoint) == 40 && offsetof(ProxyAttachPoint, marker) == 32);
static_assert(offsetof(ProxyAttachPoint, markerOrientation) == 38);

struct ProxyDef {
  uint8_t chained;  ///< non-zero: no shape, body or joint of its own; it waits to be chained
  uint8_t unused0[3];
  Ptr32<const ProxyAttachPoint> defaultPoint;
  uint8_t flagBytes[3];        ///< give proxy flags 0x8, 0x100, 0x200
  uint8_t explosionProof;      ///< explosions leave the shape alone
  uint8_t unused1;
  uint8_t useRootDefinition;   ///< chained: the root's parameters
  uint8_t useRootMasks;        ///< chained: the root instance's collide masks
  uint8_t unused2;
  uint8_t collisionClass;
  uint8_t unused3[3];
  float mass;
  float forceBase;
  float proxyFactor;  ///< read by the game's contact handlers
  float speedForce;
  float speedSquaredForce;
  float extraParam;
  int32_t wakeLevel;
};
static_assert(sizeof(ProxyDef) == 48 && offsetof(ProxyDef, defaultPoint) == 4 && offsetof(ProxyDef, mass) == 20);
static_assert(offsetof(ProxyDef, collisionClass) == 16 && offsetof(ProxyDef, wakeLevel) == 44);

}  // namespace zyn
