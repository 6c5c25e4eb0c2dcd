#pragma once
// Texts of the kit's datasets in their byte-stream form: an unset text goes as "", and a
// text that a dataset keeps in a fixed buffer of n wide characters holds at most n - 1 of
// them, however long the text it was given or read.
//
//   WriteText(stream, m_szSessionName);
//   ReadText(stream, m_szSessionName, SessionInfo::kNameBuffer);

#include <cstdint>

#include "net/kit/streams/ByteStream.h"
#include "net/kit/text/String.h"

namespace Corvane {

/// Any length: the stream's own limit holds.
constexpr uint32_t kUnboundedText = 0;

/// The first `buffer` - 1 characters of the text (all of it for kUnboundedText).
String CutText(const String& text, uint32_t buffer);
void WriteText(ByteStream& stream, const String& text);
/// False when the stream holds no whole text; a text longer than the buffer is cut.
bool ReadText(ByteStream& stream, String& text, uint32_t buffer = kUnboundedText);

}  // namespace Corvane
