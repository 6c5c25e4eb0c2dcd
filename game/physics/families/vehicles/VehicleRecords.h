#pragma once
// The object data of a drivable vehicle (family 29), read through a checked reader that
// refuses short or broken data and leaves its output untouched. The impact record and the
// surface entries are loaded data the record points at.
//
//   zyn::VehicleFamilyData data;
//   const char* why = nullptr;
//   if (!zyn::ReadVehicleFamilyData(bytes, &data, &why)) Log("vehicle: %s", why);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

inline constexpr uint32_t kVehicleFamily = 29;
/// The most surface entries a vehicle's data may list.
inline constexpr uint32_t kMaxVehicleSurfaces = 64;
/// An animation id that starts nothing.
inline constexpr uint8_t kNoVehicleAnimation = 255;
/// A bone index that names no bone.
inline constexpr int16_t kNoVehicleBone = 255;

/// The side-impact values of a vehicle.
struct VehicleImpactRecord {
  uint8_t reserved00[44];
  float contactPointScale;  ///< +44 side contacts move towards the body by it
  uint8_t reserved48[12];
  float sideImpactAngle;    ///< +60 degrees: contacts with a normal this near flat are side contacts
};
static_assert(sizeof(VehicleImpactRecord) == 64 && offsetof(VehicleImpactRecord, sideImpactAngle) == 60);

/// A surface entry: the values handed to the vehicle for one contact surface.
struct VehicleSurfaceEntry {
  uint8_t values[80];
  Ptr32<const void> surface;  ///< +80 null: the default entry
};
static_assert(sizeof(VehicleSurfaceEntry) == 84);

struct VehicleFamilyData {
  ObjectFamilyTag head;
  uint16_t reserved06;
  uint32_t vehicleType;           ///< +8 1: a handlebar, the vehicle's own wheel threshold and surfaces
  uint32_t reserved12;
  Ptr32<const VehicleImpactRecord> impact;  ///< +16
  uint32_t query86Answer;         ///< +20
  float crashDamageFactor;        ///< +24
  float crashDamageThreshold;     ///< +28 mph
  float ramFactor;                ///< +32 modes other than 13 and 14
  float ramThreshold;             ///< +36 mph
  float ramFactor13;              ///< +40
  float ramThreshold13;           ///< +44
  float ramFactor14;              ///< +48
  float ramThreshold14;           ///< +52
  float crashThreshold;           ///< +56 mph
  float crashRestitution;         ///< +60
  float crashUpwardImpulse;       ///< +64
  uint8_t reserved68[10];
  uint8_t enterAnimation;         ///< +78
  uint8_t leaveAnimation;         ///< +79
  uint8_t parkAnimation;          ///< +80
  uint8_t reserved81;
  uint8_t rideAnimation;          ///< +82
  uint8_t reserved83[3];
  uint8_t seventhAnimation;       ///< +86 (a bike's landing)
  uint8_t reserved87[2];
  uint8_t donutAnimation;         ///< +89 a bike's anchored donut
  uint8_t takeoffAnimation;       ///< +90 a bike leaving the ground
  uint8_t slideAnimation;         ///< +91 a bike's slide
  uint8_t reserved92[8];
  uint8_t bumps;                  ///< +100
  uint8_t reserved101[3];
  uint32_t surfaceValue;          ///< +104
  uint32_t surfaceCount;          ///< +108
  uint32_t impactReaction;        ///< +112
  int16_t ramMinimum;             ///< +116
  int16_t ramMaximum;             ///< +118
  float ramScale;                 ///< +120
  uint16_t ramHitCount;           ///< +124
  uint16_t reserved126;
  float ramDeflection;            ///< +128 degrees
  uint8_t reserved132[28];
  int16_t handlebarBone;          ///< +160
  int16_t axisBone;               ///< +162
  uint8_t reserved164[12];
  Ptr32<const VehicleSurfaceEntry> surfaces;  ///< +176
};
static_assert(sizeof(VehicleFamilyData) == 180);
static_assert(offsetof(VehicleFamilyData, impact) == 16 && offsetof(VehicleFamilyData, crashDamageFactor) == 24);
static_assert(offsetof(VehicleFamilyData, ramFactor13) == 40 && offsetof(VehicleFamilyData, crashThreshold) == 56);
static_assert(offsetof(VehicleFamilyData, crashUpwardImpulse) == 64 && offsetof(VehicleFamilyData, enterAnimation) == 78);
static_assert(offsetof(VehicleFamilyData, rideAnimation) == 82 && offsetof(VehicleFamilyData, seventhAnimation) == 86);
static_assert(offsetof(VehicleFamilyData, donutAnimation) == 89 && offsetof(VehicleFamilyData, slideAnimation) == 91);
static_assert(offsetof(VehicleFamilyData, bumps) == 100 && offsetof(VehicleFamilyData, surfaceValue) == 104);
static_assert(offsetof(VehicleFamilyData, impactReaction) == 112 && offsetof(VehicleFamilyData, ramMinimum) == 116);
static_assert(offsetof(VehicleFamilyData, ramScale) == 120 && offsetof(VehicleFamilyData, ramHitCount) == 124);
static_assert(offsetof(VehicleFamilyData, ramDeflection) == 128 && offsetof(VehicleFamilyData, handlebarBone) == 160);
static_assert(offsetof(VehicleFamilyData, surfaces) == 176);

/// The record at the start of `bytes`: false (out untouched) for fewer than 180 bytes, a record
/// of another family, a value that is not finite, more than 64 surface entries or entries
/// without their list; *why says which.
bool ReadVehicleFamilyData(std::span<const std::byte> bytes, VehicleFamilyData* out, const char** why);

}  // namespace zyn
