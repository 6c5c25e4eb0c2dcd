#pragma once
// The turning activities of controller 0 (entries 107-123) and the attached-markup facings
// (116-118): each Enter sets the turn up with its label, each Update turns through the gate of
// PlayerTurn, and entry 123 dispatches to them by the turn mode of entry 353.
//
//   records: {110, &Turn_MoveDir_Enter, nullptr, nullptr, &Turn_MoveDir_Update, ...}

namespace zyn {

class StateControl;

void Turn_Relative_Enter(StateControl* ctx);             // 107
void Turn_Relative_Update(StateControl* ctx);
void Turn_DesiredDir_Enter(StateControl* ctx);           // 108
void Turn_DesiredDir_Continue(StateControl* ctx);
void Turn_DesiredDir_Update(StateControl* ctx);
void Turn_DesiredDirOrNone_Enter(StateControl* ctx);     // 109
void Turn_DesiredDirOrNone_Continue(StateControl* ctx);
void Turn_DesiredDirOrNone_Update(StateControl* ctx);
void Turn_MoveDir_Enter(StateControl* ctx);              // 110
void Turn_MoveDir_Update(StateControl* ctx);
void Turn_JumpDir_Enter(StateControl* ctx);              // 111
void Turn_JumpDir_Update(StateControl* ctx);
void Turn_JumpDir_Exit(StateControl* ctx);
void Turn_TargetDir_Enter(StateControl* ctx);            // 112
void Turn_TargetDir_Update(StateControl* ctx);
void Turn_TargetDir_Exit(StateControl* ctx);             // 112, 113
void Turn_MeleeTargetDir_Enter(StateControl* ctx);       // 113
void Turn_MeleeTargetDir_Update(StateControl* ctx);
void Turn_CameraDir_Enter(StateControl* ctx);            // 114
void Turn_CameraDir_Update(StateControl* ctx);
void Turn_TargetMarkup_Enter(StateControl* ctx);         // 115
void Turn_TargetMarkup_Update(StateControl* ctx);
void AttachedMarkup_Normal_Enter(StateControl* ctx);     // 116
void AttachedMarkup_Normal_Update(StateControl* ctx);
void AttachedMarkup_Ortho_Enter(StateControl* ctx);      // 117 (Enter and Continue)
void AttachedMarkup_Ortho_Update(StateControl* ctx);
void AttachedMarkup_Parallel_Enter(StateControl* ctx);   // 118
void AttachedMarkup_Parallel_Update(StateControl* ctx);
void Turn_Downhill_Enter(StateControl* ctx);             // 119
void Turn_Downhill_Update(StateControl* ctx);
void Turn_FaceWall_Enter(StateControl* ctx);             // 120
void Turn_FaceWall_Update(StateControl* ctx);
void Turn_TargetDirIfTarget_Enter(StateControl* ctx);    // 121
void Turn_TargetDirIfTarget_Update(StateControl* ctx);
void Turn_TargetDirIfTarget_Exit(StateControl* ctx);
void Turn_180_Enter(StateControl* ctx);                  // 122
void Turn_ByMode_Enter(StateControl* ctx);               // 123
void Turn_ByMode_Continue(StateControl* ctx);
void Turn_ByMode_Update(StateControl* ctx);
void Turn_ByMode_Exit(StateControl* ctx);

}  // namespace zyn
