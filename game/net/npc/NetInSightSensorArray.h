#pragma once
// The replicated list of in-sight sensors and its version number.

#include "game/net/generated/NetInSightSensors_DDL.h"

namespace zyn {

class NetInSightSensorArray : public Corvane::_DS_NetInSightSensorArray {};

}  // namespace zyn
