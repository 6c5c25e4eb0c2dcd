// The layered player over fuzzed data: a written animation set (requests with id and entry
// lists, event owners and lists, weight tables and their id map) with the input XORed over it
// and cut to a length goes through the set check; an accepted set is then played by a stream of
// fuzzed operations: request rows (copied and altered), queue entries, commands, frames,
// cross-fades and queue stops. The input starts with the number of operation bytes, then the
// operations, then two bytes of length cut, then the XOR bytes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/anim/layered/channels/AnimSetCheck.h"
#include "engine/anim/layered/AnimTransition.h"
#include "engine/resource/AnimationTable.h"
#include "fuzz/LowBlock.h"
#include "fuzz/anim/StillAnimHooks.h"
#include "tools/packer/anim/AnimClipWriter.h"
#include "tools/packer/anim/AnimSetWriter.h"

namespace {

constexpr uint32_t kFuzzBones = 6;
constexpr uint16_t kFirstClip = 500;
constexpr uint32_t kClips = 3;

// Clips 500-502 in the animation table (two with a root track, one of frame step 200), loaded once.
void LoadClips() {
  // The animation table and pools belong to the process, so later inputs reuse what the first one
  // set up.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  for (uint32_t c = 0; c < kClips; ++c) {
    packer::AnimClipWriter clip;
    clip.animationId = static_cast<uint16_t>(kFirstClip + c);
    clip.frameCount = static_cast<uint16_t>(3 + c);
    clip.frameDuration = c == 2 ? 200 : 100;
    clip.rootMotion = c != 1;
    for (uint32_t b = 0; b < kFuzzBones; ++b) {
      std::vector<float> x, y;
      // One key per frame: clip 500 has 3, and its bone 5 gets x keys 0.5, 0.6 and 0.7.
      for (uint32_t k = 0; k < clip.frameCount; ++k) {
        x.push_back(0.1f * static_cast<float>(b + k));
        y.push_back(0.5f * static_cast<float>(k));
      }
      clip.channels.push_back({static_cast<uint16_t>(b), 0x0031, {packer::ClipCurve::Full(x), packer::ClipCurve::Full(x),
                                                                  packer::ClipCurve::Full(y)}});
    }
    const std::vector<uint8_t> bytes = clip.Write();
    const uint16_t id = clip.animationId;
    zyn::AllocateAnimation(id, static_cast<uint32_t>(bytes.size()));
    auto* block = static_cast<uint8_t*>(zyn::GetAnimationBlock(id));
    memcpy(block, bytes.data(), bytes.size());
    // Runs on the copy in the table, since the fixed-up pointers depend on the block's final
    // address. That address is passed as 32 bits, so the block has to lie in low memory.
    packer::PlaceAnimClip(block, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block)));
  }
  zyn::InitAnimationPools();
  zyn::InitAnimTransitionCurves();
}

// Builds the set every input starts from. Its rows differ on purpose in play mode and list length,
// including one request with no animation, so small changes to the bytes reach different branches.
packer::WrittenAnimSet SampleSet() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kFirstClip;
  source.requests = {packer::AnimRequestSource::Row({500}, zyn::kAnimPlayLoop, 2, 1),
                     packer::AnimRequestSource::Row({501, 502}, zyn::kAnimPlayOnce, 0, 0),
                     packer::AnimRequestSource::Row({}, zyn::kAnimPlayOnce, 3, 0),
                     packer::AnimRequestSource::Row({502}, zyn::kAnimPlayHold, 1, 2)};
  source.requests[1].entries = {{501, 1, 0}, {502, 1, 0}};
  source.requests[1].form.boneWeightTable = 0;
  source.requests[3].form.curve = 4;
  source.requests[3].form.rootMotionMode = 2;
  source.animations = {{500, 0}, {501, 1}, {502, -1}};
  source.owners = {{0x10, {{0x0002, 1, 3, {7}}, {0x0400, 0, 4, {}}}}, {0x20, {{0x0802, 0, 5, {1, 2}}}}};
  source.weightTables = {{{1.0f, 0, 2}, {0.5f, 3, 5}}};
  source.weightIdMap = {0, zyn::kNoWeightTableSlot};
  return packer::WriteAnimSet(source);
}

// Hands out the operation bytes in order. Past the end it gives 0, so an operation cut short still
// runs, with zeros for its missing operands.
struct Reader {
  const uint8_t* at;
  const uint8_t* end;
  uint8_t Byte() { return at < end ? *at++ : 0; }
  int8_t Signed() { return static_cast<int8_t>(Byte()); }
};

void NoteCallback(zyn::AnimLayer*, uint32_t, const void*, uint32_t, uint32_t, int32_t, intptr_t, void* user) {
  ++*static_cast<uint32_t*>(user);
}

// Runs the operations against layer 0, while Update and Evaluate cover the whole component. Each
// turn takes at least the operation byte, so the loop ends with the stream.
void Play(zyn::AnimComponent& component, const zyn::AnimSetData* set, Reader ops) {
  zyn::AnimLayer& layer = *component.GetLayer(0);
  uint32_t calls = 0;
  layer.SetEventCallbackAll(&NoteCallback, &calls);
  while (ops.at < ops.end) {
    // Values 3 and 4 share the frame step, so two of the eight outcomes advance time; 7 falls to
    // the default. A byte of 11 gives 3, a frame.
    switch (ops.Byte() % 8) {
      case 0: {
        // The index is signed, so rows before the first are asked for too; a null answer skips the
        // operation without reading its other operands.
        const zyn::AnimRequest* row = zyn::RequestAt(set, ops.Signed());
        if (row == nullptr) break;
        // The changes go into a copy, because the set's own bytes have to stay as the check
        // accepted them.
        zyn::AnimRequest request = *row;
        request.blendInFrames = ops.Byte();
        request.startFrame = ops.Byte();
        request.blendMode = ops.Byte();
        // The mask lets the input flip the mirrored flag and leaves the row's other flags alone.
        request.flags ^= ops.Byte() & zyn::kAnimRequestMirrored;
        zyn::PlayRequest(layer, &request, set, ops.Byte() & 1);
        break;
      }
      case 1: {
        zyn::AnimSequenceEntry entry = zyn::MakeSequenceEntry(ops.Signed(), ops.Byte());
        entry.repeats = ops.Signed();
        entry.startFrame = ops.Signed();
        entry.blendInFrames = ops.Signed();
        // Gives speeds from -8 to 7.9375, so backward and stopped entries occur as well.
        entry.speed = static_cast<float>(ops.Signed()) / 16.0f;
        zyn::Enqueue(layer, entry);
        break;
      }
      case 2: {
        // The first word is 0 to 3. The second is sign-extended, so byte 0xFF becomes 0xFFFF.
        const uint16_t words[2] = {static_cast<uint16_t>(ops.Byte() % 4), static_cast<uint16_t>(ops.Signed())};
        zyn::ExecuteCommand(layer, words, ops.Byte() & 1 ? set : nullptr);
        break;
      }
      case 3:
      case 4:
        // Steps run from 0 to 7.96875; a byte of 32 gives 1.
        component.Update(static_cast<float>(ops.Byte()) / 32.0f);
        component.Evaluate();
        break;
      case 5: {
        // Asks for ids 500 to 503. The unaltered sample lists the first three, so 503 tries an id
        // it does not hold.
        const zyn::AnimSetAnimation found = zyn::FindSetAnimation(set, static_cast<uint16_t>(kFirstClip + ops.Byte() % 4));
        layer.channels[0].rootModeRequested = ops.Byte() % 6;
        zyn::StartWithTransition(layer.channels[0], found.clip, -1, static_cast<float>(ops.Byte()) * 10.0f,
                                 static_cast<float>(ops.Byte()) * 10.0f, set, found.owner);
        break;
      }
      case 6:
        zyn::StopQueue(layer);
        break;
      default:
        layer.SetBlendParameters(static_cast<float>(ops.Signed()) / 64.0f, static_cast<float>(ops.Signed()) / 64.0f, 0.0f);
        layer.SetMotionTargetTranslation({1.0f, 0.0f, 0.0f, 0.0f}, static_cast<float>(ops.Byte()) * 10.0f);
        break;
    }
  }
  // The stream may end with entries still queued.
  zyn::StopQueue(layer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  LoadClips();
  // Capped at the bytes that follow the count. With 20 bytes and a count of 4, 15 remain: two for
  // the cut and 13 for the XOR. A count of 10 in 8 bytes takes 7, leaves none, and the input is
  // dropped below.
  const size_t operations = std::min<size_t>(data[0], size - 1);
  const Reader ops{data + 1, data + 1 + operations};
  data += 1 + operations;
  size -= 1 + operations;
  if (size < 2) return 0;

  static const packer::WrittenAnimSet sample = SampleSet();
  std::vector<uint8_t> bytes = sample.bytes;
  // The modulo by size plus one allows every length from 0 to the whole set. Two zero bytes cut it
  // to nothing.
  const size_t cut = (data[0] | (data[1] << 8)) % (bytes.size() + 1);
  // A zero byte keeps the sample's byte, and XOR bytes beyond the set's length are ignored.
  for (size_t i = 2; i < size && i - 2 < bytes.size(); ++i) bytes[i - 2] ^= data[i];
  bytes.resize(cut);
  fuzz::LowBlock block(bytes.data(), bytes.size());
  std::vector<uint32_t> pointers;
  for (uint32_t offset : sample.pointerWords) {
    // Keeps only pointer words that lie wholly within the cut, since placing rewrites them in the
    // block. With a cut of 100, offset 96 stays and 98 goes.
    if (offset + 4 <= cut) pointers.push_back(offset);
  }
  packer::PlaceAnimSet(block.get(), pointers, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block.get())));
  auto* set = reinterpret_cast<zyn::AnimSetData*>(block.get());
  const auto begin = reinterpret_cast<uintptr_t>(block.get());
  if (zyn::CheckAnimSet(set, {begin, begin + cut}) != zyn::AnimSetCheck::kGood) return 0;
  // Has to follow the check, because it walks the set's list by a count that came from the input.
  zyn::ResolveAnimationList(set->animations.Get(), set->animationCount);

  std::vector<zyn::SkeletonSegment> segments(kFuzzBones);
  for (uint32_t b = 0; b < kFuzzBones; ++b) {
    segments[b] = {};
    segments[b].pivot[1] = 0.1f;
    segments[b].parent = static_cast<int32_t>(b) - 1;
  }
  const zyn::AnimLayerSkeleton skeleton{zyn::Skeleton(segments.data(), kFuzzBones), {}, {{1, 2, 1}, {3, 4, 2}, {0, 0, 0}}};
  fuzz::StillAnimHooks hooks(kFirstClip);
  hooks.set = set;
  {
    // The inner scope destroys the component, and its layers with it, before the free snapshot
    // blocks are counted.
    zyn::AnimComponent component(&hooks, 2);
    component.GetLayer(0)->SetSkeleton(&skeleton);
    component.GetLayer(1)->SetSkeleton(&skeleton);
    component.GetLayer(1)->kind = zyn::kLayerBlendOver;
    Play(component, set, ops);
  }
  // Every cross-fade gave its snapshot blocks back with its layer.
  if (zyn::GetAnimationPools().SnapshotBlocksFree() != zyn::AnimationPools::kSnapshotBlocks) __builtin_trap();
  return 0;
}
