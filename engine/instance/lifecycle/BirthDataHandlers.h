#pragma once
// The birth data handlers: a placement's birth parameter record starts with a kind word, and
// the kind selects the handler that applies the record's remaining words to the new
// instance. The game's notifier registers the game's handlers; kind 16 (the model's birth
// data) is registered before the program's entry.
//
//   zyn::RegisterBirthDataHandler(1036, &zyn::ApplyModelBirthData);
//   zyn::RunBirthDataHandler(*instance, record);      // birth: the first match of the kind

#include <cstdint>

namespace zyn {

class Instance;

/// Applies the words after the record's kind word to the instance.
using BirthDataHandler = void (*)(Instance& instance, const void* data);

/// Entries the table holds.
inline constexpr uint32_t kBirthDataHandlerCapacity = 32;
/// The kind of the model's birth data, registered by the engine itself.
inline constexpr uint32_t kModelBirthDataKind = 16;

/// Appends {kind, handler}. A kind already present keeps its first handler (the first match
/// wins, so a later one could never run); false when the table is full or the kind present.
bool RegisterBirthDataHandler(uint32_t kind, BirthDataHandler handler);
/// The first handler registered for the kind, or null.
BirthDataHandler FindBirthDataHandler(uint32_t kind);
/// Runs the handler of the record's kind on the words after it; nothing for a null record
/// or an unknown kind.
void RunBirthDataHandler(Instance& instance, const void* record);
/// The model's birth data {float a, float b, model index byte} (MeshComponent.cpp): a
/// model index other than 0 within the object's models becomes the mesh's model; a and b,
/// when not 0, become the transform's two parameters (truncated toward zero).
void ApplyModelBirthData(Instance& instance, const void* data);

}  // namespace zyn
