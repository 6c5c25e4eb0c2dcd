/*
 * Turns the parts a cache gathered into the two device objects a declaration needs, an input
 * layout and an optional vertex buffer of default values, and binds them for drawing. Creation can
 * run at construction and again through OnCreateDevice, so it starts by dropping what an earlier
 * run made. The parts outlive those objects: their blocks are freed only by the destructor, which
 * lets the objects be rebuilt from them.
 */
#include "engine/render/dx11/streams/PCDX11StreamDecl.h"

#include <vector>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/constants/PCDX11StaticConstantBuffer.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

PCDX11StreamDecl::PCDX11StreamDecl(PCDX11RenderDevice* device, StreamDeclCache* cache,
                                   const PCDX11StreamDeclParts& parts)
    : PCDX11InternalResource(device->GetManager()), device_(device), cache_(cache), parts_(parts) {
  CreateIfDeviceExists();
}

PCDX11StreamDecl::~PCDX11StreamDecl() {
  // The defaults buffer was built from defaultsData, so the device objects go before the blocks.
  ReleaseDeviceObjects();
  if (parts_.defaultsData != nullptr) device_->FreePersistent(parts_.defaultsData);
  if (parts_.elements != nullptr) device_->FreePersistent(parts_.elements);
}

bool PCDX11StreamDecl::OnCreateDevice() {
  CreateDeviceObjects();
  return true;  // a layout that cannot be made stops no other resource
}

bool PCDX11StreamDecl::CreateDeviceObjects() {
  ReleaseDeviceObjects();
  PCDX11DeviceManager* manager = GetManager();
  // The defaults buffer comes before the layout, so the early returns below leave it in place and
  // Apply still binds it; inputLayout_ then stays null.
  if (parts_.defaultsData != nullptr) {
    defaultsBuffer_ = new PCDX11SimpleStaticVertexBuffer(manager, parts_.defaultsCount * kDefaultValueBytes,
                                                         kDefaultsInstanceRows, parts_.defaultsData);
  }
  std::vector<platform::d3d::InputElement> elements;
  elements.reserve(parts_.elementCount);
  for (uint32_t i = 0; i < parts_.elementCount; ++i) {
    const PCDX11InputElementDesc& element = parts_.elements[i];
    if (element.semanticName == nullptr) return false;
    elements.push_back(platform::d3d::InputElement{element.semanticName, element.semanticIndex, element.format,
                                                   element.inputSlot, element.alignedByteOffset});
  }
  platform::d3d::Device* device = manager->GetDevice();
  if (device == nullptr) return false;
  platform::d3d::InputLayout* layout = nullptr;
  if (!platform::d3d::Succeeded(device->CreateInputLayout(elements.data(), parts_.elementCount, parts_.shader.code,
                                                          parts_.shader.codeSize, &layout))) {
    return false;
  }
  inputLayout_ = layout;
  return true;
}

void PCDX11StreamDecl::ReleaseDeviceObjects() {
  platform::d3d::SafeRelease(inputLayout_);
  delete defaultsBuffer_;
  // The pointer is cleared after the delete, since creation, device destruction and the destructor
  // can each call this in turn.
  defaultsBuffer_ = nullptr;
}

void PCDX11StreamDecl::Apply(PCDX11StateManager* state) {
  // The state manager skips each binding that is already in place.
  state->SetInputLayout(inputLayout_);
  if (defaultsBuffer_ != nullptr) {
    state->SetVertexBuffer(kDefaultsInputSlot, defaultsBuffer_->GetD3DBuffer(), defaultsBuffer_->GetStride());
  }
  if (parts_.defaultsConstants != nullptr) {
    state->SetVertexConstantBuffer(kDefaultsConstantSlot, parts_.defaultsConstants->GetBuffer());
  }
}

}  // namespace zyn
