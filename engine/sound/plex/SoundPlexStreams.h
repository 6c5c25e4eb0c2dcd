#pragma once
// Leaves that play streamed sound. A stream node opens a ".mul" stream of the in-game folder
// once the stream budget (8 streams, 12 channels) allows, binds its channels to its context
// and plays it; a multiplex node plays one track of a shared multiplexed stream. Both pass
// the category gate of the wave (muted or exclusive entries refuse them).

#include "engine/sound/plex/SoundPlex.h"

namespace zyn {

class MultiplexShare;
class MultiplexStreamImpl;
class SoundContext;
struct SoundMixEntry;

class SoundPlexStream final : public SoundPlex {
 public:
  SoundPlexStream(const SoundStreamBlock* block, const SoundParams* params, const SoundProperties* props,
                  SoundOwner* owner, int32_t resourceId);
  ~SoundPlexStream() override;

  SoundPlex* Update(float dt) override;
  void Stop(int32_t reason) override;
  MultiplexStreamImpl* Stream() const { return stream_; }

 private:
  /// Opens the stream once the budget allows; false when the node is done.
  bool Open();
  void Close();

  const SoundStreamBlock* block_;
  SoundContext* context_ = nullptr;
  const SoundMixEntry* entry_ = nullptr;
  MultiplexStreamImpl* stream_ = nullptr;
  bool bound_ = false;
};

class SoundPlexMultiplex final : public SoundPlex {
 public:
  SoundPlexMultiplex(const SoundMultiplexBlock* block, const SoundParams* params, const SoundProperties* props,
                     SoundOwner* owner, int32_t resourceId);
  ~SoundPlexMultiplex() override;

  SoundPlex* Update(float dt) override;
  void Stop(int32_t reason) override;
  MultiplexShare* Share() const { return share_; }

 private:
  void Detach();

  const SoundMultiplexBlock* block_;
  SoundContext* context_ = nullptr;
  const SoundMixEntry* entry_ = nullptr;
  MultiplexShare* share_ = nullptr;
};

/// The mix-table entry refuses, or a context could not be made: the node's context (null when refused).
SoundContext* CreateStreamContext(const SoundProperties* props, SoundOwner* owner, const SoundParams* params,
                                  const SoundMixEntry** entry);

}  // namespace zyn
