/*
 * Text is queued first and drawn later. Print copies it, together with the text state of that
 * moment, into a node carved from one static buffer and links the node into a scene or an overlay
 * queue. Flush walks one queue and turns the code points into textured quads, batched by page,
 * depth and font. The measuring functions read scale and aspect from the shared g_state, so Flush
 * loads each node's values into it and restores the caller's state at the end. Both queues share
 * the buffer, which starts over only when no queued node is needed any more.
 */
#include "engine/render/text/DebugText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/memory/FrameScratch.h"
#include "engine/core/text/Utf8.h"
#include "engine/render/scene/SceneViewDesc.h"

namespace zyn {

// One corner of a glyph quad in the immediate vertex buffer. At namespace scope, not file
// scope: DebugTextFlush, the font's friend, holds an array of them.
struct DebugTextVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
  uint8_t unused[8];
};
// Flush counts its room in quads of kQuadBytes, four of these vertices (4 x 32 = 128), so the two
// sizes have to change together.
static_assert(sizeof(DebugTextVertex) == 32);

namespace {

constexpr float kStartDepth = 5.00003f;
constexpr uint32_t kStartColor = 0x80FFFFFF;
constexpr float kReferenceAspect = 1.33333f;
// Has to be a power of two, because CarveNode rounds with a bit mask.
constexpr uint32_t kNodeAlignment = 16;
// Also the alignment of the quad array in Flush, whose mask needs a power of two.
constexpr uint32_t kQuadBytes = 128;
constexpr uint32_t kPrintfBufferSize = 1024;
constexpr uint32_t kFirstButtonSymbol = 0xE001;
constexpr uint32_t kLastButtonSymbol = 0xE01F;
// Lies within the button symbols, so a replacement is drawn from page 1 and in kButtonRgb instead
// of the text's colour.
constexpr uint32_t kReplacementGlyph = 0xE01F;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kNewline = 10;
constexpr uint32_t kNoBreakSpace = 160;
// The highlight toggled by escape: red 0x32, green 0x69, blue 0x7D (0xAABBGGRR).
constexpr uint32_t kHighlightRgb = 0x007D6932;
constexpr uint32_t kButtonRgb = 0x00808080;

struct TextState {
  float cursorX = 0.0f, cursorY = 0.0f;
  float originX = 0.0f, originY = 0.0f;
  float fixedAdvance = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  float depth = kStartDepth;
  uint32_t color = kStartColor;
  float aspectCorrection = 1.0f;
};

// The header of one queued print, with its text directly behind it. The font pointer is not owned,
// so the queues must be emptied whenever the font is deleted, as Init and Shutdown do.
struct DebugTextNode {
  float originX, originY;
  float cursorX, cursorY;
  DebugFont* font;
  uint32_t color;
  float fixedAdvance;
  float scaleX, scaleY;
  float depth;
  DebugTextNode* next;
  char text[1];  // zero-terminated, as long as the node
};

// A linked list in print order that owns nothing. Assigning Queue{} forgets the nodes; their
// memory comes back only when g_nodeFill is set to 0.
struct Queue {
  DebugTextNode* head = nullptr;
  DebugTextNode* tail = nullptr;
  void Append(DebugTextNode* node) {
    node->next = nullptr;
    if (tail != nullptr) tail->next = node; else head = node;
    tail = node;
  }
  bool Empty() const { return head == nullptr; }
};


TextState g_state;
DebugFont* g_font = nullptr;
Queue g_sceneQueue;
Queue g_overlayQueue;
// The aligned start and node sizes rounded up to 16 bytes keep every node aligned.
alignas(16) uint8_t g_nodeBuffer[kDebugTextNodeBufferSize];
uint32_t g_nodeFill = 0;
DebugTextHooks g_hooks;

// Glyph widths are multiplied by this factor so they keep their shape on wider views: an aspect of
// 1.77778 gives 1.33333 / 1.77778 = 0.75. An aspect that is zero, negative or not a number gives
// 1.
void RefreshAspectCorrection() {
  const float aspect = g_hooks.aspectRatio != nullptr ? g_hooks.aspectRatio() : kReferenceAspect;
  g_state.aspectCorrection = aspect > 0.0f ? kReferenceAspect / aspect : 1.0f;
}

DebugTextNode* CarveNode(size_t textLength) {
  // With 8-byte pointers the text starts at byte 56, so 10 characters need 56 + 10 + 1 = 67 bytes
  // and take 80.
  const uint64_t bytes = (offsetof(DebugTextNode, text) + textLength + 1 + kNodeAlignment - 1) & ~uint64_t{kNodeAlignment - 1};
  // A refused node leaves the fill as it is, so a shorter text may still fit later.
  if (g_nodeFill + bytes > kDebugTextNodeBufferSize) return nullptr;
  auto* node = reinterpret_cast<DebugTextNode*>(g_nodeBuffer + g_nodeFill);
  g_nodeFill += static_cast<uint32_t>(bytes);
  return node;
}

// The scene queue is chosen only when there is a device that is in a scene, is not drawing the
// frame and has no flag on the scene. Every other case goes to the overlay.
bool ToOverlay() {
  const CommonRenderDevice* device = g_renderDevice;
  return device == nullptr || device->IsDrawingFrame() || !device->IsInScene() || device->IsSceneFlagged();
}

// Walks the code points of a text; undecodable bytes are stepped over one at a time.
template <typename Visit>
void ForEachCodePoint(const char* text, Visit visit) {
  while (*text != '\0') {
    const Utf8Char c = Utf8DecodeLead(text);
    // A length of 0 marks an undecodable byte; without the manual step below the loop would never
    // get past it.
    if (c.length == 0) {
      ++text;
      continue;
    }
    visit(c.codePoint);
    text += c.length;
  }
}

// A page without a size yields 0, so its texture coordinates become 0 instead of coming from a
// division by zero.
float Reciprocal(int32_t size) { return size > 0 ? 1.0f / static_cast<float>(size) : 0.0f; }

}  // namespace

DebugTextHooks& GetDebugTextHooks() { return g_hooks; }

// The record and its glyph array are referenced, not copied, so both have to outlive the font.
DebugFont::DebugFont(const DebugFontRecord& record)
    : record_(&record),
      glyphs_(record.glyphs.Get()),
      horizontalScale_(record.horizontalScale),
      verticalScale_(record.verticalScale),
      lineHeight_(record.lineHeight),
      glyphSpacing_(record.glyphSpacing),
      lineSpacing_(record.lineSpacing),
      kept_(record.kept) {
  for (uint32_t c = 0; c < 128; ++c) asciiGlyphs_[c] = FirstNotBelow(c);
  pages_[0] = record.page0.Get();
  pages_[1] = record.page1.Get();
  for (int page = 0; page < 2; ++page) {
    pageReciprocalWidth_[page] = pages_[page] != nullptr ? Reciprocal(pages_[page]->GetWidth()) : 0.0f;
    pageReciprocalHeight_[page] = pages_[page] != nullptr ? Reciprocal(pages_[page]->GetHeight()) : 0.0f;
  }
}

// A binary search, which depends on the record's glyphs being sorted by code point. The result may
// be a later glyph than the one asked for, and is null past the last one.
const DebugGlyph* DebugFont::FirstNotBelow(uint32_t codePoint) const {
  if (glyphs_ == nullptr) return nullptr;
  const DebugGlyph* end = glyphs_ + record_->glyphCount;
  const DebugGlyph* found = std::lower_bound(
      glyphs_, end, codePoint, [](const DebugGlyph& glyph, uint32_t c) { return glyph.codePoint < c; });
  return found != end ? found : nullptr;
}

const DebugGlyph* DebugFont::GlyphOf(uint32_t codePoint) {
  if (codePoint == kNoBreakSpace) codePoint = ' ';
  if (codePoint < 128 && asciiGlyphs_[codePoint] != nullptr) return asciiGlyphs_[codePoint];
  const DebugGlyph* found = FirstNotBelow(codePoint);
  // The search may have landed on a higher code point, so only an exact match counts here; the
  // replacement below is tested the same way.
  if (found != nullptr && found->codePoint == codePoint) return found;
  missingGlyph_ = 1;
  const DebugGlyph* replacement = FirstNotBelow(kReplacementGlyph);
  if (replacement != nullptr && replacement->codePoint == kReplacementGlyph) return replacement;
  // A font without glyphs has nothing to draw.
  return record_->glyphCount > 0 && glyphs_ != nullptr ? glyphs_ : nullptr;
}

// The result depends on the current text state as well as the glyph. A glyph 10 wide with spacing
// 1 and all factors 1 advances (10 + 1) - 1 = 10 units; the 1 is taken off after scaling. A fixed
// advance is returned unscaled.
float DebugFont::Advance(const DebugGlyph& glyph, float fixedAdvance) const {
  if (fixedAdvance != 0.0f) return fixedAdvance;
  return (glyph.width * g_state.aspectCorrection + glyphSpacing_) * g_state.scaleX * horizontalScale_ - 1.0f;
}

float DebugFont::GetLineHeight() const { return (lineHeight_ - 1.0f + lineSpacing_) * g_state.scaleY * verticalScale_; }

// The aspect correction is the one the last Print worked out, or 1 after Init; it is not refreshed
// here. The text scale is the current one, so set it before measuring.
float DebugFont::GetTextWidth(const char* text) {
  float width = 0.0f;
  ForEachCodePoint(text, [&](uint32_t c) {
    if (c == 1 || c == 2 || c == kEscape) return;
    if (const DebugGlyph* glyph = GlyphOf(c)) width += Advance(*glyph, 0.0f);
  });
  return width;
}

void DebugFont::Print(const char* text) {
  // Has to come before the cursor is advanced below, since Advance uses the correction.
  RefreshAspectCorrection();
  const size_t length = strlen(text);
  DebugTextNode* node = CarveNode(length);
  // A text that is dropped leaves the cursor where it was.
  if (node == nullptr) return;
  node->originX = g_state.originX;
  node->originY = g_state.originY;
  node->cursorX = g_state.cursorX;
  node->cursorY = g_state.cursorY;
  node->font = this;
  node->color = g_state.color;
  node->fixedAdvance = g_state.fixedAdvance;
  node->scaleX = g_state.scaleX;
  node->scaleY = g_state.scaleY;
  node->depth = g_state.depth;
  memcpy(node->text, text, length + 1);
  (ToOverlay() ? g_overlayQueue : g_sceneQueue).Append(node);

  // Moves the shared cursor over the text so that the next print continues behind it. The node
  // already holds its own starting position. A newline goes back to 0, which is the origin,
  // because the origin is added only in Flush.
  ForEachCodePoint(text, [&](uint32_t c) {
    if (c == kNewline) {
      g_state.cursorX = 0.0f;
      g_state.cursorY += GetLineHeight();
    } else if (const DebugGlyph* glyph = GlyphOf(c)) {
      g_state.cursorX += Advance(*glyph, g_state.fixedAdvance);
    }
  });
}

// One flush: the quads of a batch in the scratch area, drawn when the page, the depth or
// the room changes.
struct DebugTextFlush {
  DebugTextVertex* quads;
  // Counted in quads, not vertices; 0 when the scratch area has no room.
  uint32_t capacity;
  uint32_t count = 0;
  int page = 0;
  // Depth of the collected quads, passed with the draw call; drawDepth is what goes into each
  // vertex's z.
  float batchDepth = 0.0f;
  float drawDepth = 0.0f;

  void Draw(DebugFont& font) {
    if (count > 0 && g_renderDevice != nullptr) {
      Matrix identity;
      identity.SetIdentity();
      g_renderDevice->DrawScreenQuad(&identity, font.pages_[page], quads, count, kDebugTextFormatAndState, batchDepth);
    }
    count = 0;
  }

  void Glyph(DebugFont& font, const DebugGlyph& glyph, const DebugTextNode& node, uint32_t color, float x, float y) {
    const int glyphPage = glyph.codePoint >= kFirstButtonSymbol && glyph.codePoint <= kLastButtonSymbol ? 1 : 0;
    if (glyphPage == 1) color = (color & 0xFF000000u) | kButtonRgb;
    // Draws what is collected before a quad that cannot join it. Afterwards count is 0, so the
    // next test can hold only when the capacity itself is 0.
    if (count > 0 && (count == capacity || node.depth != batchDepth || glyphPage != page)) Draw(font);
    if (count == capacity) return;  // no room at all: dropped
    page = glyphPage;
    batchDepth = node.depth;

    const float width = glyph.width * g_state.aspectCorrection * g_state.scaleX * font.horizontalScale_;
    float left = x;
    float right = x + width;
    // A narrower glyph is centred in the fixed cell and a wider one squeezed into it, with its
    // texture range unchanged. For an advance of 12, a width of 8 covers x + 2 to x + 10, and a
    // width of 16 covers x to x + 12.
    if (g_state.fixedAdvance != 0.0f) {
      if (width < g_state.fixedAdvance) {
        left = x + (g_state.fixedAdvance - width) / 2.0f;
        right = left + width;
      } else {
        right = x + g_state.fixedAdvance;
      }
    }
    const float top = y;
    const float bottom = y + font.lineHeight_ * g_state.scaleY * font.verticalScale_;
    const float u0 = glyph.left * font.pageReciprocalWidth_[page];
    // Ends one texel before the glyph's full width: left 32 and width 10 on a page 256 wide run
    // from 32/256 to 41/256.
    const float u1 = (glyph.left + glyph.width - 1.0f) * font.pageReciprocalWidth_[page];
    const float v0 = glyph.top * font.pageReciprocalHeight_[page];
    const float v1 = (glyph.top + font.lineHeight_ - 1.0f) * font.pageReciprocalHeight_[page];
    DebugTextVertex* v = quads + 4 * count;
    const float corners[4][4] = {{left, top, u0, v0}, {right, top, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1}};
    // Debug-screen units become fractions of the view: x = 256 of 512 gives 0.5.
    for (int i = 0; i < 4; ++i) {
      v[i] = DebugTextVertex{corners[i][0] / kDebugScreenWidth, corners[i][1] / kDebugScreenHeight, drawDepth,
                             color, corners[i][2], corners[i][3], {}};
    }
    ++count;
  }
};

namespace DebugText {

void SetCursor(float x, float y) {
  g_state.cursorX = x;
  g_state.cursorY = y;
}
void GetCursor(float* x, float* y) {
  if (x != nullptr) *x = g_state.cursorX;
  if (y != nullptr) *y = g_state.cursorY;
}
void SetOrigin(float x, float y) {
  g_state.originX = x;
  g_state.originY = y;
}
void GetOrigin(float* x, float* y) {
  if (x != nullptr) *x = g_state.originX;
  if (y != nullptr) *y = g_state.originY;
}
void SetFixedAdvance(float x) { g_state.fixedAdvance = x; }
float GetFixedAdvance() { return g_state.fixedAdvance; }
void SetScale(float x, float y) {
  g_state.scaleX = x;
  g_state.scaleY = y;
}
void GetScale(float* x, float* y) {
  if (x != nullptr) *x = g_state.scaleX;
  if (y != nullptr) *y = g_state.scaleY;
}
float SetDepth(float depth) {
  const float previous = g_state.depth;
  g_state.depth = depth;
  return previous;
}
void SetColor(uint8_t r, uint8_t g, uint8_t b) {
  // Red is the lowest byte: (255, 0, 0) over 0x80FFFFFF gives 0x800000FF.
  g_state.color = (g_state.color & 0xFF000000u) | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(g) << 8 | r;
}
void SetColorWord(uint32_t word) { g_state.color = word; }
uint32_t GetColor() { return g_state.color; }
void SetAlpha(uint8_t a) { g_state.color = (g_state.color & 0x00FFFFFFu) | static_cast<uint32_t>(a) << 24; }

DebugFont* GetFont() { return g_font; }

bool Init(const DebugFontRecord* record) {
  g_nodeFill = 0;
  // Depth is the one text setting that survives a new Init.
  const float depth = g_state.depth;
  g_state = TextState{};
  g_state.depth = depth;
  // The queued nodes point at the old font, so they are dropped along with it.
  g_sceneQueue = Queue{};
  g_overlayQueue = Queue{};
  delete g_font;
  g_font = record != nullptr ? new DebugFont(*record) : nullptr;
  return g_font != nullptr;
}

void Shutdown() {
  delete g_font;
  g_font = nullptr;
  g_sceneQueue = Queue{};
  g_overlayQueue = Queue{};
  // Only the cursor is reset here; origin, scale, colour, depth and fixed advance keep their
  // values until Init.
  g_state.cursorX = g_state.cursorY = 0.0f;
  g_nodeFill = 0;
}

void Flush(bool overlay) {
  // With both queues empty no node is in use, so even a scene flush may start the buffer over.
  if (g_sceneQueue.Empty() && g_overlayQueue.Empty()) {
    g_state.cursorX = g_state.cursorY = 0.0f;
    g_nodeFill = 0;
    return;
  }
  const uint32_t scratchMark = GetScratchOffset();
  uint32_t restBytes = 0;
  uint8_t* rest = ScratchTakeRest(&restBytes);
  // Rounds the start up to a multiple of 128: 0x1010 becomes 0x1080 and 0x70 bytes are skipped. If
  // fewer bytes than that remain, the capacity below becomes 0 rather than wrapping around.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(rest) + kQuadBytes - 1) & ~uintptr_t{kQuadBytes - 1};
  const uint32_t skipped = static_cast<uint32_t>(start - reinterpret_cast<uintptr_t>(rest));
  DebugTextFlush flush{reinterpret_cast<DebugTextVertex*>(start), restBytes > skipped ? (restBytes - skipped) / kQuadBytes : 0};
  const SceneViewDesc* view = g_renderDevice != nullptr ? g_renderDevice->GetSceneViewData() : nullptr;
  flush.drawDepth = view != nullptr ? (view->nearDistance + view->farDistance) * 0.5f : 0.0f;
  // The loop overwrites scale, colour and fixed advance, and prints after the flush must still see
  // the caller's values.
  const TextState saved = g_state;

  for (DebugTextNode* node = (overlay ? g_overlayQueue : g_sceneQueue).head; node != nullptr; node = node->next) {
    DebugFont& font = *node->font;
    g_state.scaleX = node->scaleX;
    g_state.scaleY = node->scaleY;
    g_state.color = node->color;
    g_state.fixedAdvance = node->fixedAdvance;
    // Keeps the node's alpha. Every node starts in its own colour, so a highlight left on does not
    // carry over to the next print.
    const uint32_t highlight = (node->color & 0xFF000000u) | kHighlightRgb;
    uint32_t color = node->color;
    float x = node->originX + node->cursorX;
    float y = node->originY + node->cursorY;
    ForEachCodePoint(node->text, [&](uint32_t c) {
      if (c == kEscape) {
        color = color == node->color ? highlight : node->color;
      } else if (c == kNewline) {
        // Lines after the first start at the origin, not at the print's cursor: with origin 10 and
        // cursor 50 the first line starts at 60 and the second at 10.
        x = node->originX;
        y += font.GetLineHeight();
      } else if (const DebugGlyph* glyph = font.GlyphOf(c == '\\' ? '/' : c)) {
        flush.Glyph(font, *glyph, *node, color, x, y);
        x += font.Advance(*glyph, g_state.fixedAdvance);
      }
    });
    // Each node draws with its own font's pages.
    if (node->next == nullptr || node->next->font != node->font) flush.Draw(font);
  }

  g_state = saved;
  // Emptied by an overlay flush too, because the buffer holding these nodes starts over below.
  g_sceneQueue = Queue{};
  // After a scene flush the overlay's nodes still lie in the buffer, so the fill must stay as it
  // is.
  if (overlay) {
    g_overlayQueue = Queue{};
    g_state.cursorX = g_state.cursorY = 0.0f;
    g_nodeFill = 0;
  }
  SetScratchOffset(scratchMark);
}

}  // namespace DebugText

void DebugPrintf(const char* format, ...) {
  if (g_font == nullptr) return;
  char text[kPrintfBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  g_font->Print(text);
}

}  // namespace zyn
