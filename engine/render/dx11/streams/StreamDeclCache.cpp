/*
 * Builds stream declarations on demand and hands out the same one for the same key. For a shader,
 * each signature input not flagged to be skipped is matched to a format element or, failing that,
 * to a default value; for a format alone, its elements are taken as they are. Either way the
 * gathered parts go to Insert, which constructs the declaration in persistent memory and files it
 * in the map. Constants come from a linked list of buffers shared by equal content; declarations
 * only point at them, so Destroy must take the declarations first.
 */
#include "engine/render/dx11/streams/StreamDeclCache.h"

#include <cstring>
#include <new>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/constants/PCDX11StaticConstantBuffer.h"
#include "engine/render/dx11/streams/PCDX11VertexFormats.h"
#include "engine/render/params/StreamRequestDecl.h"
#include "engine/render/params/VertexDecl.h"

namespace zyn {
namespace {

constexpr uint32_t kSkipInputFlag = 0x04;  // the input is not fed from vertex data
constexpr uint32_t kDefaultsFormat = 2;    // R32G32B32A32_FLOAT
constexpr uint8_t kPackedTexcoordTypeA = 19;
constexpr uint8_t kPackedTexcoordTypeB = 20;
constexpr float kStartNormalDecode[4] = {2.0f, -1.0f, 0.0f, 0.0f};
constexpr float kFloatNormalDecode[4] = {1.0f, 0.0f, 0.0f, 0.0f};

// The signature's entries carry, in the request layout, the index of an alternative input
// in the offset word and the usage code and flags in the type and stream words.
int32_t AlternativeOf(const StreamRequestEntry& entry) { return entry.offset; }
uint16_t UsageOf(const StreamRequestEntry& entry) { return entry.type; }
uint32_t FlagsOf(const StreamRequestEntry& entry) { return entry.stream & 0xFFu; }

// The format's element for an input, following its alternatives (at most one step per input,
// so a chain that loops ends); kNotFound when none is there.
uint16_t FindInput(const VertexDecl* format, const StreamRequestDecl* signature, uint32_t input) {
  const StreamRequestEntry* entries = signature->Entries();
  uint32_t current = input;
  // An alternative is an index into the same entries; a negative one, or one not below count, ends
  // the chain. With inputs 0 and 1 naming each other and neither present, a count of 2 allows
  // three lookups before giving up.
  for (uint32_t step = 0; step <= signature->count; ++step) {
    const uint16_t found = format->FindElement(entries[current].semantic);
    if (found != VertexDecl::kNotFound) return found;
    const int32_t next = AlternativeOf(entries[current]);
    if (next < 0 || static_cast<uint32_t>(next) >= signature->count) break;
    current = static_cast<uint32_t>(next);
  }
  return VertexDecl::kNotFound;
}

uint64_t KeyOf(const VertexDecl* format, uint32_t signatureHash) {
  // The format hash fills the high half and the signature hash the low: 0x12 and 0x34 give
  // 0x1200000034. GetForFormat passes 0 for the low half.
  return (uint64_t{format->hashLow} << 32) + signatureHash;
}

}  // namespace

PCDX11StreamDecl* StreamDeclCache::GetForShader(const VertexDecl* format, const StreamRequestDecl* signature,
                                                const ShaderBytecode* shader) {
  const uint64_t key = KeyOf(format, signature->hashLow);
  // A hit does not look at `shader`; the declaration made with the first caller's bytecode is
  // returned.
  if (auto found = decls_.find(key); found != decls_.end()) return found->second;

  PCDX11StreamDeclParts parts{};
  parts.key = key;
  parts.shader = *shader;
  parts.vertexStride = format->stride0;
  memcpy(parts.normalDecode, kStartNormalDecode, sizeof(parts.normalDecode));
  const uint32_t count = signature->count;
  // Sized for every input, though skipped ones take no element, and never for zero bytes when the
  // signature is empty.
  parts.elements = static_cast<PCDX11InputElementDesc*>(
      device_->AllocPersistent(static_cast<uint32_t>(sizeof(PCDX11InputElementDesc) * (count > 0 ? count : 1))));
  memset(parts.elements, 0, sizeof(PCDX11InputElementDesc) * count);
  // Scratch space for one row of defaults, sized for the case where no input is found; it is freed
  // once the row has been copied out.
  float* defaultsRow = static_cast<float*>(
      device_->AllocPersistent(static_cast<uint32_t>(kDefaultValueBytes * (count > 0 ? count : 1))));

  const StreamRequestEntry* entries = signature->Entries();
  for (uint32_t i = 0; i < count; ++i) {
    const StreamRequestEntry& input = entries[i];
    if ((FlagsOf(input) & kSkipInputFlag) != 0) continue;
    const uint16_t usage = UsageOf(input);
    const bool texcoord = usage >= kUsageTexcoord0 && usage <= kUsageTexcoord3;
    PCDX11InputElementDesc& element = parts.elements[parts.elementCount++];
    const uint16_t found = FindInput(format, signature, i);
    if (found != VertexDecl::kNotFound) {
      const VertexDeclElement& vertex = format->Elements()[found];
      element = PCDX11InputElementDesc{nullptr, 0, VertexFormatToDxgi(vertex.type), 0, vertex.offset,
                                       kPerVertexData, 0};
      // Scales start at 0 from the cleared parts, so a coordinate the signature does not use keeps
      // 0, which also counts when buffers are compared for sharing.
      if (texcoord) {
        const bool packed = vertex.type == kPackedTexcoordTypeA || vertex.type == kPackedTexcoordTypeB;
        parts.texcoordScale[usage - kUsageTexcoord0] = packed ? kPackedTexcoordScale : 1.0f;
      }
      if (usage == kUsageNormal && vertex.type == VertexDeclElement::kTypeThreeFloats) {
        memcpy(parts.normalDecode, kFloatNormalDecode, sizeof(parts.normalDecode));
      }
    } else {
      // Missing inputs are packed in the order met: the first lies at byte 0 of the row, the
      // second at 16. The offset must be taken before defaultsCount goes up.
      element = PCDX11InputElementDesc{nullptr, 0, kDefaultsFormat, kDefaultsInputSlot,
                                       kDefaultValueBytes * parts.defaultsCount, kPerInstanceData, 1};
      memcpy(defaultsRow + 4 * parts.defaultsCount, input.defaultValue, kDefaultValueBytes);
      ++parts.defaultsCount;
      if (texcoord) parts.texcoordScale[usage - kUsageTexcoord0] = 1.0f;
    }
    // The semantic follows the shader's usage code, whether an element or a default feeds the
    // input; a code without a name leaves null here, and the declaration ends up without a layout.
    const InputSemantic semantic = SetSemantic(usage);
    element.semanticName = semantic.name;
    element.semanticIndex = semantic.index;
  }
  parts.defaultsConstants = GetDefaultsBuffer(parts.texcoordScale, parts.normalDecode);
  if (parts.defaultsCount > 0) {
    const uint32_t rowBytes = parts.defaultsCount * kDefaultValueBytes;
    parts.defaultsData = static_cast<uint8_t*>(device_->AllocPersistent(rowBytes * kDefaultsInstanceRows));
    // Two missing inputs make a 32-byte row, repeated 12 times into 384 bytes, so each instance
    // row holds the same values.
    for (uint32_t row = 0; row < kDefaultsInstanceRows; ++row) {
      memcpy(parts.defaultsData + row * rowBytes, defaultsRow, rowBytes);
    }
  }
  device_->FreePersistent(defaultsRow);
  return Insert(parts);
}

PCDX11StreamDecl* StreamDeclCache::GetForFormat(const VertexDecl* format, const ShaderBytecode* shader) {
  const uint64_t key = KeyOf(format, 0);
  if (auto found = decls_.find(key); found != decls_.end()) return found->second;
  // A format alone needs no defaults and no constants: defaultsConstants stays null, so Apply
  // leaves constant slot 3 as it was.
  PCDX11StreamDeclParts parts{};
  parts.key = key;
  parts.shader = *shader;
  parts.vertexStride = format->stride0;
  memcpy(parts.normalDecode, kStartNormalDecode, sizeof(parts.normalDecode));
  parts.elementCount = format->count;
  parts.elements = static_cast<PCDX11InputElementDesc*>(device_->AllocPersistent(
      static_cast<uint32_t>(sizeof(PCDX11InputElementDesc) * (format->count > 0 ? format->count : 1))));
  uint32_t extraTexcoords = 0;
  for (uint32_t i = 0; i < format->count; ++i) {
    const VertexDeclElement& vertex = format->Elements()[i];
    const InputSemantic semantic = SemanticFromElementKind(vertex.semantic, &extraTexcoords);
    parts.elements[i] = PCDX11InputElementDesc{semantic.name,  semantic.index, VertexFormatToDxgi(vertex.type), 0,
                                               vertex.offset, kPerVertexData, 0};
  }
  return Insert(parts);
}

PCDX11StreamDecl* StreamDeclCache::Insert(const PCDX11StreamDeclParts& parts) {
  void* place = device_->AllocPersistent(sizeof(PCDX11StreamDecl));
  auto* decl = new (place) PCDX11StreamDecl(device_, this, parts);
  PCDX11StreamDecl*& slot = decls_[parts.key];
  if (slot != nullptr) {
    // The declaration was made with placement new in persistent memory, so its destructor is run
    // by hand and the block given back separately; a plain delete would not match.
    slot->~PCDX11StreamDecl();
    device_->FreePersistent(slot);
  }
  slot = decl;
  return decl;
}

PCDX11StaticConstantBuffer* StreamDeclCache::GetDefaultsBuffer(const float texcoordScale[4],
                                                               const float normalDecode[4]) {
  for (DefaultsEntry* entry = defaults_; entry != nullptr; entry = entry->next) {
    bool same = true;
    for (int lane = 0; lane < 4 && same; ++lane) {
      same = entry->texcoordScale[lane] == texcoordScale[lane] && entry->normalDecode[lane] == normalDecode[lane];
    }
    if (same) return entry->buffer;
  }
  auto* entry = static_cast<DefaultsEntry*>(device_->AllocPersistent(sizeof(DefaultsEntry)));
  memcpy(entry->texcoordScale, texcoordScale, sizeof(entry->texcoordScale));
  memcpy(entry->normalDecode, normalDecode, sizeof(entry->normalDecode));
  entry->buffer = new PCDX11StaticConstantBuffer(device_->GetManager(), 2);
  memcpy(entry->buffer->GetData(), normalDecode, kConstantRegisterBytes);
  memcpy(entry->buffer->GetData() + kConstantRegisterBytes, texcoordScale, kConstantRegisterBytes);
  entry->buffer->QueueCreation();
  entry->next = defaults_;
  defaults_ = entry;
  return entry->buffer;
}

void StreamDeclCache::Destroy() {
  for (auto& [key, decl] : decls_) {
    decl->~PCDX11StreamDecl();
    device_->FreePersistent(decl);
  }
  // Clearing the map and emptying the list make a second call do nothing, as when the destructor
  // follows an explicit Destroy.
  decls_.clear();
  while (defaults_ != nullptr) {
    DefaultsEntry* entry = defaults_;
    defaults_ = entry->next;
    delete entry->buffer;
    device_->FreePersistent(entry);
  }
}

size_t StreamDeclCache::GetDefaultsBufferCount() const {
  size_t count = 0;
  for (const DefaultsEntry* entry = defaults_; entry != nullptr; entry = entry->next) ++count;
  return count;
}

}  // namespace zyn
