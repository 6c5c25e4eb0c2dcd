#pragma once
// What the extras screens ask of the game, answered from the global UI information (the
// galleries' rows, the character rows' unit parts and the publisher's video table), the
// current profile (its unlock test and extras view counters), the raw mouse, the input mode and
// the loaded units' placement markers (a gallery character stands at its marker with its
// animation started over). A model-view camera value is the character instance's unique id,
// by which the camera's handlers find it.
//
//   zyn::InstallGameExtrasServices();   // in InitGame, beside the other UI services

namespace zyn {

class UiExtrasServices;

/// The game's answers (a test puts them in force for a scope).
UiExtrasServices& GetGameExtrasServices();
/// Installs them in the extras screens' slot.
void InstallGameExtrasServices();

}  // namespace zyn
