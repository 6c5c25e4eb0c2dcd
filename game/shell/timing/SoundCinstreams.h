#pragma once
// The world's cinematic streams as the sound layer plays them: each is a cinematic stream of
// the sound layer's cinematic folder, started when the world plays it, ready once its data
// flows and its handler is ready, finished once it has stopped. Installed with the game's
// sound services.
//
//   zyn::InstallSoundCinstreams();
//   uint32_t id = zyn::CreateCinstream("intro_cut", unitId);   // a sound-layer stream behind it
//   zyn::MultiplexStreamImpl* stream = zyn::FindSoundCinstream(id);

#include <cstdint>

namespace zyn {

class MultiplexStreamImpl;

void InstallSoundCinstreams();
/// The sound layer's stream behind the open cinematic stream with the id, or null (no such
/// stream open, or one the sound layer did not open).
MultiplexStreamImpl* FindSoundCinstream(uint32_t id);

}  // namespace zyn
