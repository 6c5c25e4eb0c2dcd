#pragma once
// The skinning jobs of large skeletons: the skinning submission builds a record in frame
// memory and queues it here; a job worker fills the draw parameters' skinning palette from
// the record's matrices; the draw waits for the jobs before it draws.
//
//   zyn::QueueSkinningRecordJob(*record);   // the device's job queue
//   zyn::WaitForSkinningJobs();             // before drawing a skinned drawable
//
// The record is handed to the job as a pointer-sized parameter; the job reads only the
// record and touches only its draw parameters.

namespace zyn {

struct SkinningRecord;

/// Queues the palette job of the record (runs at once without job workers).
void QueueSkinningRecordJob(SkinningRecord& record);
/// Waits for every queued skinning job; nothing when none is queued.
void WaitForSkinningJobs();

}  // namespace zyn
