/*
 * Replaces the render-model factory with one whose products draw nothing and append a text line
 * for each creation, state change, draw and release. The factory copies the current script into
 * each model it makes, so queries are answered from that copy, while mutating calls are written to
 * the log. Models and matrix states hold a reference to the factory's log and write to it from
 * their destructors, so they must be destroyed before the factory. Because they share one log, a
 * test can check the order of calls across objects.
 */
#pragma once
// A recording render core for drawables of level geometry: model instances and matrix states
// that log what they are asked into one shared log, with a scriptable mesh box, range and
// kind word per created model, for the fake's lifetime.
//
//   ::test::RecordingRenderModels models;       // factory in force
//   models.next.kindWord = -1;                  // the next model created
//   zyn::RMIDrawableBase drawable(resource);
//   EXPECT_EQ(models.log.back(), "model draw 1");

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/world/drawing/RenderModelObjects.h"

namespace test {

class RecordingRenderModels final : public zyn::RenderModelFactory {
 public:
  /// What the next model instance made answers.
  struct ModelScript {
    // Returned by GetMeshBox; the two corners are written to the caller even when this is false.
    bool hasBox = false;
    zyn::Vector3 minimum = {};
    zyn::Vector3 maximum = {};
    float range[2] = {};
    int32_t kindWord = 0;
    int matrixCount = 1;
  };

  // The script is copied here and not reset, so later edits to it affect only models created
  // afterwards, and an unchanged script serves several models. The resource pointer is stored
  // without being read, so a test may pass any address.
  std::unique_ptr<zyn::PlacedModelInstance> CreateModelInstance(const void* resource) override {
    resources.push_back(resource);
    log.push_back("create model");
    return std::make_unique<Model>(next, log);
  }
  std::unique_ptr<zyn::RenderMatrixState> CreateMatrixState() override {
    log.push_back("create state");
    return std::make_unique<State>(log);
  }

  ModelScript next;
  std::vector<const void*> resources;
  std::vector<std::string> log;

 private:
  class State final : public zyn::RenderMatrixState {
   public:
    explicit State(std::vector<std::string>& log) : log_(log) {}
    ~State() override { log_.push_back("state released"); }
    // True only between SetMatrices and the next Reset; Commit leaves it unchanged.
    bool IsValid() const override { return valid_; }
    void Reset() override {
      valid_ = false;
      log_.push_back("state reset");
    }
    // Reads the first matrix whatever the count, so the pointer must refer to at least one. A
    // single matrix with x scale 2 and x translation 5 logs "state set 1 2.000000 5.000000".
    void SetMatrices(const zyn::Matrix* matrices, int count) override {
      valid_ = true;
      // The first matrix's x scale and x translation.
      log_.push_back("state set " + std::to_string(count) + " " + std::to_string(matrices[0].m[0][0]) + " " +
                     std::to_string(matrices[0].m[3][0]));
    }
    void Commit() override { log_.push_back("state commit"); }
    void SetSlotVector(int slot, const zyn::Vector4&) override { log_.push_back("state vector " + std::to_string(slot)); }

   private:
    std::vector<std::string>& log_;
    bool valid_ = false;
  };

  class Model final : public zyn::PlacedModelInstance {
   public:
    Model(const ModelScript& script, std::vector<std::string>& log) : script_(script), log_(log) {}
    ~Model() override { log_.push_back("model released"); }
    bool GetMeshBox(zyn::Vector3& minimum, zyn::Vector3& maximum) const override {
      minimum = script_.minimum;
      maximum = script_.maximum;
      return script_.hasBox;
    }
    void GetRange(float range[2]) const override {
      range[0] = script_.range[0];
      range[1] = script_.range[1];
    }
    int32_t GetKindWord() const override { return script_.kindWord; }
    // std::to_string prints floats with six decimals, so a fade of 0.5 logs "model draw 0.500000".
    void Draw(zyn::RenderMatrixState&, float fade) override { log_.push_back("model draw " + std::to_string(fade)); }
    void DrawWithMode(uint32_t mode, zyn::RenderMatrixState&) override {
      log_.push_back("model mode draw " + std::to_string(mode));
    }
    int GetMatrixCount() const override { return script_.matrixCount; }
    void SetFade(float fade) override { log_.push_back("model fade " + std::to_string(fade)); }
    void SetGroupSwitch(uint32_t mask, uint32_t value) override {
      log_.push_back("model groups " + std::to_string(mask) + " " + std::to_string(value));
    }
    void SetScaleOffset(float scale, float offset) override {
      log_.push_back("model scale " + std::to_string(scale) + " " + std::to_string(offset));
    }
    void SwapMaterial(uint32_t key, uint32_t replacement) override {
      log_.push_back("model swap " + std::to_string(key) + " " + std::to_string(replacement));
    }
    // Only the first texture and the pass reach the log; a change in the other inputs leaves the
    // line the same.
    void SetShaderInputs(const uint32_t (&textures)[4], const float*, const float (&)[4], uint32_t pass) override {
      log_.push_back("model inputs " + std::to_string(textures[0]) + " " + std::to_string(pass));
    }
    uint32_t GetPassMask() const override { return passMask_; }
    void SetPassMask(uint32_t mask) override {
      passMask_ = mask;
      log_.push_back("model pass mask " + std::to_string(mask));
    }
    zyn::Vector4 GetHighlightVector() const override { return highlight_; }
    void SetHighlightVector(const zyn::Vector4& value) override {
      highlight_ = value;
      log_.push_back("model highlight " + std::to_string(value.x));
    }
    void SetOverlayValue(float value) override { log_.push_back("model overlay " + std::to_string(value)); }

   private:
    ModelScript script_;
    std::vector<std::string>& log_;
    // Starts with bits 0 to 2 set, until SetPassMask replaces the whole word.
    uint32_t passMask_ = 7;
    zyn::Vector4 highlight_ = {};
  };

  // Declared last so that it is initialised after the script, resource list and log, and destroyed
  // before them.
  zyn::ScopedService<zyn::RenderModelFactory> use_{zyn::RenderModelFactorySlot(), *this};
};

}  // namespace test
