/*
 * Declares the abstract class through which callers reach frames, scenes, passes, queued draws,
 * render state, memory and back-end objects without including a concrete back end. Drawing runs
 * from the begin calls through the draw and state calls to the matching end calls. Passes and
 * drawable types are registered first, since later calls name them by the ids returned. Most
 * operations are pure virtual; the few with bodies do nothing or return zero or false, so a
 * derived class may leave them out.
 */
#pragma once
// The root interface of the render device: every operation game code and the scene call,
// in the order the back ends supply them. zyn::CommonRenderDevice (CommonRenderDevice.h)
// gives the shared bodies; each back end derives from it and supplies the rest.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/passes/RenderPassFunctions.h"

namespace zyn {

// Forward declarations are enough because these types cross the interface only as pointers. The
// draw and compare function types are passed by value, which is why their header is included
// above.
class CapturedModel;
class DrawParams;
class IRenderEventCallback;
class IRenderDrawable;
class IRenderLight;
class IRenderPassCallback;
class IRenderScene;
class IRenderSurface;
class IRenderTerrain;
class IRenderTerrainInstance;
class Material;
class RenderModelInstance;
class RenderResource;
class RenderTexture;
class ShaderLibrary;
class LightResource;
class VertexDecl;
struct FogVolume;
struct MaterialParamBlock;
struct PassDrawableLists;
struct RenderStateBlock;
struct SceneViewDesc;

/// A rectangle in units of the back buffer (0..1 each way).
struct NormalizedRect {
  // With x = 0.5 and width = 0.5 the rectangle covers the right half: on a back buffer 1920 pixels
  // wide it starts at pixel 960 and is 960 wide.
  float x;
  float y;
  float width;
  float height;
};

// Common C++ ABIs lay out virtual functions in declaration order, so inserting, removing or moving
// one here shifts those after it. All code that calls or implements the interface must then be
// rebuilt together.
class RenderDevice {
 public:
  // Virtual so that deleting a back end through a pointer to this class runs the back end's own
  // destructor.
  virtual ~RenderDevice() = default;

  // Frames and sub-frames.
  virtual bool IsOutsideFrame() const = 0;
  // Registered event callbacks hear of the new frame through OnFrameBegin, which also takes a time
  // in seconds.
  virtual bool BeginFrame(float frameSeconds) = 0;
  virtual bool EndFrame() = 0;
  virtual bool IsInFrame() const = 0;
  /// Opens a sub-frame over the rectangle, or the whole back buffer for null.
  virtual bool BeginSubFrame(const NormalizedRect* rect) = 0;
  virtual bool EndSubFrame() = 0;
  virtual bool HasSubFrame() const = 0;
  virtual int32_t GetSubFrameWidth() const = 0;
  virtual int32_t GetSubFrameHeight() const = 0;
  virtual bool IsSubFrameWholeBuffer() const = 0;
  virtual bool IsDrawingFrame() const = 0;
  virtual uint32_t GetFrameIndex() const = 0;
  virtual uint32_t GetTotalMilliseconds() const = 0;

  // Scenes.
  virtual IRenderScene* BeginScene(const SceneViewDesc* view, IRenderSurface* colorTarget, IRenderSurface* depthTarget,
                                   uintptr_t wordA, uintptr_t wordB, uint32_t flags) = 0;
  // Takes the same argument list as BeginScene, so the compiler cannot tell a mistaken call from
  // an intended one. The two words are pointer-sized and can carry either a number or an address.
  virtual IRenderScene* BeginChildScene(const SceneViewDesc* view, IRenderSurface* colorTarget,
                                        IRenderSurface* depthTarget, uintptr_t wordA, uintptr_t wordB,
                                        uint32_t flags) = 0;
  // Takes no scene, so it can only act on the one the device holds as current; begin and end calls
  // must therefore pair up.
  virtual bool EndScene() = 0;
  virtual bool IsInScene() const = 0;
  // The render event is raised once the new scene is current, so a callback finds the same scene
  // here as in its argument.
  virtual IRenderScene* GetCurrentScene() const = 0;
  virtual IRenderSurface* GetSceneColorTarget() const = 0;
  virtual IRenderSurface* GetSceneDepthTarget() const = 0;
  // Pass the same flag to this and to the depth getter below when the two targets are to be used
  // as a pair.
  virtual IRenderSurface* GetSubFrameColorTarget(bool renderingSide) const = 0;
  virtual IRenderSurface* GetSubFrameDepthTarget(bool renderingSide) const = 0;
  virtual const SceneViewDesc* GetSceneViewData() const = 0;

  // Render passes and drawable types.
  virtual int32_t RegisterPass(uint32_t kind, uint32_t order, uint32_t sortMode, uint32_t functionSet) = 0;
  // The id is the one RegisterPass returned. Pass masks name pass n by bit n, so 0x8 means pass 3,
  // and a 32-bit mask has room for passes 0 to 31.
  virtual void UnregisterPass(int32_t passId) = 0;
  virtual uint32_t GetPassOrder(int32_t passId) const = 0;
  virtual void SetPassOrder(int32_t passId, uint32_t order) = 0;
  virtual IRenderPassCallback* SetPassCallbacks(int32_t passId, IRenderPassCallback* callbacks) = 0;
  // The parameters are unnamed because the empty body reads none of them; a call has no effect
  // unless a back end overrides it.
  virtual void Unused3(uintptr_t, uintptr_t, uintptr_t) {}
  // Compare the result with IRenderEventCallback::kNoHandle before keeping it: with all eight
  // entries taken there is no index to unregister later.
  virtual int32_t RegisterRenderEventCallback(IRenderEventCallback* callback) = 0;
  virtual void UnregisterRenderEventCallback(int32_t index) = 0;
  // The id returned selects functions together with a function set. A pass names its set in
  // RegisterPass, so one drawable type can have different draw functions in different passes.
  virtual uint32_t RegisterDrawableType(const char* name) = 0;
  virtual void UnregisterDrawableType(uint32_t typeId) = 0;
  virtual void SetDrawFunction(uint32_t typeId, uint32_t functionSet, RenderDrawFunction function) = 0;
  virtual RenderDrawFunction GetDrawFunction(uint32_t typeId, uint32_t functionSet) const = 0;
  // Keyed by the same type and function set pair as the draw function.
  virtual void SetCompareFunction(uint32_t typeId, uint32_t functionSet, RenderCompareFunction function) = 0;
  virtual RenderCompareFunction GetCompareFunction(uint32_t typeId, uint32_t functionSet) const = 0;
  // This default drops the value and the getter below answers 0, so setting 7 and reading it back
  // gives 0 unless a back end overrides both.
  virtual void SetDrawUserData(uint32_t, uint32_t, uintptr_t) {}
  virtual uintptr_t GetDrawUserData(uint32_t, uint32_t) const { return 0; }
  virtual uintptr_t Constant1(uintptr_t) { return 0; }
  virtual void Unused0() {}

  // Screen, draw parameters and queued draws.
  virtual Vector4 ProjectToScreen(const Vector4& worldPoint) const = 0;
  virtual void GetBackBufferSize(int32_t* width, int32_t* height) const = 0;
  // The object returned is the first argument of DrawIndexed and DrawVertices, so it has to be
  // made before either call.
  virtual DrawParams* CreateDrawParams(bool transient) = 0;
  // Queued with a pass mask and a sort value, so its place is among the draws of those passes and
  // not at the point of the call. Mask 0x5 names passes 0 and 2.
  virtual void AddClear(uint32_t clearFlags, uint32_t passMask, float sortValue, const Vector4& color, float depth,
                        uint32_t stencil) = 0;
  virtual void AddSetRenderTarget(IRenderSurface* target, IRenderSurface* depthBuffer, uintptr_t ignored,
                                  uint32_t passMask, float sortValue) = 0;
  // The rectangle is in integers, unlike the 0 to 1 fractions of NormalizedRect.
  virtual void AddSetRenderTargets(IRenderSurface* target, int32_t x, int32_t y, int32_t width, int32_t height,
                                   IRenderSurface* depthBuffer, uintptr_t ignored, uint32_t passMask,
                                   float sortValue) = 0;
  virtual void DrawScreenQuad(const Matrix* matrix, RenderTexture* texture, const void* vertices, uint32_t count,
                              uint32_t flags, float sortValue) = 0;
  virtual void DrawIndexed(DrawParams* params, uint32_t firstIndex, uint32_t count, float sortValue) = 0;
  // Indices are 16 bits wide, so an index reaches vertex 65535 at most, although vertexCount
  // itself can be larger.
  virtual void DrawVertices(DrawParams* params, const void* vertices, const VertexDecl* decl, uint32_t vertexCount,
                            const uint16_t* indices, uint32_t primitiveCount, float sortValue) = 0;
  virtual void DrawScreenQuadBuffers(const Matrix* matrix, RenderTexture* texture, RenderResource* vertexBuffer,
                                     uint32_t firstVertex, RenderResource* indexBuffer, uint32_t count, uint32_t flags,
                                     float sortValue) = 0;
  // Has exactly the parameters of DrawWithMatrixB, so exchanging the two names still compiles.
  virtual void DrawWithMatrixA(const Matrix* matrix, Material* material, const void* vertices, uint32_t count,
                               uint32_t flags, float sortValue, const MaterialParamBlock* params,
                               uint32_t passMask) = 0;
  virtual void DrawWithMatrixB(const Matrix* matrix, Material* material, const void* vertices, uint32_t count,
                               uint32_t flags, float sortValue, const MaterialParamBlock* params,
                               uint32_t passMask) = 0;
  virtual void AddFogVolume(const FogVolume* volume, float weight) = 0;
  // The count is in lines, not in points.
  virtual void DrawLines(const Matrix* matrix, const void* points, uint32_t lineCount, uint32_t flags,
                         float sortValue) = 0;
  // Bit n of the mask stands for pass n: 0x7 offers the drawable to passes 0, 1 and 2.
  virtual void AddDrawable(IRenderDrawable* drawable, uint32_t passMask) = 0;
  virtual void SetBrightness(float brightness) = 0;
  virtual void Unused1() {}

  // Render state.
  virtual RenderStateBlock* SetSceneTargets(IRenderSurface* colorTarget, IRenderSurface* depthTarget,
                                            uint32_t flags) = 0;
  // The block returned is writable and belongs to the device. Values left in it between scenes
  // carry over into scenes created later, which copy it.
  virtual RenderStateBlock* GetRenderState() = 0;
  // No count is passed, so the caller must supply the full set of coefficients the back end reads.
  virtual void SetAmbientSH(const Vector4* coefficients) = 0;
  virtual void SetViewSubmission(bool enable, const void* array, uint32_t count, uintptr_t wordA, uintptr_t wordB,
                                 uint32_t limit, uint32_t mirrorFlags) = 0;
  virtual void Unused2() {}
  virtual void SetLodBias(float bias) = 0;
  virtual float GetLodBias() const = 0;
  virtual void SetGlobalFloatB(float value) = 0;
  virtual float GetGlobalFloatB() const = 0;
  virtual CapturedModel* CreateCapturedModel() = 0;
  virtual void SetFogOverride(float start, float end, float red, float green, float blue, uint32_t enabled) = 0;
  virtual void SetShadowCascades(uint32_t count, const float* distances) = 0;
  // The state block has sixteen vector registers, so firstRegister + count must not exceed 16:
  // starting at register 14 leaves room for two vectors.
  virtual void SetStateVectors(uint32_t firstRegister, uint32_t count, const Vector4* vectors) = 0;
  // A register is a Vector4, so component runs from 0 to 3.
  virtual void SetStateVectorComponent(uint32_t reg, uint32_t component, float value) = 0;
  // No count is passed; the state block holds three fixed vectors, so the array needs three.
  virtual RenderStateBlock* SetStateVectorsFixed(const Vector4* vectors) = 0;
  // The block has eight words, index 0 to 7. They are pointer-sized because passes may publish
  // platform textures through them.
  virtual void SetStateWord(uint32_t index, uintptr_t word) = 0;

  // Memory.
  virtual void* AllocAligned(uint32_t size, uint32_t alignment, const char* name) = 0;
  virtual void FreeAligned(void* pointer) = 0;
  // The interface has no call that frees this memory; FreeAligned is the counterpart of
  // AllocAligned.
  virtual void* AllocFrame(uint32_t size, uint32_t tag) = 0;

  // Objects of the back end.
  virtual Material* CreateMaterial() = 0;
  virtual RenderResource* CreateTexture() = 0;
  virtual RenderResource* CreateProceduralTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                                                  uint32_t flags) = 0;
  virtual ShaderLibrary* CreateShaderLib(uint32_t size) = 0;
  virtual RenderResource* CreateRenderModel(const void* data) = 0;
  virtual uintptr_t Constant2(uintptr_t) { return 0; }
  // The second of two steps: CreateRenderModel first makes the model from its data, and instances
  // are then made from that resource. Terrain below follows the same scheme.
  virtual RenderModelInstance* CreateRenderModelInstance(RenderResource* model) = 0;
  virtual IRenderTerrain* CreateRenderTerrain(const void* data) = 0;
  virtual IRenderTerrainInstance* CreateRenderTerrainInstance(IRenderTerrain* terrain) = 0;
  virtual RenderResource* CreateRenderImage(const void* data) = 0;
  virtual RenderResource* CreateWaterSurface(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) = 0;
  /// The light resource of a light record of `size` bytes (its 32-bit words may point only
  /// inside it).
  virtual LightResource* CreateLightResource(const void* data, uint32_t size) = 0;
  // No size comes with the data, unlike in CreateLightResource, so the caller must hand over a
  // complete record.
  virtual IRenderLight* CreateRenderLight(const void* lightData) = 0;
  virtual RenderResource* CreateMatrixState() = 0;
  // The size in bytes is count times stride: 1000 vertices of 32 bytes take 32000.
  virtual RenderResource* CreateVertexBuffer(uint32_t count, uint32_t stride, uint32_t flags) = 0;
  virtual RenderResource* CreateIndexBuffer(uint32_t count, uint32_t flags) = 0;
  // Flags come before format here and in CreateDepthBuffer, but after it in
  // CreateProceduralTexture. Both are uint32_t, so a swapped pair compiles without complaint.
  virtual IRenderSurface* CreateRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) = 0;
  virtual IRenderSurface* CreateDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) = 0;
  virtual uintptr_t Constant3() { return 0; }
  virtual void GetWindowSize(int32_t* width, int32_t* height) const = 0;
  virtual uintptr_t Constant4(uintptr_t, uintptr_t) { return 0; }
  virtual bool Constant5(uintptr_t, uintptr_t) { return false; }
  // Untyped because the back ends use different platform interfaces; the caller must cast to the
  // one that matches the running render mode.
  virtual void* GetPlatformDevice() = 0;
  /// Executes the passes of the mask over a scene's lists; the mask of passes executed.
  virtual uint32_t ExecuteRenderPasses(PassDrawableLists* lists, uint32_t passMask, float sortValue) = 0;
};

}  // namespace zyn
