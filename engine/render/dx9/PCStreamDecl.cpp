/*
 * Turns engine vertex formats into Direct3D 9 vertex declarations and keeps them in a linked list
 * that the cache searches by key. Get translates a format as it stands; GetForShader walks the
 * shader's inputs instead, taking each from the format where it can and from a second stream of
 * defaults where it cannot. A new declaration links itself into the cache and its destructor
 * unlinks it. Apply binds the declaration, the second stream if there is one, and two decode
 * registers; it does not bind stream 0.
 */
#include "engine/render/dx9/PCStreamDecl.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShaderInputs.h"
#include "engine/render/dx9/PCStaticPool.h"
#include "engine/render/dx9/PCStaticVertexBuffer.h"
#include "engine/render/params/VertexDecl.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint8_t kDeclMethodDefault = 0;
constexpr uint32_t kFloatsPerValue = 4;
constexpr uint32_t kConstantValueBytes = kFloatsPerValue * sizeof(float);
/// The first usage index of semantics without a usage of their own.
constexpr uint8_t kExtraTexcoordFirst = 4;
/// Engine type codes read as integer shorts, and the three-float type.
constexpr uint8_t kTypeShort2Integer = 19;
constexpr uint8_t kTypeShort4Integer = 20;
constexpr uint8_t kTypeThreeFloats = 2;
/// Shader input usage codes.
constexpr uint16_t kUsageCodeNormal = 4;
constexpr uint16_t kUsageCodeTexcoordFirst = 9;
constexpr uint16_t kUsageCodeScaledTexcoordLast = 12;
constexpr uint16_t kUsageCodeLast = 16;

struct SemanticUsage {
  const char* name;
  uint8_t usage;
  uint8_t index;
};
constexpr SemanticUsage kSemanticUsages[] = {
    {"Position", d3d::kDeclUsage9Position, 0},   {"Normal", d3d::kDeclUsage9Normal, 0},
    {"Tangent", d3d::kDeclUsage9Tangent, 0},     {"Binormal", d3d::kDeclUsage9Binormal, 0},
    {"SkinWeights", d3d::kDeclUsage9BlendWeight, 0}, {"SkinIndices", d3d::kDeclUsage9BlendIndices, 0},
    {"Color1", d3d::kDeclUsage9Color, 0},        {"Color2", d3d::kDeclUsage9Color, 1},
    {"Texcoord1", d3d::kDeclUsage9TexCoord, 0},  {"Texcoord2", d3d::kDeclUsage9TexCoord, 1},
    {"Texcoord3", d3d::kDeclUsage9TexCoord, 2},  {"Texcoord4", d3d::kDeclUsage9TexCoord, 3},
};
constexpr size_t kSemanticUsageCount = sizeof(kSemanticUsages) / sizeof(kSemanticUsages[0]);

/// The semantic ids of the table, worked out once.
const std::array<uint32_t, kSemanticUsageCount>& SemanticIds() {
  // Entry i is the id of row i of kSemanticUsages; Get uses the position it finds here to read
  // that table.
  static const std::array<uint32_t, kSemanticUsageCount> ids = [] {
    std::array<uint32_t, kSemanticUsageCount> made{};
    for (size_t index = 0; index < kSemanticUsageCount; ++index) made[index] = VertexDecl::SemanticId(kSemanticUsages[index].name);
    return made;
  }();
  return ids;
}

/// Usage and index of a shader input's usage code; other codes leave the element's bytes.
void ApplyUsageCode(uint16_t code, d3d::VertexElement9* element) {
  static constexpr uint8_t kUsages[] = {d3d::kDeclUsage9Position, d3d::kDeclUsage9BlendWeight,
                                        d3d::kDeclUsage9BlendIndices, d3d::kDeclUsage9Normal,
                                        d3d::kDeclUsage9Binormal, d3d::kDeclUsage9Tangent};
  // Codes 1 to 6 read the table one lower: code 4 takes entry 3, the normal. Codes 7 and 8 become
  // colours 0 and 1, and 9 to 16 become texture coordinates 0 to 7.
  if (code >= 1 && code <= 6) {
    element->usage = kUsages[code - 1];
    element->usageIndex = 0;
  } else if (code == 7 || code == 8) {
    element->usage = d3d::kDeclUsage9Color;
    element->usageIndex = static_cast<uint8_t>(code - 7);
  } else if (code >= kUsageCodeTexcoordFirst && code <= kUsageCodeLast) {
    element->usage = d3d::kDeclUsage9TexCoord;
    element->usageIndex = static_cast<uint8_t>(code - kUsageCodeTexcoordFirst);
  }
}

/// The format's element for an input: its own semantic, else along the alternatives. The
/// chain is followed at most once per input and only to inputs of the description, so a
/// looping or broken chain ends.
uint16_t FindForInput(const VertexDecl& format, const PCShaderInputs& inputs, uint32_t start) {
  const PCShaderInput* all = inputs.Inputs();
  uint32_t current = start;
  for (uint32_t step = 0; step <= inputs.count; ++step) {
    const uint16_t found = format.FindElement(all[current].semantic);
    if (found != VertexDecl::kNotFound) return found;
    const int32_t next = all[current].alternative;
    // A negative or out-of-range alternative ends the chain, and the caller then falls back on the
    // input's default value.
    if (next < 0 || static_cast<uint32_t>(next) >= inputs.count) break;
    current = static_cast<uint32_t>(next);
  }
  return VertexDecl::kNotFound;
}

}  // namespace

// Codes 0 to 17 index the table directly; sizeof counts its entries because each is one byte.
// Codes 19 and 20 give the same short types as 9 and 10, while 18 and everything above 20 give the
// unused type.
uint8_t MapDeclType(uint8_t typeCode) {
  static constexpr uint8_t kTypes[] = {
      d3d::kDeclType9Float1,   d3d::kDeclType9Float2,   d3d::kDeclType9Float3,    d3d::kDeclType9Float4,
      d3d::kDeclType9Color,    d3d::kDeclType9UByte4N,  d3d::kDeclType9Color,     d3d::kDeclType9Color,
      d3d::kDeclType9UByte4,   d3d::kDeclType9Short2,   d3d::kDeclType9Short4,    d3d::kDeclType9UByte4N,
      d3d::kDeclType9Short2N,  d3d::kDeclType9Short4N,  d3d::kDeclType9UShort2N,  d3d::kDeclType9UShort4N,
      d3d::kDeclType9UDec3,    d3d::kDeclType9Dec3N};
  if (typeCode < sizeof(kTypes)) return kTypes[typeCode];
  if (typeCode == kTypeShort2Integer) return d3d::kDeclType9Short2;
  if (typeCode == kTypeShort4Integer) return d3d::kDeclType9Short4;
  return d3d::kDeclType9Unused;
}

PCStreamDecl::PCStreamDecl(std::vector<d3d::VertexElement9> elements, PCStreamDeclCache* cache, uint32_t stride,
                           const Key& key)
    : PCInternalResource(cache->GetManager()), key_(key), elements_(std::move(elements)), stride_(stride), cache_(cache) {
  // The end element must be in place before CreateIfReady, since device creation reads the array
  // up to that marker.
  elements_.push_back(d3d::kDeclEnd9);
  next_ = cache->first_;
  cache->first_ = this;
  CreateIfReady();
}

PCStreamDecl::~PCStreamDecl() {
  OnReleaseDevice();
  constants_.reset();
  // Walking the links rather than the nodes lets one assignment remove the head or a middle entry.
  // Clear depends on this: it deletes the head until none is left.
  for (PCStreamDecl** link = &cache_->first_; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

void PCStreamDecl::SetVectors(const float scale[4], const float normal[4]) {
  std::copy(scale, scale + kFloatsPerValue, scale_);
  std::copy(normal, normal + kFloatsPerValue, normal_);
}

void PCStreamDecl::SetConstantStream(std::vector<float> defaults) {
  defaults_ = std::move(defaults);
  PCStaticPool* pool = GetManager() != nullptr ? GetManager()->GetStaticPool() : nullptr;
  if (defaults_.empty() || pool == nullptr) return;
  const auto values = static_cast<uint32_t>(defaults_.size() / kFloatsPerValue);
  constants_ = std::make_unique<PCStaticVertexBuffer>(pool);
  // All defaults together form one vertex: three missing inputs make a single vertex of 48 bytes.
  // The buffer keeps this pointer and copies from it again when the device is remade, so defaults_
  // must not change while constants_ exists.
  constants_->Init(defaults_.data(), values * kConstantValueBytes, 1, nullptr);
}

bool PCStreamDecl::OnCreateDevice() {
  d3d::Device9* device = GetManager()->GetDevice();
  // Having no device is not a failure, and a declaration already made is kept, so a repeated call
  // does not leak it.
  if (device == nullptr || declaration_ != nullptr) return true;
  if (!d3d::Succeeded(device->CreateVertexDeclaration(elements_.data(), &declaration_))) {
    GetManager()->OnDeviceError();
    return false;
  }
  return true;
}

void PCStreamDecl::OnReleaseDevice() { d3d::SafeRelease(declaration_); }

void PCStreamDecl::Apply() {
  d3d::Device9* device = GetManager()->GetDevice();
  if (device == nullptr) return;
  if (declaration_ != nullptr) device->SetVertexDeclaration(declaration_);
  if (constants_ != nullptr && constants_->GetD3DBuffer() != nullptr) {
    // Stride 0: every vertex reads the same defaults.
    device->SetStreamSource(1, constants_->GetD3DBuffer(), constants_->GetBaseVertex() * constants_->GetStride(), 0);
  }
  device->SetVertexShaderConstantF(kTexcoordScaleRegister, scale_, 1);
  device->SetVertexShaderConstantF(kNormalDecodeRegister, normal_, 1);
}

PCStreamDecl* PCStreamDeclCache::Find(uint32_t hashLow, uint32_t hashHigh, uint32_t shaderKey, uint32_t spare) const {
  const PCStreamDecl::Key key{hashLow, hashHigh, shaderKey, spare};
  for (PCStreamDecl* decl = first_; decl != nullptr; decl = decl->next_) {
    if (decl->key_ == key) return decl;
  }
  return nullptr;
}

PCStreamDecl* PCStreamDeclCache::Get(const VertexDecl& format) {
  // The key must equal the one given to the constructor below, or each call would add another
  // declaration. A shader key of 0 stands for the plain form.
  if (PCStreamDecl* found = Find(format.hashLow, format.hashHigh, 0, 0)) return found;
  const std::array<uint32_t, kSemanticUsageCount>& ids = SemanticIds();
  std::vector<d3d::VertexElement9> elements;
  elements.reserve(format.count);
  uint8_t extra = kExtraTexcoordFirst;
  for (uint16_t index = 0; index < format.count; ++index) {
    const VertexDeclElement& source = format.Elements()[index];
    d3d::VertexElement9 element{0, source.offset, MapDeclType(source.type), kDeclMethodDefault, d3d::kDeclUsage9TexCoord,
                                0};
    const auto known = std::find(ids.begin(), ids.end(), source.semantic);
    if (known != ids.end()) {
      element.usage = kSemanticUsages[known - ids.begin()].usage;
      element.usageIndex = kSemanticUsages[known - ids.begin()].index;
    } else {
      // Semantics outside the table take texture coordinates 4, 5 and so on in format order, clear
      // of the table's 0 to 3.
      element.usageIndex = extra++;
    }
    elements.push_back(element);
  }
  return new PCStreamDecl(std::move(elements), this, format.stride0, {format.hashLow, format.hashHigh, 0, 0});
}

PCStreamDecl* PCStreamDeclCache::GetForShader(const VertexDecl& format, const PCShaderInputs& inputs) {
  if (PCStreamDecl* found = Find(format.hashLow, 0, inputs.key, 0)) return found;
  float scale[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float normal[4] = {2.0f, -1.0f, 0.0f, 0.0f};
  std::vector<float> defaults;
  std::vector<d3d::VertexElement9> elements;
  const PCShaderInput* all = inputs.Inputs();
  for (uint32_t index = 0; index < inputs.count; ++index) {
    const PCShaderInput& input = all[index];
    if ((input.flags & PCShaderInput::kFlagNotDeclared) != 0) continue;
    d3d::VertexElement9 element{};
    const bool scaled = input.usageCode >= kUsageCodeTexcoordFirst && input.usageCode <= kUsageCodeScaledTexcoordLast;
    const uint16_t found = FindForInput(format, inputs, index);
    if (found != VertexDecl::kNotFound) {
      const VertexDeclElement& source = format.Elements()[found];
      element = {0, source.offset, MapDeclType(source.type), kDeclMethodDefault, 0, 0};
      if (scaled) {
        const bool shorts = source.type == kTypeShort2Integer || source.type == kTypeShort4Integer;
        // Usage codes 9 to 12 fill components 0 to 3; a component stays 0 when no declared input
        // has its code. Types 19 and 20 get 1/2048, so a stored 2048 stands for 1.0. Types 9 and
        // 10 map to the same Direct3D types but keep a scale of 1.
        scale[input.usageCode - kUsageCodeTexcoordFirst] = shorts ? kShortTexcoordScale : 1.0f;
      }
      // Other normal types, and a normal fed from the defaults, keep 2 and -1. A three-float
      // normal gets 1 and 0, which as scale and bias change nothing.
      if (input.usageCode == kUsageCodeNormal && source.type == kTypeThreeFloats) {
        normal[0] = 1.0f;
        normal[1] = 0.0f;
      }
    } else {
      // Worked out before the insert, so it is where the new value will start: 0 for the first
      // missing input, 16 for the second.
      const auto offset = static_cast<uint16_t>(kConstantValueBytes * (defaults.size() / kFloatsPerValue));
      element = {1, offset, d3d::kDeclType9Float4, kDeclMethodDefault, 0, 0};
      defaults.insert(defaults.end(), input.defaultValue, input.defaultValue + kFloatsPerValue);
      if (scaled) scale[input.usageCode - kUsageCodeTexcoordFirst] = 1.0f;
    }
    // Both branches above leave usage and index at 0, so this has to follow them; a code outside 1
    // to 16 keeps those zeros.
    ApplyUsageCode(input.usageCode, &element);
    elements.push_back(element);
  }
  // Elements were gathered in shader input order. Written as (stream, offset), the order (1,0),
  // (0,12), (0,0) becomes (0,0), (0,12), (1,0). Two inputs can fall back on the same format
  // element and tie; the stable sort keeps them in input order.
  std::stable_sort(elements.begin(), elements.end(), [](const d3d::VertexElement9& a, const d3d::VertexElement9& b) {
    return a.stream != b.stream ? a.stream < b.stream : a.offset < b.offset;
  });
  auto* decl = new PCStreamDecl(std::move(elements), this, format.stride0, {format.hashLow, 0, inputs.key, 0});
  // The constructor may already have made the device declaration. These values can follow it
  // because the declaration does not depend on them; Apply reads them when it binds.
  decl->SetVectors(scale, normal);
  decl->SetConstantStream(std::move(defaults));
  return decl;
}

// Pointers handed out earlier by Find, Get or GetForShader dangle after this.
void PCStreamDeclCache::Clear() {
  while (first_ != nullptr) delete first_;
}

}  // namespace zyn
