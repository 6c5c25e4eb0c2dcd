/*
 * Routes alarms of a layer's channels to whoever listens. RaiseAlarm picks the channel's callback
 * or the default handler, and RaiseEventAlarm feeds it by translating channel event notices into
 * alarms. The callback and its user word live on the channel, so each channel can have its own
 * listener.
 */
#include "engine/anim/layered/AnimAlarms.h"

#include "engine/anim/layered/AnimEventFiring.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"

namespace zyn {

uint32_t DefaultAlarmHandler(AnimLayer&, const AnimAlarm& alarm) { return alarm.value; }

uint32_t PausedAlarmCallback(AnimLayer&, const AnimAlarm& alarm, void*) { return alarm.value; }

// Passing a null callback hands the channel back to the default handler.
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

void RaiseEventAlarm(AnimLayer* layer, uint32_t, const void*, uint32_t channel, uint32_t type, int32_t first,
                     intptr_t second, void*) {
  if (layer == nullptr) return;
  // The signed word keeps its bits, so -1 arrives as 0xFFFFFFFF.
  const auto value = static_cast<uint32_t>(first);
  if (type == kAnimCallbackEvent) {
    const auto* payload = reinterpret_cast<const uint8_t*>(second);
    // The payload travels as an integer in the second word; its size is only asked for when it is
    // not null. The alarm's answer is dropped.
    RaiseAlarm(*layer, {channel, type, value, payload, payload != nullptr ? FiredEventPayloadBytes(payload) : 0});
  } else if (type == kAnimCallbackEnd || type == kAnimCallbackLooped) {
    RaiseAlarm(*layer, {channel, type, value, nullptr, 0});
  }
}

}  // namespace zyn
