#pragma once
// Water volumes (object family 33): placed volumes whose surface rises and falls towards a
// target, whose water can flow between two markers of their unit, and whose surface carries
// waves. Each owns a WaterVolume record in WaterVolumeArray, found by the owner's handle.
//
//   zyn::InitWaterVolumeArray();                        // instance-system start-up
//   zyn::WaterVolume* volume = zyn::AddWaterVolume(pool, baseHeight);   // the family's birth
//   zyn::SetUpWaterVolume(pool);                        // then the placement's data
//   zyn::Vector3 push = volume->ComputeForce(swimmerPosition, zyn::WaterVolumeUnitOrigin(*volume));

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "game/physics/families/water/WaterCurrentRecords.h"
#include "game/physics/families/water/WaterVolumeRecords.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kWaterVolumeFamily = 33;

struct WaterVolume final : public ISavableComponent {
  WaterVolumeData data{};   ///< a copy of the placement's water data
  Instance* owner = nullptr;
  float baseHeight = 0.0f;  ///< reference height, set when the record is made
  float level2 = 0.0f;      ///< follows relocations
  /// The top of the range level scripts move the surface in (the base is its bottom): the
  /// level the volume was placed with.
  float topLevel = 0.0f;
  float level = 0.0f;       ///< current surface height
  float targetLevel = 0.0f;
  float levelRate = 0.0f;   ///< signed change of the level per second
  int16_t currentFrom = 0;  ///< marker ids (0 or below: none)
  int16_t currentTo = 0;
  float currentStrength = 0.0f;
  float currentRadius = 0.0f;
  float waveScale = 0.0f;
  float waveFrequency = 0.0f;  ///< 60 pi / period, 0 without a period
  float waveValue = 0.0f;
  uint8_t waveFlag = 0;
  Vector3 currentPointA{};
  Vector3 currentPointB{};
  void* surfaceBody = nullptr;  ///< the surface's physics record (the floating-body code's)
  uint32_t surfaceWord = 0;
  uint16_t surfaceValue = 0;
  int16_t electrifyState = 0;
  float electrifyValue = 0.0f;
  uint16_t placementWord = 0;
  int16_t dirty = -1;  ///< 0 after every change made by a message
  uint8_t noLevel = 0;
  uint8_t counted = 0;
  // Floating bodies: the definition's buoyancy (x 0.001) and drags, the flow's scale, how
  // long the level has been still (-1 before the first frame; the bodies in a volume whose
  // level moved less than 150 frames ago are kept awake), the waves' last push, and the box
  // bodies are gathered from (half extents 0: none, no body floats).
  float buoyancy = 0.0f;
  float firstDrag = 0.0f;
  float secondDrag = 0.0f;
  float flowScale = 1.0f;
  int16_t quietFrames = -1;
  Vector3 wavePush{};
  Vector3 boxCentre{};
  Vector3 boxHalfExtents{};
  /// The current curves of the family record (none when it holds no tables).
  WaterCurrentSet currents;

  /// The sum of the flows of the indexed active currents at `position`, taken in the unit
  /// whose origin is `origin`; zero without currents.
  Vector3 FlowAt(const Vector3& position, const Vector3& origin) const;
  /// The push at `position`: the anchors' attraction when the volume has one, else the flow
  /// of its currents when its data says it has currents. A point on an anchor, where the
  /// attraction has no direction, feels none.
  Vector3 ComputeForce(const Vector3& position, const Vector3& origin) const;
};

using WaterVolumeStore = SparseArray<WaterVolume, 50>;
WaterVolumeStore& WaterVolumeArray();
/// Start-up: the array (named "WaterVolumeArray") emptied, no water jobs, the job slots clear.
void InitWaterVolumeArray();
/// Volumes counted among the flagged ones (water data +66 bit 2).
uint32_t FlaggedWaterVolumeCount();
/// The family's teardown of a counted volume.
void UncountWaterVolume(WaterVolume& volume);

/// The family's birth: the owner's record with its base height; null when the array is full.
WaterVolume* AddWaterVolume(Instance& owner, float baseHeight);
/// The owner's record, or null.
WaterVolume* FindWaterVolume(const Instance* owner);
/// Removes the owner's record (nothing without one).
void RemoveWaterVolume(Instance& owner);

/// The birth's set-up from the placement's water data; false (the record as it was) when the
/// instance has no record or no readable water data.
bool SetUpWaterVolume(Instance& instance);
/// currentPointA and currentPointB from the markers of the owner's unit (the last match wins).
void ResolveCurrentPoints(WaterVolume& volume);

/// The messages that move a volume's level and its current, and their payloads.
inline constexpr EventId kWaterChangeLevel = MakeEventId("evObjectWaterChangeLevel");
inline constexpr EventId kWaterChangeCurrent = MakeEventId("evObjectWaterChangeCurrent");
static_assert(kWaterChangeLevel == 0xBA8175B6u && kWaterChangeCurrent == 0xDF8B165Du);
struct WaterLevelChangeMessage {
  int32_t mode = 0;  ///< WaterLevelMode
  int32_t value = 0;
  int32_t speed = 0;
};
/// Marker ids the current runs between and its strength; a negative field is kept.
struct WaterCurrentChangeMessage {
  int16_t from = -1;
  int16_t to = -1;
  int32_t strength = -1;
};
static_assert(sizeof(WaterLevelChangeMessage) == 12 && sizeof(WaterCurrentChangeMessage) == 8);

/// Ids of the level-change modes.
enum class WaterLevelMode : int32_t { kAbsolute = 1, kAboveBase = 2, kMarker = 3, kBy = 4 };
/// evObjectWaterChangeLevel: the target by mode, then the rate towards it.
void ChangeWaterLevel(WaterVolume& volume, int32_t mode, int32_t value, int32_t speed);
/// evControlSaveData: false (nothing changed) unless the data is a whole 28-byte saved state.
bool RestoreWaterVolume(WaterVolume& volume, const void* data, uint32_t bytes);

/// The family's message handler (unknown ids go to the default dispatch).
void WaterVolumeMessage(Instance* instance, uint32_t messageId, const void* data);
/// The family's query routine.
uintptr_t WaterVolumeQuery(Instance* instance, uint32_t queryId);

/// The origin of the stream unit the volume's owner is in (zero without an owner, a loaded
/// unit or an origin): the frame its currents are laid out in.
Vector3 WaterVolumeUnitOrigin(const WaterVolume& volume);

/// The swimmer's object-data int16 at byte 748 when the volume's data +96 bit 0 is set, else at
/// 750, as a float; 0 when the swimmer's object data is too short to hold it.
float GetSwimParameter(Instance& swimmer, Instance& volumeInstance);

/// The global wave clock, in seconds; ResetWaveClock sets it to 0 (game start-up).
float& WaveClock();
void ResetWaveClock();

}  // namespace zyn
