/*
 * Builds shader-table blobs word by word, feeds them to tables directly, to built-in libraries or
 * to libraries streamed in pieces, and checks which entries end up with a shader. Tables and
 * libraries alike register their shaders with the one shader manager the fixture acquires, so
 * equal keys meet there and the reference counts can be read from it. A shader leaves the manager
 * when its last entry lets go of it. The Direct3D system is reset around each test, so that counts
 * start from nothing.
 */
#include "engine/render/dx9/PCShaderTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCShaderManager.h"
#include "engine/render/dx9/device/PCShaderWarmUp.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingShader9.h"

namespace zyn {
namespace {

// The upper half of a Direct3D 9 version token names the stage, FFFF for pixel and FFFE for vertex
// code; the lower half is shader model 3.0.
constexpr uint32_t kPixelVersion = 0xFFFF0300u;
constexpr uint32_t kVertexVersion = 0xFFFE0300u;

// A table blob built word by word: the offset table, then the records placed after it.
class TableBlob {
 public:
  // Word 0 holds the offset table's size in bytes and one offset per entry starts at word 2. With
  // 8 entries the table takes 10 words, so the first record lands at byte 40. Entries stay empty
  // until Point is called.
  explicit TableBlob(uint32_t entries) : words_(2 + entries, kEmptyShaderEntry) {
    words_[0] = entries * 4;
    words_[1] = 0;
  }
  /// Appends a record of the key with valid code of the stage; returns its offset.
  uint32_t AddRecord(uint64_t key, uint32_t version, uint32_t firstWord = 0) {
    const uint32_t offset = static_cast<uint32_t>(words_.size() * 4);
    const uint32_t codeWords = 3;
    words_.push_back(firstWord);
    // The length counts the 16-byte header and the code: 16 + 3 * 4 = 28 bytes.
    words_.push_back((16 + codeWords * 4) & 0xFFFF);  // length, then a zero half
    words_.push_back(static_cast<uint32_t>(key));
    words_.push_back(static_cast<uint32_t>(key >> 32));
    words_.push_back(version);
    words_.push_back(0x12345678u);
    words_.push_back(platform::d3d::kShaderEndToken9);
    return offset;
  }
  // Takes the offset unchecked, so that tests can also store ones that lead outside the blob.
  void Point(uint32_t entry, uint32_t offset) { words_[2 + entry] = offset; }
  // Counts in words, so a record's byte offset has to be divided by 4 first.
  uint32_t& Word(size_t index) { return words_[index]; }
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(words_.data()); }
  size_t Size() const { return words_.size() * 4; }
  /// A streamed library's data: the kind word, then the blob.
  std::vector<uint8_t> Library(uint32_t kind) const {
    std::vector<uint8_t> data(4 + Size());
    std::memcpy(data.data(), &kind, 4);
    std::memcpy(data.data() + 4, words_.data(), Size());
    return data;
  }

 private:
  std::vector<uint32_t> words_;
};

class PCShaderTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    // Acquiring the manager does not yet make a Direct3D device; a test that needs one calls
    // ApplySettings.
    manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager_, nullptr);
    shaders_ = manager_->GetShaderManager();
  }
  void TearDown() override {
    // Tables local to a test are destroyed before this runs, so they give back their references
    // while the manager still exists.
    ReleasePCDeviceManager();
    platform::d3d::ResetD3DSystem();
  }
  // Pieces of 7 bytes cut through words and records, so the library must not read anything before
  // the data is complete. The caller owns the returned library and has to release it.
  static PCShaderLib* Streamed(const std::vector<uint8_t>& data, PCShaderManager* shaders, uint32_t piece = 7,
                               PCShaderWarmUp* warmUp = nullptr) {
    auto* library = new PCShaderLib(data.size(), shaders, warmUp);
    for (uint32_t offset = 0; offset < data.size(); offset += piece) {
      // The last piece is cut to what is left, and only it carries the final flag: 108 bytes in
      // pieces of 7 end with 3 bytes at offset 105.
      const uint32_t count = std::min<uint32_t>(piece, static_cast<uint32_t>(data.size()) - offset);
      library->Fill(data.data() + offset, offset, count, offset + count == data.size());
    }
    return library;
  }

  PCDeviceManager* manager_ = nullptr;
  PCShaderManager* shaders_ = nullptr;
};

TEST_F(PCShaderTableTest, EntriesSharingARecordMakeOneShaderWithAReferenceEach) {
  TableBlob blob(8);
  const uint32_t record = blob.AddRecord(0x1234000000AAull, kVertexVersion);
  ASSERT_EQ(record, 0x28u);
  for (uint32_t entry = 0; entry < 4; ++entry) blob.Point(entry, record);
  {
    // The inner block destroys the table, so that the counts after it show what its destructor
    // gave back.
    PCVertexShaderTable table(blob.Bytes(), blob.Size(), true, shaders_);
    ASSERT_EQ(table.GetCount(), 8u);
    EXPECT_NE(table.GetShader(0), nullptr);
    EXPECT_EQ(table.GetShader(3), table.GetShader(0));
    EXPECT_EQ(table.GetShader(4), nullptr) << "an empty entry";
    EXPECT_EQ(table.GetShader(9), nullptr) << "past the last entry";
    // References are counted per entry and not per table: four entries share the one record.
    EXPECT_EQ(table.GetShader(0)->references, 4u);
    EXPECT_EQ(shaders_->vertexReferences, 4u);
    EXPECT_EQ(shaders_->uniqueVertexShaders, 1u);
    EXPECT_EQ(shaders_->GetBuckets(false)[0xAA], table.GetShader(0)) << "bucketed by the key's low byte";
  }
  EXPECT_EQ(shaders_->vertexReferences, 0u);
  EXPECT_EQ(shaders_->uniqueVertexShaders, 0u);
  // The peak stays at its highest value when references are given back.
  EXPECT_EQ(shaders_->peakVertexReferences, 4u);
  EXPECT_EQ(shaders_->GetBuckets(false)[0xAA], nullptr);
}

TEST_F(PCShaderTableTest, LibrariesShareShadersByKeyButNeverKeyZero) {
  TableBlob blob(3);
  blob.Point(0, blob.AddRecord(0x77, kPixelVersion));
  blob.Point(1, blob.AddRecord(0, kPixelVersion));
  blob.Point(2, blob.AddRecord(0, kPixelVersion));
  const std::vector<uint8_t> data = blob.Library(1);
  // Different piece sizes for the same data: how it arrives must not affect sharing.
  PCShaderLib* first = Streamed(data, shaders_);
  PCShaderLib* second = Streamed(data, shaders_, 64);
  ASSERT_NE(first->GetTable(), nullptr);
  ASSERT_NE(second->GetTable(), nullptr);
  EXPECT_TRUE(first->GetTable()->IsPixel());
  PCShader* shared = first->GetTable()->GetShader(0);
  EXPECT_EQ(second->GetTable()->GetShader(0), shared);
  EXPECT_EQ(shared->references, 2u);
  EXPECT_NE(first->GetTable()->GetShader(1), first->GetTable()->GetShader(2)) << "key 0 is never shared";
  EXPECT_NE(first->GetTable()->GetShader(1), second->GetTable()->GetShader(1));
  // One shared shader for key 0x77, and two unkeyed ones in each of the two libraries: 1 + 2 * 2 =
  // 5.
  EXPECT_EQ(shaders_->uniquePixelShaders, 5u);
  int unkeyed = 0;
  for (PCShader* s = shaders_->GetBuckets(true)[kUnkeyedShaderBucket]; s != nullptr; s = s->nextInBucket) ++unkeyed;
  EXPECT_EQ(unkeyed, 4);
  EXPECT_TRUE(shared->GetData().copied) << "streamed libraries copy their records";

  // Unloading drops the table but keeps the library object. Its two unkeyed shaders go, 5 - 2 = 3,
  // while the shared one may still be read because the second library holds it.
  first->Unload();
  EXPECT_EQ(first->GetTable(), nullptr);
  EXPECT_EQ(shared->references, 1u) << "the other library keeps it";
  EXPECT_EQ(shaders_->uniquePixelShaders, 3u);
  first->Release();
  second->Release();
  EXPECT_EQ(shaders_->uniquePixelShaders, 0u);
}

TEST_F(PCShaderTableTest, PixelTablesThatCopyFlipTheFirstWordByParityAndBuiltInsKeepTheirRecords) {
  TableBlob blob(2);
  const uint32_t a = blob.AddRecord(1, kPixelVersion, 0x10);
  const uint32_t b = blob.AddRecord(2, kPixelVersion, 0x10);
  blob.Point(0, a);
  blob.Point(1, b);
  {
    // The flip is made in the caller's own bytes, which is why it can be read back from the blob:
    // entry 1 turns 0x10 into 0x11. The block ends this table before the library is built, so keys
    // 1 and 2 are not found again with copied data.
    PCPixelShaderTable table(blob.Bytes(), blob.Size(), true, shaders_);
    EXPECT_EQ(blob.Word(a / 4), 0x10u) << "entry 0: even, unchanged";
    EXPECT_EQ(blob.Word(b / 4), 0x11u) << "entry 1: bit 0 flipped";
  }
  PCShaderLib builtIn(blob.Bytes(), blob.Size(), true, shaders_);
  ASSERT_NE(builtIn.GetTable(), nullptr);
  const ShaderData& data = builtIn.GetTable()->GetShader(1)->GetData();
  EXPECT_FALSE(data.copied);
  // The library points into the blob, so the blob has to outlive it.
  EXPECT_EQ(data.record, blob.Bytes() + b) << "the record stays in the blob";
  // The word was already 0x11 after the first table; another flip would have brought it back to
  // 0x10.
  EXPECT_EQ(blob.Word(b / 4), 0x11u) << "no flip without copying";
}

TEST_F(PCShaderTableTest, BrokenEntriesHoldNoShaderAndBrokenPiecesLeaveNoTable) {
  TableBlob blob(7);
  const uint32_t good = blob.AddRecord(5, kVertexVersion);
  const uint32_t pixelCode = blob.AddRecord(6, kPixelVersion);
  const uint32_t shortRecord = blob.AddRecord(7, kVertexVersion);
  blob.Word(shortRecord / 4 + 1) = 12;  // shorter than its header
  const uint32_t longRecord = blob.AddRecord(8, kVertexVersion);
  blob.Word(longRecord / 4 + 1) = 0xFFFF;  // past the blob
  blob.Point(0, good);
  blob.Point(1, pixelCode);
  blob.Point(2, shortRecord);
  blob.Point(3, longRecord);
  // The blob is 37 words or 148 bytes long, so this offset of 140 leaves 8 bytes for a 16-byte
  // header.
  blob.Point(4, static_cast<uint32_t>(blob.Size()) - 8);  // a header that does not fit
  blob.Point(5, 0x7FFFFFF0u);
  PCVertexShaderTable table(blob.Bytes(), blob.Size(), true, shaders_);
  EXPECT_NE(table.GetShader(0), nullptr);
  // Entry 6 was never pointed anywhere, so the loop covers an empty entry besides the five broken
  // ones.
  for (uint32_t entry = 1; entry < 7; ++entry) EXPECT_EQ(table.GetShader(entry), nullptr) << entry;
  EXPECT_EQ(shaders_->vertexReferences, 1u);

  TableBlob huge(1);
  huge.Word(0) = 0xFFFFFFF0u;  // an offset table far past the blob
  PCVertexShaderTable bounded(huge.Bytes(), huge.Size(), true, shaders_);
  // The blob is 12 bytes; after the two leading words only (12 - 8) / 4 = 1 offset fits, whatever
  // size word 0 claims.
  EXPECT_EQ(bounded.GetCount(), 1u) << "only the entries inside the blob";
  PCVertexShaderTable tiny(huge.Bytes(), 4, true, shaders_);
  EXPECT_EQ(tiny.GetCount(), 0u);

  const std::vector<uint8_t> data = blob.Library(kShaderLibVertexKind);
  PCShaderLib outside(data.size(), shaders_);
  outside.Fill(data.data(), 0, static_cast<uint32_t>(data.size()), false);
  // Starts 4 bytes before the end but claims 8. All the data had arrived by then, but without the
  // final flag, so the refused piece leaves the table unbuilt.
  outside.Fill(data.data(), static_cast<uint32_t>(data.size()) - 4, 8, true);
  EXPECT_EQ(outside.GetTable(), nullptr) << "a piece past the buffer is refused";
  PCShaderLib whole(data.size(), shaders_);
  whole.Fill(data.data(), 0, static_cast<uint32_t>(data.size()), true);
  ASSERT_NE(whole.GetTable(), nullptr);
  EXPECT_FALSE(whole.GetTable()->IsPixel());
  PCShaderLib empty(0, shaders_);
  empty.Fill(nullptr, 0, 0, true);
  EXPECT_EQ(empty.GetTable(), nullptr);
}

TEST_F(PCShaderTableTest, DeviceShadersAreMadeOnDemandAndDroppedWithTheDevice) {
  // Makes the device that CreateDeviceShader needs below.
  ASSERT_TRUE(manager_->ApplySettings(1, RenderDeviceSettings{}));
  TableBlob blob(1);
  blob.Point(0, blob.AddRecord(9, kPixelVersion));
  PCPixelShaderTable table(blob.Bytes(), blob.Size(), true, shaders_);
  PCShader* shader = table.GetShader(0);
  EXPECT_EQ(shader->GetDeviceShader(), nullptr) << "made at the first bind";
  ASSERT_TRUE(shader->CreateDeviceShader(manager_->GetDevice()));
  EXPECT_NE(shader->GetDeviceShader(), nullptr);
  platform::d3d::GetD3DSystem().deviceLost = true;
  manager_->CheckDeviceLost();
  // Direct3D 9 shaders survive a device reset, so they need not be made again after a loss.
  EXPECT_NE(shader->GetDeviceShader(), nullptr) << "a reset keeps shaders";
  // Here the device itself goes while the table lives on: the shader stays in its entry but must
  // let go of its device object.
  manager_->ReleaseDevice(kD3D9StatusIdle);
  EXPECT_EQ(shader->GetDeviceShader(), nullptr);
}

TEST_F(PCShaderTableTest, AStreamedPixelLibraryAsksForItsWarmUpWhenBuiltAndTakesItBackWhenItGoes) {
  TableBlob blob(3);
  blob.Point(0, blob.AddRecord(0x51, kPixelVersion));
  blob.Point(1, blob.AddRecord(0x52, kPixelVersion));
  PCShaderWarmUp warmUp;
  PCShaderLib* pixel = Streamed(blob.Library(1), shaders_, 7, &warmUp);
  ASSERT_NE(pixel->GetTable(), nullptr);
  EXPECT_EQ(warmUp.CountPending(), 2u) << "one request per shader, the empty entry none";
  // Popping removes the request, so just the one for entry 0 is left for the checks below.
  const PCWarmUpRequest newest = warmUp.PopNewest();
  EXPECT_EQ(newest.shader, pixel->GetTable()->GetShader(1));
  EXPECT_EQ(newest.lightMasks, PCShaderWarmUp::AllLightMasks()) << "library shaders meet every light set";

  TableBlob vertexBlob(1);
  vertexBlob.Point(0, vertexBlob.AddRecord(0x53, kVertexVersion));
  PCShaderLib* vertex = Streamed(vertexBlob.Library(kShaderLibVertexKind), shaders_, 7, &warmUp);
  ASSERT_NE(vertex->GetTable(), nullptr);
  EXPECT_EQ(warmUp.CountPending(), 1u) << "vertex shaders are not warmed up";

  // Its shaders may go with it: no request may be left pointing at them.
  pixel->Release();
  EXPECT_FALSE(warmUp.HasPending());
  // Popping from an empty queue returns a request without a shader, which callers can test for.
  EXPECT_EQ(warmUp.PopNewest().shader, nullptr);
  vertex->Release();
}

}  // namespace
}  // namespace zyn
