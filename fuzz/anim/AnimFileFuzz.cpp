// An animated object's section file with the animation sections of its clips, loaded as the
// game loads it (fuzz/ObjectFileLoad.h): each clip section through the animation handler's
// load check, the object's animation list resolved against them and its graph set through the
// graph load check. Every clip an accepted object's list resolves is then decoded every way.
// A fatal error is an expected answer to a broken file; a crash, a read or write outside a
// section or a hang is a finding.
//
// Input: the section file. Seeds: the packer's sample deer (graph set, bone sets, two clips).

#include <cstdint>
#include <cstdlib>

#include "engine/resource/AnimationTable.h"
#include "fuzz/anim/AnimClipDecoding.h"
#include "fuzz/ObjectFileLoad.h"

namespace {

constexpr uint32_t kDecodedBones = 12;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) fuzz::WriteSampleObjectSeeds(folder, {"deer", "windmill"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ObjectFileLoad objects;
  objects.Run(data, size, [](zyn::ObjectRecord& record) {
    const zyn::ObjectSectionData& object = *record.data;
    if (object.animations == nullptr) return;
    for (uint32_t row = 0; row < object.animationCount; ++row) {
      const int16_t id = object.animations.Get()[row].resolved;
      const auto* clip = id >= 0 ? static_cast<const zyn::AnimClip*>(zyn::GetAnimationData(static_cast<uint16_t>(id))) : nullptr;
      if (clip != nullptr) fuzz::DecodeEveryWay(*clip, kDecodedBones);
    }
  });
  return 0;
}
