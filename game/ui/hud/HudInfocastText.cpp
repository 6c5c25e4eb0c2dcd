/*
 * Builds one line of text in the caller's buffer from an item's message texts, or picks the key to
 * localize instead. The result is zero-terminated after every step.
 */
#include "game/ui/hud/HudInfocastText.h"

#include <cstring>

namespace zyn {

namespace {
// Does no bounds check: the caller must ensure length + textLength is below the buffer's size, so
// the terminator fits too.
void Append(char* out, uint32_t& length, const char* text, uint32_t textLength) {
  std::memcpy(out + length, text, textLength);
  length += textLength;
  out[length] = '\0';
}
}  // namespace

const char* FormatInfocastText(const HudInfocastItem* item, char* out, uint32_t size, const char* separator) {
  if (size == 0) return nullptr;
  out[0] = '\0';
  if (item == nullptr || item->kind != HudInfocastItem::kMessages)
    return item != nullptr && item->kind == HudInfocastItem::kPlayerOffline ? kInfocastOfflineKey : kInfocastDefaultKey;
  const uint32_t separatorLength = separator != nullptr ? static_cast<uint32_t>(std::strlen(separator)) : 0;
  uint32_t length = 0;
  for (uint32_t i = 0; i < item->textCount; ++i) {
    const char* text = item->texts[i] != nullptr ? item->texts[i] : "";
    const uint32_t textLength = static_cast<uint32_t>(std::strlen(text));
    if (i == 0) {
      if (textLength < size) Append(out, length, text, textLength);
      continue;
    }
    // The 64-bit sum cannot wrap. With size 8, "abc", " - " and "de" make 8 characters and stop
    // here, as the terminator needs a ninth byte.
    if (uint64_t{length} + separatorLength + textLength >= size) break;
    Append(out, length, separator != nullptr ? separator : "", separatorLength);
    Append(out, length, text, textLength);
  }
  return nullptr;
}

}  // namespace zyn
