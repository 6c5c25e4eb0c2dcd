#pragma once
// Alarms of the layered keyframe player: an alarm raised on a channel goes to the channel's
// alarm callback (the character that owns the layer installs one) or, without one, to the
// layer's default alarm handler. A channel also keeps the record of an alarm still pending
// on it and the direction byte its foot steps are read with.
//
//   zyn::SetChannelAlarmCallback(layer, 0, &MyAlarms, me);
//   uint32_t answer = zyn::RaiseAlarm(layer, {0, type, value, instruction, bytes});
//   layer.SetEventCallbackAll(&zyn::RaiseEventAlarm, nullptr);   // its events become alarms

#include <cstdint>

namespace zyn {

class AnimLayer;

/// One alarm: the channel it fires on, its type, its value word and its instruction bytes.
struct AnimAlarm {
  uint32_t channel;
  uint32_t type;
  uint32_t value;
  const uint8_t* instruction;  ///< null: none
  uint32_t instructionBytes;
};

/// (layer, alarm, user word) -> the value word the alarm answers with.
using AnimAlarmCallback = uint32_t (*)(AnimLayer& layer, const AnimAlarm& alarm, void* user);

/// The layer's default alarm handler: carries out the engine's own alarm opcodes (none are
/// defined for the layered player yet) and answers the alarm's value.
uint32_t DefaultAlarmHandler(AnimLayer& layer, const AnimAlarm& alarm);
/// The callback of a paused channel: alarms are swallowed, answering their value.
uint32_t PausedAlarmCallback(AnimLayer& layer, const AnimAlarm& alarm, void* user);

/// Installs a channel's alarm callback and user word; false (nothing set) past the channels.
bool SetChannelAlarmCallback(AnimLayer& layer, uint32_t channel, AnimAlarmCallback callback, void* user);
/// A channel event callback (AnimEventCallback) for a character that hears its channels as
/// alarms: the end (type 1), the loop (2) and a fired animation event (6: the packed kind as
/// the value, the event's payload as the instruction) are raised as alarms of the same type on
/// their channel; the other notices, whose alarm types mean something else, are dropped.
void RaiseEventAlarm(AnimLayer* layer, uint32_t serial, const void* ownerData, uint32_t channel, uint32_t type,
                     int32_t first, intptr_t second, void* user);
/// Hands the alarm to its channel's callback, or to the default handler when the channel has
/// none; an alarm on a channel the layer does not have is answered with its value.
uint32_t RaiseAlarm(AnimLayer& layer, const AnimAlarm& alarm);

}  // namespace zyn
