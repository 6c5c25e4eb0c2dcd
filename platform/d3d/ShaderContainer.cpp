/*
 * Validates a shader blob in place and exposes its tables without copying them.
 * ReadShaderContainer checks the header, then every table's span, and only then forms pointers and
 * walks the entries, because each step reads memory that the one before has bounded. The result is
 * built in a local view and handed over last. Its pointers lead into the blob, which must outlive
 * them.
 */
#include "platform/d3d/ShaderContainer.h"

#include <cstring>

namespace platform::d3d {
namespace {

// An empty span passes whatever its offset, and TableAt then gives null for it. Otherwise three
// 40-byte elements at offset 80 end at 200, which must not exceed the total.
bool SpanFits(const ShaderTableSpan& span, size_t elementBytes, size_t size) {
  if (span.count == 0) return true;
  if (span.offset < sizeof(ShaderContainerHeader) || span.offset % 4 != 0) return false;
  // Summed in 64 bits so that a huge count cannot wrap round to a small end.
  const uint64_t end = uint64_t{span.offset} + uint64_t{span.count} * elementBytes;
  return end <= size;
}

bool Terminated(const char (&name)[kShaderNameBytes]) {
  return std::memchr(name, '\0', kShaderNameBytes) != nullptr;
}

template <typename T>
const T* TableAt(const uint8_t* bytes, const ShaderTableSpan& span) {
  return span.count == 0 ? nullptr : reinterpret_cast<const T*>(bytes + span.offset);
}

}  // namespace

bool ReadShaderContainer(const uint8_t* bytes, size_t size, ShaderContainerView* view) {
  if (bytes == nullptr || size < sizeof(ShaderContainerHeader) || reinterpret_cast<uintptr_t>(bytes) % 4 != 0) {
    return false;
  }
  const auto* header = reinterpret_cast<const ShaderContainerHeader*>(bytes);
  if (header->magic != kShaderContainerMagic || header->totalBytes > size ||
      header->totalBytes < sizeof(ShaderContainerHeader) || header->stage >= kShaderStageCount) {
    return false;
  }
  // Tables are held to the header's own total, not to size: bytes after the blob are tolerated,
  // but no table may reach into them.
  const size_t total = header->totalBytes;
  if (!SpanFits(header->inputs, sizeof(ShaderSignatureElement), total) ||
      !SpanFits(header->outputs, sizeof(ShaderSignatureElement), total) ||
      !SpanFits(header->resources, sizeof(ShaderResourceBinding), total) ||
      !SpanFits(header->constantBuffers, sizeof(ShaderConstantBufferLayout), total) ||
      !SpanFits(header->variables, sizeof(ShaderConstantVariable), total) || !SpanFits(header->code, 1, total)) {
    return false;
  }
  ShaderContainerView checked;
  checked.header = header;
  checked.inputs = TableAt<ShaderSignatureElement>(bytes, header->inputs);
  checked.outputs = TableAt<ShaderSignatureElement>(bytes, header->outputs);
  checked.resources = TableAt<ShaderResourceBinding>(bytes, header->resources);
  checked.constantBuffers = TableAt<ShaderConstantBufferLayout>(bytes, header->constantBuffers);
  checked.variables = TableAt<ShaderConstantVariable>(bytes, header->variables);
  checked.code = header->code.count == 0 ? nullptr : bytes + header->code.offset;
  for (uint32_t i = 0; i < header->inputs.count; ++i) {
    if (!Terminated(checked.inputs[i].semantic)) return false;
  }
  for (uint32_t i = 0; i < header->outputs.count; ++i) {
    if (!Terminated(checked.outputs[i].semantic)) return false;
  }
  for (uint32_t i = 0; i < header->resources.count; ++i) {
    const ShaderResourceBinding& binding = checked.resources[i];
    if (!Terminated(binding.name) || binding.kind >= kShaderResourceKindCount) return false;
  }
  for (uint32_t i = 0; i < header->variables.count; ++i) {
    if (!Terminated(checked.variables[i].name)) return false;
  }
  for (uint32_t i = 0; i < header->constantBuffers.count; ++i) {
    const ShaderConstantBufferLayout& buffer = checked.constantBuffers[i];
    if (!Terminated(buffer.name)) return false;
    // In 32 bits, firstVariable 0xFFFFFFFF plus a count of 2 would wrap to 1 and could pass.
    if (uint64_t{buffer.firstVariable} + buffer.variableCount > header->variables.count) return false;
    for (uint32_t v = 0; v < buffer.variableCount; ++v) {
      const ShaderConstantVariable& variable = checked.variables[buffer.firstVariable + v];
      // A 64-byte buffer accepts offset 48 with size 16 and refuses offset 52 with size 16.
      if (uint64_t{variable.byteOffset} + variable.byteSize > buffer.byteSize) return false;
    }
  }
  *view = checked;
  return true;
}

}  // namespace platform::d3d
