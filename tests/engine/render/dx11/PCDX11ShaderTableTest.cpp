/*
 * Tests shader tables and streamed shader libraries on blobs that the packer's writers build in
 * memory. A table gets its shaders from the device manager's shader manager, which shares them by
 * key and counts references; a library gathers chunks in a staging buffer and builds its table on
 * the last one. Some tests call Init because they need real D3D shaders, the others look only at
 * parsing, sharing and counting. Blobs are declared before the tables that read them, so they
 * outlive them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "engine/render/dx11/PCDX11ShaderTable.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/engine/render/dx11/FullHdMachineTest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestRenderDevice.h"
#include "tools/packer/shaders/ShaderBlobWriter.h"
#include "tools/packer/shaders/ShaderContainerWriter.h"

namespace zyn {
namespace {

using packer::ShaderRecordSource;

// Only the stage and shader model are chosen here; the other fields of the source keep their
// defaults.
std::vector<uint8_t> Container(platform::d3d::ShaderStage stage, uint8_t major, uint8_t minor = 0) {
  packer::ShaderContainerSource source;
  source.stage = stage;
  source.modelMajor = major;
  source.modelMinor = minor;
  return packer::WriteShaderContainer(source);
}

// The key decides sharing: two records of one kind with the same key end up as one shader, so
// tests use distinct keys unless sharing is the point.
ShaderRecordSource Record(uint64_t key, platform::d3d::ShaderStage stage, uint8_t major = 4) {
  return ShaderRecordSource{packer::kShaderRecordFirstWord, key, Container(stage, major)};
}

/// A blob in words, as the tables read it in place.
struct Blob {
  // Held as words rather than bytes so that the storage is aligned for reading 32-bit values in
  // place.
  std::vector<uint32_t> words;
  // The byte count told to the table. It is separate from the storage, so a test can claim fewer
  // bytes than the blob holds.
  size_t size;
  // Rounds up to whole words: 10 bytes take (10 + 3) / 4 = 3 words, and the two bytes left over
  // stay zero.
  explicit Blob(const std::vector<uint8_t>& bytes) : words((bytes.size() + 3) / 4), size(bytes.size()) {
    std::memcpy(words.data(), bytes.data(), bytes.size());
  }
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(words.data()); }
  // Takes a byte offset that must be a multiple of 4, as the offsets in the blob are: Word(8) is
  // words[2]. The index is not checked.
  uint32_t& Word(size_t byteOffset) { return words[byteOffset / 4]; }
};

using PCDX11ShaderTableTest = FullHdMachineTest;

TEST_F(PCDX11ShaderTableTest, TablesShareShadersByKeyUntilTheLastOneGoes) {
  PCDX11DeviceManager manager(Settings());
  PCDX11ShaderManager& shaders = *manager.GetShaderManager();
  using platform::d3d::ShaderStage;
  // The empty middle record still takes up an entry, so the table has three entries and entry 1
  // holds no shader.
  Blob first(packer::WriteShaderBlob({Record(0x100, ShaderStage::Vertex), std::nullopt, Record(0x201, ShaderStage::Vertex)}));
  Blob second(packer::WriteShaderBlob({Record(0x201, ShaderStage::Vertex)}));
  auto a = std::make_unique<PCDX11ShaderTable>(&shaders, PCDX11ShaderKind::Vertex, first.Bytes(), first.size, false, true);
  PCDX11ShaderTable b(&shaders, PCDX11ShaderKind::Vertex, second.Bytes(), second.size, false, true);
  ASSERT_EQ(a->GetEntryCount(), 3u);
  EXPECT_EQ(a->GetShader(1), nullptr);
  EXPECT_EQ(a->GetShader(2), b.GetShader(0));
  // A reference, not a copy, so the checks after the first table goes read the updated counts.
  const ShaderKindCounters& counters = shaders.Counters(PCDX11ShaderKind::Vertex);
  // Two references come from the first table and one from the second; the empty entry adds none.
  // Keys 0x100 and 0x201 make two distinct shaders.
  EXPECT_EQ(counters.tableReferences, 3);
  EXPECT_EQ(counters.distinctObjects, 2);
  EXPECT_EQ(b.GetShader(0)->references, 2);
  // Drops the only reference to 0x100, which goes, and one of the two to 0x201, which stays.
  a.reset();
  EXPECT_EQ(counters.distinctObjects, 1) << "the shared shader stays for the second table";
  EXPECT_EQ(b.GetShader(0)->references, 1);
  // A high-water mark: it keeps the peak of 3 although references have been given back since.
  EXPECT_EQ(counters.mostReferences, 3);
}

TEST_F(PCDX11ShaderTableTest, RecordsWithoutAHeaderAreNeverShared) {
  PCDX11DeviceManager manager(Settings());
  PCDX11ShaderManager& shaders = *manager.GetShaderManager();
  const std::vector<uint8_t> code = Container(platform::d3d::ShaderStage::Pixel, 4);
  bool created = false;
  // Bare container code brings no key to match, so passing the same bytes again makes a second
  // object, and each of the two needs its own release.
  PCDX11Shader* one = shaders.FindOrCreate(PCDX11ShaderKind::Pixel, code.data(), code.size(), true, false, true, &created);
  EXPECT_TRUE(created);
  PCDX11Shader* two = shaders.FindOrCreate(PCDX11ShaderKind::Pixel, code.data(), code.size(), true, false, true, &created);
  EXPECT_TRUE(created);
  EXPECT_NE(one, two);
  EXPECT_EQ(one->Bytecode().codeSize, code.size());
  EXPECT_TRUE(shaders.ReleaseShader(one));
  EXPECT_TRUE(shaders.ReleaseShader(two));
}

TEST_F(PCDX11ShaderTableTest, ShadersAreMadeOnTheWorkerAndSM5IsRefusedOnLevel10_1) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  // The log's folder is redirected before the log opens, so that the messages land in the
  // temporary folder.
  OpenLog();
  using platform::d3d::ShaderStage;
  Blob blob(packer::WriteShaderBlob({Record(1, ShaderStage::Vertex, 5), Record(2, ShaderStage::Vertex, 4)}));
  {
    // Set before Init, because the device takes its feature level from the adapter. The enclosing
    // scope also ends the table and the manager before the log is closed.
    platform::d3d::GetD3DSystem().adapters[0].featureLevel = platform::d3d::kFeatureLevel10_1;
    PCDX11DeviceManager manager(Settings());
    ASSERT_TRUE(manager.Init(0, Settings()));
    // The last argument is false, so the shaders are created for the table at once instead of on
    // first use.
    PCDX11ShaderTable table(manager.GetShaderManager(), PCDX11ShaderKind::Vertex, blob.Bytes(), blob.size, false, false);
    EXPECT_EQ(table.GetShader(0)->GetD3DShader(), nullptr);
    ASSERT_NE(table.GetShader(1)->GetD3DShader(), nullptr);
    // The model reads as major times ten plus minor, so 4.0 is 40.
    EXPECT_EQ(table.GetShader(1)->GetD3DShader()->Container().Model(), 40u);
    EXPECT_GE(manager.GetWorker().GetCreationCount(), 2u);
  }
  char path[4096];
  // The path is asked for while the log is open; the file is read only after closing, when its
  // text has been written out.
  ASSERT_TRUE(GetLogFilePath(path, sizeof(path)));
  CloseLog();
  EXPECT_NE(::test::ReadFile(path).find("PCDX11VertexShader has SM5, but only SM4 is supported, skipping creation."),
            std::string::npos);
}

TEST_F(PCDX11ShaderTableTest, LazyShadersWaitForTheirFirstUse) {
  PCDX11DeviceManager manager(Settings());
  ASSERT_TRUE(manager.Init(0, Settings()));
  Blob blob(packer::WriteShaderBlob({Record(7, platform::d3d::ShaderStage::Compute)}));
  // Init may create shaders of its own, so the test compares with this count instead of with zero.
  const uint32_t before = manager.GetDevice()->GetCreationCount(platform::d3d::CallKind::CreateShader);
  PCDX11ShaderTable table(manager.GetShaderManager(), PCDX11ShaderKind::Compute, blob.Bytes(), blob.size, false, true);
  EXPECT_EQ(manager.GetDevice()->GetCreationCount(platform::d3d::CallKind::CreateShader), before);
  // Asking for the D3D shader is the first use: this call itself creates it.
  ASSERT_NE(table.GetShader(0)->GetD3DShader(), nullptr);
  EXPECT_EQ(manager.GetDevice()->GetCreationCount(platform::d3d::CallKind::CreateShader), before + 1);
}

TEST_F(PCDX11ShaderTableTest, OddRecordsOfCopiedPixelAndGeometryTablesAreFlipped) {
  PCDX11DeviceManager manager(Settings());
  using platform::d3d::ShaderStage;
  struct Case {
    PCDX11ShaderKind kind;
    bool copy;
    bool flipsOdd;
  } cases[] = {{PCDX11ShaderKind::Pixel, true, true},
               {PCDX11ShaderKind::Geometry, true, true},
               {PCDX11ShaderKind::Vertex, true, false},
               {PCDX11ShaderKind::Pixel, false, false}};
  for (const Case& c : cases) {
    // A fresh blob for each case, because the flip is written into the blob itself and a second
    // flip would undo the first.
    Blob blob(packer::WriteShaderBlob({Record(11, ShaderStage::Pixel), Record(12, ShaderStage::Pixel),
                                       Record(13, ShaderStage::Pixel), Record(14, ShaderStage::Pixel)}));
    PCDX11ShaderTable table(manager.GetShaderManager(), c.kind, blob.Bytes(), blob.size, c.copy, true);
    for (uint32_t entry = 0; entry < 4; ++entry) {
      // The offset table starts at byte 8 with one word per entry, so entry 3 has its record's
      // offset at byte 20.
      const uint32_t offset = blob.Word(8 + entry * 4);
      // The flip toggles the lowest bit of the first word of entries 1 and 3 and leaves entries 0
      // and 2 alone.
      const uint32_t expected = packer::kShaderRecordFirstWord ^ (c.flipsOdd ? (entry & 1u) : 0u);
      EXPECT_EQ(blob.Word(offset), expected) << static_cast<int>(c.kind) << " entry " << entry;
      uint32_t copied = 0;
      std::memcpy(&copied, table.GetShader(entry)->Bytecode().record, 4);
      EXPECT_EQ(copied, expected) << "the shader's record is taken after the flip";
    }
  }
}

TEST_F(PCDX11ShaderTableTest, BlobSizesOffsetsAndRecordSizesAreCheckedAgainstTheBytesReceived) {
  PCDX11DeviceManager manager(Settings());
  using platform::d3d::ShaderStage;
  const std::vector<uint8_t> good =
      packer::WriteShaderBlob({Record(21, ShaderStage::Pixel), Record(22, ShaderStage::Pixel)});
  // The first word of the blob is the byte size of the offset table, the offsets start at byte 8,
  // and a record keeps its own size 4 bytes in. Damage to the blob size or table size leaves no
  // entries at all; damage to one record empties that entry alone and the count stays 2.
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so the cases can sit in an
    // array.
    void (*breakIt)(Blob&);
    uint32_t entries;
    bool firstHolds, secondHolds;
  } cases[] = {
      {"intact", [](Blob&) {}, 2, true, true},
      {"received short of the blob size", [](Blob& b) { b.size -= 4; }, 0, false, false},
      {"offset table past the blob", [](Blob& b) { b.Word(0) = 4000; }, 0, false, false},
      {"offset table size not in words", [](Blob& b) { b.Word(0) = 7; }, 0, false, false},
      {"no offset table at all", [](Blob& b) { b.Word(0) = 0; }, 0, false, false},
      {"entry offset past the blob", [](Blob& b) { b.Word(12) = 0x7FFFFFF0u; }, 2, true, false},
      {"entry offset inside the offset table", [](Blob& b) { b.Word(8) = 4; }, 2, false, true},
      {"record size past the blob", [](Blob& b) { b.Word(b.Word(12) + 4) = 1u << 30; }, 2, true, false},
      {"record size below its header", [](Blob& b) { b.Word(b.Word(8) + 4) = 8; }, 2, false, true},
  };
  for (const Case& c : cases) {
    Blob blob(good);
    c.breakIt(blob);
    // Lazy, and the manager has not been through Init: parsing and lookup are checked without
    // creating a D3D shader.
    PCDX11ShaderTable table(manager.GetShaderManager(), PCDX11ShaderKind::Pixel, blob.Bytes(), blob.size, false, true);
    EXPECT_EQ(table.GetEntryCount(), c.entries) << c.what;
    EXPECT_EQ(table.GetShader(0) != nullptr, c.firstHolds) << c.what;
    EXPECT_EQ(table.GetShader(1) != nullptr, c.secondHolds) << c.what;
  }
}

TEST_F(PCDX11ShaderTableTest, CodeTooShortForItsModelIsNeverCreated) {
  PCDX11DeviceManager manager(Settings());
  ASSERT_TRUE(manager.Init(0, Settings()));
  // The record itself is well formed, so the entry gets a shader object; the 76 bytes of code are
  // what stops the D3D shader from being created.
  Blob blob(packer::WriteShaderBlob({ShaderRecordSource{0, 31, std::vector<uint8_t>(76, 0x04)}}));
  PCDX11ShaderTable table(manager.GetShaderManager(), PCDX11ShaderKind::Pixel, blob.Bytes(), blob.size, false, true);
  ASSERT_NE(table.GetShader(0), nullptr);
  EXPECT_EQ(table.GetShader(0)->GetD3DShader(), nullptr);
}

TEST_F(PCDX11ShaderTableTest, StreamedLibrariesBuildOnTheLastChunkAndUnknownKindsBuildNothing) {
  PCDX11DeviceManager manager(Settings());
  using platform::d3d::ShaderStage;
  const std::vector<uint8_t> blob = packer::WriteShaderBlob({Record(41, ShaderStage::Pixel), Record(42, ShaderStage::Pixel)});
  struct Case {
    uint32_t kind;
    bool table;
  } cases[] = {{kShaderLibPixel, true}, {7, false}, {0, false}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> data = packer::WriteShaderLibraryData(c.kind, blob);
    PCDX11ShaderLib library(data.size(), manager.GetShaderManager(), false);
    EXPECT_TRUE(library.HasStagingBuffer());
    // Chunks of 13 bytes cut through words and records. Data of 100 bytes would arrive as seven
    // chunks of 13 and a last one of 9, flagged as last because 91 + 9 reaches the size.
    for (size_t offset = 0; offset < data.size(); offset += 13) {
      const size_t length = std::min<size_t>(13, data.size() - offset);
      library.ReceiveData(data.data() + offset, offset, length, offset + length == data.size());
      // Checked after every chunk: an early table would have been built from data still
      // incomplete.
      EXPECT_EQ(library.GetTable() != nullptr, c.table && offset + length == data.size());
    }
    EXPECT_FALSE(library.HasStagingBuffer()) << "freed on the last chunk, built or not";
    if (!c.table) continue;
    uint32_t firstWord = 0;
    std::memcpy(&firstWord, library.GetTable()->GetShader(1)->Bytecode().record, 4);
    EXPECT_EQ(firstWord, packer::kShaderRecordFirstWord ^ 1u) << "entry 1 flipped before the copy";
  }
}

TEST_F(PCDX11ShaderTableTest, StreamedChunksOutsideTheLibraryAreDropped) {
  PCDX11DeviceManager manager(Settings());
  PCDX11ShaderLib library(64, manager.GetShaderManager(), false);
  const std::vector<uint8_t> chunk(32, 0xEE);
  // 48 + 32 = 80 runs past the 64 bytes of the library.
  library.ReceiveData(chunk.data(), 48, chunk.size(), false);
  // The sum of offset and length wraps round to 23, which looks as if it fits in 64, so a check on
  // the plain sum would let this chunk through.
  library.ReceiveData(chunk.data(), SIZE_MAX - 8, chunk.size(), false);
  // An empty last chunk still ends the stream: the staging buffer goes, and with no usable data
  // there is no table.
  library.ReceiveData(chunk.data(), 0, 0, true);
  EXPECT_EQ(library.GetTable(), nullptr);
  EXPECT_FALSE(library.HasStagingBuffer());
}

TEST_F(PCDX11ShaderTableTest, AReleasedLibraryGoesWithTheRenderDevicesDeferredReleases) {
  // Its frames carry out the deferred releases. Declared first, it is destroyed after the manager.
  test::TestRenderDevice device;
  PCDX11DeviceManager manager(Settings());
  using platform::d3d::ShaderStage;
  const std::vector<uint8_t> data = packer::WriteShaderLibraryData(
      kShaderLibVertex, packer::WriteShaderBlob({Record(51, ShaderStage::Vertex), Record(52, ShaderStage::Vertex)}));
  // Made with plain new because Release gives up ownership; the library must not be touched once
  // the second frame has run. The counters belong to the shader manager and stay readable.
  auto* library = new PCDX11ShaderLib(data.size(), manager.GetShaderManager(), false);
  ShaderLibrary* loaded = library;  // as the loader's section sees it
  // Passing the whole data as the first and last chunk builds the table right away, with one
  // reference per record.
  loaded->Fill(data.data(), 0, static_cast<uint32_t>(data.size()), true);
  const ShaderKindCounters& counters = manager.GetShaderManager()->Counters(PCDX11ShaderKind::Vertex);
  EXPECT_EQ(counters.tableReferences, 2);
  EXPECT_EQ(library->GetHighlighted(), library);
  EXPECT_FALSE(library->HasHighlight());
  loaded->Release();
  EXPECT_EQ(counters.tableReferences, 2);  // a frame in flight may still draw with its shaders
  device.RunFrames(1);
  EXPECT_EQ(counters.tableReferences, 2);
  device.RunFrames(1);
  EXPECT_EQ(counters.tableReferences, 0);
}

}  // namespace
}  // namespace zyn
