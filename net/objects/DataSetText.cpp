/*
 * Cuts texts to a dataset's fixed buffer and moves them in and out of byte streams.
 */
#include "net/objects/DataSetText.h"

#include <vector>

namespace Corvane {

String CutText(const String& text, uint32_t buffer) {
  if (buffer == kUnboundedText || text.IsNull() || text.Length() < buffer) return text;
  // A buffer of 4 turns u"abcd" into u"abc": three characters are copied and the terminator takes
  // the fourth place.
  std::vector<char16_t> cut(text.GetText(), text.GetText() + buffer - 1);
  cut.push_back(u'\0');
  return String(cut.data());
}

void WriteText(ByteStream& stream, const String& text) { stream.AppendString(text.IsNull() ? u"" : text.GetText()); }

bool ReadText(ByteStream& stream, String& text, uint32_t buffer) {
  std::vector<char16_t> read(ByteStream::kMaxStringBytes + 1);
  const uint32_t start = stream.GetPosition();
  uint16_t count = 0;
  // The count is read ahead, then the position restored for ExtractString; a count of 0 or 1 gives
  // an empty text even if that call fails.
  if (!stream.ExtractValue(count)) return false;
  stream.Seek(start);
  if (!stream.ExtractString(read.data(), static_cast<uint32_t>(read.size())) && count > 1) return false;
  text = CutText(String(count > 1 ? read.data() : u""), buffer);
  return true;
}

}  // namespace Corvane
