#pragma once
// A traversal markup that exists only at run time: a line from a point on the owner to an end
// point that level logic, the player or a saved game supplies, optionally fixed to a second,
// moving object. Its markup type comes from the line's slope (the data's slope bands); the
// owner and the attached object may be held together by a joint; when the line goes away two
// loose rope pieces fall from it for a while.
//
//   zyn::DynamicMarkupComponent* line = zyn::CreateDynamicMarkupComponent(slot, id, crate, data);
//   line->Start(end, /*attach=*/cart);   // the markup is made (a rope breaks off an old one)
//   zyn::RunComponentPass(array, zyn::ComponentPass::kUpdate);   // each frame: follows the cart
//   line->Stop();                        // the markup goes, the rope pieces fall
//
// Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "engine/world/markup/MarkupRecords.h"

namespace zyn {

class Instance;
class PhysicsJoint;
struct Markup;

/// One slope band: lines whose slope lies within [minimum, maximum] degrees get the type; a
/// band of -1, -1 matches any slope (stored layout).
struct MarkupSlopeBand {
  static constexpr float kAnyAngle = -1.0f;
  float minimumDegrees;
  float maximumDegrees;
  int8_t markupType;
  uint8_t padding[3];
};
static_assert(sizeof(MarkupSlopeBand) == 12);

/// The dynamic-markup block of the object data (stored layout).
struct DynamicMarkupData {
  static constexpr uint8_t kStartSegment = 1;
  static constexpr uint8_t kStartPrimitive = 2;
  static constexpr uint32_t kJointFlagA = 0x1;  ///< becomes the joint's 0x1
  static constexpr uint32_t kJointFlagB = 0x2;  ///< becomes the joint's 0x1000

  uint32_t startKind;  ///< the low byte: 1 segment, 2 primitive, else by the index's sign
  int16_t startIndex;
  uint16_t padding0;
  float startOffset[3];
  float endOffset[3];
  Ptr32<const MarkupSlopeBand> bands;
  uint32_t bandCount;
  Ptr32<const void> ropeParameters;  ///< null: no rope pieces
  uint8_t makeJoint;
  uint8_t padding1[3];
  uint32_t limitsFlag;
  float limits[6];
  uint32_t jointWord;
  uint8_t jointByte;
  uint8_t padding2[3];
  uint32_t flags;
  uint8_t makeDrawable;
  uint8_t padding3[3];
  uint32_t drawableAsset;
  uint8_t drawableOrientation;
  uint8_t padding4[3];
  float drawableOffset[3];
  float drawableAngles[3];  ///< degrees
  uint8_t markupFlag;       ///< sets markup flag 0x8000000
  uint8_t padding5[3];
  float ropeLifetime;  ///< seconds; 0: no rope pieces
  float ropeLengthFactor;
  float ropeRangeMinimum;
  float ropeRangeMaximum;
  float ropeStiffnessFactor;
  uint32_t ropeEffect;  ///< 0: none
};
static_assert(sizeof(DynamicMarkupData) == 152);
static_assert(offsetof(DynamicMarkupData, bands) == 32);
static_assert(offsetof(DynamicMarkupData, limits) == 52);
static_assert(offsetof(DynamicMarkupData, drawableAngles) == 112);
static_assert(offsetof(DynamicMarkupData, ropeLifetime) == 128);

/// The states of "DynamicMarkupComponentEvent".
enum class DynamicMarkupEvent : uint32_t { kPlayerTook = 0, kPlayerLeft = 1, kMade = 2 };

/// The 12-byte payload of "DynamicMarkupComponentEvent" (pointer-sized here).
struct DynamicMarkupEventPayload {
  Instance* owner;
  Instance* player;
  DynamicMarkupEvent state;
};

class DynamicMarkupComponent final : public ISavableComponent {
 public:
  /// Bytes of the saved state of an active component: the flag, the end vector, the intro id.
  static constexpr uint32_t kSavedActiveBytes = 1 + 16 + 4;
  /// The attached object's intro id of none in the saved state.
  static constexpr int32_t kNoIntroId = -1;

  DynamicMarkupComponent() = default;
  /// Releases the markup, the joint, the drawable and the rope pieces.
  ~DynamicMarkupComponent() override;

  /// Stores the data and the owner, every other field cleared.
  void Init(const DynamicMarkupData* markupData, Instance* ownerInstance);
  /// Makes the line to `endPoint` (a rope breaks off an active one first), attached to the
  /// object when given; returns whether the markup exists.
  bool Start(const Vector3& endPoint, Instance* attach);
  /// Removes the line: the rope pieces fall, the markup and joint go, the drawable is released.
  void Stop();
  void SetEnd(const Vector3& endPoint);
  void AttachTo(Instance* object);
  void NotifyPlayerTook(Instance* player);
  void NotifyPlayerLeft(Instance* player);
  /// The per-frame step: the line follows its ends; the rope pieces age and move.
  void Update(float frames);
  /// The drawable at the end, placed before drawing.
  void UpdateDrawable();
  /// The active flag, then (active) the end relative to the owner and the attached intro id.
  void SaveState(StateWriter& writer) override;
  /// Reads them back; a short stream leaves the component inactive.
  void LoadState(StateReader& reader) override;

  /// The markup type of the line from `a` to `b` by the data's slope bands (0: none matches).
  int8_t ClassifySlope(const Vector3& a, const Vector3& b) const;
  /// The type of a slope of `degrees` (above 90 folds back by 90) by the data's bands.
  static int8_t SlopeType(const DynamicMarkupData* markupData, float degrees);
  /// Moves the line's points by `shift` (the world origin moved).
  void Shift(const Vector3& shift);

  const DynamicMarkupData* data = nullptr;
  Instance* owner = nullptr;
  Markup* markup = nullptr;
  MarkupData block = {};
  struct alignas(16) SegmentPoints {
    MarkupPointBlock header;
    Vector3 points[2];
  } segmentPoints = {};
  Vector3 start = {};
  Vector3 end = {};
  Vector3 endOffset = {};
  InstanceHandle attached = {};
  uint8_t attachedFlag = 0;
  Vector3 localEnd = {};
  uint8_t active = 0;
  void* joint = nullptr;
  void* drawable = nullptr;
  Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  float ropeTimer = 0.0f;  ///< frames
  void* ropes[2] = {nullptr, nullptr};

 private:
  /// The end in the owner's space as last read or written, with the pose it was taken at.
  struct SavedPose {
    Vector3 local;
    Vector3 end;
    Vector3 position;
    Quaternion rotation;
    bool valid;
  };
  /// The end in the owner's space (the saved vector again while nothing moved).
  Vector3 LocalEnd();
  SavedPose savedPose = {};

  void ComputeStart();
  void ComputeOrientation();
  bool CreateMarkup();
  void FreeMarkup();
  void CreateJoint();
  void FreeJoint();
  void SpawnRopes();
  void DestroyRopes();
  uint32_t TypeFlags(int8_t type) const;
  void Send(Instance* player, DynamicMarkupEvent state);
  static void OnJointBroken(void* user, PhysicsJoint* joint);
};

inline constexpr uint32_t kDynamicMarkupComponentCapacity = 60;
using DynamicMarkupComponentStore = SparseArray<DynamicMarkupComponent, kDynamicMarkupComponentCapacity>;
/// "DynamicMarkupComponentArray"; its updater runs each component's Update and UpdateDrawable.
DynamicMarkupComponentStore& DynamicMarkupComponentArray();

/// Birth: null for null data or a full array.
DynamicMarkupComponent* CreateDynamicMarkupComponent(uint32_t slot, uint32_t uniqueId, Instance* owner,
                                                     const DynamicMarkupData* markupData);
DynamicMarkupComponent* FindDynamicMarkupComponent(const Instance* instance);
/// Removal: destroys the slot's component when it has one.
void RemoveDynamicMarkupComponent(uint32_t slot);
/// Every component's points move by `shift`.
void ShiftAllDynamicMarkups(const Vector3& shift);
/// Active lines (the main job's count).
uint32_t CountActiveDynamicMarkups();

}  // namespace zyn
