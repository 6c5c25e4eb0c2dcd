// Wave sections: sounds made from section bytes in pieces of any size, the 30 MiB budget
// kept by unloading sounds of lower priority that are not playing, and sounds brought back
// from their files once room returns.
#include "engine/sound/WaveSection.h"

#include "engine/resource/ArchiveSectionKeys.h"

#include <memory>

#include "engine/sound/BankCodec.h"
#include "engine/sound/SoundLayer.h"
#include "engine/sound/SoundSections.h"
#include "tests/engine/resource/ArchiveSectionTestSupport.h"
#include "tools/packer/archives/SoundBankWriter.h"

namespace zyn::test {
namespace {

// 11 MiB each: two come to 22 MiB, which leaves room under the 30 MiB budget for the overhead
// charged per sound, while three come to 33 MiB and pass it whatever the overhead is.
constexpr uint32_t kBig = 11u << 20;  // two fit the budget, a third does not

// The bank's own headers: a one-sample bank of n bytes holds (n - 128) / 2 frames.
constexpr uint32_t kBankOverhead = 128;

// A wave section whose sound is a one-sample bank of exactly dataSize bytes (dataSize even,
// 130 or more); smaller sizes give bytes that are no bank at all.
std::vector<uint8_t> WaveBytes(uint8_t priority, uint32_t dataSize, int32_t loopStart = -1, int32_t loopEnd = 0,
                               uint32_t frequency = 0) {
  // Too small for the bank headers and one frame, so the section is a 16-byte header, zero except
  // for the priority at byte 12, followed by filler. A dataSize of 100 gives 116 bytes; the loop
  // points and frequency are ignored on this path.
  if (dataSize < kBankOverhead + 2) {
    std::vector<uint8_t> bytes = TestBytes(16 + dataSize, priority);
    memset(bytes.data(), 0, 16);
    bytes[12] = priority;
    return bytes;
  }
  packer::SoundBankSample sample;
  sample.name = "wave";
  // The bank needs a real rate even when the caller gives none, so 0 becomes 48000 here, while the
  // section header below still gets the 0.
  sample.frequency = frequency != 0 ? frequency : 48000;
  // Two bytes per frame: a dataSize of 1128 gives (1128 - 128) / 2 = 500 frames. An odd size would
  // lose its last byte and the bank would no longer have the asked size.
  sample.pcm.assign((dataSize - kBankOverhead) / 2, static_cast<int16_t>(priority * 100));
  return packer::WaveSectionBytes(frequency, loopStart, loopEnd, priority, packer::WriteSoundBank({sample}, {}));
}

packer::SectionFileSection Wave(uint32_t id, std::vector<uint8_t> bytes) {
  packer::SectionFileSection section;
  section.type = 6;
  section.id = id;
  section.data = std::move(bytes);
  return section;
}

// The kit on its no-sound output, reading banks with the program's codec.
struct SilentKit {
  // The kit is one shared object, so whatever an earlier test left is released and its script
  // reset before it is created anew.
  SilentKit() {
    kit.Release();
    kit.script = KitScript{};
    kit.Create();
    RegisterBankCodec(kit);
    kit.SetOutput(kKitOutputNoSound);
    kit.Init(512, 0, nullptr);
  }
  // Clearing the script matters as much as the release: a test that sets refuseSounds would
  // otherwise pass the refusal on to the next user of the kit.
  ~SilentKit() {
    kit.Release();
    kit.script = KitScript{};
  }
  SoundKit& kit = GetSoundKit();
};

class WaveSectionTest : public ResolveTest {
 protected:
  // Adds the file, starts the load and runs it to its end, so the waves can be checked on return.
  // The caller gives the object back with ResolveRelease.
  ResolveObject* LoadWaves(const std::string& name, std::vector<packer::SectionFileSection> sections) {
    packer::SectionFileContents file;
    file.sections = std::move(sections);
    Add(name, file);
    ResolveObject* object = Load(name);
    files.Sync();
    return object;
  }
  // False both for an id without a record and for a record whose sound was refused or unloaded;
  // tests that must tell the two apart look at GetWave or GetUseCount.
  bool InMemory(uint32_t id) const {
    const WaveRecord* wave = waves->GetWave(id);
    return wave != nullptr && wave->sound != nullptr;
  }

  // The order of these members counts: they are destroyed in reverse, so the handler goes before
  // the section it points to, and the section goes while the kit still exists.
  SilentKit silentKit;
  SoundKit& kit = silentKit.kit;
  std::unique_ptr<WaveSection> waves = std::make_unique<WaveSection>();
  ScopedSectionHandler waveHandler{6, waves.get()};
};

TEST_F(WaveSectionTest, PiecesOfAnySizeGiveTheSameSound) {
  // The 16-byte wave header is the hard part: pieces of 7 always split it over several reads,
  // while a piece of 1 MiB can carry the whole section at once.
  for (uint32_t piece : {1u << 20, 7u, 16u, 23u}) {
    files.pieceSize = piece;
    const uint32_t soundsBefore = kit.SoundCount();
    const std::vector<uint8_t> looping = WaveBytes(40, 1128, 10, 400, 22050);
    ResolveObject* file = LoadWaves("w", {Wave(5, looping), Wave(6, WaveBytes(60, 428))});
    const WaveRecord* wave = waves->GetWave(5);
    ASSERT_NE(wave, nullptr) << piece;
    ASSERT_NE(wave->sound, nullptr) << piece;
    KitSound* sound = wave->sound->subSound;
    uint32_t mode = 0;
    sound->GetMode(&mode);
    EXPECT_EQ(mode & 0xFFFFFFF0u, WaveSection::kModeLooping & 0xFFFFFFF0u);
    uint32_t length = 0;
    sound->GetLength(&length, kKitTimePcm);
    EXPECT_EQ(length, 500u) << piece;
    KitSoundDefaults defaults;
    sound->GetDefaults(&defaults);
    EXPECT_EQ(defaults.frequency, 22050.0f);
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    sound->GetLoopPoints(&loopStart, &loopEnd);
    EXPECT_EQ(loopStart, 10u);
    EXPECT_EQ(loopEnd, 400u);
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    sound->Get3DMinMaxDistance(&minDistance, &maxDistance);
    EXPECT_EQ(minDistance, 1e12f);
    void* user = nullptr;
    sound->GetUserData(&user);
    // The kit sound points back at its WaveRecord, so a record must stay at its address for as
    // long as its sound lives.
    EXPECT_EQ(user, wave);
    EXPECT_EQ(wave->priority, 40);
    KitSound* oneShot = waves->GetWave(6)->sound->subSound;
    // Wave 6 was built with the default loopStart of -1, which makes it a one-shot. Starting at 1
    // ensures that the 0 expected below came from the kit.
    int32_t loops = 1;
    oneShot->GetLoopCount(&loops);
    EXPECT_EQ(loops, 0);
    EXPECT_GT(waves->Overhead(), 0u);
    // Each sound is charged its data and the overhead measured so far.
    EXPECT_GT(waves->BytesInUse(), 1128u + 428u);
    EXPECT_EQ(waves->SoundsInMemory(), 2u);

    ResolveRelease(&file);
    EXPECT_EQ(waves->GetWave(5), nullptr);
    EXPECT_EQ(waves->BytesInUse(), 0u);
    EXPECT_EQ(waves->SoundsInMemory(), 0u);
    EXPECT_EQ(kit.SoundCount(), soundsBefore);
  }
}

// 100 bytes are below the 130 a bank needs, so no sound can be made. The record stays, nothing is
// charged to the budget, and the sound joins the deferred ones.
TEST_F(WaveSectionTest, BytesThatAreNoBankAreRefusedAndWait) {
  ResolveObject* file = LoadWaves("w", {Wave(5, WaveBytes(40, 100))});
  EXPECT_FALSE(InMemory(5));
  EXPECT_EQ(waves->DeferredCount(), 1u);
  EXPECT_EQ(waves->BytesInUse(), 0u);
  ResolveRelease(&file);
}

TEST_F(WaveSectionTest, SectionsNamedByTwoFilesShareOneSound) {
  ResolveObject* a = LoadWaves("a", {Wave(5, WaveBytes(40, 1000))});
  // Priority 41 instead of 40 is the only difference between the two sections, and it shows whose
  // bytes were used.
  ResolveObject* b = LoadWaves("b", {Wave(5, WaveBytes(41, 1000))});
  EXPECT_EQ(waves->GetUseCount(5), 2);
  EXPECT_EQ(waves->GetWave(5)->priority, 40);  // the second file's bytes were skipped
  EXPECT_EQ(waves->GetWave(5)->owner, a);
  ResolveRelease(&a);
  // Ownership is not handed on to the second file: the owner becomes null, yet the sound stays
  // because b still holds a use.
  EXPECT_EQ(waves->GetWave(5)->owner, nullptr);
  EXPECT_TRUE(InMemory(5));
  ResolveRelease(&b);
  EXPECT_EQ(waves->Find(5), kNoResolveHandle);
}

TEST_F(WaveSectionTest, IdsFrom5120AreRefusedWithoutTouchingAnotherRecord) {
  // Id 0 is the record that 5120 would reach if ids wrapped around at the table's size, so its use
  // count and sound show whether loading or releasing the bad id touched it.
  ResolveObject* keeper = LoadWaves("keeper", {Wave(0, WaveBytes(40, 1000))});
  ResolveObject* file = LoadWaves("w", {Wave(5120, WaveBytes(40, 100))});
  EXPECT_EQ(waves->Find(5120), kNoResolveHandle);
  EXPECT_EQ(waves->GetWave(5120), nullptr);
  ResolveRelease(&file);
  EXPECT_EQ(waves->GetUseCount(0), 1);
  EXPECT_TRUE(InMemory(0));
  ResolveRelease(&keeper);
}

TEST_F(WaveSectionTest, FullBudgetUnloadsOnlyLowerPrioritiesThatAreNotPlaying) {
  struct Case {
    const char* name;
    uint8_t first, second, incoming;
    bool firstPlaying;
    bool incomingLoads;
    bool firstStays;
  };
  // With 22 MiB loaded, the third sound fits only if one goes. Incoming 30 may push out 10 but not
  // 40 or 50; a 10 in use stays, which leaves only the 50 and so refuses the 30; and 100 against
  // 100 is equal, not lower.
  const Case cases[] = {
      {"lowest goes", 10, 50, 30, false, true, false},
      {"none lower", 40, 50, 30, false, false, true},
      {"playing stays", 10, 50, 30, true, false, true},
      {"top priority stays", 100, 100, 100, false, false, true},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh section. The swap puts it in the fixture's member, where LoadWaves
    // and InMemory look, and parks the fixture's own section in handler; the raw pointer already
    // registered stays valid, since only the owners change places.
    auto handler = std::make_unique<WaveSection>();
    ScopedSectionHandler scoped(6, handler.get());
    waves.swap(handler);
    ResolveObject* a = LoadWaves("a", {Wave(1, WaveBytes(c.first, kBig))});
    ResolveObject* b = LoadWaves("b", {Wave(2, WaveBytes(c.second, kBig))});
    KitSoundRecord* playing = waves->GetWave(1)->sound;
    // An extra use on the sound record is what counts as playing here. It is given back before the
    // files are released, while the pointer is still good.
    if (c.firstPlaying) AddKitSoundUse(playing);
    ResolveObject* incoming = LoadWaves("c", {Wave(3, WaveBytes(c.incoming, kBig))});
    EXPECT_EQ(InMemory(3), c.incomingLoads) << c.name;
    EXPECT_EQ(InMemory(1), c.firstStays) << c.name;
    EXPECT_TRUE(InMemory(2)) << c.name;
    EXPECT_LE(waves->BytesInUse(), WaveSection::kBudget) << c.name;
    EXPECT_EQ(waves->DeferredCount(), 1u) << c.name << ": the unloaded or refused sound waits";
    if (c.firstPlaying) ReleaseKitSoundUse(playing);
    ResolveRelease(&incoming);
    ResolveRelease(&b);
    ResolveRelease(&a);
    EXPECT_EQ(waves->BytesInUse(), 0u) << c.name;
    // Without swapping back, handler would destroy the fixture's section at the end of the pass,
    // though waveHandler still points to it.
    waves.swap(handler);
  }
}

TEST_F(WaveSectionTest, UnloadedSoundComesBackOnceRoomReturnsAndTheFilesAreIdle) {
  waves->EnableReload();
  ResolveObject* a = LoadWaves("a", {Wave(1, WaveBytes(10, kBig))});
  ResolveObject* b = LoadWaves("b", {Wave(2, WaveBytes(50, kBig))});
  ResolveObject* c = LoadWaves("c", {Wave(3, WaveBytes(30, kBig))});
  ASSERT_FALSE(InMemory(1));

  // Sound 1 (priority 10) was unloaded for sound 3 (30). Releasing b leaves 11 MiB in use, so
  // sound 1 fits again.
  ResolveRelease(&b);
  waves->Update(0.1f);
  EXPECT_EQ(files.reads.size(), 3u) << "the retry waits 0.25";
  // 0.1 + 0.2 = 0.3 passes the 0.25 wait, so the file that owns sound 1 is read again as the
  // fourth read.
  GetSoundLayer().UpdateSound(0.2f);  // the sound step runs the handler of type 6
  EXPECT_EQ(files.reads.back(), "data\\a.drm");
  files.Update();
  waves->Update(0.3f);  // busy: the timer starts again
  files.Sync();
  EXPECT_TRUE(InMemory(1));
  EXPECT_TRUE(InMemory(3));
  EXPECT_EQ(waves->DeferredCount(), 0u);
  // The reload only brings the bytes back; it must not add a use, or releasing a would leave the
  // record behind.
  EXPECT_EQ(waves->GetUseCount(1), 1);
  ResolveRelease(&a);
  ResolveRelease(&c);
  EXPECT_EQ(waves->BytesInUse(), 0u);
}

TEST_F(WaveSectionTest, SoundWhoseReloadReadMissesItWaitsForTheNextRetry) {
  waves->EnableReload();
  ResolveObject* a = LoadWaves("a", {Wave(1, WaveBytes(10, kBig))});
  ResolveObject* b = LoadWaves("b", {Wave(2, WaveBytes(50, kBig))});
  ResolveObject* c = LoadWaves("c", {Wave(3, WaveBytes(30, kBig))});
  ASSERT_FALSE(InMemory(1));
  packer::SectionFileContents changed;  // the file no longer holds the section when read again
  changed.sections = {Wave(4, WaveBytes(10, 16))};
  Add("a", changed);
  ResolveRelease(&b);
  waves->Update(0.3f);
  ASSERT_EQ(files.reads.size(), 4u);
  files.Sync();
  // The timer counts afresh after the failed read: 0.1 is too early for another, and the further
  // 0.2 brings it to 0.3, past 0.25.
  waves->Update(0.1f);
  EXPECT_EQ(waves->DeferredCount(), 1u);
  EXPECT_EQ(files.reads.size(), 4u);
  waves->Update(0.2f);
  EXPECT_EQ(files.reads.size(), 5u) << "asked for again";
  files.Sync();
  ResolveRelease(&a);
  ResolveRelease(&c);
}

TEST_F(WaveSectionTest, ResizedSectionLosesItsSoundUntilItsBytesComeAgain) {
  ResolveObject* file = LoadWaves("w", {Wave(5, WaveBytes(40, 1000))});
  ResolveSectionRecord record{};
  record.sectionType = 6;
  record.resourceId = 5;
  // Section sizes include the 16-byte header: 316 here, of which 300 are the sound's data, the
  // length checked at the end.
  record.dataSize = 16 + 300;
  // A new size makes the old sound useless, so it is dropped and its charge returned at once,
  // while the record and its use stay for the new bytes.
  waves->Replace(5, record);
  EXPECT_FALSE(InMemory(5));
  EXPECT_EQ(waves->BytesInUse(), 0u);
  EXPECT_EQ(waves->GetSize(5), 316u);
  const std::vector<uint8_t> bytes = WaveBytes(40, 300);
  waves->Fill(5, bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
  // Fill only delivers bytes; Loaded ends the section, after which the sound must be there.
  waves->Loaded(5, record);
  EXPECT_TRUE(InMemory(5));
  EXPECT_EQ(waves->GetWave(5)->sound->length, 300u);
  ResolveRelease(&file);
}

TEST_F(WaveSectionTest, RefusedSoundsWaitInADeferredHeapOf700) {
  kit.script.refuseSounds = true;
  std::vector<packer::SectionFileSection> sections;
  // Ids 0 to 700 make 701 sounds, one more than the heap holds, with priorities cycling from 0 to
  // 89. The one without a place in the heap still keeps its record and use, as id 700 shows.
  for (uint32_t id = 0; id < 701; ++id) sections.push_back(Wave(id, WaveBytes(static_cast<uint8_t>(id % 90), 4)));
  ResolveObject* file = LoadWaves("w", std::move(sections));
  EXPECT_EQ(waves->DeferredCount(), 700u);
  EXPECT_FALSE(InMemory(0));
  EXPECT_EQ(waves->GetUseCount(700), 1);
  ResolveRelease(&file);
  EXPECT_EQ(waves->DeferredCount(), 0u);
}

TEST_F(WaveSectionTest, SectionCutOffWhileArrivingLeavesNothingBehind) {
  const uint32_t soundsBefore = kit.SoundCount();
  packer::SectionFileContents file;
  file.sections = {Wave(5, WaveBytes(40, 5000))};
  Add("w", file);
  // The section is 16 + 5000 = 5016 bytes, so it needs at least six pieces of 1000 and is still
  // incomplete when the file is released after two updates.
  files.pieceSize = 1000;
  ResolveObject* w = Load("w");
  files.Update();
  files.Update();
  EXPECT_EQ(ResolveRelease(&w), nullptr);
  files.Sync();
  EXPECT_EQ(waves->GetWave(5), nullptr);
  EXPECT_EQ(waves->SoundsInMemory(), 0u);
  EXPECT_EQ(kit.SoundCount(), soundsBefore);
  files.pieceSize = 1u << 20;
  // Loading the same id from the start shows that no half-filled state of the first attempt gets
  // in the way.
  ResolveObject* again = LoadWaves("w", {Wave(5, WaveBytes(40, 5000))});
  EXPECT_TRUE(InMemory(5));
  ResolveRelease(&again);
}

TEST_F(WaveSectionTest, OwnerIsReplacedOnlyFromTheNamedFile) {
  ResolveObject* a = LoadWaves("a", {Wave(5, WaveBytes(40, 100))});
  ResolveObject* b = LoadWaves("b", {Wave(9, WaveBytes(40, 100))});
  // The second argument names the owner expected now. Wave 5 belongs to a, so a call naming b
  // changes nothing, and the next one, naming a, hands it to b.
  waves->ReplaceOwner(5, b, nullptr);
  EXPECT_EQ(waves->GetWave(5)->owner, a);
  waves->ReplaceOwner(5, a, b);
  EXPECT_EQ(waves->GetWave(5)->owner, b);
  ResolveRelease(&a);
  ResolveRelease(&b);
}

// In archive mode the sections come by key from the archive, and no file owns a wave.
class WaveSectionArchiveTest : public ArchiveSectionTest {
 protected:
  bool InMemory(uint32_t id) const {
    const WaveRecord* wave = waves->GetWave(id);
    return wave != nullptr && wave->sound != nullptr;
  }
  // Takes only a name because Pack has already put the sections in the archive; here the layer,
  // not the file reader, is run until the load is done.
  ResolveObject* LoadWaves(const std::string& name) {
    ResolveObject* object = Load(name);
    layer.Sync();
    return object;
  }

  SilentKit silentKit;
  std::unique_ptr<WaveSection> waves = std::make_unique<WaveSection>();
  ScopedSectionHandler waveHandler{6, waves.get()};
};

TEST_F(WaveSectionArchiveTest, UnloadedSoundIsFetchedAgainByItsSectionKey) {
  Pack({File("a", {Wave(1, WaveBytes(10, kBig))}, {{.key = 0x21}}),
        File("b", {Wave(2, WaveBytes(50, kBig))}, {{.key = 0x22}}),
        File("c", {Wave(3, WaveBytes(30, kBig))}, {{.key = 0x23}})});
  waves->EnableReload();
  ResolveObject* a = LoadWaves("a");
  ResolveObject* b = LoadWaves("b");
  ASSERT_TRUE(InMemory(1));
  // With no owner there is no file to read again, so the reload has to find the section by its
  // key.
  EXPECT_EQ(waves->GetWave(1)->owner, nullptr);
  ResolveObject* c = LoadWaves("c");
  ASSERT_FALSE(InMemory(1)) << "unloaded for the third";
  ASSERT_TRUE(InMemory(3));
  EXPECT_EQ(waves->DeferredCount(), 1u);

  ResolveRelease(&b);
  // Settles the release first, so that the read counted below can only belong to the reload.
  layer.Sync();
  const size_t readsBefore = memory.directReads.size();
  waves->Update(0.3f);  // room again: the record is asked for by key 0x21
  layer.Sync();
  EXPECT_TRUE(InMemory(1));
  EXPECT_EQ(memory.directReads.size(), readsBefore + 1) << "the one extent read again";
  EXPECT_EQ(waves->DeferredCount(), 0u);
  EXPECT_EQ(waves->GetUseCount(1), 1);
  EXPECT_EQ(FindArchiveSection(0x21)->handle, 1);
  ResolveRelease(&a);
  ResolveRelease(&c);
  layer.Sync();
  EXPECT_EQ(waves->BytesInUse(), 0u);
  EXPECT_EQ(waves->SoundsInMemory(), 0u);
}

TEST_F(WaveSectionArchiveTest, ResourceIdsLeadToTheKeysOfTheSectionsThatHoldThem) {
  Pack({File("a", {Wave(4, WaveBytes(10, 300)), Wave(5, WaveBytes(10, 300))}, {{.key = 0x31}, {.key = 0x32}})});
  ResolveObject* a = LoadWaves("a");
  struct Case {
    uint8_t type;
    uint32_t id;
    bool found;
    uint32_t key;
  };
  // Type and id must both match: id 4 is found under type 6 but not under type 5, and id 6 is in
  // no packed section.
  for (const Case& c : {Case{6, 4, true, 0x31}, Case{6, 5, true, 0x32}, Case{6, 6, false, 0}, Case{5, 4, false, 0}}) {
    uint32_t key = 0;
    EXPECT_EQ(FindArchiveSectionKey(c.type, c.id, &key), c.found) << int(c.type) << " " << c.id;
    // The key is compared only on a hit; the test asks nothing of its value when the lookup fails.
    if (c.found) {
      EXPECT_EQ(key, c.key) << c.id;
    }
  }
  ResolveRelease(&a);
  layer.Sync();
  uint32_t key = 0;
  EXPECT_FALSE(FindArchiveSectionKey(6, 4, &key)) << "released with its file";
}

TEST(SoundSectionsTest, InstallTheWaveHandlerAndTheSoundResourceType) {
  InstallSoundSections();
  EXPECT_EQ(GetResolveSection(6), GetWaveSection());
  EXPECT_NE(GetWaveSection(), nullptr);
  EXPECT_NE(GetResourceTypeHandler(13), nullptr);
  EXPECT_EQ(GetResourceTypeFlag(13), 1);
  // These tables are global and this test has no fixture to restore them, so both entries are
  // emptied by hand for the tests that follow.
  SetResolveSection(6, nullptr);
  SetResourceTypeHandler(13, nullptr, 0);
}

}  // namespace
}  // namespace zyn::test
