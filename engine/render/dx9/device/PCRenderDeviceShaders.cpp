// The Direct3D 9 render device's own shader tables and built-in materials, built from the
// built-in shader section, and the shader libraries streamed in.
#include <cstring>
#include <memory>
#include <new>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCShaderTable.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"

namespace zyn {

namespace {
constexpr uint32_t kPixelKindWord = 1;
constexpr uint32_t kVertexKindWord = 2;
// The section must match these two counts exactly. The failure text in CreateBuiltInShaderTables
// spells out 4 and 5 itself, so change them together.
constexpr uint32_t kDeviceVertexTables = 4;
constexpr uint32_t kDevicePixelTables = 5;
}  // namespace

bool PCRenderDevice::CreateBuiltInShaderTables(std::span<const uint8_t> section, std::string* reason) {
  BuiltInShaderSectionView view;
  // Reading and counting come before anything is dropped, so a section refused here or by the
  // count check leaves the current tables in use.
  if (!ReadBuiltInShaderSection(section.data(), section.size(), &view, reason)) return false;
  uint32_t vertexTables = 0, pixelTables = 0;
  for (uint32_t i = 0; i < view.tableCount; ++i) {
    if (view.tables[i].group != static_cast<uint32_t>(BuiltInShaderGroup::D3D9Device)) continue;
    if (view.tables[i].kindWord == kVertexKindWord) ++vertexTables;
    if (view.tables[i].kindWord == kPixelKindWord) ++pixelTables;
  }
  if (vertexTables != kDeviceVertexTables || pixelTables != kDevicePixelTables) {
    *reason = "the section holds " + std::to_string(vertexTables) + " vertex and " + std::to_string(pixelTables) +
              " pixel tables of the device, not 4 and 5";
    return false;
  }
  // The waiting warm-ups name shaders of the tables about to go.
  shaderWarmUp_ = PCShaderWarmUp{};
  // Tables go before the blobs they were built over, and the screen effect library before its own
  // blob, so no table outlives its bytes.
  shaderTables_.clear();
  shaderBlobs_.clear();
  screenEffectLib_.reset();
  screenEffectBlob_.clear();
  PCShaderManager* shaders = GetManager()->GetShaderManager();
  for (uint32_t i = 0; i < view.tableCount; ++i) {
    const BuiltInShaderTableRecord& table = view.tables[i];
    if (table.group == static_cast<uint32_t>(BuiltInShaderGroup::D3D9Downsample)) {
      // Only the bytes are kept here; GetScreenEffectShaderLib builds the library from them when
      // first asked.
      screenEffectBlob_.assign(view.Blob(i), view.Blob(i) + table.bytes);
      continue;
    }
    if (table.group != static_cast<uint32_t>(BuiltInShaderGroup::D3D9Device)) continue;
    // The section is read-only; a pixel table that copies its records writes into its blob.
    std::vector<uint8_t>& blob = shaderBlobs_.emplace_back(view.Blob(i), view.Blob(i) + table.bytes);
    if (table.kindWord == kVertexKindWord) {
      shaderTables_.push_back(std::make_unique<PCVertexShaderTable>(blob.data(), blob.size(), false, shaders));
      AddVertexShaderTable();
    } else if (table.kindWord == kPixelKindWord) {
      shaderTables_.push_back(std::make_unique<PCPixelShaderTable>(blob.data(), blob.size(), false, shaders));
    }
  }
  // The material libraries are built from the finished tables, so this has to follow the loop.
  if (!materials_->Build(view, shaderTables_)) {
    *reason = "the section does not hold the nine built-in material libraries";
    return false;
  }
  // Runs last because it walks both the new tables and the material libraries. It does nothing
  // when warm-up is off.
  RequestBuiltInWarmUps();
  return true;
}

ShaderLibrary* PCRenderDevice::CreateShaderLib(uint32_t size) {
  // The library gets the warm-up queue only if the setting is on at this moment; otherwise it gets
  // null.
  return new (std::nothrow)
      PCShaderLib(size, GetManager()->GetShaderManager(), IsShaderWarmUpOn() ? &shaderWarmUp_ : nullptr);
}

ShaderLibrary* PCRenderDevice::GetScreenEffectShaderLib() {
  // Built once and then reused. Without a stored blob the result is null. The device owns the
  // library, and CreateBuiltInShaderTables destroys it when it loads a new section, so callers
  // should not hold the pointer across that call.
  if (screenEffectLib_ == nullptr && !screenEffectBlob_.empty()) {
    screenEffectLib_ = std::make_unique<PCShaderLib>(screenEffectBlob_.data(), screenEffectBlob_.size(), true,
                                                     GetManager()->GetShaderManager());
  }
  return screenEffectLib_.get();
}

}  // namespace zyn
