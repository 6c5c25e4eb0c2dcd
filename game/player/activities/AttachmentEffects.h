#pragma once
// Entry 46's attachment effects: entering the state stops every attachment effect running on
// her and starts the ones entry 99 names, by index of her object effect data (one index, or a
// list {u16 count, indices}). Her limb locks are put back as the state found them: entering
// keeps the limb-lock properties (entries 96-98 and their bytes), and leaving releases the
// locks entry 99 names, then sets the kept properties again through the controller.
//
//   records: {46, nullptr, nullptr, &AttachmentEffects_Exit, nullptr, &AttachmentEffects_PreEnter, nullptr}

namespace zyn {

class StateControl;

void AttachmentEffects_PreEnter(StateControl* ctx);  // 46 PreEnter
void AttachmentEffects_Exit(StateControl* ctx);      // 46 Exit

}  // namespace zyn
