/*
 * Checks debug text from print to vertices: prints are queued in a node buffer, a flush turns the
 * queued glyphs into screen quads, and a recording device keeps those quads for the tests to read.
 * The fixture builds a small font and opens a scene, so a test can print, flush and inspect at
 * once. Cursor, scale, colour and depth live in the static DebugText interface rather than in the
 * fixture, so what a test changes can reach the next one. The remaining tests cover the corner
 * texts, the frame scratch memory the quads are built in, and the capture and restore of the text
 * state.
 */
#include "engine/render/text/DebugText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <new>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/core/memory/FrameScratch.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/text/DebugCornerText.h"
#include "engine/render/text/DebugTextState.h"
#include "tests/support/GameHeapObjects.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

using zyn_test::DeleteOnGameHeap;
using zyn_test::NewOnGameHeap;

// Mirrors the vertex bytes the device records, so field order and size must match what the flush
// writes. One vertex is 12 + 4 + 8 + 8 = 32 bytes and a quad of four is 128, a size the scratch
// limit in FullBuffersDropTextQuietly relies on.
struct Vertex {
  float x, y, z;
  uint32_t color;
  float u, v;
  uint8_t unused[8];
};

// A font of a few glyphs on 256 x 128 pages: 'a' 6 texels wide, 'b' 8, '/' 4, space 5, the
// replacement U+E01F and the button symbol U+E003.
struct DebugTextTest : testing::Test {
  DebugTextTest() {
    using Glyphs = std::array<DebugGlyph, 6>;
    glyphs = NewOnGameHeap<Glyphs>(Glyphs{{{' ', 5.0f, 0.0f, 0.0f},
                                            {'/', 4.0f, 8.0f, 0.0f},
                                            {'a', 6.0f, 16.0f, 0.0f},
                                            {'b', 8.0f, 24.0f, 16.0f},
                                            {0xE003, 12.0f, 0.0f, 0.0f},
                                            {0xE01F, 10.0f, 32.0f, 0.0f}}});
    page0 = NewOnGameHeap<NullRenderTexture>(256, 128);
    page1 = NewOnGameHeap<NullRenderTexture>(128, 64);
    // The record points at both pages and the glyph array, so these have to exist first and the
    // destructor frees the record before them.
    record = NewOnGameHeap<DebugFontRecord>(page0, page1, 16.0f, 6u, glyphs->data(), 1.0f, 2.0f, 1.0f, 1.0f, 0u, 0.0f);
    device.BeginFrame(test::TestRenderDevice::kFrameSeconds);
    device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
    GetDebugTextHooks() = {};
    // The initializer of startDepth could only read the old depth by setting another one, so the
    // old depth is put back here before any test prints.
    DebugText::SetDepth(startDepth);
    EXPECT_TRUE(DebugText::Init(record));
  }
  ~DebugTextTest() override {
    // The print state outlives the font: the next test starts from the same depth and colour.
    DebugText::SetDepth(startDepth);
    DebugText::SetColorWord(startColor);
    // The font is shut down while its record, pages and glyphs are still alive; only then are they
    // deleted.
    DebugText::Shutdown();
    DeleteOnGameHeap(record);
    DeleteOnGameHeap(page1);
    DeleteOnGameHeap(page0);
    DeleteOnGameHeap(glyphs);
  }
  // Copies the bytes out instead of casting them, which avoids any alignment question. A draw
  // index past the end throws from at(), which fails the test.
  std::vector<Vertex> Vertices(size_t draw) const {
    const auto& bytes = device.GetScreenQuads().at(draw).vertices;
    std::vector<Vertex> vertices(bytes.size() / sizeof(Vertex));
    memcpy(vertices.data(), bytes.data(), bytes.size());
    return vertices;
  }
  std::array<DebugGlyph, 6>* glyphs;
  NullRenderTexture* page0;
  NullRenderTexture* page1;
  DebugFontRecord* record;
  test::TestRenderDevice device;
  const SceneViewDesc view = test::PerspectiveView(0.25f, 0.75f);
  // Member initializers run before the constructor body, so depth and colour are read before Init
  // or a test can change them.
  const float startDepth = DebugText::SetDepth(0.0f);  // put back at once by the constructor
  const uint32_t startColor = DebugText::GetColor();
};

TEST_F(DebugTextTest, ColourWordsAndConversions) {
  DebugText::SetColor(255, 0, 0);
  // The text colour word keeps red in its low byte and alpha in its top byte, unlike the ARGB
  // words below, where red sits in bits 16 to 23.
  EXPECT_EQ(DebugText::GetColor(), 0x800000FFu);
  DebugText::SetAlpha(0x10);
  EXPECT_EQ(DebugText::GetColor(), 0x100000FFu);
  struct Case {
    Vector4 colour;
    uint32_t argb;
  };
  // Channels are clamped to 0..1, scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 0x7F,
  // and 0.999 gives 254.7 and so 0xFE.
  const Case cases[] = {{{1.0f, 0.5f, 0.0f, 1.0f}, 0xFFFF7F00u},
                        {{0.0f, 0.0f, 1.0f, 0.0f}, 0x000000FFu},
                        {{2.0f, -1.0f, 0.999f, 0.5f}, 0x7FFF00FEu}};  // out of range: clamped
  for (const Case& c : cases) EXPECT_EQ(Vector4::ToColorARGB(c.colour), c.argb);
  const Vector4 back = MakeColorFromARGB(0x80FF0033u);
  EXPECT_FLOAT_EQ(back.x, 1.0f);
  EXPECT_FLOAT_EQ(back.y, 0.0f);
  EXPECT_FLOAT_EQ(back.z, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(back.w, 0x80 / 255.0f);
}

TEST_F(DebugTextTest, PrintsAdvanceTheCursorOverGlyphsAndLines) {
  DebugFont& font = *DebugText::GetFont();
  EXPECT_FLOAT_EQ(font.GetLineHeight(), 17.0f);  // (16 - 1 + 2) x 1 x 1
  const float advanceA = (6.0f + 1.0f) - 1.0f;    // (width x aspect + spacing) x scales - 1
  const float advanceB = (8.0f + 1.0f) - 1.0f;
  DebugText::SetCursor(10.0f, 20.0f);
  DebugPrintf("a\nb");
  float x, y;
  DebugText::GetCursor(&x, &y);
  // The newline returns x to 0, not to the 10 the print started at, so only the width of 'b' is
  // left: 8.
  EXPECT_FLOAT_EQ(x, advanceB);
  EXPECT_FLOAT_EQ(y, 20.0f + 17.0f);
  // The escape character and the byte after it take no width: 6 + 8 = 14.
  EXPECT_FLOAT_EQ(font.GetTextWidth("ab\x1b\x01"), advanceA + advanceB);
  // The flag has to be read before the lookup of U+4E00, because that lookup sets it.
  EXPECT_FALSE(font.MissingGlyphSeen());
  EXPECT_EQ(font.GlyphOf(0x4E00)->codePoint, 0xE01Fu);  // missing: the replacement glyph
  EXPECT_TRUE(font.MissingGlyphSeen());
  // Code point 160, the no-break space, is looked up as the plain space.
  EXPECT_EQ(font.GlyphOf(160)->codePoint, static_cast<uint32_t>(' '));
}

TEST_F(DebugTextTest, WithoutAFontNothingChanges) {
  // The destructor shuts down once more after this, so Shutdown must bear being called twice.
  DebugText::Shutdown();
  DebugText::SetCursor(3.0f, 4.0f);
  DebugPrintf("abc %d", 5);
  float x, y;
  DebugText::GetCursor(&x, &y);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(y, 4.0f);
  DebugText::Flush(true);
  EXPECT_TRUE(device.GetScreenQuads().empty());
}

TEST_F(DebugTextTest, FlushDrawsGlyphQuadsInBatchesByPageAndDepth) {
  DebugText::SetCursor(10.0f, 20.0f);
  // The literal is split because a hex escape takes in every hex digit that follows: "\x83b" would
  // be read as one escape. The three bytes before the split are the UTF-8 form of U+E003.
  DebugPrintf("a\xEE\x80\x83" "b");  // a, the button symbol, b: three batches
  DebugText::SetDepth(7.0f);
  DebugPrintf("\\");                 // drawn as '/', another depth
  DebugText::Flush(false);
  ASSERT_EQ(device.GetScreenQuads().size(), 4u);
  // The symbol on page 1 breaks the run, so 'b' needs a batch of its own although it shares page 0
  // with 'a'. The last draw is on page 0 too and is separate because of its depth.
  const uint32_t pages[] = {0, 1, 0, 0};
  for (size_t i = 0; i < 4; ++i) {
    const auto& draw = device.GetScreenQuads()[i];
    EXPECT_EQ(draw.texture, pages[i] == 0 ? static_cast<RenderTexture*>(page0) : page1);
    EXPECT_EQ(draw.count, 1u);
    EXPECT_EQ(draw.flags, kDebugTextFormatAndState);
  }
  EXPECT_FLOAT_EQ(device.GetScreenQuads()[0].sortValue, 5.00003f);
  EXPECT_FLOAT_EQ(device.GetScreenQuads()[3].sortValue, 7.0f);

  const std::vector<Vertex> a = Vertices(0);
  ASSERT_EQ(a.size(), 4u);
  // (left, top), (right, top), (right, bottom), (left, bottom) in 0..1 of the debug screen.
  EXPECT_FLOAT_EQ(a[0].x, 10.0f / 512.0f);
  EXPECT_FLOAT_EQ(a[0].y, 20.0f / 448.0f);
  EXPECT_FLOAT_EQ(a[2].x, 16.0f / 512.0f);
  EXPECT_FLOAT_EQ(a[2].y, 36.0f / 448.0f);
  EXPECT_FLOAT_EQ(a[1].x, a[2].x);
  EXPECT_FLOAT_EQ(a[3].y, a[2].y);
  EXPECT_FLOAT_EQ(a[0].z, 0.5f);  // the middle of the view's depth range
  EXPECT_EQ(a[0].color, 0x80FFFFFFu);
  EXPECT_FLOAT_EQ(a[0].u, 16.0f / 256.0f);
  // Texture coordinates stop one texel short of the glyph's size: 'a' starts at 16 and is 6 wide,
  // so its right edge is 16 + 6 - 1 = 21, and the bottom is 16 - 1 = 15.
  EXPECT_FLOAT_EQ(a[2].u, 21.0f / 256.0f);
  EXPECT_FLOAT_EQ(a[2].v, 15.0f / 128.0f);
  EXPECT_EQ(Vertices(1)[0].color, 0x80808080u);  // button symbols: grey of the node's alpha
  EXPECT_FLOAT_EQ(Vertices(3)[0].u, 8.0f / 256.0f);  // '/'

  // The node buffer still holds the overlay-free prints; flushing the overlay resets it.
  device.ClearScreenQuads();
  DebugText::Flush(true);
  EXPECT_TRUE(device.GetScreenQuads().empty());
  float x, y;
  DebugText::GetCursor(&x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(GetScratchOffset(), 0u);
}

TEST_F(DebugTextTest, PrintsGoToTheOverlayWithoutAnOpenSceneAndEscapeHighlights) {
  struct Case {
    bool sceneOpen, threadBusy, flagged;
    bool overlay;
  };
  // A print goes to the overlay if no scene is open, if the device is drawing a frame, or if the
  // scene is flagged; one of the three is enough. The device keeps its state between rounds, so
  // the third case must reopen the scene that the second one ended.
  const Case cases[] = {{true, false, false, false}, {false, false, false, true},
                        {true, true, false, true},   {true, false, true, true}};
  for (const Case& c : cases) {
    if (c.sceneOpen && !device.IsInScene()) device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
    if (!c.sceneOpen && device.IsInScene()) device.EndScene();
    device.SetDrawingFrame(c.threadBusy);
    device.sceneFlagged = c.flagged;
    device.ClearScreenQuads();
    // The escape character makes no quad itself and recolours what follows, so two quads (8
    // vertices) come out, the second in the highlight colour. The first quad is white again in
    // every round, so a highlight does not last into later prints.
    DebugPrintf("a\x1b" "a");
    DebugText::Flush(c.overlay);
    ASSERT_EQ(device.GetScreenQuads().size(), 1u);
    const std::vector<Vertex> quads = Vertices(0);
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_EQ(quads[0].color, 0x80FFFFFFu);
    EXPECT_EQ(quads[4].color, 0x807D6932u);
    // Flushing the overlay resets the node buffer, so the check of the other queue starts with a
    // single fresh print.
    DebugText::Flush(true);
    device.ClearScreenQuads();
    DebugPrintf("a");
    DebugText::Flush(!c.overlay);  // the other queue: nothing drawn
    EXPECT_TRUE(device.GetScreenQuads().empty());
    DebugText::Flush(true);
  }
}

TEST_F(DebugTextTest, FixedAdvanceCentresNarrowGlyphsAndSqueezesWideOnes) {
  struct Case {
    const char* text;
    float left, right;
  };
  // With an advance of 10, a glyph 6 wide gets (10 - 6) / 2 = 2 units on each side and covers 2 to
  // 8. The 12 wide symbol is narrowed to 0 to 10. The cursor moves by 10 in both cases.
  const Case cases[] = {{"a", 2.0f, 8.0f}, {"\xEE\x80\x83", 0.0f, 10.0f}};  // 6 wide: centred; 12: squeezed
  for (const Case& c : cases) {
    DebugText::SetCursor(0.0f, 0.0f);
    DebugText::SetFixedAdvance(10.0f);
    DebugPrintf("%s", c.text);
    float x;
    DebugText::GetCursor(&x, nullptr);
    EXPECT_FLOAT_EQ(x, 10.0f);
    DebugText::Flush(false);
    ASSERT_FALSE(device.GetScreenQuads().empty());
    // The device still holds the draws of the earlier round, so the last one is the glyph just
    // printed.
    const std::vector<Vertex> quad = Vertices(device.GetScreenQuads().size() - 1);
    EXPECT_FLOAT_EQ(quad[0].x * 512.0f, c.left);
    EXPECT_FLOAT_EQ(quad[1].x * 512.0f, c.right);
  }
}

TEST_F(DebugTextTest, FullBuffersDropTextQuietly) {
  const std::string line(1000, 'a');
  for (int i = 0; i < 100; ++i) DebugPrintf("%s", line.c_str());  // more than the node buffer holds
  const std::string longText(5000, 'b');
  DebugPrintf("%s", longText.c_str());  // cut to 1023 characters
  // The 4096 bytes left hold 32 quads of 4 x 32 bytes, so a long run has to be drawn in pieces of
  // at most 32.
  ASSERT_NE(ScratchAlloc(kFrameScratchSize - 4096), nullptr);  // leave room for 32 quads only
  DebugText::Flush(false);
  uint32_t quads = 0;
  for (const auto& draw : device.GetScreenQuads()) quads += draw.count;
  EXPECT_GT(quads, 0u);
  // The loop alone printed 100 x 1000 characters, so staying under 64000 quads shows that text was
  // dropped.
  EXPECT_LE(quads, 64u * 1000u);
  for (const auto& draw : device.GetScreenQuads()) EXPECT_LE(draw.count, 32u);
  SetScratchOffset(0);

  // A font record without glyphs draws nothing and does not fail.
  DebugFontRecord empty = *record;
  empty.glyphCount = 0;
  ASSERT_TRUE(DebugText::Init(&empty));
  device.ClearScreenQuads();
  DebugPrintf("abc");
  EXPECT_EQ(DebugText::GetFont()->GetTextWidth("abc"), 0.0f);
  DebugText::Flush(false);
  EXPECT_TRUE(device.GetScreenQuads().empty());
  // The fixture's record goes back in before the local one leaves scope.
  ASSERT_TRUE(DebugText::Init(record));
}

TEST(DebugCornerTextTest, ResetSetAndPlacementAtTheCorners) {
  DebugCornerText::Set(DebugCornerText::kTopRight, "0123456789abcdefXYZ");
  EXPECT_STREQ(DebugCornerText::Get(DebugCornerText::kTopRight), "0123456789abcdef") << "cut to 16 bytes";
  DebugCornerText::Set(DebugCornerText::kCount, "ignored");
  // An index past the last corner is ignored by Set and reads as an empty string, not as a null
  // pointer.
  EXPECT_STREQ(DebugCornerText::Get(DebugCornerText::kCount), "");
  DebugCornerText::Reset();
  for (uint32_t i = 0; i < DebugCornerText::kCount; ++i) EXPECT_STREQ(DebugCornerText::Get(i), "") << i;
  EXPECT_EQ(DebugCornerText::Width(), 1024.0f);

  // A 1024-unit corner screen on the 512-unit debug screen: the 16-unit margin is 8.
  struct Case {
    // Bit 0 of the index picks the second line, bit 1 the right side and bit 2 the bottom. For a
    // 20 x 10 text, index 6 lies at 512 - 8 - 20 = 484 and 448 - 8 - 10 = 430; index 7 is one line
    // height further up, at 420.
    uint32_t index;
    float x, y;
  } cases[] = {{0, 8.0f, 8.0f},  {1, 8.0f, 18.0f},  {2, 484.0f, 8.0f},  {3, 484.0f, 18.0f},
               {4, 8.0f, 430.0f}, {5, 8.0f, 420.0f}, {6, 484.0f, 430.0f}, {7, 484.0f, 420.0f}};
  for (const Case& c : cases) {
    const DebugCornerText::Placement at = DebugCornerText::PlaceText(c.index, 20.0f, 10.0f);
    EXPECT_FLOAT_EQ(at.x, c.x) << c.index;
    EXPECT_FLOAT_EQ(at.y, c.y) << c.index;
  }
}

TEST_F(DebugTextTest, CornerTextsAreQueuedAtTheirCornersAndLeaveTheTextStateAsItWas) {
  DebugCornerText::Reset();
  DebugCornerText::Draw();
  DebugText::Flush(false);
  EXPECT_TRUE(device.GetScreenQuads().empty()) << "no text, nothing drawn";

  DebugCornerText::Set(DebugCornerText::kTopLeft, "a");
  DebugCornerText::Set(DebugCornerText::kBottomRight, "b");
  DebugText::SetCursor(3.0f, 4.0f);
  // A scale other than the half size of the corner texts shows both that Draw sets its own and
  // that it puts the caller's back.
  DebugText::SetScale(2.0f, 2.0f);
  DebugCornerText::Draw();
  float x, y, sx, sy;
  DebugText::GetCursor(&x, &y);
  DebugText::GetScale(&sx, &sy);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(y, 4.0f);
  EXPECT_EQ(sx, 2.0f);
  DebugText::Flush(false);
  ASSERT_EQ(device.GetScreenQuads().size(), 1u) << "one page, one depth: one batch";
  EXPECT_EQ(device.GetScreenQuads()[0].count, 2u);
  const std::vector<Vertex> quads = Vertices(0);
  ASSERT_EQ(quads.size(), 8u);
  const Vertex* a = &quads[0];
  const Vertex* b = &quads[4];
  EXPECT_FLOAT_EQ(a[0].x, 8.0f / 512.0f);
  EXPECT_FLOAT_EQ(a[0].y, 8.0f / 448.0f);
  // Half-size glyphs: 'b' is (8 + 1) x 0.5 - 1 = 3.5 wide and its line (17 x 0.5) ends 8 above the bottom.
  EXPECT_FLOAT_EQ(b[0].x, (512.0f - 8.0f - 3.5f) / 512.0f);
  EXPECT_FLOAT_EQ(b[0].y, (448.0f - 8.0f - 8.5f) / 448.0f);
  // Corner texts and scale are shared state that the fixture's destructor does not reset, and
  // other tests count on a scale of 1.
  DebugCornerText::Reset();
  DebugText::SetScale(1.0f, 1.0f);
}

TEST(FrameScratchTest, BlocksAreRoundedAndBoundedByTheBuffer) {
  // Offsets are measured from here, so the test does not depend on what was allocated before it.
  const uint32_t mark = GetScratchOffset();
  auto* first = static_cast<uint8_t*>(ScratchAlloc(1));
  auto* second = static_cast<uint8_t*>(ScratchAlloc(17));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second - first, 16);
  // Sizes round up to 16: 1 takes 16 bytes and 17 takes 32, together 48.
  EXPECT_EQ(GetScratchOffset(), mark + 48);
  EXPECT_EQ(ScratchAlloc(kFrameScratchSize), nullptr);
  // Rounding this size up in 32 bits would wrap to 0, so it must be refused and not treated as a
  // tiny block.
  EXPECT_EQ(ScratchAlloc(0xFFFFFFFFu), nullptr);
  SetScratchOffset(mark);
  // A block that exactly fills the rest of the buffer still fits.
  EXPECT_EQ(ScratchAlloc(kFrameScratchSize - mark), first);
  SetScratchOffset(mark);
}

TEST(DebugTextStateTest, RestorePutsBackWhatCaptureRead) {
  DebugText::SetOrigin(3.0f, 4.0f);
  DebugText::SetScale(1.5f, 2.5f);
  DebugText::SetCursor(16.0f, 32.0f);
  DebugText::SetFixedAdvance(7.0f);
  DebugText::SetColorWord(0x80112233u);
  const DebugTextState saved = DebugTextState::Capture();
  // Each value is moved away from the saved one, so a field that Restore left out would show as a
  // difference in the byte compare.
  DebugText::SetOrigin(0.0f, 0.0f);
  DebugText::SetScale(9.0f, 9.0f);
  DebugText::SetCursor(0.0f, 0.0f);
  DebugText::SetFixedAdvance(0.0f);
  DebugText::SetColor(255, 0, 0);
  // Restore hands back the saved colour word. It must run before the second capture, which reads
  // the state it has just put back.
  EXPECT_EQ(saved.Restore(), 0x80112233u);
  const DebugTextState now = DebugTextState::Capture();
  EXPECT_EQ(std::memcmp(&now, &saved, sizeof now), 0);
}

}  // namespace
}  // namespace zyn
