/*
 * Decodes a UTF-8 line to code points, picks each letter's form from its neighbours in reading
 * order, and encodes the points again in display order. A leading bracket block goes out first,
 * then everything from the first Arabic point on in reverse, then the rest of the lead.
 */
#include "engine/cinematic/ArabicLine.h"

#include <cstdint>
#include <vector>

#include "engine/core/text/ArabicForms.h"
#include "engine/core/text/Utf8.h"

namespace zyn {
namespace {

constexpr uint32_t kFirstArabic = 0x0600;
constexpr uint32_t kReplacement = 0xFFFD;

std::vector<uint32_t> Decode(const std::string& line) {
  std::vector<uint32_t> points;
  const char* at = line.c_str();
  const char* end = at + line.size();
  while (at < end) {
    const int length = Utf8SequenceLength(static_cast<uint8_t>(*at));
    // A bad lead byte, or a sequence cut off by the end of the line, costs one byte, and decoding
    // resumes at the next.
    if (length <= 0 || end - at < length) {
      points.push_back(kReplacement);
      ++at;
      continue;
    }
    const Utf8Char c = Utf8DecodeLead(at);
    points.push_back(c.length == 0 ? kReplacement : c.codePoint);
    at += c.length == 0 ? 1 : c.length;
  }
  return points;
}

void Append(std::string& out, uint32_t codePoint) {
  // Reversal turns "<a>" into ">a<"; the swap makes it "<a>" again.
  if (codePoint == '<') codePoint = '>';
  else if (codePoint == '>') codePoint = '<';
  char bytes[4];
  const int length = Utf8EncodedLength(codePoint);
  Utf8Encode(bytes, codePoint, length);
  out.append(bytes, static_cast<size_t>(length));
}

}  // namespace

std::string ReorderArabicLine(const std::string& line) {
  const std::vector<uint32_t> points = Decode(line);
  size_t lead = 0;
  while (lead < points.size() && points[lead] < kFirstArabic) ++lead;
  // Stays 0 when no "]" closes the block within the lead.
  size_t bracket = 0;
  if (lead > 0 && points[0] == '[') {
    for (size_t i = 0; i < lead; ++i)
      if (points[i] == ']') {
        bracket = i + 1;
        break;
      }
  }
  std::string out;
  for (size_t i = 0; i < bracket; ++i) Append(out, points[i]);
  // Testing before the decrement lets the unsigned index stop at lead without wrapping, even at 0.
  for (size_t i = points.size(); i-- > lead;) {
    const uint32_t previous = i > lead ? points[i - 1] : 0;
    const uint32_t next = i + 1 < points.size() ? points[i + 1] : 0;
    const bool joinsPrevious = i > lead && IsArabicShapingLetter(previous);
    const bool joinsNext = IsArabicShapingLetter(next);
    Append(out, ArabicPresentationForm(points[i], joinsPrevious, joinsNext, previous));
  }
  for (size_t i = bracket; i < lead; ++i) Append(out, points[i]);
  return out;
}

}  // namespace zyn
