#pragma once
// Short-lived lights that follow an instance (muzzle flashes, torches, effect lights): a
// table of at most 128 entries, all in use from 0 to the count. Each has a fade in, a
// lifetime, a fade out and a priority by which a full table evicts its least important
// entry. Each entry's light is a record registered with the world light manager.
//
//   zyn::DynamicLight* flash = zyn::CreateDynamicLight(gun, -127, 5, 10, false, nullptr);
//   zyn::UpdateDynamicLights();                          // each in-game frame
//   zyn::RemoveInstanceDynamicLights(gun, -1);           // at the instance's removal

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/world/lights/LightGroups.h"

namespace zyn {

class Instance;
struct LightRecord;

/// One key of a flicker table.
struct FlickerKey {
  uint8_t colour[3];
  float intensity;
};
struct FlickerTable {
  const FlickerKey* keys;
  uint32_t count;
};

struct DynamicLight {
  /// Bits of `flags`.
  static constexpr uint8_t kInUse = 0x1;
  static constexpr uint8_t kRadiusChanged = 0x2;
  /// Placed by the effect that made it each frame: following leaves its position alone.
  static constexpr uint8_t kPlacedByEffect = 0x4;
  /// `timeLeft` of a light without a limit.
  static constexpr int32_t kNoLimit = -1;
  /// `attachment` that follows the instance's position (other negatives are markers -n).
  static constexpr int16_t kAtPosition = -127;
  /// `lightId` that matches every light in the searches.
  static constexpr int16_t kAnyId = -1;

  Instance* followed;
  Instance* creator;
  int32_t elapsed;
  int32_t timeLeft;
  int8_t priority;
  int16_t attachment;
  int16_t lightId;
  int32_t fadeIn;
  int32_t fadeOut;
  float intensityScale;
  uint32_t serial;
  int32_t slot;
  uint8_t flags;

  /// The light's record in the manager; null when the entry is not in use or has none.
  LightRecord* Record() const;
  /// The light's position from the followed instance's (w kept).
  void SetPosition();
  /// The light's position at a world point (w kept).
  void SetWorldPosition(const Vector3& position);
  /// The light's rotation from a direction and the world up.
  void SetDirection(const Vector3& direction);
  void SetColour(uint8_t red, uint8_t green, uint8_t blue);
  void SetColour(const Vector4& colour);
  /// Writes the radius; marks the entry only when it changed.
  void SetRadius(float radius);
  /// The intensity scale, and the record's intensity at the current fade.
  void SetIntensity(float scale);
  /// Only groups 0-17.
  void SetGroup(uint32_t group);
  /// Places the light on the followed instance by its attachment.
  void Follow();
  /// Stops following; the light fades out over `fadeOutTime`, or goes at once.
  void LetGo(int32_t fadeOutTime, bool immediate);
  /// Colour and intensity from a keyframe table at time x 1/4096.
  void AnimateFlicker(const FlickerTable& table, int32_t time);
  /// The fade of the entry's current times.
  float CurrentFade() const;
};

/// What dynamic lights need of other subsystems: the marker and bone matrices of the
/// followed instance, and the effects system's frame step. The least parts have no
/// matrices (the light stays at the instance's position) and step by 1.
class DynamicLightParts {
 public:
  virtual ~DynamicLightParts() = default;
  /// The matrix of marker -attachment (negative) or bone `attachment`; false when none.
  virtual bool AttachmentMatrix(Instance& instance, int16_t attachment, Matrix& out) = 0;
  /// The effects system's integer frame step.
  virtual int32_t FrameStep() = 0;
  /// The matrix of the marker a placed light follows on the instance (on its uber part `part`
  /// for an uber object); false when there is none.
  virtual bool FollowedMarkerMatrix(Instance& instance, uint16_t part, const uint8_t (&marker)[6], Matrix& out) = 0;
  /// The cell group of the instance's spatial entry, or null.
  virtual void* InstanceCellGroup(Instance& instance) = 0;
};
ServiceSlot<DynamicLightParts>& DynamicLightPartsSlot();

inline constexpr uint32_t kDynamicLightCapacity = 128;

/// Makes a light following `owner`; null when the table is full of lights of no lower
/// priority. `parameters` (632 bytes, may be null) fill the record from its disabled byte on.
DynamicLight* CreateDynamicLight(Instance* owner, int16_t attachment, int8_t priority, int32_t lifetime,
                                 bool startsDark, const uint8_t* parameters);
/// The first in-use entry the instance is followed by with that id (any for -1).
DynamicLight* FindInstanceDynamicLight(const Instance* instance, int16_t lightId);
DynamicLight* FindDynamicLightBySerial(uint32_t serial);
/// Releases every entry followed or created by the instance with that id (any for -1).
void RemoveInstanceDynamicLights(const Instance* instance, int16_t lightId);
void ClearDynamicLights();
/// Forgets every entry without releasing its slot (start-up of the instance system).
void ResetDynamicLightTable();
/// Steps every entry; one that ends is replaced by the last, which is stepped next.
void UpdateDynamicLights();
/// Steps one entry; false when it ended and was released.
bool UpdateDynamicLight(DynamicLight& entry);
/// Moves every in-use light by the origin shift.
void ShiftDynamicLights(const Vector3& offset);
uint32_t GetDynamicLightCount();
/// Entry `index` of the table.
DynamicLight& GetDynamicLight(uint32_t index);

}  // namespace zyn
