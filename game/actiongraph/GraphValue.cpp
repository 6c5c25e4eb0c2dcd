/*
 * Turns a type code and a 32-bit word from graph data into an AGValue. The word is either the
 * value itself or, for vectors and strings, a reference that must lie inside the given block
 * before it is read. A false return means that check failed; the output then has its kind but not
 * the data.
 */
#include "game/actiongraph/GraphValue.h"

#include <cstring>

namespace zyn {

namespace {

constexpr uint32_t kLargestTypeCode = 16;

bool ReadVector(uint32_t word, AGValue& out, uint32_t kind, const GraphDataBlock& block) {
  const auto* floats = Ptr32<const float>::FromWord(word).Get();
  out.kind = kind;
  if (!block.Holds(floats, 3 * sizeof(float))) return false;
  memcpy(out.words, floats, sizeof out.words);
  return true;
}

}  // namespace

bool GraphDataBlock::HoldsText(const char* text) const {
  if (!Holds(text, 1)) return false;
  // The search stops at the block's end, so text with no terminator before it is refused.
  const size_t room = static_cast<size_t>(end - reinterpret_cast<const uint8_t*>(text));
  return memchr(text, 0, room) != nullptr;
}

bool MakeGraphValue(uint32_t typeCode, uint32_t word, AGValue& out, uint32_t* storage, const GraphDataBlock& block) {
  out = AGValue();
  uint32_t bytes = 4;
  bool sound = true;
  switch (typeCode) {
    case kGraphTypeSignal: out.kind = AGValue::kSignal; bytes = 0; break;
    case kGraphTypeBool: out = AGValue::Bool((word & 0xFF) != 0); break;
    case kGraphTypeInt: out = AGValue::Int(static_cast<int32_t>(word)); break;
    // The word already holds the float's bits and is not converted: 0x3F800000 is 1.0.
    case kGraphTypeFloat: out.kind = AGValue::kFloat; out.words[0] = word; break;
    case kGraphTypeVector:
    case kGraphTypeVectorAlt: sound = ReadVector(word, out, AGValue::kVector, block); bytes = 12; break;
    case kGraphTypePosition: sound = ReadVector(word, out, AGValue::kPosition, block); bytes = 12; break;
    case kGraphTypeShort:
    case kGraphTypeShortAlt: out = AGValue::Unsigned(word & 0xFFFF); break;
    case kGraphTypeString: {
      const char* text = Ptr32<const char>::FromWord(word).Get();
      out.kind = AGValue::kString;
      sound = block.HoldsText(text);
      if (sound) AssignCounted(out.string, AGRCString::Create(text));
      break;
    }
    case kGraphTypeVariantInt: out = AGValue::Int(0); bytes = sizeof(AGValue); break;  // a variant member
    default:
      // Remaining codes up to 16 keep the raw word as an unsigned value; higher ones become
      // signals with 0 bytes of storage, and neither counts as a failure.
      if (typeCode <= kLargestTypeCode) {
        out = AGValue::Unsigned(word);
      } else {
        out.kind = AGValue::kSignal;
        bytes = 0;
      }
      break;
  }
  if (storage != nullptr) *storage = bytes;
  return sound;
}

bool ReadGraphValue(const ActionGraphValueRecord& record, AGValue& out, uint32_t* storage, const GraphDataBlock& block) {
  return MakeGraphValue(record.typeCode, record.value, out, storage, block);
}

}  // namespace zyn
