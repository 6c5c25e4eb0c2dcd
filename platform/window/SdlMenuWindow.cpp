/*
 * Shows a text menu in its own SDL window, drawing each character dot by dot from a built-in
 * bitmap font. Open creates the window and a software renderer, Draw repaints the whole picture,
 * and WaitEvent reduces SDL events to the few kinds a menu needs. Measuring and drawing both pass
 * text through ToDrawable, so measured widths match what appears. InitVideo must have run before
 * Open, and Close may be called repeatedly.
 */
#include "platform/window/SdlMenuWindow.h"

#include <SDL.h>

#include <cctype>

#include "platform/window/SdlWindow.h"

namespace platform {
namespace {

constexpr int32_t kGlyphWidth = 5;
constexpr int32_t kGlyphHeight = 7;
constexpr int32_t kGlyphAdvance = 6;  // a dot of space between characters
// One dot more than the glyph height, which leaves a gap between lines.
constexpr int32_t kLineHeight = 8;

// A row of 10000 lights only the leftmost dot, 00001 only the rightmost.
struct Glyph {
  char character;
  uint8_t rows[kGlyphHeight];  // five low bits per row, the leftmost dot highest
};

// Pasting 0b in front of the digits lets each row be written as a picture of its dots; without it
// 01110 would be read as octal. The arguments after the character are the rows from top to bottom.
#define G(c, a, b, d, e, f, g, h) {c, {0b##a, 0b##b, 0b##d, 0b##e, 0b##f, 0b##g, 0b##h}}
constexpr Glyph kGlyphs[] = {
    G(' ', 00000, 00000, 00000, 00000, 00000, 00000, 00000), G('A', 01110, 10001, 10001, 11111, 10001, 10001, 10001),
    G('B', 11110, 10001, 10001, 11110, 10001, 10001, 11110), G('C', 01110, 10001, 10000, 10000, 10000, 10001, 01110),
    G('D', 11110, 10001, 10001, 10001, 10001, 10001, 11110), G('E', 11111, 10000, 10000, 11110, 10000, 10000, 11111),
    G('F', 11111, 10000, 10000, 11110, 10000, 10000, 10000), G('G', 01110, 10001, 10000, 10111, 10001, 10001, 01111),
    G('H', 10001, 10001, 10001, 11111, 10001, 10001, 10001), G('I', 01110, 00100, 00100, 00100, 00100, 00100, 01110),
    G('J', 00111, 00010, 00010, 00010, 00010, 10010, 01100), G('K', 10001, 10010, 10100, 11000, 10100, 10010, 10001),
    G('L', 10000, 10000, 10000, 10000, 10000, 10000, 11111), G('M', 10001, 11011, 10101, 10101, 10001, 10001, 10001),
    G('N', 10001, 10001, 11001, 10101, 10011, 10001, 10001), G('O', 01110, 10001, 10001, 10001, 10001, 10001, 01110),
    G('P', 11110, 10001, 10001, 11110, 10000, 10000, 10000), G('Q', 01110, 10001, 10001, 10001, 10101, 10010, 01101),
    G('R', 11110, 10001, 10001, 11110, 10100, 10010, 10001), G('S', 01111, 10000, 10000, 01110, 00001, 00001, 11110),
    G('T', 11111, 00100, 00100, 00100, 00100, 00100, 00100), G('U', 10001, 10001, 10001, 10001, 10001, 10001, 01110),
    G('V', 10001, 10001, 10001, 10001, 10001, 01010, 00100), G('W', 10001, 10001, 10001, 10101, 10101, 10101, 01010),
    G('X', 10001, 10001, 01010, 00100, 01010, 10001, 10001), G('Y', 10001, 10001, 01010, 00100, 00100, 00100, 00100),
    G('Z', 11111, 00001, 00010, 00100, 01000, 10000, 11111), G('0', 01110, 10001, 10011, 10101, 11001, 10001, 01110),
    G('1', 00100, 01100, 00100, 00100, 00100, 00100, 01110), G('2', 01110, 10001, 00001, 00010, 00100, 01000, 11111),
    G('3', 11111, 00010, 00100, 00010, 00001, 10001, 01110), G('4', 00010, 00110, 01010, 10010, 11111, 00010, 00010),
    G('5', 11111, 10000, 11110, 00001, 00001, 10001, 01110), G('6', 00110, 01000, 10000, 11110, 10001, 10001, 01110),
    G('7', 11111, 00001, 00010, 00100, 01000, 01000, 01000), G('8', 01110, 10001, 10001, 01110, 10001, 10001, 01110),
    G('9', 01110, 10001, 10001, 01111, 00001, 00010, 01100), G('.', 00000, 00000, 00000, 00000, 00000, 01100, 01100),
    G(',', 00000, 00000, 00000, 00000, 01100, 00100, 01000), G(':', 00000, 01100, 01100, 00000, 01100, 01100, 00000),
    G('-', 00000, 00000, 00000, 11111, 00000, 00000, 00000), G('\'', 00100, 00100, 01000, 00000, 00000, 00000, 00000),
    G('(', 00010, 00100, 01000, 01000, 01000, 00100, 00010), G(')', 01000, 00100, 00010, 00010, 00010, 00100, 01000),
    G('/', 00000, 00001, 00010, 00100, 01000, 10000, 00000), G('!', 00100, 00100, 00100, 00100, 00100, 00000, 00100),
    G('?', 01110, 10001, 00001, 00010, 00100, 00000, 00100), G('%', 11000, 11001, 00010, 00100, 01000, 10011, 00011),
};
#undef G

// Falls back to '?' for characters without a glyph, control characters such as a newline included.
// The final return, the blank glyph, is reached only if the table has no '?'.
const Glyph& FindGlyph(char character) {
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  const char upper = static_cast<char>(toupper(static_cast<unsigned char>(character)));
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.character == upper) return glyph;
  }
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.character == '?') return glyph;
  }
  return kGlyphs[0];
}

// Characters of a UTF-8 text, one byte each for ASCII and one '?' per other character.
std::string ToDrawable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // In UTF-8 a multi-byte character starts with a byte of the form 11xxxxxx and continues with
    // 10xxxxxx. Only the first adds a '?', so the two bytes C3 A9 become one '?' and not two.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c & 0xC0) == 0xC0) {
      out += '?';
    }
  }
  return out;
}

// The colour is 0xRRGGBB: 0xFF8000 sets red 255, green 128 and blue 0, fully opaque.
void SetColor(SDL_Renderer* renderer, uint32_t color) {
  SDL_SetRenderDrawColor(renderer, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 0xFF);
}
}  // namespace

// Members are set only after both window and renderer exist, so a failed Open on a new object
// leaves it closed.
bool MenuWindow::Open(const char* title, int32_t width, int32_t height) {
  if (!IsVideoRunning()) return false;
  size_t count = 0;
  const Monitor* monitors = GetMonitors(&count);
  // On a monitor 1920 wide starting at 0, a window 800 wide lands at x = 560. Adding the monitor's
  // own left edge matters when it doesn't start at 0. With no monitor known the window goes to 0,
  // 0.
  const int32_t x = count > 0 ? monitors[0].bounds.left + (monitors[0].bounds.Width() - width) / 2 : 0;
  const int32_t y = count > 0 ? monitors[0].bounds.top + (monitors[0].bounds.Height() - height) / 2 : 0;
  SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, SDL_WINDOW_BORDERLESS);
  if (window == nullptr) return false;
  // The software renderer needs no graphics acceleration.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    SDL_DestroyWindow(window);
    return false;
  }
  window_ = window;
  renderer_ = renderer;
  windowId_ = SDL_GetWindowID(window);
  width_ = width;
  height_ = height;
  SDL_RaiseWindow(window);
  return true;
}

// The renderer draws into the window, so it goes first. Clearing the pointers lets the destructor
// run after an explicit Close without freeing anything twice.
void MenuWindow::Close() {
  if (renderer_ != nullptr) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
  if (window_ != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  renderer_ = nullptr;
  window_ = nullptr;
  windowId_ = 0;
}

// The space after the last character is not counted: three characters at scale 2 measure (3 * 6 -
// 1) * 2 = 34 wide and 16 high. Empty text has width 0 but still the height of a line.
void MenuWindow::MeasureText(const std::string& text, int32_t scale, int32_t* width, int32_t* height) {
  const int32_t characters = static_cast<int32_t>(ToDrawable(text).size());
  *width = characters > 0 ? (characters * kGlyphAdvance - 1) * scale : 0;
  *height = kLineHeight * scale;
}

// Needs a live renderer; Draw checks for one before it calls this. Text stays on one line and is
// not wrapped.
void MenuWindow::DrawText(const std::string& text, int32_t x, int32_t y, int32_t scale, uint32_t color) {
  SDL_Renderer* renderer = static_cast<SDL_Renderer*>(renderer_);
  SetColor(renderer, color);
  for (char character : ToDrawable(text)) {
    const Glyph& glyph = FindGlyph(character);
    for (int32_t row = 0; row < kGlyphHeight; ++row) {
      for (int32_t column = 0; column < kGlyphWidth; ++column) {
        // Column 0 tests bit 4 and column 4 tests bit 0, which matches the left-to-right order of
        // the rows.
        if ((glyph.rows[row] >> (kGlyphWidth - 1 - column) & 1) == 0) continue;
        const SDL_Rect dot{x + column * scale, y + row * scale, scale, scale};
        SDL_RenderFillRect(renderer, &dot);
      }
    }
    x += kGlyphAdvance * scale;
  }
}

// Presenting leaves the back buffer's contents undefined, so each call paints background and text
// anew. Only the left and top of an item's rect are used; the text is neither clipped nor fitted
// to the rest.
void MenuWindow::Draw(const MenuItemView* items, size_t count, const std::string& cornerText, int32_t cornerX,
                      int32_t cornerY) {
  SDL_Renderer* renderer = static_cast<SDL_Renderer*>(renderer_);
  if (renderer == nullptr) return;
  // A plain dusk gradient stands where a picture would.
  for (int32_t y = 0; y < height_; ++y) {
    // shade falls from 70 at the top to just above 20 at the bottom, so the top line is (35, 45,
    // 90). In a window 460 high the last line has shade 70 - 49 = 21, giving (10, 20, 41). Every
    // channel stays within a byte.
    const int32_t shade = 70 - 50 * y / (height_ > 0 ? height_ : 1);
    SDL_SetRenderDrawColor(renderer, static_cast<uint8_t>(shade / 2), static_cast<uint8_t>(shade / 2 + 10),
                           static_cast<uint8_t>(shade + 20), 0xFF);
    SDL_RenderDrawLine(renderer, 0, y, width_, y);
  }
  // Later items are painted over earlier ones where they overlap, and the corner text over all of
  // them.
  for (size_t i = 0; i < count; ++i) DrawText(items[i].text, items[i].rect.left, items[i].rect.top, 2, items[i].color);
  DrawText(cornerText, cornerX, cornerY, 1, 0x000000);
  SDL_RenderPresent(renderer);
}

// False means no window or no event in time, and then the caller's event is left untouched. True
// may still come with kind None, for an event the menu has no use for, so callers must accept
// None.
bool MenuWindow::WaitEvent(MenuEvent* event, int32_t timeoutMs) {
  SDL_Event sdl;
  if (window_ == nullptr || !SDL_WaitEventTimeout(&sdl, timeoutMs)) return false;
  *event = MenuEvent{MenuEventKind::None, 0, 0};
  switch (sdl.type) {
    case SDL_QUIT: event->kind = MenuEventKind::Close; return true;
    case SDL_WINDOWEVENT:
      // SDL reports window events for every window of the program, so the id has to match before a
      // close counts.
      if (sdl.window.windowID == windowId_ && sdl.window.event == SDL_WINDOWEVENT_CLOSE) event->kind = MenuEventKind::Close;
      return true;
    case SDL_KEYDOWN:
      // Uses the key's meaning in the current layout, not its position. Repeats are not filtered,
      // so holding an arrow key keeps reporting moves.
      switch (sdl.key.keysym.sym) {
        case SDLK_UP: event->kind = MenuEventKind::Up; break;
        case SDLK_DOWN: event->kind = MenuEventKind::Down; break;
        case SDLK_LEFT: event->kind = MenuEventKind::Left; break;
        case SDLK_RIGHT: event->kind = MenuEventKind::Right; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: event->kind = MenuEventKind::Enter; break;
        case SDLK_ESCAPE: event->kind = MenuEventKind::Escape; break;
        default: event->kind = MenuEventKind::OtherKey; break;
      }
      return true;
    case SDL_MOUSEMOTION:
      *event = MenuEvent{MenuEventKind::MouseMove, sdl.motion.x, sdl.motion.y};
      return true;
    case SDL_MOUSEBUTTONUP:
      // Acts on release of the left button; other buttons come back as None.
      if (sdl.button.button == SDL_BUTTON_LEFT) *event = MenuEvent{MenuEventKind::MouseUp, sdl.button.x, sdl.button.y};
      return true;
    default: return true;
  }
}

}  // namespace platform
