#pragma once
// The payload of the event "threatenNpc": whatever alarms the NPCs around it (a burning
// object, a shot, a threatening player or NPC) sends one, and every NPC's threat record weighs
// it by distance and by its flags. A runtime record, never stored: the source is a real
// pointer.
//
//   ThreatStimulus s = {};
//   s.position = where; s.source = me; s.amount = 5.0f; s.outerRadius = 800.0f;
//   s.hasPosition = s.radiusLimit = s.distanceFalloff = 1;
//   SendThreatStimulus(me, s);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Curves.h"
#include "engine/core/math/Vector.h"

namespace zyn {
class Instance;
}

inline constexpr const char* kThreatenNpcEvent = "threatenNpc";

struct ThreatStimulus {
  zyn::Vector3 position;
  zyn::Instance* source;  ///< null: a positional stimulus
  float amount;
  float outerRadius;
  float innerRadius;
  uint8_t toLevel;          ///< the amount goes to the persistent level instead of the transient
  uint8_t hasPosition;      ///< use the position when there is no source
  uint8_t radiusLimit;      ///< ignored beyond the outer radius times the listener's radius scale
  uint8_t distanceFalloff;  ///< weighed down between the inner and the outer radius
  uint8_t recordSource;     ///< the source enters the listener's nearest-sources table
  uint8_t elevation;        ///< weighed by the listener's elevation curve
  uint8_t factorFlags[3];   ///< choose the listener's stimulus factors F1, F2, F3
  uint8_t picky;            ///< accepted by listeners whose state demands it
  uint8_t subtractFloor;
  uint8_t applyBoost;
  const zyn::LinearCurve* falloffCurve;  ///< null: linear
};

/// Broadcasts the stimulus from `sender` (null: from no instance) to every listener.
inline void SendThreatStimulus(const zyn::Instance* sender, const ThreatStimulus& stimulus) {
  if (zyn::EventManager* events = zyn::GetEventManager())
    events->BroadcastByName(kThreatenNpcEvent, sender, static_cast<int32_t>(sizeof stimulus), &stimulus, 0);
}
