/*
 * Serialises one shader description into a single byte buffer: a header, then the signature,
 * resource, buffer and variable tables, then a fixed code body. The tables are appended one after
 * another, and the count and offset of each are kept in a local header. That header is copied over
 * the space reserved for it at the front once the offsets and the total size are known.
 */
#include "tools/packer/shaders/ShaderContainerWriter.h"

#include <algorithm>
#include <cstring>

namespace packer {
namespace {

using namespace platform::d3d;

// The code body nothing runs: one word.
constexpr uint8_t kTrivialCode[] = {'R', 'E', 'T', 0};

// Clearing the whole array first makes the output repeatable and ends the name with a zero. A name
// longer than N - 1 characters is cut.
template <size_t N>
void CopyName(char (&target)[N], const std::string& name) {
  std::memset(target, 0, N);
  std::memcpy(target, name.data(), std::min(name.size(), N - 1));
}

// Copies records byte for byte, so T must be a plain structure without pointers or owned memory.
// The offset is taken before the insert and counts from the start of the container; an empty table
// gets count 0 and offset 0.
template <typename T>
ShaderTableSpan Append(std::vector<uint8_t>& bytes, const std::vector<T>& records) {
  const ShaderTableSpan span{static_cast<uint32_t>(records.size()),
                             records.empty() ? 0u : static_cast<uint32_t>(bytes.size())};
  for (const T& record : records) {
    const auto* first = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), first, first + sizeof(T));
  }
  return span;
}

std::vector<ShaderSignatureElement> Signature(const std::vector<ShaderSignatureSource>& sources) {
  std::vector<ShaderSignatureElement> elements(sources.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    CopyName(elements[i].semantic, sources[i].semantic);
    elements[i].semanticIndex = sources[i].semanticIndex;
    elements[i].registerIndex = sources[i].registerIndex;
  }
  return elements;
}

}  // namespace

std::vector<uint8_t> WriteShaderContainer(const ShaderContainerSource& source) {
  // Reserving the header first makes bytes.size() a valid offset for the tables that follow.
  std::vector<uint8_t> bytes(sizeof(ShaderContainerHeader));
  ShaderContainerHeader header{};
  header.magic = kShaderContainerMagic;
  header.stage = static_cast<uint32_t>(source.stage);
  header.modelMajor = source.modelMajor;
  header.modelMinor = source.modelMinor;
  header.inputs = Append(bytes, Signature(source.inputs));
  header.outputs = Append(bytes, Signature(source.outputs));

  std::vector<ShaderResourceBinding> resources(source.resources.size());
  for (size_t i = 0; i < resources.size(); ++i) {
    CopyName(resources[i].name, source.resources[i].name);
    resources[i].kind = static_cast<uint32_t>(source.resources[i].kind);
    resources[i].registerIndex = source.resources[i].registerIndex;
  }
  header.resources = Append(bytes, resources);

  std::vector<ShaderConstantBufferLayout> buffers(source.constantBuffers.size());
  // All buffers share one variable table, and each refers to its run by first index and count. Two
  // buffers with 3 and 2 variables start at 0 and 3.
  std::vector<ShaderConstantVariable> variables;
  for (size_t i = 0; i < buffers.size(); ++i) {
    const ShaderConstantBufferSource& buffer = source.constantBuffers[i];
    CopyName(buffers[i].name, buffer.name);
    buffers[i].registerIndex = buffer.registerIndex;
    buffers[i].byteSize = buffer.byteSize;
    buffers[i].firstVariable = static_cast<uint32_t>(variables.size());
    buffers[i].variableCount = static_cast<uint32_t>(buffer.variables.size());
    for (const ShaderVariableSource& variable : buffer.variables) {
      ShaderConstantVariable written{};
      CopyName(written.name, variable.name);
      written.byteOffset = variable.byteOffset;
      written.byteSize = variable.byteSize;
      variables.push_back(written);
    }
  }
  header.constantBuffers = Append(bytes, buffers);
  header.variables = Append(bytes, variables);
  // For code the count is in bytes, here 4, not in records as for the tables.
  header.code = ShaderTableSpan{sizeof(kTrivialCode), static_cast<uint32_t>(bytes.size())};
  bytes.insert(bytes.end(), std::begin(kTrivialCode), std::end(kTrivialCode));
  header.totalBytes = static_cast<uint32_t>(bytes.size());
  // Must follow the last append, since the total size and the code span are set only just before.
  std::memcpy(bytes.data(), &header, sizeof(header));
  return bytes;
}

}  // namespace packer
