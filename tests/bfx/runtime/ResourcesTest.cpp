// Navigation data images: checks that refuse an image unchanged, conversion of an image in
// the other byte order, chunk dispatch and skipping, removal, and adds deferred as tasks.
#include "bfx/runtime/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ChunkReader.h"
#include "bfx/runtime/resources/ImageCheck.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/ResourceImpl.h"
#include "bfx/runtime/resources/ResourceRegistry.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/World.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "tests/support/MiddlewareSystemFixture.h"
#include "tools/packer/navigation/NavImageWriter.h"

namespace {

using bfx::ImageVerdict;
using packer::NavChunk;
using packer::WordOrder;

constexpr uint32_t kHandledId = 0x10000;
constexpr uint32_t kOtherHandledId = 0x20000;
constexpr uint32_t kUnknownId = 0x30000;

// What the recording handlers saw: "add ID first-body-word swapped layerOffset" and
// "remove ID first-body-word".
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// The body arrives in the image's own order, so the handler converts the word by the swap flag. A
// null placement is written as "-". The first word is read without a size check, which holds
// because empty chunks are not dispatched.
bool RecordAdd(bfx::Space*, uint32_t id, bfx::ChunkReader* reader, const bfx::PlacementRecord* placement) {
  Heard().push_back("add " + std::to_string(id) + " " + std::to_string(bfx::LoadWord(reader->Body(), reader->IsSwapped())) +
                    (reader->IsSwapped() ? " swapped" : " native") + " " +
                    (placement != nullptr ? std::to_string(placement->layerOffset) : "-"));
  return true;
}

// Reads the word as it lies in memory, so the recorded number is the packed one only for a
// little-endian image. The removal test therefore removes a little-endian image.
void RecordRemove(bfx::Space*, uint32_t id, bfx::ChunkReader* reader) {
  Heard().push_back("remove " + std::to_string(id) + " " + std::to_string(bfx::LoadWord(reader->Body(), false)));
}

std::vector<uint8_t> Body(std::initializer_list<uint32_t> words, WordOrder order) {
  std::vector<uint8_t> body;
  for (uint32_t word : words) packer::PutWord(body, word, order);
  return body;
}

// Three chunks: a handled one, one flagged, one of the other handled id.
std::vector<uint8_t> ThreeChunkImage(WordOrder order) {
  // The file is 84 bytes: a 24-byte header, then chunks at 24, 44 and 60. Each chunk has a 12-byte
  // header (id, body size, flag) followed by its body, here of 8, 4 and 12 bytes. The offsets
  // written out in the tests below depend on this layout.
  return packer::WriteNavImage({{kHandledId, 0, Body({11, 12}, order)},
                                {kHandledId, 1, Body({21}, order)},
                                {kOtherHandledId, 0, Body({31, 32, 33}, order)}},
                               order);
}

// Runs each test on a started system with multicore off, so that AddResource and RemoveResource
// finish inside the call and the results can be checked on the next line.
class ResourcesTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override {
    MiddlewareSystemFixture::SetUp();
    bfx::Start();
    // With multicore on, an add would only be queued and its handle would stay pending.
    bfx::g_system->multicore->SetMulticore(false);
    ASSERT_TRUE(bfx::RegisterChunkHandler(kHandledId, &RecordAdd, &RecordRemove));
    ASSERT_TRUE(bfx::RegisterChunkHandler(kOtherHandledId, &RecordAdd, &RecordRemove));
    Heard().clear();
  }
  // Reaches through the world, so it can be used only while the system has one.
  static const bfx::ResourceHandle& Space() { return bfx::g_system->world->defaultSpaceHandle; }
  static int32_t Listed() { return bfx::g_system->resources->GetResourceCount(); }
};

TEST_F(ResourcesTest, AnAddedImageDispatchesItsUnflaggedChunksInOrderAndIsListed) {
  std::vector<uint8_t> image = ThreeChunkImage(WordOrder::kLittle);
  bfx::PlacementRecord placement;
  placement.layerOffset = 3;
  bfx::ResourceHandle handle;
  bfx::AddResource(&handle, image.data(), image.size(), placement);

  EXPECT_TRUE(handle.IsValid());
  // 65536 and 131072 are the two handled ids in decimal. The flagged chunk with body word 21 is
  // missing from the list.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"add 65536 11 native 3", "add 131072 31 native 3"}));
  EXPECT_EQ(Listed(), 1);
  // The added mark is written into the image itself, in the header word at offset 16.
  EXPECT_EQ(bfx::LoadWord(image.data() + 16, false), bfx::kImageAdded);
  // The resource refers to the caller's bytes and keeps no copy, so the image has to stay in place
  // while it is listed.
  EXPECT_EQ(static_cast<bfx::ResourceImpl*>(handle.Resolve())->GetImage(), image.data());
}

TEST_F(ResourcesTest, ABigEndianImageIsConvertedInPlaceAndItsHandlersSeeTheSwapFlag) {
  std::vector<uint8_t> big = ThreeChunkImage(WordOrder::kBig);
  std::vector<uint8_t> little = ThreeChunkImage(WordOrder::kLittle);
  bfx::ResourceHandle bigHandle, littleHandle;
  bfx::AddResource(&bigHandle, big.data(), big.size(), bfx::PlacementRecord{});
  bfx::AddResource(&littleHandle, little.data(), little.size(), bfx::PlacementRecord{});

  EXPECT_TRUE(bigHandle.IsValid());
  EXPECT_EQ(bfx::LoadWord(big.data(), false), 0u);
  EXPECT_EQ(bfx::LoadWord(big.data() + 4, false), bfx::kImageVersion);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"add 65536 11 swapped 0", "add 131072 31 swapped 0",
                                               "add 65536 11 native 0", "add 131072 31 native 0"}));
  // Headers and chunk headers now read as the twin's; the bodies are the handlers' to convert.
  EXPECT_EQ(std::memcmp(big.data(), little.data(), 12), 0);
  EXPECT_EQ(std::memcmp(big.data() + 16, little.data() + 16, 8), 0);
  // These are the three chunk headers: 24 + 12 + 8 = 44 and 44 + 12 + 4 = 60. The flagged chunk at
  // 44 is converted too, although no handler sees it.
  for (size_t chunk : {24u, 44u, 60u}) EXPECT_EQ(std::memcmp(big.data() + chunk, little.data() + chunk, 12), 0) << chunk;
}

TEST_F(ResourcesTest, EveryRefusalLeavesTheImageUntouchedAndCallsNoHandler) {
  struct Case {
    const char* what;
    ImageVerdict verdict;
    // Damages either the image or `holder`, the size claimed for the memory that holds it.
    // Changing `holder` alone lets a case claim 83 bytes for the 84-byte image, or 20 bytes, which
    // is less than the 24-byte header.
    void (*breakIt)(std::vector<uint8_t>& image, size_t& holder);
  };
  const Case cases[] = {
      {"poisoned", ImageVerdict::kPoisoned, [](std::vector<uint8_t>& i, size_t&) { bfx::StoreWord(i.data(), 0xBADBADBA); }},
      {"poisoned, other order", ImageVerdict::kPoisoned,
       [](std::vector<uint8_t>& i, size_t&) { bfx::StoreWord(i.data(), 0xBAADDBBA); }},
      {"version 3", ImageVerdict::kWrongVersion, [](std::vector<uint8_t>& i, size_t&) { bfx::StoreWord(i.data() + 4, 3); }},
      {"already added", ImageVerdict::kAlreadyAdded, [](std::vector<uint8_t>& i, size_t&) { i[16] |= 1; }},
      {"holder shorter than the payload", ImageVerdict::kPayloadPastHolder,
       [](std::vector<uint8_t>&, size_t& holder) { holder -= 1; }},
      {"holder shorter than a header", ImageVerdict::kShorterThanHeader,
       [](std::vector<uint8_t>&, size_t& holder) { holder = 20; }},
      {"checksum", ImageVerdict::kChecksumMismatch, [](std::vector<uint8_t>& i, size_t&) { i[37] ^= 0x40; }},
      {"chunk body past the end", ImageVerdict::kChunkPastEnd,
       [](std::vector<uint8_t>& i, size_t&) {
         // The first chunk's size grows by 100 and the checksum follows it.
         bfx::StoreWord(i.data() + 28, 108);
         // The checksum must still match, or the image would be refused for that first. It adds up
         // big-endian words while the size is stored little-endian, so growing the size from 8 to
         // 108 raises the sum by 100 with its bytes reversed.
         bfx::StoreWord(i.data() + 12, bfx::LoadWord(i.data() + 12, false) + bfx::ByteSwapped(100));
       }},
      {"chunk header past the end", ImageVerdict::kChunkPastEnd,
       [](std::vector<uint8_t>& i, size_t& holder) {
         // Two zero words add nothing to the checksum, so only the payload size has to follow,
         // from 60 to 68. A fourth chunk header would need 12 bytes and finds 8.
         i.insert(i.end(), {0, 0, 0, 0, 0, 0, 0, 0});  // a partial chunk header of 8 zero bytes
         holder = i.size();
         bfx::StoreWord(i.data() + 8, bfx::LoadWord(i.data() + 8, false) + 8);
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = ThreeChunkImage(WordOrder::kLittle);
    size_t holder = image.size();
    c.breakIt(image, holder);
    // Copied after the damage, so the comparison below shows that neither the check nor the
    // refused add wrote to the image.
    const std::vector<uint8_t> before = image;
    EXPECT_EQ(bfx::CheckImage(image.data(), holder), c.verdict) << c.what;
    bfx::ResourceHandle handle;
    bfx::AddResource(&handle, image.data(), holder, bfx::PlacementRecord{});
    EXPECT_FALSE(handle.IsValid()) << c.what;
    EXPECT_EQ(image, before) << c.what;
  }
  // Checked once after the loop, so it covers every case together.
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(Listed(), 0);
}

TEST_F(ResourcesTest, AMisalignedOrNullImageIsRefused) {
  const std::vector<uint8_t> image = ThreeChunkImage(WordOrder::kLittle);
  std::vector<uint8_t> shifted(image.size() + 4);
  // Placing the copy two bytes into the buffer puts its words off their four-byte alignment. The
  // image is otherwise intact, so the alignment alone causes the refusal.
  std::memcpy(shifted.data() + 2, image.data(), image.size());
  const std::vector<uint8_t> before = shifted;
  EXPECT_EQ(bfx::AddResourceNow(Space(), shifted.data() + 2, image.size(), nullptr), nullptr);
  EXPECT_EQ(shifted, before);
  EXPECT_EQ(bfx::AddResourceNow(Space(), nullptr, 0, nullptr), nullptr);
}

TEST_F(ResourcesTest, AnImageAddsOnceAndAReloadedCopyAddsAgainAfterRemoval) {
  std::vector<uint8_t> image = ThreeChunkImage(WordOrder::kBig);
  const std::vector<uint8_t> reloaded = image;
  bfx::ResourceHandle first, second;
  bfx::AddResource(&first, image.data(), image.size(), bfx::PlacementRecord{});
  // Taken after the first add, so it already holds the converted bytes and the added mark. The
  // refused second add must not convert them back.
  const std::vector<uint8_t> added = image;
  bfx::AddResource(&second, image.data(), image.size(), bfx::PlacementRecord{});
  EXPECT_TRUE(first.IsValid());
  EXPECT_FALSE(second.IsValid());
  EXPECT_EQ(image, added);

  bfx::RemoveResource(&first);
  EXPECT_FALSE(first.IsValid());
  EXPECT_EQ(first.GetState(), bfx::HandleBlock::kGone);
  EXPECT_EQ(Listed(), 0);
  bfx::AddResource(&second, image.data(), image.size(), bfx::PlacementRecord{});
  EXPECT_FALSE(second.IsValid()) << "the added flag stays set";
  // Restores the bytes as first packed, big-endian again and without the added mark, so this add
  // runs the whole conversion a second time.
  image = reloaded;
  bfx::AddResource(&second, image.data(), image.size(), bfx::PlacementRecord{});
  EXPECT_TRUE(second.IsValid());
}

TEST_F(ResourcesTest, RemovalRunsTheRemoveHandlersOfTheDispatchedChunksAndKeepsTheOthersInOrder) {
  std::vector<uint8_t> images[3] = {ThreeChunkImage(WordOrder::kLittle), ThreeChunkImage(WordOrder::kLittle),
                                    ThreeChunkImage(WordOrder::kBig)};
  bfx::ResourceImpl* added[3];
  for (int i = 0; i < 3; ++i) added[i] = bfx::AddResourceNow(Space(), images[i].data(), images[i].size(), nullptr);
  Heard().clear();
  // Removes the middle image of the three, so that both an earlier and a later entry have to
  // survive.
  bfx::RemoveResourceNow(Space(), images[1].data());
  // The flagged chunk was never given to an add handler, and it gets no remove call either.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"remove 65536 11", "remove 131072 31"}));
  EXPECT_EQ(Listed(), 2);
  EXPECT_EQ(bfx::g_system->resources->FindResource(images[0].data()), added[0]);
  EXPECT_EQ(bfx::g_system->resources->FindResource(images[2].data()), added[2]);
  // The image is looked up by its address. It is no longer listed, so nothing happens even though
  // its bytes still carry the added mark.
  bfx::RemoveResourceNow(Space(), images[1].data());
  EXPECT_EQ(Heard().size(), 2u) << "an unlisted image is not removed twice";
}

TEST_F(ResourcesTest, FlaggedEmptyAndUnknownChunksAreSkippedAndTheNextChunkIsStillFound) {
  std::vector<uint8_t> images[2];  // both stay listed, so each needs its own bytes
  for (WordOrder order : {WordOrder::kLittle, WordOrder::kBig}) {
    Heard().clear();
    std::vector<uint8_t>& image = images[order == WordOrder::kBig];
    // Three chunks are skipped for different reasons: a non-zero flag, an empty body and an id
    // without a handler. Each must still be stepped over by its full size, from 24 to 48, 60 and
    // 76, for the last one to be found.
    image = packer::WriteNavImage({{kHandledId, 7, Body({1, 2, 3}, order)},
                                                        {kHandledId, 0, {}},
                                                        {kUnknownId, 0, Body({4}, order)},
                                                        {kHandledId, 0, Body({5}, order)}},
                                                       order);
    // Skipped chunks are not a failure: the image is still added.
    EXPECT_NE(bfx::AddResourceNow(Space(), image.data(), image.size(), nullptr), nullptr);
    EXPECT_EQ(Heard(), (std::vector<std::string>{order == WordOrder::kBig ? "add 65536 5 swapped -" : "add 65536 5 native -"}));
  }
}

TEST_F(ResourcesTest, TheChecksumCountsWholeBigEndianWordsOnly) {
  const uint8_t tenBytes[10] = {0, 0, 0, 1, 0x80, 0, 0, 2, 0xFF, 0xFF};
  // 0x00000001 + 0x80000002 = 0x80000003. The two trailing 0xFF bytes do not fill a word and are
  // ignored.
  EXPECT_EQ(bfx::ImageChecksum(tenBytes, 10), 0x80000003u);
  EXPECT_EQ(bfx::ImageChecksum(tenBytes, 3), 0u);
  const uint8_t wraps[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 2};
  // The sum wraps at 32 bits: 0xFFFFFFFF + 2 leaves 1.
  EXPECT_EQ(bfx::ImageChecksum(wraps, 8), 1u);

  // A payload of 22 bytes: its last two bytes lie outside the checksum.
  std::vector<uint8_t> image =
      packer::WriteNavImage({{kHandledId, 0, {1, 0, 0, 0, 2, 0, 0, 0, 0xAA, 0xBB}}}, WordOrder::kLittle);
  // The edits below use fixed offsets. Of the 22 payload bytes (a 12-byte chunk header and 10 of
  // body), five whole words are summed, at offsets 24 to 43, which leaves 44 and 45 uncounted.
  ASSERT_EQ(image.size(), 24u + 22u);
  image[44] = 0x11;
  image[45] = 0x22;
  EXPECT_EQ(bfx::CheckImage(image.data(), image.size()), ImageVerdict::kAccepted);
  // This is the last byte of the last summed word, so changing a single bit here is noticed.
  image[43] ^= 1;
  EXPECT_EQ(bfx::CheckImage(image.data(), image.size()), ImageVerdict::kChecksumMismatch);
}

TEST_F(ResourcesTest, ATenBytePayloadCannotHoldAChunkHeader) {
  std::vector<uint8_t> image = packer::WriteNavImage({}, WordOrder::kLittle);
  const uint8_t payload[10] = {0, 0, 0, 1, 0, 0, 0, 2, 9, 9};
  image.insert(image.end(), payload, payload + 10);
  bfx::StoreWord(image.data() + 8, 10);
  // 1 + 2 = 3 is the right checksum for this payload, so the refusal comes from the chunk walk,
  // where 10 bytes are too few for a 12-byte header.
  bfx::StoreWord(image.data() + 12, 3);
  EXPECT_EQ(bfx::CheckImage(image.data(), image.size()), ImageVerdict::kChunkPastEnd);
}

TEST_F(ResourcesTest, AnEmptyPayloadIsAnImageWithoutChunks) {
  // The image is the 24-byte header alone, packed big-endian, so it is also converted before being
  // accepted.
  std::vector<uint8_t> image = packer::WriteNavImage({}, WordOrder::kBig);
  bfx::ResourceHandle handle;
  bfx::AddResource(&handle, image.data(), image.size(), bfx::PlacementRecord{});
  EXPECT_TRUE(handle.IsValid());
}

TEST_F(ResourcesTest, ASecondHandlerForAnIdIsRefused) {
  // SetUp has already registered this id. The next line shows that a free id is accepted even with
  // no callbacks at all.
  EXPECT_FALSE(bfx::RegisterChunkHandler(kHandledId, &RecordAdd, nullptr));
  EXPECT_TRUE(bfx::RegisterChunkHandler(kUnknownId, nullptr, nullptr));
}

// The words a reading handler took through the reader, in machine order, and whether a read
// past the body was refused.
std::vector<uint32_t>& WordsRead() {
  static std::vector<uint32_t> words;
  return words;
}

// Takes as many whole words as the chunk size allows, then tries one more. ReadWord converts each
// word in place, so the value is loaded without a swap for either byte order. The marker
// 0xFFFFFFFF is added only if the extra read returns null and leaves the reader's position where
// it was.
bool ReadEveryWord(bfx::Space*, uint32_t, bfx::ChunkReader* reader, const bfx::PlacementRecord*) {
  const uint32_t words = reader->ChunkSize() / sizeof(uint32_t);
  for (uint32_t i = 0; i < words; ++i) WordsRead().push_back(bfx::LoadWord(reader->ReadWord(), false));
  const uint8_t* cursor = reader->Body();
  if (reader->ReadWord() == nullptr && reader->Body() == cursor) WordsRead().push_back(0xFFFFFFFFu);
  return true;
}

bool AcceptsEverything(bool, const void*) { return true; }

TEST_F(ResourcesTest, AHandlerReadsItsBodyWordByWordConvertedInPlaceButNotPastIt) {
  constexpr uint32_t kReadingId = 0x40000;
  ASSERT_TRUE(bfx::RegisterChunkHandler(kReadingId, &ReadEveryWord, nullptr, &AcceptsEverything));
  EXPECT_EQ(bfx::g_system->resources->FindHandler(kReadingId)->test, &AcceptsEverything) << "kept, never called";
  EXPECT_EQ(bfx::g_system->resources->FindHandler(kHandledId)->test, nullptr);
  for (WordOrder order : {WordOrder::kLittle, WordOrder::kBig}) {
    WordsRead().clear();
    // 0x01020304 reads differently in each order, so a word left unconverted would show up as
    // 0x04030201.
    std::vector<uint8_t> image =
        packer::WriteNavImage({{kReadingId, 0, Body({7, 0x01020304u}, order)}, {kHandledId, 0, Body({9}, order)}}, order);
    bfx::ResourceHandle handle;
    bfx::AddResource(&handle, image.data(), image.size(), bfx::PlacementRecord{});
    EXPECT_TRUE(handle.IsValid());
    EXPECT_EQ(WordsRead(), (std::vector<uint32_t>{7, 0x01020304u, 0xFFFFFFFFu}));
    // Offset 40 is the second body word: 24 for the image header, 12 for the chunk header and 4
    // for the first word.
    EXPECT_EQ(bfx::LoadWord(image.data() + 24 + 12 + 4, false), 0x01020304u) << "converted where it lies";
    // The next chunk is still found at its own start after a handler has read the whole body
    // before it.
    EXPECT_EQ(Heard().back(), "add 65536 9 " + std::string(order == WordOrder::kBig ? "swapped" : "native") + " 0");
    // Removed before its image goes: an image adds once by its address, and the next one
    // may be given the same address.
    bfx::RemoveResource(&handle);
  }
}

TEST_F(ResourcesTest, AnAreaRecordConvertsItsHeaderLengthAndTheItemsOfItsBody) {
  // Six header words, the body length (20 bytes: a short item, a long item, and a long
  // item cut short by the length), and the body.
  std::vector<uint8_t> record = Body({1, 2, 3, 4, 5, 6, 20}, WordOrder::kBig);
  // The first item takes one word and the second three, 16 bytes in all. That leaves 4 of the 20
  // bytes, too few for another three-word item, so 0x55 stays unconverted. 0x66 lies beyond the
  // length altogether.
  std::vector<uint8_t> body = Body({0x80000011u, 0x22, 0x33, 0x44, 0x55, 0x66}, WordOrder::kBig);
  bfx::SwapAreaRecord(record.data(), body.data());
  EXPECT_EQ(record, Body({1, 2, 3, 4, 5, 6, 20}, WordOrder::kLittle));
  std::vector<uint8_t> want = Body({0x80000011u, 0x22, 0x33, 0x44}, WordOrder::kLittle);
  const std::vector<uint8_t> untouched = Body({0x55, 0x66}, WordOrder::kBig);
  want.insert(want.end(), untouched.begin(), untouched.end());
  EXPECT_EQ(body, want) << "the cut item stays as it was";
}

TEST_F(ResourcesTest, WithoutAWorldAnAddFindsNoSpace) {
  Create(bfx::SystemParams{});
  // Create has put a new system in place, so the setting made in SetUp no longer applies and has
  // to be made again.
  bfx::g_system->multicore->SetMulticore(false);
  std::vector<uint8_t> image = ThreeChunkImage(WordOrder::kLittle);
  const std::vector<uint8_t> before = image;
  bfx::ResourceHandle handle;
  bfx::AddResource(&handle, image.data(), image.size(), bfx::PlacementRecord{});
  EXPECT_FALSE(handle.IsValid());
  // The add has run and bound the handle to no resource. Bound therefore does not mean valid, and
  // a caller has to check IsValid as well.
  EXPECT_EQ(handle.GetState(), bfx::HandleBlock::kBound);
  EXPECT_EQ(image, before);
}

TEST_F(ResourcesTest, WithMulticoreOnTheAddWaitsForTheDrainAndARemovalBeforeItCancelsIt) {
  bfx::g_system->multicore->SetMulticore(true);
  std::vector<uint8_t> kept = ThreeChunkImage(WordOrder::kLittle);
  std::vector<uint8_t> cancelled = ThreeChunkImage(WordOrder::kLittle);
  const std::vector<uint8_t> before = cancelled;
  bfx::ResourceHandle keptHandle, cancelledHandle;
  bfx::AddResource(&keptHandle, kept.data(), kept.size(), bfx::PlacementRecord{});
  bfx::AddResource(&cancelledHandle, cancelled.data(), cancelled.size(), bfx::PlacementRecord{});
  EXPECT_EQ(keptHandle.GetState(), bfx::HandleBlock::kPending);
  EXPECT_FALSE(keptHandle.IsValid());

  // The handle is gone at once, but its add is still queued. When the queue runs, that task has to
  // leave the image alone.
  bfx::RemoveResource(&cancelledHandle);
  EXPECT_EQ(cancelledHandle.GetState(), bfx::HandleBlock::kGone);
  // Runs the queued adds within this call, so the results can be checked directly afterwards.
  bfx::g_system->multicore->RunQueuedTasks();

  EXPECT_TRUE(keptHandle.IsValid());
  EXPECT_EQ(keptHandle.GetState(), bfx::HandleBlock::kBound);
  EXPECT_FALSE(cancelledHandle.IsValid());
  EXPECT_EQ(cancelled, before);
  EXPECT_EQ(Listed(), 1);
  // These are the two unflagged chunks of the kept image. Had the cancelled add run as well, there
  // would be four entries.
  EXPECT_EQ(Heard().size(), 2u);
}

}  // namespace
