/*
 * Stands in for the four services that instance drawables render through and keeps what they were
 * asked in public lists and counters. DrawableStage owns the fakes and installs them in their
 * slots. The device creates and owns the models, matrix states and skinning records it hands out,
 * so raw pointers to them stay good until the device goes. Releasing a model or matrix state only
 * marks it, which lets a test inspect it afterwards. The scene gives out opaque handles and logs
 * what is done to them, with one list per kind of operation.
 */
#pragma once
// Recording stand-ins for the render side of instance drawables: model instances whose
// matrix count is their model record's bone count, draw parameters, a device with a
// scriptable view, frame and skinning records, a scene that keeps its entities' updates,
// and effects with a scriptable fade and held instance that record outline registrations.
//
//   ::test::DrawableStage stage;               // all four in force for its lifetime
//   stage.device.lodFactor = 2.0f;

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/objects/ObjectSectionData.h"

namespace test {

class FakeMatrixState final : public zyn::IMatrixState {
 public:
  void SetMatrixCount(uint32_t count) override { matrixCount = count; }
  void BindMatrices(const zyn::Matrix* current, const zyn::Matrix*, uint32_t count) override {
    bound = current;
    boundCount = count;
    // Copied because the caller may overwrite or free its matrices after the call, leaving bound
    // good for address comparison only. A pointer that is not null must have at least one matrix
    // behind it, whatever the count.
    if (current != nullptr) boundFirst = *current;
  }
  void SetParamVectors(const zyn::Vector4* given, uint32_t count) override {
    // The full count is kept even when fewer vectors are stored: six given vectors leave
    // vectorCount at 6 and the first four in the array.
    vectorCount = count;
    for (uint32_t i = 0; i < count && i < kKeptVectors; ++i) vectors[i] = given[i];
  }
  void SetVector(uint32_t index, const zyn::Vector4& value) override {
    // The count grows to cover the index and does not shrink here: index 2 on a fresh state gives
    // 3, and index 0 after that leaves it at 3.
    vectorCount = std::max(vectorCount, index + 1);
    if (index < kKeptVectors) vectors[index] = value;
  }
  void CopySkinningPalette() override { ++paletteCopies; }
  // Stays false even after Finish; look at the finishes counter to see whether a state was
  // completed.
  bool IsFilled() const override { return false; }
  void Finish() override { ++finishes; }
  // Only marks the state, since the device that made it owns the memory.
  void Release() override { released = true; }
  uint32_t matrixCount = 0;
  const zyn::Matrix* bound = nullptr;
  zyn::Matrix boundFirst = {};  ///< a copy of the first bound matrix
  uint32_t boundCount = 0;
  uint32_t vectorCount = 0;
  static constexpr uint32_t kKeptVectors = 4;
  zyn::Vector4 vectors[kKeptVectors] = {};  ///< the first parameter vectors given
  int paletteCopies = 0;
  int finishes = 0;
  bool released = false;
};

class FakeRenderModel final : public zyn::RenderModelInstance {
 public:
  explicit FakeRenderModel(uint32_t matrices) : matrices_(matrices) {}
  uint32_t MatrixCount() const override { return matrices_; }
  int32_t KindWord() const override { return kind; }
  uint32_t MeshFlags() const override { return 0; }
  void MeshRange(float& nearRange, float& farRange) const override {
    nearRange = range[0];
    farRange = range[1];
  }
  void SetFade(float fade, int32_t group) override { fades.push_back({fade, group}); }
  // Two logs, not a current state: hiding group 3 and then showing it leaves 3 in both lists, and
  // the order between the lists is not kept.
  void SetGroupHidden(uint32_t group, bool hidden) override { (hidden ? hiddenGroups : shownGroups).push_back(group); }
  void SetParamVector(uint32_t index, const zyn::Vector4& value) override {
    // Writes past the fourth vector are dropped, and reads there give a zero vector, so a caller
    // using higher indices does not see its values again.
    if (index < 4) vectors[index] = value;
  }
  zyn::Vector4 GetParamVector(uint32_t index) const override { return index < 4 ? vectors[index] : zyn::Vector4{}; }
  uint32_t GetPassMask() const override { return passMask; }
  void SetPassMask(uint32_t mask) override { passMask = mask; }
  void SetOverlayValue(float value) override { overlayValue = value; }
  // Counts the call and leaves the pass mask, overlay value and vectors as they were, so a test
  // can still see what was set before the reset.
  void ResetState() override { ++resets; }
  void Advance() override {}
  // The count comes from materialFlags alone and the accessors below do not check their index, so
  // a test must give materialPasses at least as many entries.
  uint32_t MaterialCount() const override { return static_cast<uint32_t>(materialFlags.size()); }
  uint8_t MaterialFlags(uint32_t material) const override { return materialFlags[material]; }
  uint32_t MaterialPassWord(uint32_t material) const override { return materialPasses[material]; }
  void SetMaterialPassWord(uint32_t material, uint32_t word) override { materialPasses[material] = word; }
  void SetHighlight(bool on) override { highlight = on; }
  void SetCameraCentred(bool on) override { cameraCentred = on; }
  void SetStencil(const zyn::StencilState* state) override {
    // A null state is logged as a default one to keep one entry per call; stencilSet tells whether
    // the latest call set a state or cleared it.
    stencils.push_back(state != nullptr ? *state : zyn::StencilState{});
    stencilSet = state != nullptr;
  }
  bool WantsAlternativeStencil() const override { return alternativeStencil; }
  // Takes the values as they stand at this moment, so changes made between two draws show up as
  // different entries. Of the vectors, only the x of vector 1 is kept.
  void Draw(zyn::IMatrixState&, float) override { draws.push_back({passMask, overlayValue, vectors[1].x}); }
  void Release() override { released = true; }
  void Capture(zyn::CapturedModel* model, const zyn::Matrix&) override { captures.push_back(model); }

  struct Fade {
    float fade;
    int32_t group;
  };
  struct DrawCall {
    uint32_t passMask;
    float overlayValue;
    float tintX;
  };
  int32_t kind = 0;
  float range[2] = {0.0f, 0.0f};
  std::vector<Fade> fades;
  std::vector<uint32_t> hiddenGroups;
  std::vector<uint32_t> shownGroups;
  zyn::Vector4 vectors[4] = {};
  // A draw made before any SetPassMask is recorded with 0xF.
  uint32_t passMask = 0xF;
  float overlayValue = 0.0f;
  int resets = 0;
  std::vector<DrawCall> draws;
  std::vector<uint8_t> materialFlags;
  std::vector<uint32_t> materialPasses;
  bool highlight = false;
  bool cameraCentred = false;
  std::vector<zyn::StencilState> stencils;
  bool stencilSet = false;
  bool alternativeStencil = false;
  bool released = false;
  std::vector<zyn::CapturedModel*> captures;

 private:
  uint32_t matrices_;
};

class FakeDrawableDevice final : public zyn::DrawableRenderDevice {
 public:
  zyn::RenderModelInstance* CreateRenderModelInstance(const zyn::ObjectModel& model) override {
    // Held through unique_ptr so that the pointers handed out survive the vector's growth; models
    // stored by value would move.
    models.push_back(std::make_unique<FakeRenderModel>(model.boneCount));
    return models.back().get();
  }
  /// A one-matrix model for every resource id but 0; the ids asked for are kept.
  zyn::RenderModelInstance* CreateRenderModelInstanceOfResource(uint32_t resourceId) override {
    // Logged before the check for 0, so a request for id 0 shows up here although it yields no
    // model.
    resourcesAsked.push_back(resourceId);
    if (resourceId == 0) return nullptr;
    models.push_back(std::make_unique<FakeRenderModel>(1));
    return models.back().get();
  }
  zyn::IMatrixState* CreateMatrixState() override {
    params.push_back(std::make_unique<FakeMatrixState>());
    return params.back().get();
  }
  uint32_t CurrentFrameIndex() override { return frame; }
  float ViewLodFactor() override { return lodFactor; }
  zyn::Vector3 CameraPosition() override { return camera; }
  // A plain product, so expected distances are easy to work out: 50 with a factor of 2 gives 100.
  float ScaleLodDistance(float distance, float factor) override { return distance * factor; }
  // One distinct bit per index, above the low four that a fake model's mask starts with: 0 gives
  // 0x100 and 3 gives 0x800. An index past 23 shifts the bit out and gives 0.
  uint32_t MaterialPassBit(uint32_t which) override { return 0x100u << which; }
  bool IsHighlightModeActive() override { return highlightMode; }
  bool HidesPlayerHairGroupsLow() override { return hairLow; }
  zyn::StencilState PackStencil(uint32_t comparison, uint32_t passOperation, uint32_t reference) override {
    // The three inputs are stored side by side and not merged, so a test can read each one back
    // from the state a model received.
    return {{comparison, passOperation, reference}};
  }
  zyn::SkinningRecord* AllocateSkinningRecord() override {
    records.push_back(std::make_unique<zyn::SkinningRecord>());
    return records.back().get();
  }
  // No job is run. The pointer refers to the record owned above, so a test sees whatever is
  // written to it after queuing too.
  void QueueSkinningJob(zyn::SkinningRecord& record) override { queued.push_back(&record); }
  void DrawList(const zyn::DrawListCall& call, const uint32_t* entries, uint32_t count) override {
    // The entries are copied, since the caller may reuse its array for the next list; of the call
    // itself only the pass is kept.
    listDraws.push_back({call.pass, std::vector<uint32_t>(entries, entries + count)});
  }

  // Does not advance by itself; a test changes it to begin another frame.
  uint32_t frame = 0;
  bool highlightMode = false;
  bool hairLow = false;
  float lodFactor = 1.0f;
  zyn::Vector3 camera = {};
  std::vector<std::unique_ptr<FakeRenderModel>> models;
  std::vector<uint32_t> resourcesAsked;
  std::vector<std::unique_ptr<FakeMatrixState>> params;
  std::vector<std::unique_ptr<zyn::SkinningRecord>> records;
  std::vector<zyn::SkinningRecord*> queued;
  struct ListDraw {
    uint32_t pass;
    std::vector<uint32_t> entries;
  };
  std::vector<ListDraw> listDraws;
};

class RecordingScene final : public zyn::DrawableScene {
 public:
  zyn::SceneEntity* CreateEntity(zyn::Instance& instance, zyn::InstanceDrawable&) override {
    created.push_back(&instance);
    // Handles follow the order of creation: the first entity is Entity(0), the second Entity(1).
    // Releasing one does not free its index for reuse.
    return Entity(created.size() - 1);
  }
  void ReleaseEntity(zyn::SceneEntity* entity) override { released.push_back(entity); }
  void UpdateEntity(zyn::SceneEntity* entity, const zyn::DrawableSceneUpdate& update) override {
    updates.push_back({entity, update});
  }
  void SetEntityFlags(zyn::SceneEntity* entity, uint32_t set, uint32_t clear) override {
    flagChanges.push_back({entity, set, clear});
  }
  void MoveEntityToCellGroup(zyn::SceneEntity* entity, void* cellGroup) override { moves.push_back({entity, cellGroup}); }
  // Shares a list with the moves to a given cell group, so the order among both sorts of move is
  // kept.
  void MoveEntityToGlobalCellGroup(zyn::SceneEntity* entity) override { moves.push_back({entity, nullptr}); }

  /// The handle of entity i: an address of this scene's own, never followed.
  zyn::SceneEntity* Entity(size_t i) { return reinterpret_cast<zyn::SceneEntity*>(&entities[i]); }

  struct Update {
    zyn::SceneEntity* entity;
    zyn::DrawableSceneUpdate update;
  };
  struct FlagChange {
    zyn::SceneEntity* entity;
    uint32_t set;
    uint32_t clear;
  };
  // Only the addresses matter, as distinct handle values. There are 64, so a test must not create
  // more entities than that in one scene.
  int entities[64] = {};
  std::vector<zyn::Instance*> created;
  std::vector<zyn::SceneEntity*> released;
  std::vector<Update> updates;
  std::vector<FlagChange> flagChanges;
  struct Move {
    zyn::SceneEntity* entity;
    void* cellGroup;  ///< null: the global cell group
  };
  std::vector<Move> moves;
};

class FakeEffects final : public zyn::DrawableEffects {
 public:
  // Reports a fade for each instance asked about, by default 0 in group 0; the instance itself
  // does not affect the answer.
  bool FindFade(zyn::Instance&, float& value, uint8_t& group) override {
    value = fade;
    group = fadeGroup;
    return true;
  }
  bool ForcesDraw(zyn::Instance&) override { return forcesDraw; }
  float fade = 0.0f;
  uint8_t fadeGroup = 0;
  bool forcesDraw = false;
};

class FakeHighlights final : public zyn::DrawableHighlights {
 public:
  bool IsHighlightedPlayerPart(zyn::Instance&) override { return highlightedPlayer; }
  // Compares addresses. With held left null no instance matches, since a reference has no null
  // address.
  bool IsHeldByFirstLocalPlayer(zyn::Instance& instance) override { return &instance == held; }
  void RegisterOutline(const zyn::IntroRecord& record, zyn::RenderModelInstance* model,
                       zyn::SceneEntity* entity) override {
    // Keeps the record's address and not its contents, so the record must still exist when a test
    // reads through the outline.
    outlines.push_back({&record, model, entity});
  }
  struct Outline {
    const zyn::IntroRecord* record;
    zyn::RenderModelInstance* model;
    zyn::SceneEntity* entity;
  };
  std::vector<Outline> outlines;
  zyn::Instance* held = nullptr;
  bool highlightedPlayer = false;
};

/// The stand-ins in force for the stage's lifetime.
struct DrawableStage {
  FakeDrawableDevice device;
  RecordingScene scene;
  FakeEffects effects;
  FakeHighlights highlights;
  // The service members follow the fakes because members are destroyed in reverse order: each slot
  // is given up before the fake behind it goes.
  zyn::ScopedService<zyn::DrawableRenderDevice> useDevice{zyn::DrawableRenderDeviceSlot(), device};
  zyn::ScopedService<zyn::DrawableScene> useScene{zyn::DrawableSceneSlot(), scene};
  zyn::ScopedService<zyn::DrawableEffects> useEffects{zyn::DrawableEffectsSlot(), effects};
  zyn::ScopedService<zyn::DrawableHighlights> useHighlights{zyn::DrawableHighlightsSlot(), highlights};
};

}  // namespace test
