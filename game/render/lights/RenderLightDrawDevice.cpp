/*
 * Turns the light renderer's requests into draws on the current render device, along two paths.
 * Lighting boxes and full-screen quads pass through BeginDraw, which fills a transient parameter
 * block, and then add their own vertex format and matrix before submitting vertices. Stencil marks
 * instead draw a cached model instance that VolumeInstance makes on first use and replaces when
 * the device or the model changes. The vertex formats are also made on first use and are kept
 * until the destructor frees them.
 */
#include "game/render/lights/RenderLightDrawDevice.h"

#include "engine/instance/drawing/StencilState.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/models/CommonMaterial.h"
#include "engine/render/models/CommonRenderModelInstance.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/VertexDecl.h"
#include "game/render/lights/CoLightingRenderer.h"
#include "game/render/screen/ScreenEffectLights.h"

namespace zyn {
namespace {

constexpr uint8_t kFourFloats = 3;  // the element type of a 16-byte position
constexpr uint32_t kCornerStride = sizeof(Vector4);
constexpr uint32_t kQuadVertexCount = 4;
constexpr float kLightSortValue = 0.0f;

// The render core's stencil record of a draw keeps the faces and the mask word; the fourth
// word of the light's record (its reference and flags) has no place in it.
StencilState ToStencilState(const StencilRecord& record) {
  return {{record.words[0], record.words[1], record.words[2]}};
}

}  // namespace

// Two triangles per face, in the order +z, -x, -z, +x, +y, -y. The first six indices, 0 1 3 and 2
// 0 3, cover the four corners with positive z. All 12 triangles wind the same way, so swapping two
// indices, or changing the corner order that buildBoundingCorners fills, would turn some of them
// round or tear the box.
const uint16_t RenderLightDrawDevice::kBoxIndices[kBoxIndexCount] = {
    0, 1, 3, 2, 0, 3, 2, 3, 7, 6, 2, 7, 6, 7, 5, 4, 6, 5,
    4, 5, 1, 0, 4, 1, 4, 0, 2, 6, 4, 2, 1, 5, 7, 3, 1, 7};

RenderLightDrawDevice::~RenderLightDrawDevice() {
  if (cornerFormat_ != nullptr) VertexDecl::Free(cornerFormat_);
  if (quadFormat_ != nullptr) VertexDecl::Free(quadFormat_);
}

const VertexDecl* RenderLightDrawDevice::CornerFormat() {
  if (cornerFormat_ == nullptr) {
    const VertexDeclElement position = {VertexDecl::SemanticId("Position"), VertexDeclElement::kAutoOffset, kFourFloats,
                                        0};
    cornerFormat_ = VertexDecl::Create(&position, 1, kCornerStride);
  }
  return cornerFormat_;
}

const VertexDecl* RenderLightDrawDevice::QuadFormat() {
  if (quadFormat_ == nullptr) {
    // The elements take 12 + 8 + 12 = 32 bytes per vertex while the stride comes from
    // LightQuadVertex, so the struct and this list have to change together.
    const VertexDeclElement elements[] = {
        {VertexDecl::SemanticId("Position"), VertexDeclElement::kAutoOffset, VertexDeclElement::kTypeThreeFloats, 0},
        {VertexDecl::SemanticId("Texcoord1"), VertexDeclElement::kAutoOffset, VertexDeclElement::kTypeTwoFloats, 0},
        {VertexDecl::SemanticId("Normal"), VertexDeclElement::kAutoOffset, VertexDeclElement::kTypeThreeFloats, 0}};
    quadFormat_ = VertexDecl::Create(elements, 3, sizeof(LightQuadVertex));
  }
  return quadFormat_;
}

// Shared start of DrawLightingBox and DrawQuad. The device and material are checked before a block
// is requested, so a skipped draw takes none. On null the callers return without submitting;
// otherwise they still have to set the vertex format and the matrix.
DrawParams* RenderLightDrawDevice::BeginDraw(CommonRenderDevice* device, const LightDrawParams& params) {
  if (device == nullptr || params.material == nullptr) return nullptr;
  DrawParams* draw = device->CreateDrawParams(true);
  if (draw == nullptr) return nullptr;
  draw->passMask = params.passMask;
  draw->SetMaterial(params.material);
  draw->SetFlags(params.renderState);
  // All 24 go to the device; the record starts zeroed, so none is stale.
  for (uint32_t i = 0; i < kLightConstantCount; ++i) draw->SetVector(i, params.constants[i]);
  for (uint32_t slot = 0; slot < LightDrawParams::kTextureSlots; ++slot) draw->SetTexture(slot, params.textures[slot]);
  draw->SetStencilState(ToStencilState(params.stencil));
  draw->SetDepthRange(params.depthMin, params.depthMax);
  return draw;
}

// Each model index has one slot, keyed by device serial and model resource. The index is checked
// first because it addresses both the shader set's models and volumes_.
RenderModelInstance* RenderLightDrawDevice::VolumeInstance(int32_t model) {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr || model < 0 || model >= int32_t{kVolumeModels}) return nullptr;
  const LightShaderSet* set = LightShaderSourceSlot().Get().GetLightShaderSet();
  void* resource = set != nullptr ? set->volumeModels[model] : nullptr;
  VolumeSlot& slot = volumes_[model];
  const uint32_t serial = device->GetDeviceSerial();
  // A null instance counts as a match too: if creation failed, it is not tried again until the
  // serial or the model changes.
  if (slot.deviceSerial == serial && slot.model == resource) return slot.instance;
  // An earlier device's instance went with that device; only this device's is released.
  if (slot.instance != nullptr && slot.deviceSerial == serial) slot.instance->Release();
  // The slot is overwritten before the null test, so when a model goes away the slot does not keep
  // a pointer to the instance just released.
  slot = {serial, resource, nullptr};
  if (resource == nullptr) return nullptr;
  slot.instance = device->CreateRenderModelInstance(static_cast<RenderResource*>(resource));
  if (slot.instance != nullptr) {
    // `set` cannot be null here, since a non-null resource was read from it.
    Material* material = model == kSpotVolumeModel ? set->spotVolumeMaterial : set->volumeMaterial;
    slot.instance->SetGroupMaterial(0, dynamic_cast<CommonMaterial*>(material));
  }
  return slot.instance;
}

// The address of the parameter serves as an array of one, so the count is 1 whatever the pointer
// holds.
void RenderLightDrawDevice::SetOnlyLight(IRenderLight* light) { SetCurrentLights(&light, 1); }

// The instance is shared by every mark that uses this model, so stencil, pass mask and constant 0
// are set anew before each draw. The cast of a null instance is null as well, so one test covers
// both a missing instance and one of another class.
void RenderLightDrawDevice::DrawVolumeModel(int32_t model, const Matrix& matrix, const StencilRecord& stencil,
                                            uint32_t passMask, const Vector4& constant0, float weight) {
  auto* instance = dynamic_cast<CommonRenderModelInstance*>(VolumeInstance(model));
  if (instance == nullptr) return;
  const StencilState state = ToStencilState(stencil);
  instance->SetStencil(&state);
  instance->SetPassMask(passMask);
  instance->SetParamVector(0, constant0);
  instance->DrawWithMatrices(matrix, weight);
}

void RenderLightDrawDevice::DrawLightingBox(const LightDrawParams& params, const Matrix& world,
                                            const Vector4* corners) {
  CommonRenderDevice* device = g_renderDevice;
  DrawParams* draw = BeginDraw(device, params);
  if (draw == nullptr) return;
  const VertexDecl* format = CornerFormat();
  draw->SetVertexDecl(format);
  draw->SetMatrix(world);
  // The box's render-state word makes a triangle list: 36 indices give its 12 triangles.
  device->DrawVertices(draw, corners, format, kLightBoxCorners, kBoxIndices,
                       CommonRenderDevice::PrimitiveCountForVertices(params.renderState, kBoxIndexCount), kLightSortValue);
}

// Follows the same steps as DrawLightingBox but passes no index list: the four vertices are used
// in the order given and make 4 - 2 = 2 triangles.
void RenderLightDrawDevice::DrawQuad(const LightDrawParams& params, const LightQuadVertex* vertices) {
  CommonRenderDevice* device = g_renderDevice;
  DrawParams* draw = BeginDraw(device, params);
  if (draw == nullptr) return;
  const VertexDecl* format = QuadFormat();
  draw->SetVertexDecl(format);
  Matrix identity;
  identity.SetIdentity();
  draw->SetMatrix(identity);
  // The quad's render-state word makes a strip of its four vertices.
  device->DrawVertices(draw, vertices, format, kQuadVertexCount, nullptr,
                       CommonRenderDevice::PrimitiveCountForVertices(params.renderState, kQuadVertexCount),
                       kLightSortValue);
}

}  // namespace zyn
