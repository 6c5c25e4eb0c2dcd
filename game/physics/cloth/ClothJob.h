#pragma once
// The cloth piece job (kind JobClothSimulate): simulates one piece and rebuilds its
// orientations on the job's own copies of the piece's particles, edges, colliders and edge
// definitions (on the running thread's stack), then copies the results back. Between submit
// and the chain's wait only the job touches the piece's arrays.
//
//   zyn::SubmitClothPieceJob(&chain, &piece, &pieceDef, cache);
//   chain.WaitAll();

#include <cstdint>

#include "engine/core/jobs/JobChain.h"
#include "game/physics/cloth/ClothPiece.h"

namespace zyn {

/// Bytes of stack scratch the job of this piece asks for.
uint32_t ClothJobScratchSize(const ClothPiece& piece);

/// Hands the piece's job to the chain; piece, definition and cache must outlive it.
void SubmitClothPieceJob(JobChain* chain, ClothPiece* piece, const ClothPieceDef* def,
                         const ClothOrientationCache* cache);

/// The job's work on the running thread (the chain runs it; exposed for the single-thread path).
void RunClothPieceJob(ClothPiece* piece, const ClothPieceDef& def, const ClothOrientationCache* cache, void* scratch);

}  // namespace zyn
