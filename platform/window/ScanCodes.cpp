/*
 * Translates between SDL scancodes and one-byte key indices, and gives each index its virtual-key
 * code. The Tables constructor fills three lookup arrays once, partly by rule and partly from
 * kKeys, and the lookup functions then only read them through GetTables. Zero stands for "no such
 * key" in the arrays, and only VirtualKeyFromKeyIndex turns it into another value.
 * MakeKeyboardRecord runs the other way and splits an index into the make code and flags of a raw
 * record.
 */
#include "platform/window/ScanCodes.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

#include "platform/window/RawInput.h"

namespace platform {
namespace {

// Bit 7 is free because make codes fit in seven bits. It keeps keys with the same make code apart:
// keypad 6 is 0x4D, the right arrow 0x80 | 0x4D = 0xCD.
constexpr uint8_t kE0 = 0x80;

struct KeyEntry {
  SDL_Scancode sdl;
  uint8_t keyIndex;
  uint8_t virtualKey;
};

// Letters, digits and F keys follow below by rule; these are the rest.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_RETURN, 0x1C, 13},         {SDL_SCANCODE_ESCAPE, 0x01, 27},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 8},       {SDL_SCANCODE_TAB, 0x0F, 9},
    {SDL_SCANCODE_SPACE, 0x39, 32},          {SDL_SCANCODE_MINUS, 0x0C, 0xBD},
    {SDL_SCANCODE_EQUALS, 0x0D, 0xBB},       {SDL_SCANCODE_LEFTBRACKET, 0x1A, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, 0xDD}, {SDL_SCANCODE_BACKSLASH, 0x2B, 0xDC},
    {SDL_SCANCODE_SEMICOLON, 0x27, 0xBA},    {SDL_SCANCODE_APOSTROPHE, 0x28, 0xDE},
    {SDL_SCANCODE_GRAVE, 0x29, 0xC0},        {SDL_SCANCODE_COMMA, 0x33, 0xBC},
    {SDL_SCANCODE_PERIOD, 0x34, 0xBE},       {SDL_SCANCODE_SLASH, 0x35, 0xBF},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, 20},       {SDL_SCANCODE_F11, 0x57, 0x7A},
    {SDL_SCANCODE_F12, 0x58, 0x7B},          {SDL_SCANCODE_PRINTSCREEN, kE0 | 0x37, 0x2C},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, 0x91},   {SDL_SCANCODE_PAUSE, kE0 | 0x45, 0x13},
    {SDL_SCANCODE_INSERT, kE0 | 0x52, 45},   {SDL_SCANCODE_HOME, kE0 | 0x47, 36},
    {SDL_SCANCODE_PAGEUP, kE0 | 0x49, 33},   {SDL_SCANCODE_DELETE, kE0 | 0x53, 46},
    {SDL_SCANCODE_END, kE0 | 0x4F, 35},      {SDL_SCANCODE_PAGEDOWN, kE0 | 0x51, 34},
    {SDL_SCANCODE_RIGHT, kE0 | 0x4D, 39},    {SDL_SCANCODE_LEFT, kE0 | 0x4B, 37},
    {SDL_SCANCODE_DOWN, kE0 | 0x50, 40},     {SDL_SCANCODE_UP, kE0 | 0x48, 38},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, 0x90}, {SDL_SCANCODE_KP_DIVIDE, kE0 | 0x35, 0x6F},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, 0x6A},  {SDL_SCANCODE_KP_MINUS, 0x4A, 0x6D},
    {SDL_SCANCODE_KP_PLUS, 0x4E, 0x6B},      {SDL_SCANCODE_KP_ENTER, kE0 | 0x1C, 13},
    {SDL_SCANCODE_KP_1, 0x4F, 0x61},         {SDL_SCANCODE_KP_2, 0x50, 0x62},
    {SDL_SCANCODE_KP_3, 0x51, 0x63},         {SDL_SCANCODE_KP_4, 0x4B, 0x64},
    {SDL_SCANCODE_KP_5, 0x4C, 0x65},         {SDL_SCANCODE_KP_6, 0x4D, 0x66},
    {SDL_SCANCODE_KP_7, 0x47, 0x67},         {SDL_SCANCODE_KP_8, 0x48, 0x68},
    {SDL_SCANCODE_KP_9, 0x49, 0x69},         {SDL_SCANCODE_KP_0, 0x52, 0x60},
    {SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E},    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0xE2},
    {SDL_SCANCODE_APPLICATION, kE0 | 0x5D, 0x5D}, {SDL_SCANCODE_LCTRL, 0x1D, 17},
    {SDL_SCANCODE_LSHIFT, 0x2A, 16},         {SDL_SCANCODE_LALT, 0x38, 18},
    {SDL_SCANCODE_LGUI, kE0 | 0x5B, 0x5B},   {SDL_SCANCODE_RCTRL, kE0 | 0x1D, 17},
    {SDL_SCANCODE_RSHIFT, 0x36, 16},         {SDL_SCANCODE_RALT, kE0 | 0x38, 18},
    {SDL_SCANCODE_RGUI, kE0 | 0x5C, 0x5C},
};

// Set-1 make codes of the letters A..Z.
constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// keyIndex is indexed by SDL scancode, the other two by key index. They must start zeroed, since
// Add and the lookups read zero as an empty entry.
struct Tables {
  uint8_t keyIndex[SDL_NUM_SCANCODES] = {};
  uint16_t sdl[256] = {};
  uint8_t virtualKey[256] = {};

  // Should two scancodes share an index, both map to it, but the reverse lookups keep the one
  // added first.
  void Add(int scancode, uint8_t index, uint8_t vk) {
    keyIndex[scancode] = index;
    if (sdl[index] == 0) sdl[index] = uint16_t(scancode);
    if (virtualKey[index] == 0) virtualKey[index] = vk;
  }

  // The loops rely on SDL numbering these keys consecutively. 0 stands apart because '1' + 9 would
  // be ':' and not '0'. F11 and F12 are in kKeys because their make codes jump from F10's 0x44 to
  // 0x57.
  Tables() {
    for (int i = 0; i < 26; ++i) Add(SDL_SCANCODE_A + i, kLetters[i], uint8_t('A' + i));
    for (int i = 0; i < 9; ++i) Add(SDL_SCANCODE_1 + i, uint8_t(0x02 + i), uint8_t('1' + i));
    Add(SDL_SCANCODE_0, 0x0B, '0');
    for (int i = 0; i < 10; ++i) Add(SDL_SCANCODE_F1 + i, uint8_t(0x3B + i), uint8_t(0x70 + i));
    for (const KeyEntry& key : kKeys) Add(key.sdl, key.keyIndex, key.virtualKey);
  }
};

// Built on the first call; the language makes initialisation of a local static thread-safe.
const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

// The bounds check keeps negative and oversized scancodes from indexing outside the array.
uint8_t KeyIndexFromSdlScancode(int scancode) {
  if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return GetTables().keyIndex[scancode];
}

int SdlScancodeFromKeyIndex(uint8_t keyIndex) { return GetTables().sdl[keyIndex]; }

uint16_t VirtualKeyFromKeyIndex(uint8_t keyIndex) {
  const uint8_t vk = GetTables().virtualKey[keyIndex];
  return vk ? uint16_t(vk) : uint16_t(kVirtualNone);
}

uint8_t KeyIndexFromKeyName(const char* name) {
  // SDL's names are its scan codes' (the US layout's), so a name means the same key on
  // every keyboard layout.
  return KeyIndexFromSdlScancode(SDL_GetScancodeFromName(name));
}

// Index 0xCD released gives scan code 0x4D, flags kKeyBreak | kKeyE0 = 3 and virtual key 39.
RawInputRecord MakeKeyboardRecord(uint8_t keyIndex, bool released) {
  RawInputRecord record{};
  record.kind = RawInputRecord::kKeyboard;
  record.keyboard.scanCode = keyIndex & 0x7F;
  record.keyboard.flags = uint16_t((released ? kKeyBreak : 0) | ((keyIndex & kE0) ? kKeyE0 : 0));
  record.keyboard.virtualKey = VirtualKeyFromKeyIndex(keyIndex);
  return record;
}

}  // namespace platform
