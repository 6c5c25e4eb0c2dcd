#pragma once
// Debug text: printf-style prints queued during the frame and drawn later as textured quads
// through the render device, with a bitmap font from a data resource. Coordinates are those
// of a virtual debug screen of 512 x 448 units mapped onto the whole view.
//
//   zyn::DebugText::Init(fontRecord);            // game start and each language change
//   zyn::DebugText::SetCursor(16.0f, 16.0f);
//   zyn::DebugText::SetColor(255, 0, 0);
//   zyn::DebugPrintf("fps %.1f\n", fps);          // queued: scene or overlay queue
//   ... zyn::DebugText::Flush(false);             // in the scene
//   ... zyn::DebugText::Flush(true);              // after it: the overlay, then a fresh buffer
//   zyn::DebugText::Shutdown();
//
// Prints do nothing while no font is loaded. A full node buffer or scratch area drops text
// silently. No heap allocation per print or flush. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

/// One glyph of a font record, sorted by code point; sizes in texels.
struct DebugGlyph {
  uint32_t codePoint;
  float width;
  float left;
  float top;
};
static_assert(sizeof(DebugGlyph) == 16);

/// The font record as loaded from its data resource (references resolved).
struct DebugFontRecord {
  Ptr32<RenderTexture> page0;        ///< letters
  Ptr32<RenderTexture> page1;        ///< button symbols U+E001 to U+E01F
  float lineHeight;                  ///< texels
  uint32_t glyphCount;
  Ptr32<const DebugGlyph> glyphs;
  float glyphSpacing;
  float lineSpacing;
  float horizontalScale;
  float verticalScale;
  uint32_t unused;
  float kept;
};
static_assert(sizeof(DebugFontRecord) == 44);
static_assert(offsetof(DebugFontRecord, glyphCount) == 12 && offsetof(DebugFontRecord, kept) == 40);

/// The format and state word of the glyph quads.
constexpr uint32_t kDebugTextFormatAndState = 0x10619642;
/// The debug screen's size in units.
constexpr float kDebugScreenWidth = 512.0f;
constexpr float kDebugScreenHeight = 448.0f;
/// Bytes of the node buffer.
constexpr uint32_t kDebugTextNodeBufferSize = 65536;

/// The font built from a record by DebugText::Init.
class DebugFont {
 public:
  explicit DebugFont(const DebugFontRecord& record);

  /// Queues the text with the current text state and advances the cursor over it.
  void Print(const char* text);
  /// (line height - 1 + line spacing) x vertical text scale x font vertical scale.
  float GetLineHeight() const;
  /// Sum of the glyph advances (fixed advance ignored), skipping code points 1, 2 and 27.
  float GetTextWidth(const char* text);

  /// The glyph drawn for a code point (U+E01F, else the first glyph, when it has none);
  /// null only for a font without glyphs.
  const DebugGlyph* GlyphOf(uint32_t codePoint);
  /// The horizontal advance of a glyph with the given fixed advance (0: its own width).
  float Advance(const DebugGlyph& glyph, float fixedAdvance) const;
  /// Set once a code point without a glyph was asked for.
  bool MissingGlyphSeen() const { return missingGlyph_ != 0; }

 private:
  friend struct DebugTextFlush;
  const DebugGlyph* FirstNotBelow(uint32_t codePoint) const;

  uint8_t missingGlyph_ = 0;
  RenderTexture* pages_[2];
  float pageReciprocalWidth_[2];
  float pageReciprocalHeight_[2];
  const DebugFontRecord* record_;
  const DebugGlyph* glyphs_;
  const DebugGlyph* asciiGlyphs_[128];
  float horizontalScale_;
  float verticalScale_;
  float lineHeight_;
  float glyphSpacing_;
  float lineSpacing_;
  float kept_;
};

/// What the debug text asks of the game shell; installed at start-up.
struct DebugTextHooks {
  /// The shell's aspect ratio (width / height); 4:3 without the hook.
  float (*aspectRatio)() = nullptr;
};
DebugTextHooks& GetDebugTextHooks();

namespace DebugText {

/// Cursor in debug-screen units; each out pointer may be null.
void SetCursor(float x, float y);
void GetCursor(float* x, float* y);
/// Origin added to the cursor of each print.
void SetOrigin(float x, float y);
void GetOrigin(float* x, float* y);
/// Fixed glyph advance; 0 uses each glyph's own width.
void SetFixedAdvance(float x);
float GetFixedAdvance();
/// Text scale.
void SetScale(float x, float y);
void GetScale(float* x, float* y);
/// Depth handed with each print; returns the previous one.
float SetDepth(float depth);
/// Sets red, green and blue of the colour word 0xAABBGGRR, keeping alpha.
void SetColor(uint8_t r, uint8_t g, uint8_t b);
void SetColorWord(uint32_t word);
uint32_t GetColor();
/// Sets the colour word's alpha byte.
void SetAlpha(uint8_t a);

/// Clears the node buffer and the text state and builds the font; false for a null record.
bool Init(const DebugFontRecord* record);
/// Deletes the font, empties the queues, zeroes the cursor and the node buffer's fill.
void Shutdown();
/// The loaded font, or null.
DebugFont* GetFont();
/// Draws the overlay queue (overlay) or the scene queue (otherwise); see the class comment.
void Flush(bool overlay);

}  // namespace DebugText

/// Formats into 1024 bytes (longer text is cut) and prints it with the loaded font.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zyn
