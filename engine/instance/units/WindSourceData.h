#pragma once
// Wind sources as loaded data holds them (unit data, a unit's part records, placed wind
// volumes, effect data): a source of up to 19 nodes, each 180 bytes whose first 44 are
// authored parameters and whose rest the wind system writes while the source is registered.
// Unit data holds its own wind, its parts' winds and its wind volumes in the records below.
//
//   const zyn::WindSourceData* wind = ...;
//   for (uint32_t i = 0; i < wind->nodeCount; ++i) use(wind->nodes.Get()[i]);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// One node of a source: its authored parameters, then the state the wind system writes.
struct WindNodeRecord {
  uint8_t active;   // +0
  uint8_t options;  // +1: bit 0 reverse; a path's angle follows its segments when non-zero
  uint8_t unread2[2];
  float outerRadius;    // +4
  float innerRadius;    // +8
  float intervalB;      // +12, seconds
  float intervalA;      // +16
  float strengthB;      // +20
  float strengthA;      // +24, also the floor
  float angleB;         // +28, degrees
  float angleA;         // +32
  float rippleSpeed;    // +36
  float ripplePeriod;   // +40
  // State written while registered.
  int32_t stateActive;   // +44
  int32_t stateOptions;  // +48
  float stateOuter;      // +52
  float stateInner;      // +56
  float stateIntervalB;  // +60
  float stateIntervalA;  // +64
  float stateStrengthB;  // +68
  float stateStrengthA;  // +72
  float stateAngleB;     // +76
  float stateAngleA;     // +80
  float stateRippleSpeed;  // +84
  uint8_t unread88[48];
  int32_t ticks;          // +136
  int32_t lastClock;      // +140
  int32_t ticksToGust;    // +144
  float strength;         // +148
  float targetStrength;   // +152
  float strengthRate;     // +156
  float angle;            // +160, radians
  float targetAngle;      // +164
  float angleRate;        // +168
  float currentRippleSpeed;   // +172
  float currentRipplePeriod;  // +176
};
static_assert(sizeof(WindNodeRecord) == 180);
static_assert(offsetof(WindNodeRecord, outerRadius) == 4 && offsetof(WindNodeRecord, ripplePeriod) == 40);
static_assert(offsetof(WindNodeRecord, stateActive) == 44 && offsetof(WindNodeRecord, stateIntervalB) == 60);
static_assert(offsetof(WindNodeRecord, stateRippleSpeed) == 84 && offsetof(WindNodeRecord, ticks) == 136);
static_assert(offsetof(WindNodeRecord, strength) == 148 && offsetof(WindNodeRecord, angle) == 160);
static_assert(offsetof(WindNodeRecord, currentRippleSpeed) == 172 && offsetof(WindNodeRecord, currentRipplePeriod) == 176);

struct WindSourceData {
  /// Most nodes one source may have.
  static constexpr uint32_t kMostNodes = 19;
  uint8_t overridesUnitWide;  // +0: where this source acts, unit-wide sources are ignored
  uint8_t overridesUnitPart;  // +1: the same for unit-part sources
  uint8_t unread2[2];
  uint32_t nodeCount;            // +4
  Ptr32<WindNodeRecord> nodes;     // +8
};
static_assert(sizeof(WindSourceData) == 12);
static_assert(offsetof(WindSourceData, nodeCount) == 4 && offsetof(WindSourceData, nodes) == 8);

/// The wind of one part of a unit, felt where the unit's level object places a point in it.
struct UnitPartWind {
  uint32_t partId;
  WindSourceData wind;
};
static_assert(sizeof(UnitPartWind) == 16 && offsetof(UnitPartWind, wind) == 4);

/// A wind volume placed in a unit: a sphere, a path or a ring, with node i at shape point i
/// (unit-local, x y z and a pad word each).
struct UnitWindVolume {
  /// dataType of a volume that holds wind.
  static constexpr uint8_t kWindData = 1;
  /// shape: the wind kinds of placed volumes.
  static constexpr uint8_t kSphere = 1;
  static constexpr uint8_t kPath = 2;
  static constexpr uint8_t kRing = 3;
  /// Floats of a stored shape point: x, y, z and a pad word.
  static constexpr uint32_t kPointFloats = 4;
  uint8_t dataType;  // +0
  uint8_t shape;     // +1
  uint8_t unread2[2];
  WindSourceData wind;           // +4
  uint32_t pointCount;           // +16
  Ptr32<float> points;           // +20 four floats each, moved with the unit's positions
};
static_assert(sizeof(UnitWindVolume) == 24);
static_assert(offsetof(UnitWindVolume, wind) == 4 && offsetof(UnitWindVolume, pointCount) == 16);
static_assert(offsetof(UnitWindVolume, points) == 20);

}  // namespace zyn
