/*
 * Derives both axes from a world matrix fetched anew at each call; a second row of (0, 1, 0) gives
 * forward (0, -1, 0).
 */
#include "game/npc/locomotion/NpcBodyAxes.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"

zyn::Vector3 BodyForward(const zyn::Instance& body) {
  zyn::Matrix frame;
  body.GetWorldMatrix(frame);
  return {-frame.m[1][0], -frame.m[1][1], -frame.m[1][2], 0.0f};
}

zyn::Vector3 BodyUp(const zyn::Instance& body) {
  zyn::Matrix frame;
  body.GetWorldMatrix(frame);
  return {frame.m[2][0], frame.m[2][1], frame.m[2][2], 0.0f};
}
