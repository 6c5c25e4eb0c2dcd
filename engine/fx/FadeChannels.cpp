/*
 * Runs a set of fade channels, each a percentage moving towards a target, and draws the nonzero
 * ones as full-screen quads or letterbox bars. SetTarget fixes the step, and Update moves the
 * channels, then queues their quads and rebuilds the letterbox flags. Channels without a shape
 * still step and can be read, but draw nothing.
 */
#include "engine/fx/FadeChannels.h"

#include "engine/world/drawing/ScreenQuads.h"

namespace zyn {

namespace {

constexpr float kFullPercent = 100.0f;
constexpr int32_t kFullAlpha = 128;
/// Letterbox bars darker than this raise the dark flag.
constexpr int32_t kDarkAlpha = 32;
/// Just beyond the screen's edges, so no seam shows.
constexpr float kEdge = 1.01f;
// The screen's half-height is 1, so each bar covers the outer quarter of its half, an eighth of
// the height.
constexpr float kBarInner = 0.75f;
constexpr float kInFrontOfNear = 0.0001f;
constexpr float kBehindChannelFour = 2.0f;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kDrawFlags = 2;

enum class Shape { kNone, kFull, kBars };

bool IsChannel(int channel) { return channel >= 0 && channel < kFadeChannelCount; }

Shape ShapeOf(int channel) {
  switch (channel) {
    case 4: case 5: case 7: case 9: case 10: return Shape::kFull;
    case 6: case 11: return Shape::kBars;
    default: return Shape::kNone;
  }
}

void SetQuad(ScreenVertex* quad, float top, float bottom, float z, uint32_t colour) {
  const float xs[4] = {-kEdge, kEdge, -kEdge, kEdge};
  const float ys[4] = {top, top, bottom, bottom};
  for (int i = 0; i < 4; ++i) quad[i] = {xs[i], ys[i], z, 1.0f, colour, 0.0f, 0.0f, 0};
}

}  // namespace

void FadeChannels::Reset() {
  // The step may keep its old value, since Step returns early while value and target are equal.
  for (Channel& fade : channels_) fade.value = fade.target = 0.0f;
}

void FadeChannels::SetTarget(int channel, float target, int32_t frames) {
  // Script natives may name any channel; only the twelve exist.
  if (!IsChannel(channel)) return;
  Channel& fade = channels_[channel];
  fade.target = target;
  // One frame or fewer jumps straight to the target. Otherwise the step is signed: 100 to 0 over
  // 50 frames gives -2.
  if (frames <= 1) fade.value = target;
  else fade.step = (target - fade.value) / static_cast<float>(frames);
}

void FadeChannels::Step(Channel& fade, float frameScale) {
  if (fade.value == fade.target) return;
  // The direction is noted before the move, so overshoot can be recognised: 98 plus 3 passes 100
  // and is set to it. That exact assignment is what lets the equality test above end the fade.
  const bool rising = fade.value < fade.target;
  fade.value += fade.step * frameScale;
  if (rising ? fade.value > fade.target : fade.value < fade.target) fade.value = fade.target;
}

void FadeChannels::Update(float frameScale, bool loadingWait, float nearPlane, ScreenQuads& quads) {
  // While loading waits, the other channels hold their values but are still drawn below.
  if (loadingWait) Step(channels_[kLoadingChannel], frameScale);
  else for (Channel& fade : channels_) Step(fade, frameScale);
  // Draw only raises these flags, so they are cleared first; otherwise they would outlast the
  // bars.
  stateFlags_ &= ~(kFlagLetterboxDark | kFlagLetterboxBlack);
  for (int channel = 0; channel < kFadeChannelCount; ++channel) {
    if (channels_[channel].value != 0.0f) Draw(channel, nearPlane, quads);
  }
}

void FadeChannels::Draw(int channel, float nearPlane, ScreenQuads& quads) {
  const Shape shape = ShapeOf(channel);
  if (shape == Shape::kNone) return;
  int32_t alpha = static_cast<int32_t>(channels_[channel].value * static_cast<float>(kFullAlpha) / kFullPercent + 0.5f);
  // Alpha goes into the top byte, so it must be bounded: a value of 200 gives 256, which the shift
  // by 24 would turn into 0, an invisible quad.
  if (alpha > kFullAlpha) alpha = kFullAlpha;
  if (alpha < 0) alpha = 0;
  const uint32_t black = static_cast<uint32_t>(alpha) << 24;
  // Channel 5 lies 2 units deeper than the rest, so channel 4 is nearer when both are drawn.
  const float z = nearPlane + kInFrontOfNear + (channel == 5 ? kBehindChannelFour : 0.0f);
  ScreenVertex vertices[8];
  if (shape == Shape::kFull) {
    SetQuad(vertices, -kEdge, kEdge, z, channel == 4 || channel == 5 ? black | kGrey : black);
    quads.Queue(kDrawFlags, 0, vertices, 1);
    return;
  }
  SetQuad(vertices, -kEdge, -kBarInner, z, black);
  SetQuad(vertices + 4, kBarInner, kEdge, z, black);
  quads.Queue(kDrawFlags, 0, vertices, 2);
  if (alpha >= kFullAlpha) stateFlags_ |= kFlagLetterboxBlack;
  if (alpha > kDarkAlpha) stateFlags_ |= kFlagLetterboxDark;
}

float FadeChannels::Value(int channel) const { return IsChannel(channel) ? channels_[channel].value : 0.0f; }
float FadeChannels::Target(int channel) const { return IsChannel(channel) ? channels_[channel].target : 0.0f; }
bool FadeChannels::IsSettled(int channel) const { return Value(channel) == Target(channel); }
// True while rising or resting at a nonzero value. A falling fade is not active: value 40 with
// target 0 gives false.
bool FadeChannels::IsActive(int channel) const {
  const float value = Value(channel);
  const float target = Target(channel);
  return target > value || (target == value && value != 0.0f);
}
// Counts by value alone, so unlike IsActive it includes a falling fade until it reaches 0.
int FadeChannels::ActiveCount() const {
  int count = 0;
  for (const Channel& fade : channels_) count += fade.value != 0.0f ? 1 : 0;
  return count;
}

}  // namespace zyn
