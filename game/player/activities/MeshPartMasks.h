#pragma once
// The mesh part masks of entries 326 and 327: while such a state runs, the parts of her state
// control's show mask are shown and those of its hide mask hidden (327 also shows the two
// parts of the reduced mesh); leaving shows the hide mask's parts again and hides the show
// mask's. Entering takes both masks from her object data into the state control's work area,
// so leaving turns round what entering applied. Her mesh component keeps hidden groups, so
// showing clears a group's bit there; the second low word, which the mesh ORs in, is cleared
// so the first alone decides.
//
//   records: {327, &MeshParts_Show327, nullptr, &MeshParts_Exit, &MeshParts_Show327, ...}

#include <cstdint>

namespace zyn {

class StateControl;

void MeshParts_Enter326(StateControl* ctx);  // 326 Enter
void MeshParts_Show327(StateControl* ctx);   // 327 Enter and Update
void MeshParts_Exit(StateControl* ctx);      // 326 and 327 Exit

}  // namespace zyn
