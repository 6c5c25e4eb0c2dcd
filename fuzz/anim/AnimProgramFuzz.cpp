// Animation programs over fuzzed bytecode: two programs made of the input's words go through
// the set's program check as they are, then (their entry words brought inside their code) are
// started, ticked and stopped on a layer by fuzzed operations, with frames in between, while
// the engine, player and game natives queue requests and build targets. The input starts with
// the number of operation bytes, then the operations, then the code words.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/program/AnimLayerProgram.h"
#include "engine/anim/layered/program/AnimProgramVM.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/anim/layered/channels/AnimSetCheck.h"
#include "engine/anim/layered/AnimTarget.h"
#include "engine/resource/AnimationTable.h"
#include "fuzz/LowBlock.h"
#include "fuzz/anim/StillAnimHooks.h"
#include "tools/packer/anim/AnimClipWriter.h"
#include "tools/packer/anim/AnimSetWriter.h"

namespace {

constexpr uint32_t kProgramFuzzBones = 3;
constexpr uint16_t kProgramClip = 520;
constexpr uint32_t kEntryWords = 3;
constexpr uint32_t kPrograms = 2;

// A two-frame clip and a set of three rows over it, placed once in low memory.
const zyn::AnimSetData* RowSet() {
  static const zyn::AnimSetData* set = nullptr;
  if (set != nullptr) return set;
  packer::AnimClipWriter clip;
  clip.animationId = kProgramClip;
  clip.frameCount = 2;
  clip.frameDuration = 100;
  for (uint32_t b = 0; b < kProgramFuzzBones; ++b) {
    clip.channels.push_back({static_cast<uint16_t>(b), 0x0010, {packer::ClipCurve::Full({0.0f, 1.0f})}});
  }
  const std::vector<uint8_t> clipBytes = clip.Write();
  zyn::AllocateAnimation(kProgramClip, static_cast<uint32_t>(clipBytes.size()));
  auto* clipBlock = static_cast<uint8_t*>(zyn::GetAnimationBlock(kProgramClip));
  memcpy(clipBlock, clipBytes.data(), clipBytes.size());
  packer::PlaceAnimClip(clipBlock, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(clipBlock)));
  zyn::InitAnimationPools();

  packer::AnimSetSource source;
  source.defaultAnimationId = kProgramClip;
  source.requests = {packer::AnimRequestSource::Row({kProgramClip}, zyn::kAnimPlayOnce, 0, 0),
                     packer::AnimRequestSource::Row({kProgramClip}, zyn::kAnimPlayLoop, 1, 0),
                     packer::AnimRequestSource::Row({}, zyn::kAnimPlayOnce, 0, 0)};
  source.animations = {{kProgramClip, -1}};
  const packer::WrittenAnimSet written = packer::WriteAnimSet(source);
  auto* bytes = static_cast<uint8_t*>(zyn::GameHeap().Alloc(written.bytes.size(), zyn::kMemMisc));   // kept for the run
  memcpy(bytes, written.bytes.data(), written.bytes.size());
  packer::PlaceAnimSet(bytes, written.pointerWords, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes)));
  set = reinterpret_cast<const zyn::AnimSetData*>(bytes);
  zyn::ResolveAnimationList(set->animations.Get(), set->animationCount);
  return set;
}

// [set][entries][records][code]: the rows' set copied, its program table the input's code.
struct ProgramBlock {
  static size_t Size(size_t words) {
    return sizeof(zyn::AnimSetData) + kPrograms * (sizeof(zyn::AnimProgramEntry) + sizeof(zyn::AnimProgramRecord)) +
           words * sizeof(uint32_t);
  }
  static zyn::AnimSetData* Build(uint8_t* at, const zyn::AnimSetData& rows, const std::vector<uint32_t>& words) {
    auto* set = new (at) zyn::AnimSetData(rows);
    auto* entries = reinterpret_cast<zyn::AnimProgramEntry*>(at + sizeof(zyn::AnimSetData));
    auto* records = reinterpret_cast<zyn::AnimProgramRecord*>(entries + kPrograms);
    auto* code = reinterpret_cast<uint32_t*>(records + kPrograms);
    memcpy(code, words.data(), words.size() * sizeof(uint32_t));
    const uint32_t half = static_cast<uint32_t>(words.size() / 2);
    set->programCount = kPrograms;
    set->programs = reinterpret_cast<const uint8_t*>(entries);
    records[0] = {code, half};
    records[1] = {code + half, static_cast<uint32_t>(words.size()) - half};
    for (uint32_t p = 0; p < kPrograms; ++p) entries[p] = {&records[p], 0};
    return set;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const zyn::AnimSetData* rows = RowSet();
  const size_t operations = std::min<size_t>(data[0], size - 1);
  const uint8_t* ops = data + 1;
  const uint8_t* opsEnd = ops + operations;
  std::vector<uint32_t> words((size - 1 - operations) / 4);
  if (words.size() < 2 * kEntryWords + 2) return 0;
  memcpy(words.data(), opsEnd, words.size() * 4);

  const std::vector<uint8_t> zeros(ProgramBlock::Size(words.size()));
  fuzz::LowBlock block(zeros.data(), zeros.size());
  zyn::AnimSetData* set = ProgramBlock::Build(block.get(), zyn::AnimSetData{}, words);
  const auto begin = reinterpret_cast<uintptr_t>(block.get());
  zyn::CheckAnimSet(set, {begin, begin + ProgramBlock::Size(words.size())});
  // Bring the entry words inside their code so the interpreter runs; what it then meets is the input's.
  const uint32_t half = static_cast<uint32_t>(words.size() / 2);
  for (uint32_t p = 0; p < kPrograms; ++p) {
    uint32_t* code = words.data() + (p == 0 ? 0 : half);
    const uint32_t length = p == 0 ? half : static_cast<uint32_t>(words.size()) - half;
    for (uint32_t e = 0; e < kEntryWords; ++e) code[e] = kEntryWords + code[e] % (length - kEntryWords);
  }
  set = ProgramBlock::Build(block.get(), *rows, words);

  std::vector<zyn::SkeletonSegment> segments(kProgramFuzzBones);
  for (uint32_t b = 0; b < kProgramFuzzBones; ++b) {
    segments[b] = {};
    segments[b].parent = static_cast<int32_t>(b) - 1;
  }
  const zyn::AnimLayerSkeleton skeleton{zyn::Skeleton(segments.data(), kProgramFuzzBones), {}, {}};
  fuzz::StillAnimHooks hooks(kProgramClip);
  hooks.set = set;
  {
    zyn::AnimComponent component(&hooks, 1);
    zyn::AnimLayer& layer = *component.GetLayer(0);
    layer.SetSkeleton(&skeleton);
    for (const uint8_t* at = ops; at < opsEnd; ++at) {
      switch (*at % 4) {
        case 0: {
          static constexpr uint32_t kIds[] = {0, 1, 2, 0x10003, 0xFFFF};
          zyn::StartProgram(layer, kIds[(*at >> 2) % 5], (*at >> 5) & 1, set);
          break;
        }
        case 1:
          zyn::TickProgram(layer);
          break;
        case 2:
          zyn::StopProgram(layer);
          break;
        default:
          component.Update(static_cast<float>(*at >> 2) / 8.0f);
          component.Evaluate();
          break;
      }
    }
    zyn::StopProgram(layer);
  }
  zyn::ClearStaticAnimTargets();
  return 0;
}
