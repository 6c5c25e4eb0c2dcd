#pragma once
// Leaf nodes that make noise. A wave plays one sample of a wave section through a voice,
// under a context that joins its mix-table entry's parameters; it refuses to start while its
// entry is muted or another entry plays exclusively (unless its own entry is the exclusive one).

#include "engine/sound/plex/SoundPlex.h"

namespace zyn {

class SoundContext;
class SoundVoice;
struct SoundMixEntry;

class SoundPlexWave final : public SoundPlex {
 public:
  SoundPlexWave(const SoundWaveBlock* block, const SoundParams* params, const SoundProperties* props,
                SoundOwner* owner, int32_t resourceId);
  ~SoundPlexWave() override;

  SoundPlex* Update(float dt) override;
  void Stop(int32_t reason) override;
  SoundVoice* Voice() const { return voice_; }
  SoundContext* Context() const { return context_; }

 private:
  void ReleaseVoice();

  SoundContext* context_ = nullptr;
  SoundVoice* voice_ = nullptr;
  const SoundMixEntry* entry_ = nullptr;
};

/// The mix-table entry of a property block (its own, else the default entry); null when the
/// table has none.
const SoundMixEntry* SoundGateEntry(const SoundProperties* props);
/// True when the entry's sounds may not start (muted, or another entry is exclusive).
bool SoundGateRefuses(const SoundMixEntry* entry);
/// A wave, stream or multiplex context's property block joins the propagation registry with
/// the active listener (nothing while the registry is off).
void JoinSoundPropagation(const SoundContext* context);
/// Such a context leaves the registry and is destroyed; null does nothing.
void DestroyLeafContext(SoundContext* context);

}  // namespace zyn
