#include "engine/padshock/PadShockSlot.h"

#include <cmath>

namespace zyn {
namespace {

// Laps one step may wrap one by one; a step longer than that (a huge rate) starts the loop over.
constexpr int kMaxLapsPerStep = 64;

}  // namespace

void PadShockSlot::Reset() { *this = PadShockSlot{}; }

void PadShockSlot::Advance(float dt) {
  if (!active || !running) return;
  const float step = rate * dt;
  elapsed += step;
  time += step;
  if (effect->loopMode != 1 || release) return;
  const float span = effect->loopEnd - effect->loopStart;  // above 0: checked at load
  for (int lap = 0; lap < kMaxLapsPerStep && time >= effect->loopEnd; ++lap) time -= span;
  if (time >= effect->loopEnd) time = effect->loopStart;
}

float PadShockSlot::Sample(uint32_t channelIndex) {
  if (!active || !running || channelIndex >= effect->channelCount) return 0.0f;
  const PadShockChannel channel = bank->GetChannel(*effect, channelIndex);
  uint32_t next = 0;
  while (next < channel.pointCount && !(channel.Time(next) > time)) ++next;
  if (next == channel.pointCount) {  // no point after the slot's time: the effect has ended
    Reset();
    return 0.0f;
  }
  if (next == 0) return 0.0f;  // before the first point
  const uint32_t previous = next - 1;
  if (channel.kind == kPadShockStep) return gain * channel.Value(previous);
  if (channel.kind != kPadShockLinear) return 0.0f;
  const float t0 = channel.Time(previous);
  const float v0 = channel.Value(previous);
  float v = v0 + (time - t0) / (channel.Time(next) - t0) * (channel.Value(next) - v0);
  v = v * channel.scale + channel.offset;
  // fmax/fmin also turn a NaN from the data into 0.
  return std::fmin(std::fmax(gain * v, 0.0f), 1.0f);
}

}  // namespace zyn
