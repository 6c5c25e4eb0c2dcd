#include "engine/anim/layered/AnimAlarms.h"

#include "engine/anim/layered/AnimLayer.h"

namespace zyn {

uint32_t DefaultAlarmHandler(AnimLayer&, const AnimAlarm& alarm) { return alarm.value; }

uint32_t PausedAlarmCallback(AnimLayer&, const AnimAlarm& alarm, void*) { return alarm.value; }

bool SetChannelAlarmCallback(AnimLayer& layer, uint32_t channel, AnimAlarmCallback callback, void* user) {
  if (channel >= layer.channels.size()) return false;
  layer.channels[channel].alarmCallback = callback;
  layer.channels[channel].alarmUser = user;
  return true;
}

uint32_t RaiseAlarm(AnimLayer& layer, const AnimAlarm& alarm) {
  if (alarm.channel >= layer.channels.size()) return alarm.value;
  const AnimChannel& channel = layer.channels[alarm.channel];
  if (channel.alarmCallback == nullptr) return DefaultAlarmHandler(layer, alarm);
  return channel.alarmCallback(layer, alarm, channel.alarmUser);
}

}  // namespace zyn
