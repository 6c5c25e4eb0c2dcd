// Sound graphs built from mutated sound resources: the resource check, then, for what passes,
// a sound started, updated, its variables changed, stopped with every reason, probed for the
// resource and killed. Input: byte 0 picks the frame steps and stops, the rest is the
// resource, its words with the top bit set turned into addresses inside it (as relocations
// would), the rest as they are. Stream and multiplex nodes naming "s" open a two-channel
// ".mul" held in memory; every stream is closed before the next input. Seeds: graphs of every
// node kind in that form, hand-laid:
//   ASAN_OPTIONS=detect_leaks=0 build/fuzz/fuzz/fuzz_sound_graph -max_total_time=180 -timeout=25 /tmp/corpus-sound
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/resource/SectionFormat.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/WaveSection.h"
#include "engine/sound/plex/SoundResourceCheck.h"
#include "engine/sound/stream/MultiplexStream.h"
#include "engine/sound/stream/MultiplexTable.h"
#include "engine/sound/stream/StreamChannel.h"
#include "engine/sound/stream/StreamMemory.h"
#include "platform/sound/SoundKit.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tools/packer/archives/MulWriter.h"
#include "tools/packer/archives/SoundBankWriter.h"
#include "tools/packer/objects/SoundInfoWriter.h"

namespace {

constexpr uint32_t kResourceId = 1000;
constexpr uint32_t kAddressMark = 0x80000000u;
constexpr uint32_t kReachPastEnd = 64;
constexpr int kFrames = 24;
constexpr int kSettleFrames = 64;
constexpr uint32_t kStreamRate = 22050;
constexpr uint32_t kStreamFrames = 11025;
constexpr float kSteps[4] = {0.016f, 0.5f, 0.0f, 3.0f};
// The kit mixes (into no device) as far as its clock has moved, and that mixing is most of
// an input's cost: a short tick per frame keeps voices playing through every frame at a
// fraction of the samples.
constexpr double kKitTickSeconds = 0.01;

double g_seconds = 0.0;
double Clock() { return g_seconds; }

struct World {
  World() {
    zyn::SoundKit& kit = zyn::GetSoundKit();
    kit.script.drivers = std::vector<zyn::KitDriver>{};
    kit.SetClockHook(&Clock);
    zyn::InitStreamMemory();
    zyn::InitSound();
    zyn::SetFileSystem(&files);
    zyn::SetSoundStreamFolder("");
    packer::MulSource stream;
    stream.sampleRate = kStreamRate;
    stream.loopEnd = static_cast<int32_t>(kStreamFrames);
    stream.duration = static_cast<float>(kStreamFrames) * 30.0f / kStreamRate;
    for (uint32_t c = 0; c < 2; ++c) {
      packer::SoundBankSample tone;
      tone.name = "t";
      tone.frequency = kStreamRate;
      tone.pcm = packer::ToneSamples(kStreamFrames, 40 + 10 * c, 8000, 1);
      stream.channels.push_back(packer::WriteSoundBank({tone}, {}));
    }
    files.Add("s.mul", packer::WriteMulFile(stream));
    packer::SoundInfoSource info;
    packer::SoundMixEntrySource master;
    master.name = "master";
    master.parent = -1;
    packer::SoundMixEntrySource sfx;
    sfx.name = "sfx";
    info.entries = {master, sfx};
    info.defaultEntry = 1;
    const packer::ByteLayout layout = packer::SoundInfoRecord(info);
    mix = static_cast<uint8_t*>(zyn::GameHeap().Alloc(layout.bytes.size(), zyn::kMemMisc));
    std::memcpy(mix, layout.bytes.data(), layout.bytes.size());
    for (const packer::RecordPointer& p : layout.pointers) {
      const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(mix + p.target));
      std::memcpy(mix + p.offset, &word, 4);
    }
    zyn::SetGlobalSoundInfo(reinterpret_cast<zyn::GlobalSoundInfo*>(mix));
    zyn::InitSoundMixTable();
    zyn::SetResolveSection(zyn::kSoundResourceSection, &design);
    zyn::InstallWaveSection();
    // Wave 1 exists, so wave nodes naming it play through voices.
    packer::SoundBankSample sample;
    sample.name = "w";
    sample.pcm = packer::ToneSamples(4800, 64, 8000, 1);
    const std::vector<uint8_t> bytes = packer::WaveSectionBytes(0, -1, 0, 50, packer::WriteSoundBank({sample}, {}));
    zyn::WaveSection* waves = zyn::GetWaveSection();
    bool existed = false;
    const auto size = static_cast<uint32_t>(bytes.size());
    const zyn::ResolveHandle handle = waves->AllocateForOwner(nullptr, 1, 0, 0, size, &existed);
    waves->Fill(handle, bytes.data(), size, 0);
    zyn::ResolveSectionRecord record{};
    record.dataSize = size;
    record.sectionType = zyn::kWaveSectionType;
    record.resourceId = 1;
    waves->Loaded(handle, record);
  }
  zyn::DTPDataSection design;
  zyn::test::MemoryFileSystem files;
  uint8_t* mix = nullptr;
};

// Closes every stream and waits for their reads and released channels.
void CloseAllStreams(zyn::test::MemoryFileSystem& files) {
  zyn::GetMultiplexTable().Clear();
  zyn::StopAllSoundStreams();
  for (int i = 0; i < kSettleFrames && (zyn::FirstSoundStream() != nullptr || zyn::ReleasedStreamChannelCount() != 0); ++i) {
    for (zyn::MultiplexStreamImpl* stream = zyn::FirstSoundStream(); stream != nullptr;) {
      zyn::MultiplexStreamImpl* next = stream->Next();
      if (stream->State() != zyn::kStreamDoomed) zyn::CloseSoundStream(stream);
      stream = next;
    }
    zyn::UpdateSoundStreams(0.1f);
    zyn::UpdateSound(0.1f);
    files.Update();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size < 1 + sizeof(zyn::SoundDefinition) || size > (1u << 16)) return 0;
  const uint8_t plan = data[0];
  const auto bytes = static_cast<uint32_t>(size - 1);
  bool existed = false;
  world.design.AllocateTyped(kResourceId, zyn::kSoundResourceType, 0, bytes, &existed);
  auto* block = static_cast<uint8_t*>(world.design.GetData(kResourceId));
  std::memcpy(block, data + 1, bytes);
  const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
  for (uint32_t at = 0; at + 4 <= bytes; at += 4) {
    uint32_t word;
    std::memcpy(&word, block + at, 4);
    if ((word & kAddressMark) == 0) continue;
    word = base + (word & ~kAddressMark) % (bytes + kReachPastEnd);
    std::memcpy(block + at, &word, 4);
  }
  world.design.Construct(kResourceId, zyn::ResolveSectionRecord{});
  if (zyn::CheckSoundResource(block, bytes) == nullptr) {
    zyn::SoundHandle handle;
    zyn::PlaySoundById(&handle, kResourceId);
    for (int frame = 0; frame < kFrames; ++frame) {
      const uint8_t pick = static_cast<uint8_t>(plan + frame * 37);
      if (zyn::SoundOwner* owner = handle.Get()) {
        owner->IntVariable(0) = pick & 7;
        owner->IntVariable(pick & 3) = (pick >> 2) & 3;
        owner->FloatVariable(pick & 7) = static_cast<float>(pick) / 64.0f;
        if ((pick & 0x30) == 0x30) owner->Stop((pick >> 1) & 7);
      }
      if (frame == kFrames / 2) zyn::ReleaseSoundData(block);
      g_seconds += kKitTickSeconds;
      zyn::UpdateSoundStreams(kSteps[pick & 3]);
      zyn::UpdateSound(kSteps[pick & 3]);
      world.files.Update();
    }
    zyn::StopAllSounds();
    for (int frame = 0; frame < kSettleFrames && zyn::SoundOwnerCount() != 0; ++frame) zyn::UpdateSoundOwners(0.1f);
    if (zyn::SoundOwnerCount() != 0) __builtin_trap();  // a graph that never ends after a kill
    CloseAllStreams(world.files);
    if (zyn::FirstSoundStream() != nullptr) __builtin_trap();  // a stream that never goes
  }
  world.design.ReleaseResource(kResourceId);
  return 0;
}
