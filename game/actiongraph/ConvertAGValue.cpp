/*
 * Converts a value of one kind into storage of another kind. ConvertAGValue first settles signals,
 * null pointers and variant destinations, then ReadSource or an unwrapped variant yields a Source,
 * and the To... function chosen by the destination kind writes the result. Position is treated as
 * vector on both sides, except that a variant destination keeps it. A false result means that the
 * destination was not written.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/core/math/Truncate.h"
#include "game/actiongraph/ActionGraphNode.h"

namespace zyn {

namespace {

// The payload of a sent value as the rules read it: its kind and words.
struct Source {
  uint32_t kind;
  // Raw bits: a float is kept as its bit pattern, and a bool occupies only the low byte.
  uint32_t words[3];
  // Borrowed from the value being read; filling a Source takes no reference.
  AGRCString* string;
};

// Copies the bits instead of converting the number: 0x3F800000 gives 1.0.
float WordFloat(uint32_t word) {
  float value = 0.0f;
  memcpy(&value, &word, sizeof value);
  return value;
}

// Reads the value the pointer addresses by its kind (position as vector).
Source ReadSource(const void* value, uint32_t kind) {
  // The words start at zero and the string at null, so a kind with no case below, such as a
  // variant, still gives a defined Source.
  Source source = {kind == AGValue::kPosition ? AGValue::kVector : kind, {0, 0, 0}, nullptr};
  switch (kind) {
    case AGValue::kBool: source.words[0] = *static_cast<const uint8_t*>(value); break;
    case AGValue::kInt:
    case AGValue::kUnsigned:
    case AGValue::kFloat: memcpy(source.words, value, 4); break;
    case AGValue::kVector:
    case AGValue::kPosition: memcpy(source.words, value, 12); break;
    case AGValue::kString: source.string = *static_cast<AGRCString* const*>(value); break;
    default: break;
  }
  return source;
}

void StoreText(AGRCString** holder, const char* text) { AssignCounted(*holder, AGRCString::Create(text)); }

// Gives the parsing and comparing calls a valid pointer even when the string object or its text is
// null.
const char* TextOf(const AGRCString* string) { return string != nullptr && string->Text() != nullptr ? string->Text() : ""; }

bool ToBool(const Source& s, uint8_t* out) {
  switch (s.kind) {
    case AGValue::kBool: *out = static_cast<uint8_t>(s.words[0]); return true;
    case AGValue::kInt:
    case AGValue::kUnsigned: *out = s.words[0] != 0; return true;
    case AGValue::kFloat: *out = WordFloat(s.words[0]) != 0.0f; return true;  // NaN gives true
    case AGValue::kString: {
      const char* text = TextOf(s.string);
      // Only these two words convert, in any letter case. Other text, "1" included, fails and
      // leaves the destination as it was, although ToWord would accept it as a number.
      if (strcasecmp(text, "true") == 0) *out = 1;
      else if (strcasecmp(text, "false") == 0) *out = 0;
      else return false;
      return true;
    }
    default: return false;
  }
}

// Int and unsigned pass through bit for bit, so int -1 becomes unsigned 4294967295. A vector
// contributes only its x.
bool ToWord(const Source& s, uint32_t destinationKind, uint32_t* out) {
  switch (s.kind) {
    case AGValue::kBool: *out = (s.words[0] & 0xFF) != 0 ? 1 : 0; return true;
    case AGValue::kInt:
    case AGValue::kUnsigned: *out = s.words[0]; return true;
    case AGValue::kFloat:
    case AGValue::kVector: {
      // The unsigned case truncates through 64 bits and keeps the low 32, so 3000000000.0, which
      // does not fit a signed 32-bit integer, survives, and -1.0 wraps to 4294967295.
      const float x = WordFloat(s.words[0]);
      *out = destinationKind == AGValue::kInt ? static_cast<uint32_t>(TruncateX86(x))
                                              : static_cast<uint32_t>(static_cast<uint64_t>(TruncateX86To64(x)));
      return true;
    }
    // Parsing stops at the first character that is not part of the number, and text without a
    // number still succeeds: "12abc" gives 12 and "abc" gives 0.
    case AGValue::kString: *out = static_cast<uint32_t>(atol(TextOf(s.string))); return true;
    default: return false;
  }
}

bool ToFloat(const Source& s, float* out) {
  switch (s.kind) {
    case AGValue::kBool: *out = (s.words[0] & 0xFF) != 0 ? 1.0f : 0.0f; return true;
    // The signed cast decides the result: the word 0xFFFFFFFF gives -1.0 here but about
    // 4294967296.0 as unsigned.
    case AGValue::kInt: *out = static_cast<float>(static_cast<int32_t>(s.words[0])); return true;
    case AGValue::kUnsigned: *out = static_cast<float>(s.words[0]); return true;
    case AGValue::kFloat:
    case AGValue::kVector: *out = WordFloat(s.words[0]); return true;
    case AGValue::kString: *out = static_cast<float>(atof(TextOf(s.string))); return true;
    default: return false;
  }
}

bool ToVector(const Source& s, float* out) {
  if (s.kind == AGValue::kVector) {
    for (int i = 0; i < 3; ++i) out[i] = WordFloat(s.words[i]);
    return true;
  }
  if (s.kind == AGValue::kString) return false;
  // For example, float 2.5 sent to (7, 8, 9) leaves (2.5, 8, 9).
  return ToFloat(s, &out[0]);  // x from the number; y and z kept
}

// Numbers are formatted into the local buffer and stored after the switch; bools and strings
// return early. A vector has no text form and fails.
bool ToString(const Source& s, AGRCString** out) {
  char text[64];
  switch (s.kind) {
    case AGValue::kBool: StoreText(out, (s.words[0] & 0xFF) != 0 ? "true" : "false"); return true;
    case AGValue::kInt: snprintf(text, sizeof text, "%d", static_cast<int32_t>(s.words[0])); break;
    case AGValue::kUnsigned: snprintf(text, sizeof text, "%u", s.words[0]); break;
    // The longest finite float needs 46 characters here (sign, 39 digits, point, 5 decimals), so
    // the buffer holds it with its terminator.
    case AGValue::kFloat: snprintf(text, sizeof text, "%.5f", static_cast<double>(WordFloat(s.words[0]))); break;
    // Shares the source's counted string object instead of creating a new one from its text.
    case AGValue::kString: AssignCounted(*out, s.string); return true;
    default: return false;
  }
  StoreText(out, text);
  return true;
}

// A signal source: the destination receives "one".
bool WriteOne(void* destination, uint32_t kind) {
  switch (kind) {
    case AGValue::kVariant: {
      auto* value = static_cast<AGValue*>(destination);
      // Lets go of the text held by the old value before the whole value is overwritten, which
      // would otherwise lose the pointer to it.
      value->Release();
      *value = AGValue::Signal();
      return true;
    }
    case AGValue::kInt:
    case AGValue::kUnsigned: *static_cast<uint32_t*>(destination) = 1; return true;
    case AGValue::kBool: *static_cast<uint8_t*>(destination) = 1; return true;
    case AGValue::kFloat: *static_cast<float*>(destination) = 1.0f; return true;
    case AGValue::kVector: {
      auto* vector = static_cast<float*>(destination);
      vector[0] = 1.0f;
      // Unlike ToVector, this sets all three components, so nothing of the old vector remains.
      vector[1] = 0.0f;
      vector[2] = 0.0f;
      return true;
    }
    case AGValue::kString: StoreText(static_cast<AGRCString**>(destination), "signal"); return true;
    default: return false;
  }
}

// Stores the value under its own kind instead of converting it. Only the words that the kind uses
// are written, so after a float the second and third words still hold their earlier contents;
// readers must go by the kind.
bool WriteVariant(AGValue* destination, const void* value, uint32_t kind) {
  if (kind == AGValue::kVariant) {
    destination->Assign(*static_cast<const AGValue*>(value));
    return true;
  }
  destination->kind = kind;  // a position stays kind 7
  if (kind != AGValue::kString) destination->Release();  // no stale text behind another kind
  switch (kind) {
    case AGValue::kBool: destination->words[0] = *static_cast<const uint8_t*>(value); break;
    case AGValue::kInt:
    case AGValue::kUnsigned:
    case AGValue::kFloat: memcpy(destination->words, value, 4); break;
    case AGValue::kVector:
    case AGValue::kPosition: memcpy(destination->words, value, 12); break;
    case AGValue::kString: AssignCounted(destination->string, *static_cast<AGRCString* const*>(value)); break;
    default: break;
  }
  return true;
}

}  // namespace

// The order of the checks matters. A signal destination takes any source and needs no storage, so
// it succeeds even with a null destination. A signal source carries no payload, so it is handled
// before a null value is refused.
bool ConvertAGValue(const void* value, uint32_t sourceKind, void* destination, uint32_t destinationKind) {
  if (destinationKind == AGValue::kSignal) return true;
  if (destination == nullptr) return false;
  if (destinationKind == AGValue::kPosition) destinationKind = AGValue::kVector;
  if (sourceKind == AGValue::kSignal) return WriteOne(destination, destinationKind);
  if (value == nullptr) return false;
  if (destinationKind == AGValue::kVariant) return WriteVariant(static_cast<AGValue*>(destination), value, sourceKind);

  Source source = ReadSource(value, sourceKind);
  // ReadSource has no case for a variant, so the kind, words and string are taken from inside it.
  // One level is unwrapped: a variant whose own kind is variant matches no conversion and fails.
  if (sourceKind == AGValue::kVariant) {
    const auto* variant = static_cast<const AGValue*>(value);
    source.kind = variant->kind == AGValue::kPosition ? AGValue::kVector : variant->kind;
    memcpy(source.words, variant->words, sizeof source.words);
    source.string = variant->string;
    if (source.kind == AGValue::kSignal) {
      if (destinationKind == AGValue::kString) {
        StoreText(static_cast<AGRCString**>(destination), "signal");
        return true;
      }
      // From here a signal inside a variant counts as bool true: an int receives 1 and a float
      // 1.0. A vector receives x = 1 and keeps its y and z, whereas a direct signal clears them in
      // WriteOne.
      source = {AGValue::kBool, {1, 0, 0}, nullptr};
    }
  }

  switch (destinationKind) {
    case AGValue::kBool: return ToBool(source, static_cast<uint8_t*>(destination));
    case AGValue::kInt:
    case AGValue::kUnsigned: return ToWord(source, destinationKind, static_cast<uint32_t*>(destination));
    case AGValue::kFloat: return ToFloat(source, static_cast<float*>(destination));
    case AGValue::kVector: return ToVector(source, static_cast<float*>(destination));
    case AGValue::kString: return ToString(source, static_cast<AGRCString**>(destination));
    default: return false;
  }
}

}  // namespace zyn
