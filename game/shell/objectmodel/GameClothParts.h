#pragma once
// The cloth of game objects: the cloth component's parts over the instance's own components
// (its current model's cloth entry and bone table, its transform's matrices, its drawable,
// markers and object flags), and the creation of an instance's cloth from its object data,
// which refuses, with a logged reason, cloth whose data or model entry is broken.
//
//   zyn::InstallGameClothParts();                      // start-up, with the other instance steps
//   zyn::CreateInstanceCloth(*instance, clothData);    // birth, from the component block

namespace zyn {

class Instance;
struct ClothData;

/// Installs the game's cloth parts for good.
void InstallGameClothParts();

/// Creates the instance's cloth component from the object's cloth data and its current
/// model's cloth entry, once both are found inside the object's section and pass their
/// checks; otherwise logs why the cloth is refused and creates nothing.
void CreateInstanceCloth(Instance& instance, const ClothData* data);

}  // namespace zyn
