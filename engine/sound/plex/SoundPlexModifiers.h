#pragma once
// Modifier nodes: each sits over one subtree and shapes it.
//   assignment - instance limits, random volume, pitch, delay and lifetime, 3D and speaker properties
//   envelope   - drives parameters along curves, with a sustain loop and a release
//   reaction   - a gate that starts its subtree while controllers over variables allow it
//   effect     - a kit effect unit in the owner's mix group
//   oscillator - a kit tone generator for a duration

#include <vector>

#include "engine/sound/SoundParams.h"
#include "engine/sound/plex/SoundPlex.h"
#include "platform/sound/SoundKit.h"

namespace zyn {

class SoundContext;

class SoundPlexAssignment final : public SoundPlexSingleChild {
 public:
  SoundPlexAssignment(SoundAssignmentBlock* block, const SoundParams* params, const SoundProperties* props,
                      SoundOwner* owner);
  ~SoundPlexAssignment() override;

  SoundPlex* Update(float dt) override;
  void OnParameterChanged(const void* address, bool structural) override;
  void Stop(int32_t reason) override;
  const SoundParams& OwnParams() const { return ownParams_; }
  const SoundProperties& OwnProps() const { return ownProps_; }

 private:
  // False when the node is done.
  bool Initialise();
  // Copies the block's properties; true when the first fill culls the sound.
  bool Fill(bool first);
  void JoinList(SoundInstanceList* list);
  void LeaveList();

  SoundAssignmentBlock* block_;
  SoundParams ownParams_ = kDefaultSoundParams;
  SoundProperties ownProps_;
  SoundContext* context_ = nullptr;
  SoundInstanceList* list_ = nullptr;  // the list this instance is counted in
  SoundPlexAssignment* next_ = nullptr;  // next younger instance while linked
  bool linked_ = false;
  float lifetime_ = 0.0f;
  bool initialised_ = false;
  int32_t deferredStop_ = -1;
};

class SoundPlexEnvelope final : public SoundPlexSingleChild {
 public:
  SoundPlexEnvelope(SoundEnvelopeBlock* block, const SoundParams* params, const SoundProperties* props,
                    SoundOwner* owner, int32_t resourceId);
  ~SoundPlexEnvelope() override;

  SoundPlex* Update(float dt) override;
  void OnParameterChanged(const void* address, bool structural) override;
  void Stop(int32_t reason) override;
  const SoundParams& OwnParams() const { return ownParams_; }

 private:
  struct Cursor {
    uint32_t point = 0;
    float* parameter = nullptr;  // null: the curve drives nothing
    float target = 0.0f;
    float remaining = 0.0f;
    bool running = false;
  };
  const SoundEnvelopeCurve* Curve(uint32_t index) const;
  void NextSegment(uint32_t index);

  SoundEnvelopeBlock* block_;
  SoundParams ownParams_ = kDefaultSoundParams;
  SoundContext* context_ = nullptr;
  std::vector<Cursor> cursors_;
  bool noRelease_ = true;
};

class SoundPlexReaction final : public SoundPlexSingleChild {
 public:
  SoundPlexReaction(const SoundReactionBlock* block, const SoundParams* params, const SoundProperties* props,
                    SoundOwner* owner, int32_t resourceId);
  ~SoundPlexReaction() override;

  SoundPlex* Update(float dt) override;
  void Stop(int32_t reason) override;
  const SoundParams& OwnParams() const { return ownParams_; }

 private:
  // Evaluates the enabled controllers into the parameters; the stop reason asked for, or -1.
  int32_t Evaluate();

  const SoundReactionBlock* block_;
  SoundParams ownParams_ = kDefaultSoundParams;
  SoundContext* context_ = nullptr;
};

class SoundPlexEffect final : public SoundPlexSingleChild {
 public:
  SoundPlexEffect(const SoundEffectNodeBlock* block, const SoundParams* params, const SoundProperties* props,
                  SoundOwner* owner, int32_t resourceId);
  ~SoundPlexEffect() override;

  SoundPlex* Update(float dt) override;
  void OnParameterChanged(const void* address, bool structural) override;
  void Stop(int32_t reason) override;
  int32_t EffectId() const { return effectId_; }

 private:
  void RemoveEffect();

  const SoundEffectNodeBlock* block_;
  int32_t effectId_ = 0;
};

class SoundPlexOscillator final : public SoundPlex {
 public:
  SoundPlexOscillator(const SoundOscillatorBlock* block, const SoundParams* params, const SoundProperties* props,
                      SoundOwner* owner, int32_t resourceId);
  ~SoundPlexOscillator() override;

  SoundPlex* Update(float dt) override;
  void Stop(int32_t reason) override;

 private:
  const SoundOscillatorBlock* block_;
  KitDsp* unit_ = nullptr;
  KitDspConnection* connection_ = nullptr;
  KitChannel channel_;
  float remaining_;
};

/// Oscillators alive now.
uint32_t LiveSoundOscillators();
/// (value - low) / (high - low) clamped to [0, 1]; equal ends step at high (0 below, 1 at or above).
float SoundControllerRamp(float value, float low, float high);
/// The controller curve at x: linear between points; no points passes x through.
float SoundControllerCurve(const SoundCurvePoint* points, uint32_t count, float x);

}  // namespace zyn
