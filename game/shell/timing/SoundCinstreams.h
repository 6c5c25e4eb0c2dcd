#pragma once
// The world's cinematic streams as the sound layer plays them: each is a cinematic stream of
// the sound layer's cinematic folder, started when the world plays it, ready once its data
// flows and its handler is ready, finished once it has stopped. Installed with the game's
// sound services.
//
//   zyn::InstallSoundCinstreams();
//   uint32_t id = zyn::CreateCinstream("intro_cut", unitId);   // a sound-layer stream behind it

namespace zyn {

void InstallSoundCinstreams();

}  // namespace zyn
