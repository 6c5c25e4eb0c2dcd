#pragma once
// What the script sensors share: the creation record every sensor value is built from,
// the anchor a native anchor value owns, the squared-distance test, and the event a sensor
// raises on its owner (with a value of the sensor in script memory while it runs).
//
//   zyn::SensorSettings settings = zyn::ReadSensorSettings(initialValue);
//   if (zyn::WithinRange(anchorPosition, target->position, rangeSquared)) ...
//   zyn::RaiseSensorEvent(*owner, zyn::kPlayerSensorEvent, record, recordWord, 1, target, true);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/script/natives/instances/InstanceSensors.h"  // SensorEventsRaised
#include "engine/script/natives/instances/SensorTargetList.h"  // WithinRange

namespace zyn {

class IAnchor;
class Instance;
class RCObject;
class ScriptObject;

struct SensorSettings {
  uint32_t suspend = 0;  ///< while non-zero the test never passes
  uint8_t notifyEnter = 0;
  uint8_t notifyLeave = 0;
  uint8_t oneShot = 0;
  uint8_t enabled = 0;
  float range = 0.0f;
  const char* name = "";  ///< sight sensors only
};

/// The creation record's fields; all zero without one.
SensorSettings ReadSensorSettings(const void* initialValue);
/// The owner of a pinned collector slot when it still has members, else null.
ScriptObject* SensorOwner(uint32_t ownerSlot);
/// Calls the owner's event method with (a value of the sensor, `valueWords` words wide, whose
/// first word is `recordWord`, holding one more count on `record` while the call runs; the
/// target's script object; entered).
void RaiseSensorEvent(ScriptObject& owner, uint32_t eventMethod, RCObject* record, uint32_t recordWord,
                      uint32_t valueWords, ScriptObject* target, bool entered);
/// Pins the new owner slot and unpins the old one.
void RepinOwner(uint32_t& ownerSlot, uint32_t newSlot);

}  // namespace zyn
