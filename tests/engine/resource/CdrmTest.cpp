// CDRM containers unpacked on the fly: layouts, chaining, skips, pass-through and broken
// containers.
#include <random>

#include "tests/engine/resource/CdrmTestSupport.h"
#include "tools/packer/archives/CdrmWriter.h"
#include "tests/support/Bytes.h"

namespace zyn::test {
namespace {

// Writes CDRM containers with the packer's writer, reads them back through the decompressor over a
// memory file system and compares the result with the original blocks. Valid layouts run with two
// piece sizes and with and without workers; single tests then cover plain files, receivers that
// take too little or too much, and cancelling. Broken containers come from a table and must end
// the process with a given message. Test data depends only on size and seed, so the same bytes can
// be made again for comparison.
std::vector<uint8_t> Compressible(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  // About one byte in seven is random and the rest repeat for 64 bytes at a time, so zlib has
  // something to shrink but the packed data does not become trivial.
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>((random() % 7 == 0) ? random() : i / 64);
  return bytes;
}

// The packed bytes stay empty here; tests that need wrong or damaged data fill them in afterwards.
packer::CdrmBlock Block(uint8_t type, std::vector<uint8_t> bytes, uint32_t streamSize = 0) {
  return packer::CdrmBlock{.type = type, .bytes = std::move(bytes), .streamSize = streamSize, .packed = {}};
}

// The name becomes part of a test name, so it may hold only letters, digits and underscores and
// must be unique in the list.
struct Layout {
  const char* name;
  std::vector<packer::CdrmContainer> containers;
};

std::vector<Layout> Layouts() {
  std::vector<Layout> layouts;
  // Sizes such as 1000 and 33 are not multiples of 16, so padding is needed: the second block ends
  // at 4096 + 1000 = 5096 and the third starts at 5104.
  layouts.push_back({"StoredBlocks", {{.blocks = {Block(0, Compressible(4096, 1)), Block(1, Compressible(1000, 2)),
                                                  Block(0, Compressible(100000, 3)), Block(0, Compressible(33, 4))}}}});
  layouts.push_back({"ZlibBlocks", {{.blocks = {Block(2, Compressible(65536, 5)), Block(2, Compressible(7000, 6))}}}});
  layouts.push_back({"SeveralStreams", {{.blocks = {Block(2, Compressible(50000, 7), 4096), Block(2, Compressible(80, 8), 16)}}}});
  layouts.push_back({"MixedTypesAndExtraBytes",
                     {{.blocks = {Block(2, Compressible(2000, 9)), Block(0, Compressible(3000, 10)),
                                  Block(2, Compressible(5, 11))},
                       .extraSize = 37}}});
  // A container without blocks yields no output, yet the stream must go on to the next header
  // instead of ending there.
  layouts.push_back({"ZeroBlocksThenNext",
                     {{.blocks = {}}, {.blocks = {Block(2, Compressible(300, 12))}}}});
  // The gap between containers varies, down to a count of 8, the smallest that is accepted; the
  // broken containers below include a count of 4.
  layouts.push_back({"ChainedWithGap",
                     {{.blocks = {Block(0, Compressible(160, 13))}, .nextCount = 40},
                      {.blocks = {Block(2, Compressible(1600, 14))}, .nextCount = 8},
                      {.blocks = {Block(2, Compressible(999, 15))}}}});
  // 0x40000 bytes is the largest block allowed, so the last one sits exactly on the limit. One
  // byte more is fatal, as the broken containers show.
  layouts.push_back({"BlocksNear256KiB",
                     {{.blocks = {Block(2, Compressible(0x40000 - 16, 16)), Block(0, Compressible(0x40000 - 16, 17)),
                                  Block(2, Compressible(0x40000, 18))}}}});
  packer::CdrmContainer many;
  // Every third block is zlib and the others are stored, 1228800 bytes in all. Seeds differ from
  // block to block, so one that lands in another's place is noticed.
  for (uint32_t i = 0; i < 300; ++i) many.blocks.push_back(Block(i % 3 == 0 ? 2 : 0, Compressible(4096, 100 + i)));
  layouts.push_back({"ManyBlocksOverSeveralCycles", {many}});
  return layouts;
}

// The parameters are the layout, the size of the pieces the file arrives in and the number of
// workers, in that order.
class CdrmLayouts : public ::testing::TestWithParam<std::tuple<Layout, uint32_t, uint32_t>> {};

TEST_P(CdrmLayouts, UnpackToTheWrittenBytes) {
  const auto& [layout, piece, workers] = GetParam();
  ThreadedCdrm cdrm(workers);
  cdrm.files.pieceSize = piece;
  cdrm.files.Add("x.drm", packer::WriteCdrm(layout.containers));
  UnpackedReceiver receiver;
  cdrm.ReadAll("x.drm", &receiver);
  EXPECT_EQ(receiver.done, 1);
  // Chained containers still form one stream for the receiver, with one Start and one Done.
  EXPECT_EQ(receiver.starts.size(), 1u);
  ExpectUnpacked(receiver.bytes, layout.containers);
  EXPECT_FALSE(cdrm.layer.IsBusy());
}

// 4093 is odd, so piece borders drift through headers, tables and blocks, while pieces of 1 MiB
// bring a lot at once. Eight layouts, two piece sizes and two worker counts make 32 tests.
INSTANTIATE_TEST_SUITE_P(All, CdrmLayouts,
                         ::testing::Combine(::testing::ValuesIn(Layouts()), ::testing::Values(4093u, 1u << 20),
                                            ::testing::Values(0u, 3u)),
                         [](const auto& info) {
                           // Gives names such as ZlibBlocks_4093_0workers.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "_" +
                                  std::to_string(std::get<2>(info.param)) + "workers";
                         });

TEST_F(CdrmTest, OtherReadsPassThroughByteForByte) {
  // Has the right first four bytes but is shorter than the 16-byte header, so it can only be
  // recognised as plain once the file ends, and the bytes held back till then must still come out.
  const std::vector<uint8_t> shortFile = {'C', 'D', 'R', 'M', 1, 2, 3};
  const std::vector<uint8_t> plain = Compressible(5000, 20);
  files.Add("short", shortFile);
  files.Add("plain", plain);
  // With three bytes per piece even the four-letter mark arrives in two pieces, so the layer has
  // to decide across deliveries.
  files.pieceSize = 3;
  for (const auto& [path, bytes] : {std::pair{"short", shortFile}, std::pair{"plain", plain}}) {
    UnpackedReceiver receiver;
    ReadAll(path, &receiver);
    EXPECT_EQ(receiver.bytes, bytes) << path;
    EXPECT_EQ(receiver.starts, std::vector<uint32_t>{static_cast<uint32_t>(bytes.size())}) << path;
    EXPECT_EQ(receiver.done, 1) << path;
  }
}

TEST_F(CdrmTest, ReceiverTakingPartGetsTheRestAgain) {
  const std::vector<packer::CdrmContainer> containers = {{.blocks = {Block(2, Compressible(20000, 21)), Block(0, Compressible(9000, 22))}}};
  files.Add("x", packer::WriteCdrm(containers));
  UnpackedReceiver receiver;
  // Takes nothing, then 100 bytes, then all but 5, and after that whatever is offered. What was
  // left must be offered again at its own offset, as the receiver stores bytes by offset.
  receiver.script = {[](uint32_t) { return 0u; }, [](uint32_t) { return 100u; }, [](uint32_t count) { return count - 5; }};
  ReadAll("x", &receiver);
  ExpectUnpacked(receiver.bytes, containers);
}

TEST_F(CdrmTest, AReceiverTakingNothingAfterTheInputEndedStillGetsEveryByteBeforeDone) {
  // A layer above takes nothing while its own buffer is full (the threaded layer's staging):
  // the output waits for it, and Done comes only once all of it was delivered.
  const std::vector<packer::CdrmContainer> containers = {{.blocks = {Block(0, Compressible(9000, 27))}}};
  files.Add("x", packer::WriteCdrm(containers));
  UnpackedReceiver receiver;
  // Six answers: the first, replaced below, leaves 100 bytes behind, and the other five take
  // nothing.
  receiver.script.assign(6, [](uint32_t) { return 0u; });
  receiver.script.front() = [](uint32_t count) { return count - 100; };
  FileRequest* request = layer.RequestRead(&receiver, "x", 0);
  request->Submit(3);
  // Steps until the script is used up, but at most 20 times, so a layer that stops offering fails
  // the test instead of hanging it. At least 100 bytes are then still undelivered, so Done must
  // not have come.
  for (int i = 0; i < 20 && receiver.script.size() > 0; ++i) layer.Update();
  EXPECT_EQ(receiver.done, 0);
  layer.WaitForRequest(request);
  request->Release();
  layer.Sync();
  EXPECT_EQ(receiver.done, 1);
  ExpectUnpacked(receiver.bytes, containers);
}

TEST_F(CdrmTest, SkipAheadPassesOverBlocksWithoutUnpackingThem) {
  // The second and third blocks hold corrupt zlib data: unpacking either would be fatal.
  constexpr uint32_t kFirst = 0x40000 - 16;
  std::vector<packer::CdrmContainer> containers = {{.blocks = {Block(0, Compressible(kFirst, 23)),
                                                               Block(2, Compressible(4096, 24)),
                                                               Block(2, Compressible(4096, 25)),
                                                               Block(0, Compressible(4096, 26))}}};
  // The block table still promises 4096 bytes for each of these two blocks, so their place in the
  // output is known without unpacking them.
  containers[0].blocks[1].packed.assign(64, 0xFF);
  containers[0].blocks[2].packed.assign(64, 0xFF);
  files.Add("x", packer::WriteCdrm(containers));
  // The header takes 16 bytes and the table 4 * 8 = 32, which makes 48. The first block needs no
  // padding, as 0x3FFF0 is a multiple of 16, and the last 8 bytes already belong to the second
  // block.
  files.pieceSize = 48 + kFirst + 8;  // the first delivery ends before the broken blocks
  UnpackedReceiver receiver;
  // Answering with more than was offered skips ahead: over both broken blocks, 8192 bytes, and 100
  // bytes into the last one.
  receiver.script = {[](uint32_t count) { return count + 4096 * 2 + 100; }};
  ReadAll("x", &receiver);
  EXPECT_EQ(receiver.done, 1);
  ASSERT_EQ(receiver.bytes.size(), kFirst + 8192 + 4096);
  const std::vector<uint8_t>& last = containers[0].blocks[3].bytes;
  // The last block starts at 262128 + 8192 = 270320. Its first 100 bytes were skipped and never
  // written, so the comparison begins after them.
  EXPECT_TRUE(std::equal(last.begin() + 100, last.end(), receiver.bytes.begin() + kFirst + 8192 + 100));
}

TEST_F(CdrmTest, CancelledStreamEndsWithTheCallersCancelled) {
  files.Add("x", packer::PackCdrm(Compressible(300000, 27), 32768, 2));
  files.pieceSize = 40000;
  UnpackedReceiver receiver;
  FileRequest* request = layer.RequestRead(&receiver, "x", 0);
  request->Submit(3);
  // Four steps start the stream without finishing it, so the cancel hits it halfway.
  for (int i = 0; i < 4; ++i) layer.Update();
  request->Cancel();
  layer.Sync();
  request->Release();
  // A request ends in exactly one way: Cancelled once and no Done.
  EXPECT_EQ(receiver.cancelled, 1);
  EXPECT_EQ(receiver.done, 0);
  // The layer takes the next container stream.
  UnpackedReceiver next;
  files.Add("y", packer::PackCdrm(Compressible(1000, 28), 512, 2));
  ReadAll("y", &next);
  EXPECT_EQ(next.bytes, Compressible(1000, 28));
}

// The container is built by a function, so that happens only when its test runs. The message is a
// regular expression, which is why its parentheses are escaped.
struct BrokenContainer {
  const char* name;
  std::function<std::vector<uint8_t>()> make;
  const char* message;
};

using ::test::SetWord;

const BrokenContainer kBroken[] = {
    {"ChainedHeader", [] {
       auto bytes = packer::WriteCdrm({{.blocks = {Block(0, Compressible(32, 1))}}, {.blocks = {Block(0, Compressible(32, 2))}}});
       // Header 16, table entry 8, padding 8 and block 32 put the NEXT marker at byte 64; the
       // second container's header follows 16 bytes later, at 80.
       bytes[16 + 8 + 8 + 32 + 16] = 'X';
       return bytes;
     }, "CDRM file corrupt, expected CDRM header"},
    {"NextMarker", [] {
       auto bytes = packer::WriteCdrm({{.blocks = {Block(0, Compressible(32, 1))}}, {.blocks = {Block(0, Compressible(32, 2))}}});
       bytes[16 + 8 + 8 + 32] = 'X';
       return bytes;
     }, "Error in CDRM stream, expected 'NEXT' marker"},
    {"NextCountBelow8", [] {
       return packer::WriteCdrm({{.blocks = {Block(0, Compressible(32, 1))}, .nextCount = 4},
                                 {.blocks = {Block(0, Compressible(32, 2))}}});
     }, "'NEXT' count \\(4\\) below 8"},
    {"BlockCount", [] {
       auto bytes = packer::WriteCdrm({{.blocks = {Block(0, Compressible(32, 1))}}});
       // The block count is the word at byte 8. The file is also made long enough for a table of
       // 16385 entries, so that the limit on the count is what stops it and not a lack of bytes.
       SetWord(bytes, 8, 0x4001);
       bytes.resize(0x4001 * 8 + 64);
       return bytes;
     }, "Number of blocks in CDRM \\(16385\\) exceeds maximum \\(16384\\)"},
    {"RequestTooSmall", [] {
       auto bytes = packer::WriteCdrm({{.blocks = {Block(0, Compressible(32, 1))}}});
       // A table of 100 entries would need 16 + 800 bytes, far more than this file has.
       SetWord(bytes, 8, 100);
       return bytes;
     }, "CDRM file request too small"},
    {"Type3", [] { return packer::WriteCdrm({{.blocks = {Block(3, Compressible(32, 1))}}}); },
     "CDRM block 0 uses block type 3"},
    {"UnknownType", [] { return packer::WriteCdrm({{.blocks = {Block(0, Compressible(32, 1)), Block(9, Compressible(32, 1))}}}); },
     "CDRM block 1 has unknown block type \\(9\\)"},
    {"BlockOver256KiB", [] { return packer::WriteCdrm({{.blocks = {Block(2, Compressible(0x40001, 1))}}}); },
     "CDRM block 0 \\([0-9]+ bytes packed, 262145 unpacked\\) exceeds maximum \\(262144\\)"},
    {"StoredSizesDiffer", [] {
       packer::CdrmContainer container{.blocks = {Block(0, Compressible(32, 1))}};
       container.blocks[0].packed.assign(48, 1);
       return packer::WriteCdrm({container});
     }, "CDRM stored block 0 has packed size \\(48\\) different from its size \\(32\\)"},
    {"CorruptZlib", [] {
       packer::CdrmContainer container{.blocks = {Block(2, Compressible(5000, 1))}};
       container.blocks[0].packed = packer::PackZlibStreams(container.blocks[0].bytes, 0);
       // Damages bytes well past the start of the zlib stream, so inflating begins normally and
       // fails on the way.
       container.blocks[0].packed[40] ^= 0x55;
       container.blocks[0].packed[41] ^= 0x55;
       return packer::WriteCdrm({container});
     }, "CDRM block data corrupt \\(zlib error"},
    {"TooLittleOutputRoom", [] {
       packer::CdrmContainer container{.blocks = {Block(2, Compressible(5000, 1))}};
       // The streams hold 9000 bytes but the table leaves room for 5000, so inflating has to stop
       // with an error rather than write past the block.
       container.blocks[0].packed = packer::PackZlibStreams(Compressible(9000, 1), 0);
       return packer::WriteCdrm({container});
     }, "CDRM block data corrupt \\(zlib error"},
    {"InflatesShort", [] {
       // The table says 5000 bytes; the streams give 3000: the rest would go out unwritten.
       packer::CdrmContainer container{.blocks = {Block(2, Compressible(5000, 1))}};
       container.blocks[0].packed = packer::PackZlibStreams(Compressible(3000, 1), 0);
       return packer::WriteCdrm({container});
     }, "CDRM block data corrupt \\(inflated to 3000 bytes, the block table gives 5000\\)"},
    {"ShortBlockInsideAGroup", [] {
       // The first of two merged blocks inflates 100 bytes short: the second lands early.
       packer::CdrmContainer container{.blocks = {Block(2, Compressible(5000, 1)), Block(2, Compressible(64, 2))}};
       // The table gives 5000, padded to 5008, plus 64, which is 5072. What really comes out is
       // 4900, padded to 4912, plus 64, which is 4976.
       container.blocks[0].packed = packer::PackZlibStreams(Compressible(4900, 1), 0);
       return packer::WriteCdrm({container});
     }, "CDRM block data corrupt \\(inflated to 4976 bytes, the block table gives 5072\\)"},
    {"Truncated", [] {
       auto bytes = packer::WriteCdrm({{.blocks = {Block(0, Compressible(3000, 1)), Block(0, Compressible(3000, 2))}}});
       // The last block is 3000 bytes long, so cutting 100 off the end leaves it incomplete
       // whatever padding follows.
       bytes.resize(bytes.size() - 100);
       return bytes;
     }, "CDRM stream ends inside its blocks"},
};

// CdrmTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class CdrmBroken : public CdrmTest, public ::testing::WithParamInterface<BrokenContainer> {};

TEST_P(CdrmBroken, IsFatal) {
  // The container is built and read in the child process, which has to exit with code 1; the other
  // broken containers can then still be tested.
  EXPECT_EXIT(
      {
        files.Add("x", GetParam().make());
        files.pieceSize = 1000;
        UnpackedReceiver receiver;
        ReadAll("x", &receiver);
      },
      ::testing::ExitedWithCode(1), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Containers, CdrmBroken, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zyn::test
