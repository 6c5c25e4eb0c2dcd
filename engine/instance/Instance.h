#pragma once
// Instances: the live game objects that events are addressed to. For now the fields the
// engine core reads of them: the intro they were born from (its id and placement), their
// object data, position and rotation, stream unit, their model's bone swap table and
// their own message handler.
//
//   zyn::Instance door;
//   door.introUniqueId = 1234;
//   door.objectData = &doorObject;                 // flag bit 3: any-instance listeners hear it
//   zyn::GetInstanceTable().Add(door);             // slot and serial: its handle
//   zyn::Instance::SendMessage(&door, id, data);   // to its message handler
//
// Its owner words for instance-scope variables are {slot index, serial}.

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class VariableTable;

/// The object data of an instance's object.
struct ObjectData {
  static constexpr uint8_t kAnyInstanceListeners = 1u << 3;
  /// Bits of flagWord: the player layer tracks instances of the object; the game's
  /// instance-object query answers true.
  static constexpr uint32_t kPlayerTracked = 0x8;
  static constexpr uint32_t kInstanceObjectFlag = 0x10;
  uint8_t flags = 0;
  uint32_t objectId = 0;
  uint32_t flagWord = 0;
  const void* outfit = nullptr;  ///< the object's outfit data, null for none
  uint16_t objectType = 0;       ///< the object definition's type number
};

/// The placement an instance was born from: the intro component's placement data.
struct IntroPlacement {
  /// Bits of `flags`: the owning player carries a markup of its own.
  static constexpr uint32_t kCarriesPlayerMarkup = 0x1;
  Vector3 position = {};
  Euler rotation = {0, 0, 0, kEulerOrderDefault};
  uint32_t flags = 0;
};

/// The stream component: the unit that placed the instance and the unit it is in now.
struct StreamComponent {
  uint16_t placementUnitId = 0;
  uint16_t currentUnitId = 0;
};

/// The model an instance draws with.
struct InstanceModel {
  const uint8_t* boneSwapTable = nullptr;  // triples {A, B, length}, ended by length 0
};

class Instance {
 public:
  /// The object component's handler of messages sent to the instance.
  using MessageHandler = void (*)(Instance& instance, uint32_t messageId, const void* data);

  Instance() = default;
  /// Frees the named-value table.
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  /// Hands a message to the instance's handler, unless it is queued for removal.
  static void SendMessage(Instance* instance, uint32_t messageId, const void* data);
  /// The rotation of the instance's Euler angles.
  Quaternion GetRotationQuaternion() const;

  /// Bits of `flags`.
  static constexpr uint16_t kPlayerFlag = 0x400;
  static constexpr uint16_t kNpcFlag = 0x800;

  uint32_t introUniqueId = 0;  // unique id of the intro (placement) it was born from; 0 for none
  const ObjectData* objectData = nullptr;
  const InstanceModel* model = nullptr;
  MessageHandler messageHandler = nullptr;
  bool queuedForRemoval = false;
  uint16_t flags = 0;                  // kPlayerFlag, kNpcFlag
  Vector3 position = {};
  Euler rotation = {0, 0, 0, kEulerOrderDefault};
  const IntroPlacement* intro = nullptr;           // null when no unit placed it
  const StreamComponent* streamComponent = nullptr;  // null when it does not stream
  uint32_t slotIndex = 0;  // its slot in the instance table and the slot's serial then
  uint32_t serial = 0;
  VariableTable* namedValues = nullptr;  // the named-value component's table, added on first need
};

}  // namespace zyn
