// Nodes that carry packed colours through graphs: split one into its four bytes as floats,
// a vector and a float, or unsigned values; build one from them; send a fixed colour. A
// packed colour's bytes, lowest first, are byte 0 to byte 3.
//
//   44 AGColorFromColorNode    46 AGColorToColorNode    45, 324 AGMiscSetColorNode

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

namespace {

/// The formats: fractions, floats 0-255, a fraction vector and float, a 0-255 vector and
/// float, unsigned bytes.
constexpr uint32_t kColourFractions = 0;
constexpr uint32_t kColourFractionVector = 2;
constexpr uint32_t kColourByteVector = 3;
constexpr uint32_t kColourBytes = 4;
constexpr float kColourByteScale = 255.0f;

bool IsColourVectorFormat(uint32_t format) { return format == kColourFractionVector || format == kColourByteVector; }
bool IsColourFractionFormat(uint32_t format) { return format == kColourFractions || format == kColourFractionVector; }
uint32_t ColourByte(uint32_t colour, uint32_t i) { return (colour >> (8 * i)) & 0xFFu; }
/// A component truncated toward zero; one beyond any integer (or not a number) has no
/// defined low byte and gives 0.
uint32_t TruncatedColourByte(float value) {
  constexpr float kLimit = 9.2e18f;
  return value > -kLimit && value < kLimit ? static_cast<uint32_t>(static_cast<int64_t>(value)) : 0;
}

}  // namespace

/// Splits a packed colour by its format.
class AGColorFromColorNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGColorFromColorNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, OutputsOf(Read<uint32_t>(data, 0))), format_(Read<uint32_t>(data, 0)) {
    BindUnsignedInput(0, &colour_, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    if (format_ > kColourBytes) return;
    const float scale = IsColourFractionFormat(format_) ? 1.0f / kColourByteScale : 1.0f;
    float parts[4];
    for (uint32_t i = 0; i < 4; ++i) parts[i] = static_cast<float>(ColourByte(colour_, i)) * scale;
    if (format_ == kColourBytes) {
      for (uint32_t i = 0; i < 4; ++i) SendUnsigned(*this, i, ColourByte(colour_, i));
    } else if (IsColourVectorFormat(format_)) {
      FireVectorOutput(0, parts);
      SendFloat(*this, 1, parts[3]);
    } else {
      for (uint32_t i = 0; i < 4; ++i) SendFloat(*this, i, parts[i]);
    }
  }

 private:
  static uint32_t OutputsOf(uint32_t format) {
    if (format > kColourBytes) return 1;
    return IsColourVectorFormat(format) ? 2 : 4;
  }

  uint32_t format_;
  uint32_t colour_ = 0;
};

/// Builds a packed colour from components by its format.
class AGColorToColorNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;

  AGColorToColorNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, IsColourVectorFormat(Read<uint32_t>(data, 0)) ? 2 : 4, 1),
        format_(Read<uint32_t>(data, 0)) {
    if (format_ == kColourBytes) {
      for (uint32_t i = 0; i < 4; ++i) BindUnsignedInput(i, &bytes_[i], Read<uint32_t>(data, 4 + 4 * i));
    } else if (IsColourVectorFormat(format_)) {
      BindVectorInput(0, floats_, Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12));
      BindFloatInput(1, &floats_[3], Read<float>(data, 16));
    } else {
      for (uint32_t i = 0; i < 4; ++i) BindFloatInput(i, &floats_[i], Read<float>(data, 4 + 4 * i));
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    // A format beyond the known ones has no defined colour: it sends 0.
    uint32_t colour = 0;
    if (format_ <= kColourBytes) {
      for (uint32_t i = 0; i < 4; ++i) colour |= (ComponentOf(i) & 0xFFu) << (8 * i);
    }
    SendUnsigned(*this, 0, colour);
  }

 private:
  // TruncatedColourByte toward zero; only the low 8 bits are kept.
  uint32_t ComponentOf(uint32_t i) const {
    if (format_ == kColourBytes) return bytes_[i];
    const float value = IsColourFractionFormat(format_) ? floats_[i] * kColourByteScale : floats_[i];
    return TruncatedColourByte(value);
  }

  uint32_t format_;
  float floats_[4] = {};
  uint32_t bytes_[4] = {};
};

/// Sends a fixed colour at start and on request.
class AGMiscSetColorNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGMiscSetColorNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &colour_, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart || (reason == kActivateInputWritten && Written(*this, 0))) {
      SendUnsigned(*this, 0, colour_);
    }
  }

 private:
  uint32_t colour_ = 0;
};

namespace {

const int32_t kColourRegistered[] = {
    Add<AGColorFromColorNode>(44),
    Add<AGColorToColorNode>(46),
    Add<AGMiscSetColorNode>(45),
    Add<AGMiscSetColorNode>(324),
};

}  // namespace

}  // namespace zyn::nodes
