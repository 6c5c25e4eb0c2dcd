// Rope definitions: any bytes through the reader; what it accepts becomes a rope object whose
// ends are fixed points or free ends as the definition says, set up, stepped, detached at both
// ends, shifted and released. Nothing may be left in the world afterwards. Ends on bodies are
// left to the unit tests: the definition keeps its bodies in 32-bit words, and the fuzz build's
// world pools (without the replaced global new) are not low.
//
// Input: a flag byte (bit 2: detach A first), then the 128-byte definition, then frame steps
// (float32 each, at most 40).
#include <cstdint>
#include <cstring>

#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/components/RopeDef.h"
#include "game/physics/components/RopeObject.h"

namespace {
constexpr size_t kHead = 1 + sizeof(zyn::RopeDef);
constexpr uint32_t kMaxFrames = 40;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  if (size < 1) return 0;
  zyn::RopeDef def;
  const char* why = nullptr;
  const bool read = zyn::ReadRopeDef(data + 1, static_cast<uint32_t>(size - 1), &def, &why);
  if (!read) {
    if (why == nullptr) __builtin_trap();
    return 0;
  }
  if (size < kHead) __builtin_trap();  // a short definition must be refused
  auto* rope = new zyn::RopeObject;
  rope->Construct();
  const bool set = rope->Setup(def);
  if (!set && (rope->modeA != 0 || rope->modeB != 0)) __builtin_trap();
  uint32_t frame = 0;
  for (size_t at = kHead; at + sizeof(float) <= size && frame < kMaxFrames; at += sizeof(float), ++frame) {
    float dt;
    std::memcpy(&dt, data + at, sizeof(dt));
    if (rope->Update(dt) != set && frame == 0) __builtin_trap();
    zyn::Vector3 va, vb;
    rope->GetVisibleEnds(&va, &vb);
    if (frame == 3) (data[0] & 4) != 0 ? rope->DetachEndA() : rope->DetachEndB();
    if (frame == 6) rope->AddRopePlane(zyn::Vector3{0.0f, 0.0f, 1.0f, 0.0f}, dt);
    if (frame == 9) rope->Shift(zyn::Vector3{dt, 0.0f, -dt, 0.0f});
  }
  rope->DetachEndA();
  rope->DetachEndB();
  rope->Update(1.0f);
  rope->Release();
  delete rope;
  world.Finish();
  return 0;
}
