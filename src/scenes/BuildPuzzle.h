#pragma once

namespace dh {
class Scene;
}
struct RunBuild;

// The ball-drop board of the run scene: manager, board with walls and bucket, gate layouts,
// arm, puzzle camera, and the ball pool in chunks.
namespace scenebuild {

void BuildPuzzleBoard(dh::Scene& s, RunBuild& b);
// `count` more balls of the pool (the pool's slices).
void BuildPuzzleBalls(dh::Scene& s, RunBuild& b, int count);
// Hands the board's parts to the run controller.
void WirePuzzle(RunBuild& b);

}  // namespace scenebuild
