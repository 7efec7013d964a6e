#pragma once
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "puzzle/BallHolder.h"
#include "puzzle/DisableBall.h"
#include "puzzle/GameManager.h"
#include "puzzle/MapMultipliersHolder.h"
#include "puzzle/Multiplier.h"
#include "puzzle/RoboArmController.h"
#include "scenes/BuildPuzzle.h"
#include "scenes/RunBuild.h"
#include "scenes/RunContentLoader.h"

// The puzzle board alone, raised into place, built from the shipped content (optionally
// edited) with a fixed seed: no run controller, so the bucket counts but never ends a puzzle.
struct BoardFixture {
  static constexpr float kDt = 1.0f / 60.0f;

  std::unique_ptr<dh::Engine> engine;
  std::shared_ptr<RunBuild> build = std::make_shared<RunBuild>();

  explicit BoardFixture(unsigned seed = 1, int balls = 300, void (*edit)(RunContent&) = nullptr) {
    dh::Log::SetQuiet(true);
    dh::Input::Reset();
    dh::Random::InitState(seed);
    dh::Haptics::ClearRecords();
    auto content =
        std::make_shared<RunContent>(RunContentLoader::Load(RunContentLoader::DefaultDirectory()));
    if (edit) edit(*content);
    build->content = content;
    engine = std::make_unique<dh::Engine>();
    std::shared_ptr<RunBuild> b = build;
    engine->Scenes().Register(1, "board", [b, balls](dh::SceneBuild& sb) {
      sb.AddSlice([b](dh::Scene& s) { scenebuild::BuildPuzzleBoard(s, *b); });
      sb.AddSlice([b, balls](dh::Scene& s) { scenebuild::BuildPuzzleBalls(s, *b, balls); });
    });
    engine->Scenes().LoadScene(1);
    Board().GetTransform().SetLocalPosition({0.0f, Content().boardOrigin.y, 10.0f});
    Frames(1);
  }
  ~BoardFixture() {
    engine.reset();
    dh::Log::SetQuiet(false);
  }

  const PuzzleContent& Content() const { return build->content->puzzle; }
  GameManager& Gm() { return *build->puzzle; }
  RoboArmController& Arm() { return *build->arm; }
  DisableBall& Bucket() { return *build->bucket; }
  dh::SceneObject& Board() { return *build->board; }
  void Frames(int n) { engine->RunFrames(n, kDt); }

  // Only layout `i` on, its gates the manager's, their memories clean.
  void UseLayout(std::size_t i) {
    for (MapMultipliersHolder* m : Gm().AllMaps) m->GetObject().SetActive(false);
    MapMultipliersHolder& map = *Gm().AllMaps[i];
    map.GetObject().SetActive(true);
    Gm().AllMultipliers = map.AllMapMultipliers;
    Gm().ResetMultipliers();
  }

  // A ball dropped as the arm drops it, at board-local x under the nozzle.
  BallHolder& Drop(float localX) {
    BallHolder& ball = *Gm().GetPooledBall();
    ball.ResetMe();
    Gm().ActiveBalls.push_back(&ball);
    const PuzzleContent& c = Content();
    ball.GetTransform().SetPosition(
        {c.boardOrigin.x + localX, c.boardOrigin.y + c.arm.showY - 0.9f, 0.0f});
    ball.GetObject().SetActive(true);
    ball.AddDownForce();
    return ball;
  }

  // A press and release anywhere on the screen, as a finger or the mouse gives it.
  void Tap() {
    dh::Input::PointerDown({540.0f, 960.0f});
    Frames(1);
    dh::Input::PointerUp({540.0f, 960.0f});
    Frames(1);
  }

  int ActiveBalls() {
    int n = 0;
    for (BallHolder* b : Gm().Balls) n += b->GetObject().ActiveSelf() ? 1 : 0;
    return n;
  }
};
