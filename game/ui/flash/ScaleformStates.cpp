/*
 * Converts the kit's 16-bit "$" keys to UTF-8, looks them up through the UI hooks and puts the
 * text found into the kit's record. Other text and failed lookups leave the record untouched.
 */
#include "game/ui/flash/ScaleformStates.h"

#include <cstdio>

#include "game/ui/flash/FlashUiHooks.h"

namespace zyn {

void ScaleformTranslator::Translate(flashkit::TranslateInfo* info) {
  if (info == nullptr || info->key == nullptr || !GetFlashUiHooks().HasStringTable()) return;
  if (info->key[0] != u'$') return;
  // The key as UTF-8, cut to the buffer.
  char key[kMaxKeyBytes];
  size_t length = 0;
  for (const char16_t* c = info->key; *c != 0; ++c) {
    const uint32_t unit = *c;
    char bytes[3];
    size_t n;
    if (unit < 0x80) {
      bytes[0] = static_cast<char>(unit);
      n = 1;
    } else if (unit < 0x800) {
      bytes[0] = static_cast<char>(0xC0 | (unit >> 6));
      bytes[1] = static_cast<char>(0x80 | (unit & 0x3F));
      n = 2;
    } else {
      bytes[0] = static_cast<char>(0xE0 | (unit >> 12));
      bytes[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | (unit & 0x3F));
      n = 3;
    }
    // The comparison keeps one byte for the terminator, so a key holds at most 255 bytes. A
    // character that does not fit is dropped whole, never split between its bytes.
    if (length + n >= sizeof(key)) break;
    for (size_t i = 0; i < n; ++i) key[length++] = bytes[i];
  }
  key[length] = '\0';
  const char* text = GetFlashUiHooks().LocalizeString(key);
  if (text == nullptr) return;
  info->translation = text;
  info->translated = true;
}

ScaleformLog::ScaleformLog(const char* movieName) { std::snprintf(name_, sizeof(name_), "%s", movieName); }

}  // namespace zyn
