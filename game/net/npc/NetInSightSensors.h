#pragma once
// The replicated list of in-sight sensors, over the generated NetInSightSensors: the master
// fills it, the duplicas read it. No remote call.
//
//   zyn::NetInSightSensors* sensors = Corvane::_DO_NetInSightSensors::Create(0xFFFFFFFF);
//   sensors->m_dsSensor.m_array.PushBack(sensor);   // the next update carries the append
//   ++sensors->m_dsSensor.m_version;

#include "game/net/generated/NetInSightSensors_DO.h"

namespace zyn {

class NetInSightSensors : public Corvane::_DO_NetInSightSensors {};

}  // namespace zyn
