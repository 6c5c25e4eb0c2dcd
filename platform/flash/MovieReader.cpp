/*
 * Parses a movie file in two stages. ReadMovie checks the header, inflates the rest when it is
 * compressed, and takes the stage rectangle, rate and frame count from it. ReadBody then cuts the
 * remaining text into lines, Tokenize makes tokens of each line and ParseLine appends one entry to
 * the MovieData. The header has to come first because frame numbers in the body are checked
 * against its frame count. The first error ends the read, and its reason is passed up, with the
 * line number for errors in the body.
 */
#include "platform/flash/MovieReader.h"

#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace flashkit {
namespace {

// Three signature bytes, one version byte and four length bytes; these are never compressed.
constexpr size_t kHeaderBytes = 8;

// Reads the bit-packed fields of the stage rectangle.
class BitReader {
 public:
  BitReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  // Takes bits from the most significant end of each byte, across byte borders. Running past the
  // end returns false and leaves the output unset.
  bool Read(uint32_t bits, uint32_t* out) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < bits; ++i) {
      if (bit_ / 8 >= size_) return false;
      const uint32_t b = (bytes_[bit_ / 8] >> (7 - bit_ % 8)) & 1u;
      value = (value << 1) | b;
      ++bit_;
    }
    *out = value;
    return true;
  }
  bool ReadSigned(uint32_t bits, int32_t* out) {
    uint32_t raw;
    if (!Read(bits, &raw)) return false;
    // Sign extension: when the field's top bit is set, all higher bits are set too. A 5-bit 11110
    // reads as 30 and becomes -2. Widths 0 and 32 are left out because the shifts would be
    // undefined for them.
    if (bits > 0 && bits < 32 && (raw & (1u << (bits - 1))) != 0) raw |= ~((1u << bits) - 1);
    *out = static_cast<int32_t>(raw);
    return true;
  }
  // Rounds up to whole bytes, which skips the padding after the rectangle: fields 15 bits wide
  // take 5 + 4 * 15 = 65 bits, so 9 bytes.
  size_t BytesUsed() const { return (bit_ + 7) / 8; }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t bit_ = 0;
};

// The top byte is widened to unsigned before its shift, since shifting it as an int could reach
// the sign bit.
uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

bool Fail(std::string* error, const std::string& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// Splits one body line into tokens; quoted tokens are marked so "true" in quotes stays text.
struct Token {
  std::string text;
  bool quoted;
};

// A '#' starts a comment only where a token would begin, so a#b is one word. A quote likewise
// opens text only at the start of a token, and text after a closing quote starts a new token even
// without a space.
bool Tokenize(std::string_view line, std::vector<Token>* tokens, std::string* reason) {
  tokens->clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token token{"", c == '"'};
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // The character after a backslash is taken as it stands, so \" gives a quote and \n gives
        // the letter n.
        if (d == '\\' && i < line.size()) d = line[i++];
        token.text.push_back(d);
      }
      if (!closed) {
        *reason = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token.text.push_back(line[i++]);
    }
    tokens->push_back(std::move(token));
  }
  return true;
}

// The whole token must be a number: 12px is refused because strtod stops before its end. errno is
// cleared first because strtod sets it on a range error but never resets it. The isfinite test
// refuses inf and nan, which strtod accepts.
bool ParseNumber(const std::string& text, double* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || errno != 0 || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

// Goes through a double, so 3.0 and 1e2 pass as 3 and 100 while 2.5 fails. The bounds the callers
// give fit in 32 bits, which a double holds exactly.
bool ParseInteger(const std::string& text, int64_t low, int64_t high, int64_t* out) {
  double value;
  if (!ParseNumber(text, &value) || value != std::floor(value) || value < static_cast<double>(low) ||
      value > static_cast<double>(high))
    return false;
  *out = static_cast<int64_t>(value);
  return true;
}

bool ParseLiteral(const Token& token, LiteralValue* out) {
  *out = LiteralValue{};
  // Tested before the keywords, so "true" or "12" in quotes stays text.
  if (token.quoted) {
    out->kind = Value::kString;
    out->text = token.text;
    return true;
  }
  if (token.text == "true" || token.text == "false") {
    out->kind = Value::kBoolean;
    out->boolean = token.text == "true";
    return true;
  }
  if (token.text == "null") {
    out->kind = Value::kNull;
    return true;
  }
  // The fresh literal is already undefined.
  if (token.text == "undefined") return true;
  // Any other bare word has to be a number; an unquoted name fails here and the whole file is
  // refused.
  out->kind = Value::kNumber;
  return ParseNumber(token.text, &out->number);
}

bool ParseLiterals(const std::vector<Token>& tokens, size_t first, std::vector<LiteralValue>* out) {
  for (size_t i = first; i < tokens.size(); ++i) {
    LiteralValue value;
    if (!ParseLiteral(tokens[i], &value)) return false;
    out->push_back(std::move(value));
  }
  return true;
}

// Frames are 1-based, so a movie of 10 frames accepts 1 to 10.
bool ParseFrame(const Token& token, uint16_t frameCount, uint32_t* out) {
  int64_t frame;
  if (!ParseInteger(token.text, 1, frameCount, &frame)) return false;
  *out = static_cast<uint32_t>(frame);
  return true;
}

// One body line into the movie data; false with the reason.
bool ParseLine(const std::vector<Token>& t, MovieData* movie, std::string* reason) {
  // ReadBody passes on only lines that have at least one token, so t[0] exists.
  const std::string& word = t[0].text;
  const size_t n = t.size();
  auto bad = [&](const char* what) {
    *reason = std::string(what) + " of '" + word + "'";
    return false;
  };
  if (word == "clip") {
    if (n != 2) return bad("arguments");
    movie->clips.push_back(t[1].text);
  } else if (word == "var" || word == "text") {
    MovieVariable variable;
    if (n != 3) return bad("arguments");
    variable.path = t[1].text;
    variable.textField = word == "text";
    if (!ParseLiteral(t[2], &variable.value)) return bad("value");
    movie->variables.push_back(std::move(variable));
  } else if (word == "array") {
    if (n < 2) return bad("arguments");
    MovieArray array{t[1].text, {}};
    if (!ParseLiterals(t, 2, &array.elements)) return bad("value");
    movie->arrays.push_back(std::move(array));
  } else if (word == "function") {
    if (n != 2 && n != 3) return bad("arguments");
    MovieFunction function;
    function.path = t[1].text;
    // Without a third token the answer keeps its default, undefined.
    if (n == 3 && !ParseLiteral(t[2], &function.answer)) return bad("value");
    movie->functions.push_back(std::move(function));
  } else if (word == "answer") {
    if (n != 4) return bad("arguments");
    MovieFunction function;
    function.path = t[1].text;
    // Only the text is kept, quoted or not, because MovieView matches the call's first argument as
    // text: an entry written 3 matches the number 3, but one written 3.0 does not.
    function.firstArgument = t[2].text;
    function.byFirstArgument = true;
    if (!ParseLiteral(t[3], &function.answer)) return bad("value");
    movie->functions.push_back(std::move(function));
  } else if (word == "hit") {
    if (n != 7) return bad("arguments");
    double box[4];
    for (int i = 0; i < 4; ++i)
      if (!ParseNumber(t[1 + i].text, &box[i])) return bad("rectangle");
    int64_t item;
    if (!ParseInteger(t[5].text, INT32_MIN, INT32_MAX, &item)) return bad("item");
    movie->hitAreas.push_back({static_cast<float>(box[0]), static_cast<float>(box[1]), static_cast<float>(box[2]),
                               static_cast<float>(box[3]), static_cast<int32_t>(item), t[6].text});
  } else if (word == "call") {
    if (n < 3) return bad("arguments");
    MovieTimelineCall call;
    if (!ParseFrame(t[1], movie->frameCount, &call.frame)) return bad("frame");
    call.method = t[2].text;
    if (!ParseLiterals(t, 3, &call.args)) return bad("value");
    // MovieView::FireFrame copies the values into a block of this size without a check of its own,
    // so a seventh value must be refused here.
    if (call.args.size() > kMaxTimelineArgs) return bad("value count");
    movie->timeline.push_back(std::move(call));
  } else if (word == "label") {
    if (n != 3) return bad("arguments");
    MovieLabel label{t[1].text, 0};
    if (!ParseFrame(t[2], movie->frameCount, &label.frame)) return bad("frame");
    movie->labels.push_back(std::move(label));
  } else if (word == "font" || word == "image") {
    if (n != 2) return bad("arguments");
    (word == "font" ? movie->fonts : movie->images).push_back(t[1].text);
  } else if (word == "item") {
    if (n != 3) return bad("arguments");
    int64_t item;
    if (!ParseInteger(t[1].text, INT32_MIN, INT32_MAX, &item)) return bad("item");
    movie->items.push_back({static_cast<int32_t>(item), t[2].text});
  } else if (word == "loop") {
    if (n != 1) return bad("arguments");
    movie->loops = true;
  } else {
    *reason = "unknown entry '" + word + "'";
    return false;
  }
  return true;
}

bool ReadBody(std::string_view body, MovieData* movie, std::string* error) {
  std::vector<Token> tokens;
  uint32_t lineNumber = 0;
  size_t start = 0;
  // The <= lets the last line through when it has no newline; an empty body passes as one empty
  // line.
  while (start <= body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    ++lineNumber;
    std::string reason;
    const std::string_view line = body.substr(start, end - start);
    // The texts are later handed on as C strings, which would end at a zero byte.
    if (line.find('\0') != std::string_view::npos) return Fail(error, "line " + std::to_string(lineNumber) + ": zero byte");
    if (!Tokenize(line, &tokens, &reason) || (!tokens.empty() && !ParseLine(tokens, movie, &reason)))
      return Fail(error, "line " + std::to_string(lineNumber) + ": " + reason);
    start = end + 1;
  }
  return true;
}

}  // namespace

Value LiteralValue::ToValue() const {
  Value value;
  switch (kind) {
    case Value::kNull: value.SetNull(); break;
    case Value::kBoolean: value.SetBoolean(boolean); break;
    case Value::kNumber: value.SetNumber(number); break;
    case Value::kString: value.SetString(text.c_str()); break;
    // Undefined needs no call, and ParseLiteral makes no object kinds.
    default: break;
  }
  return value;
}

// The output is reset first and filled as the read goes on, so after a failure it may hold part of
// a movie and should not be used.
bool ReadMovie(const uint8_t* bytes, size_t size, MovieData* out, std::string* error) {
  *out = MovieData{};
  if (bytes == nullptr || size < kHeaderBytes) return Fail(error, "shorter than the header");
  const bool plain = std::memcmp(bytes, "GFX", 3) == 0;
  const bool compressed = std::memcmp(bytes, "CFX", 3) == 0;
  if (!plain && !compressed) return Fail(error, "not a movie");
  out->compressed = compressed;
  out->version = bytes[3];
  out->fileLength = ReadU32(bytes + 4);
  // The lower bound keeps the subtraction for restSize from wrapping below zero; the upper bound
  // limits what the inflate buffer can take.
  if (out->fileLength < kHeaderBytes || out->fileLength > kMaxMovieFileBytes)
    return Fail(error, "length " + std::to_string(out->fileLength) + " out of range");

  std::vector<uint8_t> inflated;
  const uint8_t* rest = bytes + kHeaderBytes;
  size_t restSize = out->fileLength - kHeaderBytes;
  if (compressed) {
    inflated.resize(restSize);
    uLongf produced = static_cast<uLongf>(restSize);
    const int result = uncompress(inflated.data(), &produced, rest, static_cast<uLong>(size - kHeaderBytes));
    // The buffer has exactly the declared size. Data that inflates to more makes uncompress fail,
    // and data that gives less shows in the produced count.
    if (result != Z_OK || produced != restSize) return Fail(error, "compressed data does not give the length");
    // From here both forms are read alike: rest points into the inflated buffer or, for a plain
    // file, into the caller's bytes.
    rest = inflated.data();
  } else if (size != out->fileLength) {
    return Fail(error, "length " + std::to_string(out->fileLength) + " differs from the file's " + std::to_string(size));
  }

  BitReader bits(rest, restSize);
  uint32_t width;
  // The width is a 5-bit number, so a field has at most 31 bits.
  if (!bits.Read(5, &width) || !bits.ReadSigned(width, &out->xMin) || !bits.ReadSigned(width, &out->xMax) ||
      !bits.ReadSigned(width, &out->yMin) || !bits.ReadSigned(width, &out->yMax))
    return Fail(error, "stage rectangle cut short");
  if (out->xMax < out->xMin || out->yMax < out->yMin) return Fail(error, "stage rectangle inverted");
  const size_t afterRect = bits.BytesUsed();
  // The bit reader never goes past restSize, so this subtraction cannot wrap.
  if (restSize - afterRect < 4) return Fail(error, "rate and frames cut short");
  const uint8_t* p = rest + afterRect;
  // The low byte holds 256ths: bytes 0x80 0x1E give 0.5 + 30 = 30.5 frames a second.
  out->frameRate = static_cast<float>(p[0]) / 256.0f + static_cast<float>(p[1]);
  out->frameCount = static_cast<uint16_t>(p[2] | p[3] << 8);
  // A view's first advance enters frame 1, so a movie needs at least one frame.
  if (out->frameCount == 0) return Fail(error, "no frames");
  const char* body = reinterpret_cast<const char*>(p + 4);
  return ReadBody(std::string_view(body, restSize - afterRect - 4), out, error);
}

}  // namespace flashkit
