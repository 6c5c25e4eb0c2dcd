// Bendie definitions: any bytes as a definition and up to 8 bone records go through the
// check; what passes starts on a prop whose mesh has the input's count of shader parameters
// and a box for every bone index below 12, then is pushed, blown and stepped with the input's
// values. Nothing may be left in the world afterwards.
//
// Input: the shader parameter count byte, the bone count (low 3 bits), the 44-byte
// definition, the bone records (60 each), then floats (push, wind and steps, at most 40).
#include <cstdint>
#include <cstring>

#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/components/BendieDefs.h"
#include "game/physics/components/BendieParts.h"

namespace {

constexpr int32_t kBonesWithBoxes = 12;
constexpr uint32_t kMaxFrames = 40;

class FuzzBendieParts final : public zyn::BendieParts {
 public:
  uint32_t ShaderParameterCount(zyn::Instance&) override { return shaderParams; }
  bool BonePrimitive(zyn::Instance&, int32_t bone, zyn::BendieBox* out) override {
    if (bone < 0 || bone >= kBonesWithBoxes) return false;
    *out = zyn::BendieBox{zyn::Vector3{0.0f, 0.0f, 1.0f, 0.0f}, zyn::Vector3{size, 1.0f, 2.0f, 0.0f},
                          zyn::Quaternion{0.0f, 0.0f, 0.0f, 1.0f}};
    return true;
  }
  bool BoneMatrix(zyn::Instance&, int32_t bone, bool previous, zyn::Matrix* out) override {
    out->BuildTranslation(zyn::Vector3{previous ? 0.0f : step * static_cast<float>(bone), 0.0f, 0.0f, 0.0f});
    return true;
  }
  bool IsDrawn(zyn::Instance&) override { return true; }
  void SetShaderParams(zyn::Instance&, const zyn::Vector3* params, uint32_t count) override {
    for (uint32_t i = 0; i < count; ++i) sink += params[i].x;
  }
  bool TransformChanged(zyn::Instance&) override { return true; }
  bool SinglePlayerPosition(zyn::Vector3*) override { return false; }
  void RunFragmentEvent(zyn::Instance&, uint32_t) override {}
  void PlaySway(zyn::Instance&, uint32_t, float) override {}
  void StopSway(zyn::Instance&) override {}

  uint32_t shaderParams = 0;
  float size = 1.0f;
  float step = 0.0f;
  float sink = 0.0f;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  static FuzzBendieParts parts;
  static bool installed = [] {
    zyn::BendiePartsSlot().Install(parts);
    return true;
  }();
  (void)installed;
  if (size < 2 + sizeof(zyn::BendieDef)) return 0;
  const uint32_t bones = data[1] & 7u;
  const size_t head = 2 + sizeof(zyn::BendieDef) + bones * sizeof(zyn::BendieBoneDef);
  if (size < head) return 0;
  const fuzz::LowBlock block(data + 2, head - 2);
  auto* def = reinterpret_cast<zyn::BendieDef*>(block.get());
  def->boneCount = bones;
  def->bones = bones > 0 ? reinterpret_cast<const zyn::BendieBoneDef*>(block.get() + sizeof(zyn::BendieDef)) : nullptr;
  const char* why = nullptr;
  if (!zyn::ValidateBendieDef(*def, &why)) {
    if (why == nullptr) __builtin_trap();
    return 0;
  }
  parts.shaderParams = data[0];
  parts.size = fuzz::FloatAt(data, size, head);
  parts.step = fuzz::FloatAt(data, size, head + 4);
  zyn::Instance* bush = world.NewInstance(950, zyn::Vector3{0.0f, 0.0f, 0.0f, 0.0f}, false);
  zyn::BendieComponent* plant = zyn::CreateBendieComponent(*bush, def);
  if (plant == nullptr) __builtin_trap();
  uint32_t frame = 0;
  for (size_t at = head + 8; at + sizeof(float) <= size && frame < kMaxFrames; at += sizeof(float), ++frame) {
    float value;
    std::memcpy(&value, data + at, sizeof(value));
    const zyn::Vector3 toucher{value, -value, 0.5f, 0.0f};
    plant->Push(toucher, zyn::Vector3{value, value, 0.0f, 0.0f}, 1.0f, static_cast<uint8_t>(frame & 1));
    const zyn::Vector3 player{value, 0.0f, 0.0f, 0.0f};
    plant->Update((frame & 2) != 0 ? &player : nullptr, value);
  }
  world.Release(bush);
  world.Finish();
  return 0;
}
