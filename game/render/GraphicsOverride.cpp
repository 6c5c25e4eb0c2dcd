/*
 * Keeps one override's data in a heap buffer sized by its kind, and packs float colours into
 * bytes. The constructor indexes the size table unchecked, so the kind must already be in range.
 */
#include "game/render/GraphicsOverride.h"

#include <cstring>

namespace zyn {
namespace {

constexpr float kByteScale = 255.0f;
constexpr uint32_t kByteMax = 255;

}  // namespace

uint32_t ColourToByte(float component) {
  const float scaled = component * kByteScale;
  // The negated test also catches not-a-number, which must not reach the integer cast below.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= static_cast<float>(kByteMax)) return kByteMax;
  return static_cast<uint32_t>(scaled);
}

GraphicsOverride::GraphicsOverride(int32_t kind)
    : kind_(kind), data_(std::make_unique<uint8_t[]>(kGraphicsOverrideDataBytes[kind])) {}

void GraphicsOverride::Reset() {
  weight.SetTarget(0.0f, 0.0f, kBlendLinear);
  active = false;
  source = nullptr;
  owner = 0;
}

void GraphicsOverride::Set(const void* from, int32_t newOwner) {
  memcpy(data_.get(), from, DataSize());
  source = from;
  owner = newOwner;
}

uint32_t PackOverrideColour(float r, float g, float b, float a) {
  return ColourToByte(a) << 24 | ColourToByte(b) << 16 | ColourToByte(g) << 8 | ColourToByte(r);
}

}  // namespace zyn
