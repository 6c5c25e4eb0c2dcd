// A channel's alarms reach its owner's callback, and the layer's default handler without one;
// the hook stays with the channel when the layer is recounted.
#include <gtest/gtest.h>

#include "engine/anim/layered/AnimAlarms.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"

namespace test {
namespace anim_alarms_test {

struct Seen {
  uint32_t calls = 0;
  zyn::AnimAlarm last{};
};

// Returns the value plus one, so a caller can tell this callback's answer from the default
// handler's, which hands the value back unchanged.
uint32_t Record(zyn::AnimLayer&, const zyn::AnimAlarm& alarm, void* user) {
  auto* seen = static_cast<Seen*>(user);
  ++seen->calls;
  seen->last = alarm;
  return alarm.value + 1;
}

TEST(AnimAlarmsTest, AlarmsReachTheirChannelsCallbackOrTheDefaultHandler) {
  zyn::AnimLayer layer;
  layer.SetChannelCount(3);
  Seen seen;
  // The channel index has to be below the channel count: 1 is accepted with three channels, 3 is
  // refused.
  ASSERT_TRUE(zyn::SetChannelAlarmCallback(layer, 1, &Record, &seen));
  EXPECT_FALSE(zyn::SetChannelAlarmCallback(layer, 3, &Record, &seen)) << "past the channels";
  EXPECT_EQ(zyn::RaiseAlarm(layer, {1, 6, 40, nullptr, 0}), 41u);
  EXPECT_EQ(seen.calls, 1u);
  EXPECT_EQ(seen.last.type, 6u);
  EXPECT_EQ(zyn::RaiseAlarm(layer, {0, 6, 40, nullptr, 0}), 40u) << "no callback: the default handler";
  EXPECT_EQ(zyn::RaiseAlarm(layer, {7, 6, 40, nullptr, 0}), 40u) << "no such channel";
  EXPECT_EQ(seen.calls, 1u);

  layer.SetChannelCount(5);
  EXPECT_EQ(zyn::RaiseAlarm(layer, {1, 1, 2, nullptr, 0}), 3u) << "the hook survives a recount";
  EXPECT_EQ(seen.calls, 2u);
  ASSERT_TRUE(zyn::SetChannelAlarmCallback(layer, 1, &zyn::PausedAlarmCallback, nullptr));
  // The paused callback returns the value as it came, 2 and not 3, and the recorder's count stays
  // where it was.
  EXPECT_EQ(zyn::RaiseAlarm(layer, {1, 1, 2, nullptr, 0}), 2u);
  EXPECT_EQ(seen.calls, 2u) << "a paused channel swallows its alarms";
}

// An event record as the set's event list holds it: flags (one payload word, filter 2), frame,
// kind, then the payload {opcode 107, argument 3}.
struct EventRecord {
  uint8_t bytes[12] = {0x02, 0x10, 4, 0, 9, 0, 0, 0, 107, 0, 3, 0};
  // The payload follows eight bytes of header. RaiseEventAlarm is handed just this address, so the
  // payload's size has to come from the flags in front of it, and the twelve bytes must stay
  // together in one array.
  const uint8_t* Payload() const { return bytes + 8; }
};

TEST(AnimAlarmsTest, ChannelEventsReachTheAlarmCallbackAsAlarmsOfTheirType) {
  zyn::AnimLayer layer;
  layer.SetChannelCount(2);
  Seen seen;
  ASSERT_TRUE(zyn::SetChannelAlarmCallback(layer, 1, &Record, &seen));
  const EventRecord event;
  const auto payload = reinterpret_cast<intptr_t>(event.Payload());
  // An event notice becomes an alarm of type 6. Its data word goes into the alarm's value and the
  // payload address into the instruction.
  zyn::RaiseEventAlarm(&layer, 7, nullptr, 1, zyn::kAnimCallbackEvent, 0x09FF0002, payload, nullptr);
  ASSERT_EQ(seen.calls, 1u);
  EXPECT_EQ(seen.last.channel, 1u);
  EXPECT_EQ(seen.last.type, 6u);
  EXPECT_EQ(seen.last.value, 0x09FF0002u) << "the packed kind";
  EXPECT_EQ(seen.last.instruction, event.Payload());
  EXPECT_EQ(seen.last.instructionBytes, 4u) << "the record's one payload word";

  // A loop notice becomes an alarm of type 2. With a payload of 0 the alarm carries a null
  // instruction.
  zyn::RaiseEventAlarm(&layer, 7, nullptr, 1, zyn::kAnimCallbackLooped, 300, 0, nullptr);
  ASSERT_EQ(seen.calls, 2u);
  EXPECT_EQ(seen.last.type, 2u);
  EXPECT_EQ(seen.last.instruction, nullptr);
  // Notices whose alarm types mean something else stay with the channel.
  for (uint32_t type : {zyn::kAnimCallbackControllerDone, zyn::kAnimCallbackTrigger, zyn::kAnimCallbackQueueEmpty,
                        zyn::kAnimCallbackStarted}) {
    // The callback is still installed on channel 1, so a notice that was passed on as an alarm
    // would raise the count above 2.
    zyn::RaiseEventAlarm(&layer, 7, nullptr, 1, type, 0, 0, nullptr);
  }
  EXPECT_EQ(seen.calls, 2u);
  zyn::RaiseEventAlarm(nullptr, 7, nullptr, 1, zyn::kAnimCallbackEnd, 0, 0, nullptr);
  EXPECT_EQ(seen.calls, 2u) << "no layer, nothing";
}

TEST(AnimAlarmsTest, DroppingTheCurrentChannelMotionClearsItsAccumulators) {
  zyn::AnimLayer layer;
  layer.SetChannelCount(2);
  layer.currentChannel = 1;
  layer.channels[1].accumulatedTranslation = {1.0f, 2.0f, 3.0f, 0.0f};
  layer.channels[1].accumulatedRotation = {0.0f, 0.0f, 1.0f, 0.0f};
  layer.channels[0].accumulatedTranslation = {4.0f, 0.0f, 0.0f, 0.0f};
  // Both channels hold motion beforehand, so the checks show which one was cleared. The rotation
  // goes from a half turn about z to the identity, whose w is 1, and not to four zeros.
  layer.ResetCurrentChannelMotion();
  EXPECT_EQ(layer.channels[1].accumulatedTranslation.x, 0.0f);
  EXPECT_EQ(layer.channels[1].accumulatedRotation.w, 1.0f);
  EXPECT_EQ(layer.channels[0].accumulatedTranslation.x, 4.0f) << "only the current channel";
}

}  // namespace anim_alarms_test
}  // namespace test
