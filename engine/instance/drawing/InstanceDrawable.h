#pragma once
// The drawable of a game object: the render model instances of all of its object's models,
// the fade and distance LOD, the hidden mesh groups, the parameter vectors and overlays it
// is drawn with, and a pending-update list that keeps the scene entity in step.
//
//   zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*crate);   // linked for sync
//   drawable->Hide();                       // visibility pending
//   drawable->PushOverlay(0.5f, passes, 0, 0, false, true);   // position 2
//   zyn::SyncPendingDrawables();            // the scene takes the pending ones
//
// Game thread only; the skinning job of a large skeleton reads only its record.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/drawing/Drawable.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

struct IntroRecord;
class Instance;
class MeshComponent;

/// One overlay: drawn again over the model with its tint, value and passes.
struct DrawableOverlay {
  bool active = false;
  Vector4 tint = {};
  float value = 0.0f;
  uint32_t passMask = 0;
  uint32_t hiddenLow = 0;
  uint32_t hiddenHigh = 0;
  bool keepMasks = false;
};

/// One material layer drawn over the model: its material, value word, two further words,
/// whether it is on, and the parameter vector the renderer gives its shader.
struct DrawableMaterialLayer {
  uint32_t material = 0;
  uint32_t value = 0;
  uint32_t firstWord = 0;
  uint32_t secondWord = 0;
  bool on = false;
  Vector4 params = {};
};

/// The highlight a marked instance is drawn with: its colour word and a second word.
struct DrawableHighlight {
  uint32_t colour = 0;
  uint32_t second = 0;
};

/// Kinds that draw otherwise (a monitor draws with last frame's matrix) override the draw.
class InstanceDrawable : public IDrawable, public ISavableComponent {
 public:
  /// Bits of `flags`.
  static constexpr uint8_t kDrawnCounted = 0x01;
  static constexpr uint8_t kDrawn = 0x02;
  static constexpr uint8_t kHidden = 0x04;
  static constexpr uint8_t kDrawingDisabled = 0x08;
  static constexpr uint8_t kFromInstance = 0x10;
  static constexpr uint8_t kLargeSkeleton = 0x20;
  /// Bit of the placement's introFlags: its instance fades by distance.
  static constexpr uint8_t kIntroDistanceFade = 0x40;
  /// Bit of `showRequests`: ShowAndMarkEffect has shown it.
  static constexpr uint8_t kShownAsEffect = 0x08;
  /// Bit of `showRequests`: a cinematic showed it for its length (ShowAndUnmark serves it).
  static constexpr uint8_t kShownForCinematic = 0x10;
  /// Bits of `pendingBits`.
  static constexpr uint8_t kPendingTransform = 0x1;
  static constexpr uint8_t kPendingAnimation = 0x2;
  static constexpr uint8_t kPendingVisibility = 0x4;
  static constexpr uint8_t kLinked = 0x8;
  /// Matrices from which a skeleton is skinned by the job workers.
  static constexpr uint32_t kLargeSkeletonMatrices = 50;
  static constexpr uint32_t kKindWord = 4;
  /// Object header bit (second word): the model is centred on the camera (and a large
  /// skeleton of it is not skinned by the job workers).
  static constexpr uint32_t kObjectCameraCentred = 0x4000;

  InstanceDrawable();
  /// Releases the models and draw params, leaves the update list, frees the overlays.
  ~InstanceDrawable() override;

  /// The drawable in the instance's slot of the table, set up from the instance; null when
  /// the slot is taken.
  static InstanceDrawable* Create(Instance& owner);
  /// The instance's drawable, or null.
  static InstanceDrawable* Of(const Instance* instance);

  /// Models from the object, fade from the placement, draw params, pending for a first sync.
  void InitFromInstance(Instance& instance);
  /// The override model, else the model of the mesh component's current model.
  RenderModelInstance* GetRenderModel() const;

  // Pending scene work.
  void MarkTransformDirty();
  void MarkAnimationDirty();
  void MarkVisibilityDirty();
  /// Clears the reasons and leaves the update list.
  void ClearPending();
  void Hide();
  void Show();
  /// Shows the drawable of an effect instance just born, at most once for the drawable's
  /// life: later calls do nothing, whatever hid it since.
  void ShowAndMarkEffect();
  /// Shows the drawable when a cinematic marked it shown, and clears the mark.
  void ShowAndUnmark();

  // Material parameters and hidden groups.
  void SetMaterialParams(bool explicitParams, uint32_t low, uint32_t high, const Vector4 blocks[4]);
  void ApplyMaterialParams();
  /// The param vector array sized to the current model's matrix count; the count.
  uint32_t ResizeParamVectors();
  /// Copies (lane mask 15) or blends lane by lane the first min(count, limit) vectors
  /// (limit 0: all).
  void SetParamVectors(const Vector4* vectors, uint32_t laneMask, uint32_t limit);
  void SetParamVectorRange(const Vector4* vectors, uint32_t laneMask, uint32_t first, uint32_t count);
  /// One vector into a range: copied, or each selected lane old x (1 - w) + new x w.
  void FillParamVectors(const Vector4& vector, uint32_t laneMask, uint32_t first, uint32_t count, float weight);
  /// Hides the groups of the new masks on the model and shows those only the old hid.
  void SetGroupMasks(RenderModelInstance& model, uint32_t low, uint32_t high);
  void UpdateLargeSkeletonFlag();
  /// Each material's three render-core pass bits from its flag byte (0x04, 0x08, 0x10 or
  /// 0x20); each model's own mask gets the bits any of its materials has.
  void UpdateMaterialPassBits();
  /// Registers the surface of a reflective instance's drawn model, with its draw parameters open.
  void RegisterReflectiveSurface(const RenderModelInstance& model);
  /// Sets (or clears) bits in every material and model mask that has all of `required`
  /// and none of `excluded`.
  void AddPassBits(uint32_t bits, uint32_t required, uint32_t excluded);
  void RemovePassBits(uint32_t bits, uint32_t required, uint32_t excluded);
  /// The current model's bone visibility mask, when the object asks for segment masks;
  /// else null.
  const uint32_t* GetSegmentMask() const;
  /// For every model with a mask: the bit of each bone with geometry, then the bits of the
  /// parents of marked bones (one ascending pass).
  void BuildSegmentMasks();
  /// A model drawn after the main one; released with the drawable when `owned`.
  void AddExtraModel(RenderModelInstance* model, bool owned);

  // Fade and LOD.
  /// The fade for LOD value x (and the fade group) as the effects, distance fade and the
  /// object flags give it; picks the LOD model when group fade applies.
  void ComputeFade(float x, float& fade, uint8_t& fadeGroup);
  /// Gives the fade to the model; true when a group fade was applied.
  bool ApplyFade(RenderModelInstance& model, float fade, uint8_t fadeGroup);
  /// Stores the mesh's current model; a change marks visibility and animation and resets.
  void SetLodModel(int32_t model);
  /// Distance fade, fade reference and origin (moved by unit `unitId`) and the outline
  /// registration from the instance's placement; nothing for null. The births call it once
  /// the placement and the unit are the instance's.
  void TakePlacement(const IntroRecord* record, uint16_t unitId);
  /// With a fade reference: the fade origin becomes the reference's point, moved by the
  /// origin of unit `unitId` when that unit is loaded and has one (StreamComponent::kNoUnit:
  /// the point alone). Nothing without a fade reference.
  void UpdateFadeOrigin(uint16_t unitId);

  // Overlays (positions 1-based, 1 = the base entry).
  int32_t PushOverlay(float value, uint32_t passMask, uint32_t low, uint32_t high, bool keepMasks, bool push);
  int32_t SetOverlay(float value, uint32_t passMask, uint32_t low, uint32_t high, int32_t position);
  int32_t SetBaseOverlay(float value, uint32_t passMask, uint32_t low, uint32_t high);
  void PopOverlay(int32_t position);
  void RemoveOverlay(int32_t position);
  /// The entry at a position (null beyond the list) and the number of entries.
  const DrawableOverlay* OverlayAt(int32_t position) const;
  uint32_t OverlayCount() const;

  // Material layers (drawing them is the renderer's).
  /// The first material layer.
  static constexpr int32_t kFirstLayer = -1;
  /// Sets a layer's material, value and two words and switches it on: `index` kFirstLayer
  /// (or 0) names the first layer, created with the list when the drawable has none; an
  /// index past the list's end appends one layer. Refreshes the drawable.
  void SetLayer(uint32_t material, uint32_t value, uint32_t firstWord, uint32_t secondWord, int32_t index);
  /// kFirstLayer switches the first layer off and keeps it in the list; another index
  /// removes that layer (nothing past the end). Refreshes the drawable.
  void ClearLayer(int32_t index);
  /// Writes the first layer's parameter vector and returns it; null (nothing written) when
  /// the drawable has no layer list.
  const Vector4* SetFirstLayerParams(float x, float y, float z, float w);
  /// The layer at an index (null past the end) and the number of layers.
  const DrawableMaterialLayer* LayerAt(uint32_t index) const;
  uint32_t LayerCount() const { return materialLayers_ != nullptr ? static_cast<uint32_t>(materialLayers_->size()) : 0; }

  /// Appends an extra pass entry of the device's current frame.
  void AddFrameExtra(uint32_t entry);

  /// Sets the two colour words of the highlight record; nothing without one.
  void SetHighlightColour(uint32_t colour, uint32_t second) {
    if (highlight != nullptr) *highlight = {colour, second};
  }
  /// The highlight record of a drawable that can be highlighted; null for none.
  std::unique_ptr<DrawableHighlight> highlight;

  // IDrawable.
  void Release() override {}
  void GetBoundingVolume(BoundingVolume& out) override;
  uint32_t GetDrawFlags() override;
  uint32_t GetKind() override { return kKindWord; }
  uint32_t GetLightMask() override;
  /// The first model's mesh range and its materials' flags; false without a first model or
  /// when the range is unbounded at both ends.
  bool GetModelRangeInfo(ModelRangeInfo& out) override;
  /// The device's list draw, with this frame's extra entries after the caller's.
  void DrawList(const DrawListCall& call, const uint32_t* entries, uint32_t count) override;
  void ShiftOrigin(const Vector3& offset) override;
  bool SubmitSkinning(const Matrix& world, const DrawFrame& frame) override;
  void Draw(const Matrix& world, const DrawFrame& frame) override;
  /// The current model's and the extra models' geometry.
  void Capture(CapturedModel* model, const Matrix& world) override;
  bool GetFocusPosition(Vector3& out) override;
  /// The bounding sphere around the instance's origin; false when a box must be computed.
  bool GetBoundingSphere(float& radius) const;
  /// The box around the drawable, in world axes relative to the instance's position: the
  /// skeleton's bone spheres (objects with kObjectSkeletonBounds), a static object's proxy,
  /// collision or bone boxes (kObjectStaticBounds), else the model's own box. A box that
  /// nothing fills is the instance's position alone.
  void ComputeBounds(Vector3& minimum, Vector3& maximum) const;

  /// Draws counted this frame, and the frame start's reset.
  static uint32_t CountedDraws() { return countedDraws_; }
  static void ResetCountedDraws() { countedDraws_ = 0; }

  /// The flags byte alone.
  void SaveState(StateWriter& writer) override;
  void LoadState(StateReader& reader) override;

  Instance* owner = nullptr;
  std::unique_ptr<RenderModelInstance*[]> models;
  uint32_t modelCount = 0;
  /// Extra models: {word (non-zero: released with the drawable), model}.
  struct ExtraModel {
    uint32_t word;
    RenderModelInstance* model;
  };
  static constexpr uint32_t kMaxExtraModels = 8;
  ExtraModel extraModels[kMaxExtraModels] = {};
  uint32_t extraModelCount = 0;
  IMatrixState* drawParams = nullptr;
  uint16_t paramVectorCount = 0;
  uint8_t singleMatrix = 1;
  std::unique_ptr<Vector4[]> paramVectors;
  uint32_t frameWord = 0;
  int32_t cinematicValue = 0;  ///< the value a cinematic gives its actor's drawable each frame
  RenderModelInstance* overrideModel = nullptr;
  uint8_t explicitParams = 0;
  uint8_t outlineRegistration = 0;
  uint8_t distanceFade = 0;
  uint8_t overlayNotify = 0;
  uint32_t explicitLow = 0;
  uint32_t explicitHigh = 0;
  Vector4 materialBlocks[4];
  const void* fadeReference = nullptr;
  Vector3 fadeOrigin = {};
  float fadeStart = 0.0f;
  float fadeLength = 0.0f;
  std::unique_ptr<uint32_t[]> frameExtras;  ///< [0] the frame index, then the entries
  uint32_t frameExtraCount = 0;
  uint32_t frameExtraCapacity = 0;
  SkinningRecord* skinningRecord = nullptr;
  float currentFade = 1.0f;
  uint32_t groupLow = 0;
  uint32_t groupHigh = 0;
  uint32_t lastFadeFlag = 0;
  uint8_t stencilSet = 0;
  uint8_t needsReset = 1;
  uint8_t flags = kFromInstance;
  /// Show requests already served: kShownAsEffect.
  uint8_t showRequests = 0;
  uint8_t pendingBits = 0;
  int32_t pendingCount = 0;
  InstanceDrawable* next = nullptr;
  InstanceDrawable* prev = nullptr;

 private:
  struct OverlayNode {
    OverlayNode* next;
    OverlayNode* prev;
    DrawableOverlay payload;
  };
  OverlayNode* EnsureOverlays();
  OverlayNode* NodeAt(int32_t position) const;
  void NotifyOverlays(uint32_t set, uint32_t clear);
  void AddPending(uint8_t bit, int32_t countChange);
  void Link();
  void Unlink();
  void BindMatrices(const Matrix& world, bool previousWanted);
  void ChangePassBits(uint32_t bits, uint32_t required, uint32_t excluded, bool set);
  void GiveStencil(RenderModelInstance& model);
  void DrawExtraModels(float fade, uint8_t fadeGroup, uint32_t low, uint32_t high, bool highlight);

  OverlayNode* overlaySentinel_ = nullptr;
  /// Null until the first SetLayer: a drawable without a layer list takes no parameters.
  std::unique_ptr<std::vector<DrawableMaterialLayer>> materialLayers_;
  static uint32_t countedDraws_;
};

/// The table of drawables ("DrawableArray").
ComponentTable<InstanceDrawable>& DrawableTable();
/// The drawables waiting for the scene: newest at the head, taken from the tail.
InstanceDrawable* PendingDrawablesTail();
/// Draws counted this frame (flags bit 0x01).
uint32_t GetCountedDrawCount();
/// The frame start: clears the drawn bits of every drawable and the counter.
void BeginDrawableFrame();

}  // namespace zyn
