#pragma once
// Sounds played end to end in tests: the sound system on its no-sound output (or the real
// output, SDL's, for the tests that name SDL's driver) with a mix table,
// sound resources placed as design data with their pointers fixed up, and waves loaded into
// the wave sections; frames stepped through the sound update.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/resource/DTPDataSection.h"
#include "engine/resource/SectionFormat.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/WaveSection.h"
#include "engine/sound/plex/SoundPlex.h"
#include "engine/sound/voice/SoundVoice.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/engine/sound/SoundFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/archives/SoundBankWriter.h"
#include "tools/packer/objects/SoundInfoWriter.h"
#include "tools/packer/objects/SoundResourceWriter.h"

namespace zyn::test {

class SoundPlayTest : public ::testing::Test {
 protected:
  /// deviceOutput: the kit opens SDL's output instead of none.
  explicit SoundPlayTest(bool deviceOutput = false) {
    ShutdownSoundEngine();
    kit.Release();
    kit.script = KitScript{};
    if (!deviceOutput) kit.script.drivers = std::vector<KitDriver>{};
    g_soundTestSeconds = 0.0;
    kit.SetClockHook(&SoundTestClock);
    InitSound();
    packer::SoundInfoSource info;
    packer::SoundMixEntrySource master;
    master.name = "master";
    master.parent = -1;
    packer::SoundMixEntrySource sfx;
    sfx.name = "sfx";
    info.entries = {master, sfx};
    info.defaultEntry = 1;
    mixRecord = std::make_unique<::test::LowPlacedLayout>(packer::SoundInfoRecord(info));
    SetGlobalSoundInfo(mixRecord->As<GlobalSoundInfo>(0));
    InitSoundMixTable();
    InstallWaveSection();
  }
  ~SoundPlayTest() override {
    StopAllSounds();
    UpdateSoundOwners(0.0f);
    for (uint32_t id : placed) designData.ReleaseResource(static_cast<ResolveHandle>(id));
    for (uint32_t id : waveIds) GetWaveSection()->Release(nullptr, static_cast<ResolveHandle>(id));
    GetSoundMixTable().Clear();
    UpdateSoundContexts();
    SetGlobalSoundInfo(nullptr);
    ShutdownSoundEngine();
    kit.script = KitScript{};
    kit.SetClockHook(nullptr);
  }

  /// Places a resource's bytes as design data under its id, pointers fixed up.
  const SoundDefinition* Place(uint32_t id, const packer::ByteLayout& layout) {
    bool existed = false;
    const auto size = static_cast<uint32_t>(layout.bytes.size());
    designData.AllocateTyped(id, 13, 0, size, &existed);
    auto* bytes = static_cast<uint8_t*>(designData.GetData(static_cast<ResolveHandle>(id)));
    std::memcpy(bytes, layout.bytes.data(), size);
    layout.FixUpPointers(bytes);
    designData.Construct(static_cast<ResolveHandle>(id), ResolveSectionRecord{});
    placed.push_back(id);
    return reinterpret_cast<const SoundDefinition*>(bytes);
  }
  /// Places a resource whose data is only its first word (a parent chain link).
  void PlaceWord(uint32_t id, uint32_t word) {
    packer::ByteLayout layout;
    layout.Put<uint32_t>(layout.Append(16), word);
    Place(id, layout);
  }
  /// Loads a mono wave of `frames` frames at 48 kHz as wave id `id`.
  void LoadWave(uint32_t id, uint32_t frames = 48000, uint16_t channels = 1) {
    packer::SoundBankSample sample;
    sample.name = "w";
    sample.channels = channels;
    sample.pcm = packer::ToneSamples(frames * channels, 64, 8000, 1);
    const std::vector<uint8_t> bytes = packer::WaveSectionBytes(0, -1, 0, 50, packer::WriteSoundBank({sample}, {}));
    WaveSection* waves = GetWaveSection();
    bool existed = false;
    const auto size = static_cast<uint32_t>(bytes.size());
    const ResolveHandle handle = waves->AllocateForOwner(nullptr, id, 0, 0, size, &existed);
    waves->Fill(handle, bytes.data(), size, 0);
    ResolveSectionRecord record{};
    record.dataSize = size;
    record.sectionType = kWaveSectionType;
    record.resourceId = id;
    waves->Loaded(handle, record);
    waveIds.push_back(id);
  }
  /// One sound frame of dt seconds; the kit's clock moves by `mixed` seconds.
  void Frame(float dt, double mixed = 0.0) {
    g_soundTestSeconds += mixed;
    UpdateSound(dt);
  }
  static const SoundDefinition* FindSoundDefinition(uint32_t id) {
    return static_cast<const SoundDefinition*>(FindDTPData(id));
  }
  SoundOwner* Play(uint32_t id) {
    PlaySoundById(&handle, id);
    return handle.Get();
  }

  SoundKit& kit = GetSoundKit();
  DTPDataSection designData;
  ScopedSectionHandler designHandler{7, &designData};
  std::unique_ptr<::test::LowPlacedLayout> mixRecord;
  std::vector<uint32_t> placed;
  std::vector<uint32_t> waveIds;
  SoundHandle handle;
};

}  // namespace zyn::test
