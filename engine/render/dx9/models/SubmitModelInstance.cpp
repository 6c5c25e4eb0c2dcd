/*
 * Converts one instance submission into drawables in the frame arena and files them with the scene
 * and the shadow lights. Run checks the submission, works out the facts shared by the whole
 * instance and walks the mesh buffers whose fade factor is above zero. For each of these,
 * SubmitBuffer refreshes the groups' material instances, gathers passes and sort facts, and has
 * PlanModelRuns split the groups into runs. Make then builds one drawable per run and Add places
 * it. Drawables keep pointers to the instance, its material instances and the matrix state, so all
 * of these must last until the frame is drawn.
 */
#include "engine/render/dx9/models/SubmitModelInstance.h"

#include <vector>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/device/PCMatrixState.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCModelDrawable.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/materials/PCMaterialPassState.h"
#include "engine/render/dx9/models/PCModelSubmission.h"
#include "engine/render/dx9/models/PCRenderModelInstance.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/scene/TransformPointByMatrix.h"

namespace zyn {

namespace {

/// Blend words: bit 0 turns blending on.
constexpr uint32_t kBlendWordBlends = 0x1;
/// Depth-sorted placement in every function set: how translucent drawables sort.
constexpr uint16_t kSortedInEveryFunctionSet = 0xFFFF;
/// The full-passes kind of a drawable that is not merged.
constexpr uint8_t kFullPassesKind = 1;
constexpr uint8_t kSimplePassesKind = 0;

/// The view depth of a mesh-space point placed by `world`.
float ViewDepthOf(const float* point, const Matrix& world, const Matrix& view) {
  // A w of 1 makes the world matrix's translation count. A point at the origin, moved by (0, 0, 5)
  // and seen through an identity view, has depth 5.
  const Vector4 placed = TransformPointByMatrix(world, {point[0], point[1], point[2], 1.0f});
  return TransformPointByMatrix(view, placed).z;
}

// The opaque word 0x07010010 has bit 0 clear and gives false.
bool Blends(uint32_t blendWord) { return (blendWord & kBlendWordBlends) != 0; }

/// The common merge test, with the instance's own two-sided flag and stencil override.
bool CanMerge(const PCMaterial& material, const GroupRecord& record, const MaterialInstance& instance) {
  // A merged run draws with the material instance of its first group, so a group whose instance
  // carries settings of its own has to stay out.
  return material.IsOpaqueForGroup(record.textures) && (instance.flags & kMaterialInstanceTwoSided) == 0 &&
         instance.stencilOverride == nullptr;
}

// The sentinel is a marker and not a real texture object, so it has to become null before
// SetTexture receives it.
RenderResource* TextureOf(RenderTexture* texture) {
  return texture == NullTextureSentinel() ? nullptr : reinterpret_cast<RenderResource*>(texture);
}

/// Brings the group's material instance to its current record: material, five textures and
/// the group value as its opacity. Null when the record's material is not this device's.
PCMaterial* RefreshMaterialInstance(MaterialInstance& instance, const GroupRecord& record) {
  // A null record material also gives null here. Textures and opacity are still written in that
  // case, and the caller skips the group on the null result.
  auto* material = dynamic_cast<PCMaterial*>(record.material);
  instance.material = material;
  for (uint32_t t = 0; t < GroupTextureSet::kTextureCount; ++t) instance.SetTexture(t, TextureOf(record.textures.textures[t]));
  instance.opacity = record.textures.value;
  return material;
}

/// One submission's shared facts and its drawable making.
class ModelSubmitter {
 public:
  // Holds references only, so the instance and the submission must outlive the submitter.
  ModelSubmitter(PCRenderModelInstance& instance, const ModelSubmission& submission)
      : instance_(instance),
        submission_(submission),
        model_(*instance.GetRenderModel()),
        device_(*instance.GetRenderDevice()),
        lights_(device_.GetLightManager()) {}

  uint32_t Run();

 private:
  // What Make needs to know about a group beyond the run plan. Entries are indexed from the
  // buffer's first group, not from the mesh's.
  struct GroupFacts {
    float opacity = 0.0f;  ///< the material instance's times the fade
    float fade = 0.0f;
    float sortDepth = 0.0f;
    float sortOffset = 0.0f;
    bool blended = false;
  };

  bool Hidden(uint32_t meshFlags) const;
  uint32_t InstancePasses() const;
  void SubmitBuffer(uint32_t buffer, uint32_t firstGroup, float fade);
  void Make(uint32_t buffer, const ModelRun& run);
  const LightSet* DrawablesLightSet();
  void Add(PCModelDrawable* drawable, uint32_t passes, uint32_t cascadeMask);

  PCRenderModelInstance& instance_;
  const ModelSubmission& submission_;
  PCRenderModel& model_;
  PCRenderDevice& device_;
  PCLightManager& lights_;
  uint32_t passMask_ = 0;
  bool alternateView_ = false;
  bool nearLayer_ = false;
  bool sortByGroupCentre_ = false;
  // Set when the world matrix has a negative 3x3 determinant, as a scale of (-1, 1, 1) gives. Such
  // a transform reverses triangle winding, so the drawables ask for it to be swapped.
  bool mirrored_ = false;
  float instanceDepth_ = 0.0f;
  const Matrix* world_ = nullptr;
  // Separate from lightSet_ because null is a possible result too; without this flag a null set
  // would be looked up again for each drawable.
  bool lightSetInterned_ = false;
  const LightSet* lightSet_ = nullptr;
  // Scratch arrays refilled for each buffer; keeping them as members lets their storage be reused
  // within the submission.
  std::vector<ModelRunGroup> runGroups_;
  std::vector<GroupFacts> facts_;
  std::vector<ModelRun> runs_;
  uint32_t bufferFirstGroup_ = 0;
  uint32_t made_ = 0;
};

bool ModelSubmitter::Hidden(uint32_t meshFlags) const {
  // A mesh with flag 0x1000 alone is hidden when alternateView_ is set and shown otherwise; with
  // both flags it is hidden in either kind of view.
  return (meshFlags & (alternateView_ ? kMeshHiddenInAlternateViews : kMeshHiddenInNormalViews)) != 0;
}

uint32_t ModelSubmitter::InstancePasses() const {
  // A submission with its own lights is given the passes of an instance without full passes,
  // whatever the instance's setting.
  return device_.GetModelPassMasks().InstancePasses(instance_.GetPassMask(),
                                                    instance_.HasFullPasses() && !submission_.ownLights);
}

uint32_t ModelSubmitter::Run() {
  CommonScene* scene = submission_.scene;
  PCMatrixState* matrices = submission_.matrices;
  // These tests come before stamping and allocation. The code below dereferences the mesh header,
  // the scene and matrix 0 without testing them again.
  if (submission_.opacity <= 0.0f || !device_.IsInFrame() || device_.IsFrameSkipped() || !model_.IsUsable() ||
      scene == nullptr || matrices == nullptr || matrices->GetCount() == 0 || matrices->GetMatrices() == nullptr) {
    return 0;
  }
  const MeshHeader& header = *model_.GetMeshHeader();
  alternateView_ = (scene->GetFlags() & kModelAlternateViewFlag) != 0;
  if (Hidden(header.flags)) return 0;
  passMask_ = InstancePasses();
  if (passMask_ == 0) return 0;
  instance_.Stamp(device_.GetFrameIndex());

  world_ = &matrices->GetMatrices()[0];
  nearLayer_ = (header.flags & kModelMeshNearLayer) != 0;
  sortByGroupCentre_ = (header.flags & MeshHeader::kSortByGroupCentre) != 0;
  mirrored_ = MatrixDeterminant3x3(*world_) < 0.0f;
  // The depth of the bounding sphere's centre serves every group, unless the mesh asks to sort by
  // group centre.
  instanceDepth_ = ViewDepthOf(header.sphereCentre, *world_, *scene->GetViewMatrix()) + header.sortOffset;

  // Fade factors: 0 the instance's opacity, k entry k of the fade table.
  const uint32_t fades = model_.GetFadeTable() != nullptr ? header.fadeCount : 0;
  // One more float than the fade table has entries: a table of 3 takes 4 floats, with the weights
  // written from fade[1] on.
  auto* fade = static_cast<float*>(TakeArenaBytes(*device_.GetFrameArena(), (fades + 1) * sizeof(float)));
  if (fade == nullptr) return 0;
  fade[0] = submission_.opacity;
  if (fades != 0) {
    Matrix worldView;
    MatrixMultiply(&worldView, *scene->GetViewMatrix(), *world_);
    const ModelParamBlock* params = instance_.GetParams();
    device_.ComputeLodWeights(fade + 1, model_.GetFadeTable(), fades, worldView, 1.0f,
                              params != nullptr ? params->paramA : 1.0f, params != nullptr ? params->paramB : 0.0f,
                              submission_.opacity);
  }

  uint32_t group = 0;
  for (uint32_t b = 0; b < model_.GetBufferCount(); ++b) {
    const MeshBuffer& buffer = model_.GetBuffers()[b];
    // An index past the table gives 0 and drops the buffer. Without a fade table, index 0 still
    // draws at the instance's opacity while index 2 draws nothing.
    const float factor = buffer.fadeIndex <= fades ? fade[buffer.fadeIndex] : 0.0f;
    if (factor > 0.0f) SubmitBuffer(b, group, factor);
    // Advanced for skipped buffers as well, since groups are numbered across the whole mesh: after
    // a buffer of 4 groups the next one starts at group 4, drawn or not.
    group += buffer.groupCount;
  }
  device_.CountModelDrawables(made_);
  return made_;
}

void ModelSubmitter::SubmitBuffer(uint32_t buffer, uint32_t firstGroup, float fade) {
  const uint32_t count = model_.GetBuffers()[buffer].groupCount;
  bufferFirstGroup_ = firstGroup;
  // Both arrays are reset, so a group skipped by a continue below holds default values and nothing
  // left from the previous buffer.
  runGroups_.assign(count, ModelRunGroup{});
  facts_.assign(count, GroupFacts{});
  const ModelInstanceInput instanceInput{passMask_, instance_.HasFullPasses()};
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t g = firstGroup + i;
    const GroupRecord* record = instance_.GetGroupRecord(g);
    const GroupState* state = instance_.GetGroupState(g);
    MaterialInstance* materialInstance = instance_.GetMaterialInstance(g);
    if (record == nullptr || state == nullptr || materialInstance == nullptr) continue;
    const PCMaterial* material = RefreshMaterialInstance(*materialInstance, *record);
    if (material == nullptr) continue;
    const PrimitiveGroup& group = model_.GetGroups()[g];
    const ModelDrawState drawState = ModelDrawStateOf(*state);
    GroupFacts& facts = facts_[i];
    facts.fade = fade;
    // A group value of 0.5 under a fade of 0.5 gives 0.25. This product picks the material's
    // passes and decides whether the group is fading.
    facts.opacity = materialInstance->opacity * fade;
    facts.sortOffset = drawState.sortOffset;
    const bool fading = facts.opacity < 1.0f;
    ModelGroupInput input;
    input.materialPasses = material->GetPassMaskFor(facts.opacity);
    input.opacity = facts.opacity;
    input.hidden = (group.flags & (alternateView_ ? kGroupHiddenInAlternateViews : kGroupHiddenInNormalViews)) != 0 ||
                   (state->flags & GroupState::kHidden) != 0;
    // An opaque material at opacity 0.4 counts as blending only if its fade blend word has bit 0
    // set; at opacity 1 that word is ignored.
    input.blends = Blends(material->GetBlendState()) || (fading && Blends(material->GetFadeBlendWord()));
    input.state = &drawState;
    ModelRunGroup& run = runGroups_[i];
    run.passes = ModelGroupPasses(input, instanceInput);
    // With 0 no pass of the group may be merged, so it gets a drawable of its own.
    run.batchable = CanMerge(*material, *record, *materialInstance) ? kModelBatchablePasses : 0;
    run.cascadeMask = drawState.cascadeMask;
    // Tests the material's whole blend word and ignores the fade. A fading opaque material can
    // therefore have input.blends set and still be unblended here, which keeps it out of the
    // depth-sorted placement in Make.
    facts.blended = material->GetBlendState() != kModelOpaqueBlendWord;
    facts.sortDepth = sortByGroupCentre_ && run.passes != 0
                          ? ViewDepthOf(group.centre, *world_, *submission_.scene->GetViewMatrix()) +
                                model_.GetMeshHeader()->sortOffset
                          : instanceDepth_;
  }
  // Two slots per group, because a group can be in a merged run for its batchable passes and in a
  // run of its own for the rest. PlanModelRuns is given no capacity, so the room must exist
  // beforehand: 5 groups get 10 slots.
  runs_.resize(2 * static_cast<size_t>(count));
  const uint32_t made = PlanModelRuns(runGroups_.data(), count, runs_.data());
  for (uint32_t r = 0; r < made; ++r) {
    ModelRun run = runs_[r];
    // The plan counts groups from the start of the buffer. A run at 2 in a buffer that begins at
    // group 4 becomes 6, and Make subtracts bufferFirstGroup_ to find its facts again.
    run.first += firstGroup;
    Make(buffer, run);
  }
}

const LightSet* ModelSubmitter::DrawablesLightSet() {
  if (lightSetInterned_) return lightSet_;
  lightSetInterned_ = true;
  // Own lights win even when there are none of them: the view's lights are not used as a
  // substitute. With neither own lights nor a current view the set stays null.
  if (submission_.ownLights) {
    lightSet_ = lights_.InternLightSet(submission_.lights, submission_.lightCount, 0, 0);
  } else if (const PCLightViewRecord* view = lights_.GetCurrentView()) {
    lightSet_ = lights_.InternLightSet(view->lights, view->lightCount, 0, 0);
  }
  return lightSet_;
}

void ModelSubmitter::Make(uint32_t buffer, const ModelRun& run) {
  auto* drawable = MakeInArena<PCModelDrawable>(*device_.GetFrameArena());
  // Only this run is lost; later runs are still tried, and made_ counts just the drawables that
  // were built.
  if (drawable == nullptr) return;
  const PCPrimitiveGroup* groups = model_.GetDrawGroups() + run.first;
  // The first group's facts stand for the whole run, including its fade and sort depth.
  const GroupFacts& facts = facts_[run.first - bufferFirstGroup_];
  drawable->type = static_cast<uint16_t>(device_.GetDrawableTypes().model);
  drawable->kind = run.merged ? PCModelDrawable::kMergedKind
                              : (instance_.HasFullPasses() ? kFullPassesKind : kSimplePassesKind);
  // A merged run can span groups with different tags, so it carries 0.
  drawable->groupTag = run.merged ? 0 : groups->tag;
  drawable->drawFlags = (model_.GetGroups()[run.first].flags & kGroupDrawableFlag) != 0 ? kModelDrawableGroupFlag : 0;
  drawable->modelInstance = &instance_;
  drawable->world = world_;
  const ModelParamBlock* params = instance_.GetParams();
  drawable->instanceConstants = params != nullptr ? params->vectors : nullptr;
  drawable->mesh = model_.GetDrawMesh(buffer);
  drawable->firstGroup = groups;
  drawable->material = instance_.GetMaterialInstance(run.first);
  drawable->matrixState = submission_.matrices;
  // The material draws with its instance's opacity times this factor.
  drawable->opacity = facts.fade;
  drawable->primitiveWord =
      PCModelDrawable::PrimitiveWordOf(groups, run.count, mirrored_ ? PCModelDrawable::kMirrorSwapsWinding : 0);
  drawable->device = &device_;
  drawable->TakeMaterialFlags(DrawablesLightSet(), run.merged);
  const float nearLayer = nearLayer_ ? kNearLayerSortOffset : 0.0f;
  // Only an unmerged drawable takes the group's sort offset: depth 30 with offset 2 sorts at 32,
  // while a merged run at that depth sorts at 30.
  if (run.merged) {
    drawable->sortValue = facts.sortDepth + nearLayer;
  } else {
    drawable->sortValue = facts.sortOffset + facts.sortDepth + nearLayer;
    if (facts.blended) drawable->maskA = drawable->maskB = kSortedInEveryFunctionSet;
  }
  ++made_;
  // The submission can only take cascades away: group mask 0x6 with submission mask 0x3 leaves
  // 0x2.
  Add(drawable, run.passes, run.cascadeMask & submission_.cascadeMask);
}

void ModelSubmitter::Add(PCModelDrawable* drawable, uint32_t passes, uint32_t cascadeMask) {
  // Into the current scene the device's way (mirroring into its first child, the view sink).
  if (submission_.scene == device_.GetCurrentScene()) {
    device_.AddDrawable(drawable, passes);
  } else {
    submission_.scene->AddDrawable(drawable, passes, false);
  }
  // Pass 7 is what makes a drawable a shadow caster. Without its bit the drawable is in the
  // scene's lists but is handed to no light.
  if ((passes & kModelPass7) == 0) return;
  if (submission_.ownLights) {
    lights_.AddToLightLists(nullptr, drawable, passes, cascadeMask, submission_.lights, submission_.lightCount);
  } else {
    lights_.AddCasterToShadowLights(drawable, cascadeMask);
  }
}

}  // namespace

uint32_t SubmitModelInstance(PCRenderModelInstance& instance, const ModelSubmission& submission) {
  return ModelSubmitter(instance, submission).Run();
}

}  // namespace zyn
