#pragma once
// Trigger planes and trigger volumes as the world keeps and tests them. They are script
// objects bound to an owner instance; until the script system's trigger bases land, these
// records carry the fields the registries, the links and the tests read, and the script
// side (counted references on instance script objects and on script handle entries) is
// reached through TriggerScriptRefs.
//
//   zyn::TriggerVolume volume;  volume.owner = &gate;  volume.shape = zyn::TriggerVolume::kBox;
//   zyn::RegisterTriggerVolume(&volume);

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct TriggerLink;
struct TriggerListenerList;

/// The script system's counted references: an instance's script object (a trigger link
/// tracks it) and script handle entries (a queued trigger event names them). The least
/// references count nothing.
class TriggerScriptRefs {
 public:
  virtual ~TriggerScriptRefs() = default;
  virtual void RetainInstanceObject(Instance& instance) = 0;
  virtual void ReleaseInstanceObject(Instance& instance) = 0;
  virtual void RetainHandle(uint32_t handle) = 0;
  virtual void ReleaseHandle(uint32_t handle) = 0;
};
ServiceSlot<TriggerScriptRefs>& TriggerScriptRefsSlot();

/// A trigger group a plane or volume lists, with the listeners of that entry (or null).
struct TriggerGroupEntry {
  uint32_t groupKey = 0;
  TriggerListenerList* listeners = nullptr;
};

/// The links of a plane or volume: the instances it tracks.
struct TriggerLinkList {
  TriggerLink* first = nullptr;
};

struct TriggerPlane {
  static constexpr uint32_t kEnabled = 1u << 31;
  static constexpr uint32_t kTestsPlayers = 1u << 30;
  static constexpr uint32_t kAcceptsReplicas = 1u << 29;
  /// The same three in the previous pass (the pass ages them, as it does a volume's).
  static constexpr uint32_t kWasEnabled = 1u << 28;
  static constexpr uint32_t kTestedPlayers = 1u << 27;
  static constexpr uint32_t kAcceptedReplicas = 1u << 26;

  Instance* owner = nullptr;  // its position, previous position and rotation place the plane
  uint32_t flags = 0;
  TriggerLinkList links;
  float halfWidth = 0.0f, halfHeight = 0.0f;  // the rectangle in the owner's frame
  float extraRadius = 0.0f;                   // added to the movement sphere's radius
  uint32_t handle = 0;                        // the script object's handle id
  const TriggerGroupEntry* groups = nullptr;  // the trigger groups it lists
  uint32_t groupCount = 0;
};

struct TriggerVolume {
  /// Shapes.
  static constexpr uint32_t kBox = 1;
  static constexpr uint32_t kSphere = 2;
  /// Flag bits: tests activators and players; members and groups; accepts instances owned
  /// by another peer; the same three in the previous pass; the cached inverse rotations
  /// are those of `rememberedRotation`; counts players that are out of play.
  static constexpr uint32_t kTestsActivators = 1u << 31;
  static constexpr uint32_t kTestsMembers = 1u << 30;
  static constexpr uint32_t kAcceptsForeign = 1u << 29;
  static constexpr uint32_t kTestedActivators = 1u << 28;
  static constexpr uint32_t kTestedMembers = 1u << 27;
  static constexpr uint32_t kAcceptedForeign = 1u << 26;
  static constexpr uint32_t kInverseRotationsValid = 0x2000000u;
  static constexpr uint32_t kCountsOutOfPlay = 1u << 24;
  /// A listener key whose upper half is this names no listeners.
  static constexpr uint32_t kNoListenerHalf = 0xFFFF;

  Instance* owner = nullptr;
  Euler rememberedRotation = {0, 0, 0, kEulerOrderDefault};
  Matrix previousInverseRotation = {};
  Matrix currentInverseRotation = {};
  uint32_t flags = 0;
  TriggerLinkList links;  // its member instances
  uint32_t shape = 0;
  float radius = 0.0f;  // the sphere's radius; the extra radius of the movement sphere
  Vector3 halfExtents = {};
  uint32_t name = 0;    // script symbol of its placement's name; 0: unnamed
  uint32_t handle = 0;  // the script object's handle id
  const TriggerGroupEntry* groups = nullptr;  // the trigger groups it lists
  uint32_t groupCount = 0;
  uint32_t listenerKey = 0xFFFFFFFFu;  // its listener list's key; upper half 0xFFFF: none
};

}  // namespace zyn
