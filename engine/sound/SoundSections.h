#pragma once
// The sound system's entries in the loader's tables: the wave-section handler (section type 6)
// and the sound resource type (13) of design data, whose resources the sound nodes read in
// place and so need no notice.
//
//   zyn::InstallSoundSections();    // start-up, after zyn::InitResolve

#include <cstdint>

#include "engine/resource/ResolveSection.h"

namespace zyn {

/// Design-data resource type 13: sound resources; nothing to do on any notice.
class SoundResourceType final : public ResourceTypeHandler {
 public:
  void OnLoaded(uint32_t) override {}
  void OnConstruct(uint32_t) override {}
  void OnRelease(uint32_t) override {}
};

/// Installs the wave-section handler (6) and the sound resource type (13).
void InstallSoundSections();

}  // namespace zyn
