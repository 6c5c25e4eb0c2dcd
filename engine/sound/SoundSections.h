#pragma once
// The sound system's entries in the loader's tables: the wave-section handler (section type 6)
// and the sound resource type (13) of design data, whose resources the sound nodes read in
// place once they have passed their check.
//
//   zyn::InstallSoundSections();    // start-up, after zyn::InitResolve

#include <cstdint>

#include "engine/resource/ResolveSection.h"

namespace zyn {

/// Design-data resource type 13: sound resources. A resource is checked once it is ready
/// (one that fails is logged and builds nothing); one about to go first stops the graphs
/// built from it, so no node reads its bytes after they are freed.
class SoundResourceType final : public ResourceTypeHandler {
 public:
  void OnLoaded(uint32_t) override {}
  void OnConstruct(uint32_t id) override;
  void OnRelease(uint32_t id) override;
};

/// Installs the wave-section handler (6) and the sound resource type (13).
void InstallSoundSections();

}  // namespace zyn
