// The largest real puzzle, one 0.02 s frame per iteration: the shipped board (walls, the richest
// layout's pegs and gates, the bucket) with as many balls as the rules and that layout produce,
// through the engine layer (the scene built as the run scene builds it, the game's gate
// components live, one engine frame per step) and straight on Box2D with the same bodies,
// shapes and iterations. The bucket sends every ball back to the top, so the board stays as busy
// as a puzzle at its peak however many steps a run takes.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/ui/UIGroup.h"
#include "progress/SaveDataManager.h"
#include "puzzle/BallHolder.h"
#include "puzzle/DisableBall.h"
#include "puzzle/GameManager.h"
#include "puzzle/MapMultipliersHolder.h"
#include "puzzle/Multiplier.h"
#include "puzzle/RoboArmController.h"
#include "run/GameController.h"
#include "scenes/BuildPuzzle.h"
#include "scenes/RunBuild.h"
#include "scenes/RunContentLoader.h"
#include "scenes/RunScene.h"
#include "support/AllocCounter.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmupSteps = 300;
constexpr float kBallRadius = PuzzleContent::kBallRadius;

std::shared_ptr<const RunContent> Content() {
  static auto c = std::make_shared<const RunContent>(
      RunContentLoader::Load(RunContentLoader::DefaultDirectory()));
  return c;
}

// The board alone, built as the run scene builds it, raised into place, with `balls` in its
// pool.
struct Board {
  std::unique_ptr<dh::Engine> engine = std::make_unique<dh::Engine>();
  std::shared_ptr<RunBuild> b = std::make_shared<RunBuild>();

  explicit Board(int balls) {
    b->content = Content();
    std::shared_ptr<RunBuild> build = b;
    engine->Scenes().Register(1, "board", [build, balls](dh::SceneBuild& sb) {
      sb.AddSlice([build](dh::Scene& s) { scenebuild::BuildPuzzleBoard(s, *build); });
      sb.AddSlice([build, balls](dh::Scene& s) { scenebuild::BuildPuzzleBalls(s, *build, balls); });
    });
    engine->Scenes().LoadScene(1);
    b->board->GetTransform().SetLocalPosition({0.0f, Puzzle().boardOrigin.y, 10.0f});
  }
  const PuzzleContent& Puzzle() const { return b->content->puzzle; }
  GameManager& Gm() { return *b->puzzle; }
  void UseLayout(std::size_t i) {
    for (MapMultipliersHolder* m : Gm().AllMaps) m->GetObject().SetActive(false);
    Gm().AllMaps[i]->GetObject().SetActive(true);
    Gm().AllMultipliers = Gm().AllMaps[i]->AllMapMultipliers;
    Gm().ResetMultipliers();
  }
  glm::vec2 World(glm::vec2 local) const { return Puzzle().boardOrigin + local; }
  int Active() {
    int n = 0;
    for (BallHolder* ball : Gm().Balls) n += ball->GetObject().ActiveSelf() ? 1 : 0;
    return n;
  }
  void Frame() { engine->RunFrames(1, kStep); }
};

struct Largest {
  std::size_t layout = 0;
  int balls = 0;
};

// Plays the last wave's puzzle (the most balls the arm drops) on every layout from a spread of
// stopping points, as the arm drops them, and keeps the biggest ball count the bucket saw.
Largest FindLargestPuzzle() {
  const RunContent& c = *Content();
  const int dropped = std::max(5, c.gameController.WinWave) + 5;
  Largest best;
  for (std::size_t layout = 0; layout < c.puzzle.layouts.size(); ++layout) {
    for (int k = 0; k < 9; ++k) {
      dh::Random::InitState(static_cast<std::uint64_t>(k + 1));
      Board board(GameManager::kPoolSize);
      board.UseLayout(layout);
      const PuzzleContent& p = board.Puzzle();
      const float x = p.arm.minusX + (p.arm.plusX - p.arm.minusX) * float(k) / 8.0f;
      int frames = 0;
      for (int i = 0; i < dropped; ++i) {
        BallHolder* ball = board.Gm().GetPooledBall();
        ball->ResetMe();
        const glm::vec2 at = board.World({x, p.arm.showY - 0.9f});
        ball->GetTransform().SetPosition({at, 0.0f});
        ball->GetObject().SetActive(true);
        ball->AddDownForce();
        for (int f = 0; f < 5; ++f, ++frames) board.Frame();  // 0.1 s apart
      }
      while (board.Active() > 0 && frames++ < 1500) board.Frame();
      const int total = board.b->bucket->count;
      if (total > best.balls) best = {layout, total};
    }
  }
  return best;
}

const Largest& LargestPuzzle() {
  static Largest l = [] {
    dh::Log::SetQuiet(true);
    return FindLargestPuzzle();
  }();
  return l;
}

// Starting points: a grid over the board above its bucket, clear of the walls. Respawns go to
// the band under the nozzle's height, the same on both sides.
std::vector<glm::vec2> StartPoints(const PuzzleContent& p, int balls) {
  std::vector<glm::vec2> points;
  const float left = -p.halfWidth + kBallRadius * 2.0f, right = p.halfWidth - kBallRadius * 2.0f;
  const float step = 0.5f;
  const int cols = int((right - left) / step) + 1;
  for (int i = 0; i < balls; ++i)
    points.push_back({left + step * float(i % cols), p.arm.showY - 1.0f - step * float(i / cols)});
  return points;
}

glm::vec2 Respawn(const PuzzleContent& p, int ball, int times) {
  auto frac = [](float v) { return v - std::floor(v); };
  const float b = float(ball), t = float(times);
  const float span = 2.0f * (p.halfWidth - kBallRadius * 2.0f);
  return {-span * 0.5f + span * frac(b * 0.618034f + t * 0.137f),
          p.arm.showY - 2.5f + 2.0f * frac(b * 0.381966f + t * 0.71f)};
}

// --- engine layer ---

// Stands in for the bucket's swallowing: a ball that reaches it starts again at the top.
struct Recycler : dh::Component {
  const PuzzleContent* puzzle = nullptr;
  const std::vector<BallHolder*>* balls = nullptr;
  std::vector<int> respawns;
  int recycled = 0;
  void OnTriggerEnter2D(dh::Collider2D& other) override {
    BallHolder* ball = other.GetObject().Get<BallHolder>();
    if (!ball) return;
    int i = 0;
    while ((*balls)[std::size_t(i)] != ball) ++i;
    const glm::vec2 p = puzzle->boardOrigin + Respawn(*puzzle, i, ++respawns[std::size_t(i)]);
    other.GetTransform().SetPosition({p, 0.0f});
    ball->rb->SetVelocity({0.0f, 0.0f});
    ++recycled;
  }
};

struct EngineRun {
  Board board;
  Recycler* recycler = nullptr;
  explicit EngineRun(const Largest& l) : board(l.balls) {
    board.UseLayout(l.layout);
    dh::SceneObject& bucket = board.b->bucket->GetObject();
    board.b->bucket->SetEnabled(false);
    recycler = &bucket.Add<Recycler>();
    recycler->puzzle = &board.Puzzle();
    recycler->balls = &board.Gm().Balls;
    recycler->respawns.assign(std::size_t(l.balls), 0);
    const auto points = StartPoints(board.Puzzle(), l.balls);
    for (std::size_t i = 0; i < board.Gm().Balls.size(); ++i) {
      BallHolder& ball = *board.Gm().Balls[i];
      ball.ResetMe();
      ball.GetTransform().SetPosition({board.World(points[i]), 0.0f});
      ball.GetObject().SetActive(true);
    }
  }
};

// --- raw Box2D ---

struct RawRun : b2ContactListener {
  b2World world{b2Vec2(0.0f, -9.81f)};
  const PuzzleContent& p;
  std::vector<b2Body*> balls;
  std::vector<int> respawns;
  std::vector<b2Body*> entered;
  b2Fixture* bucket = nullptr;

  explicit RawRun(const Largest& l) : p(Content()->puzzle) {
    world.SetContactListener(this);
    const glm::vec2 o = p.boardOrigin;
    auto addStatic = [this](glm::vec2 at, const b2Shape& shape, bool sensor, float friction) {
      b2BodyDef bd;
      bd.position.Set(at.x, at.y);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.friction = friction;
      fd.isSensor = sensor;
      return world.CreateBody(&bd)->CreateFixture(&fd);
    };
    auto box = [&](glm::vec2 centre, glm::vec2 size, bool sensor) {
      b2PolygonShape shape;
      shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
      return addStatic(o + centre, shape, sensor, 0.4f);
    };
    const float mid = (p.top + p.bottom) * 0.5f, height = p.top - p.bottom;
    box({-(p.halfWidth + 0.25f), mid}, {0.5f, height}, false);
    box({p.halfWidth + 0.25f, mid}, {0.5f, height}, false);
    box({0.0f, p.bottom - 0.25f}, {2.0f * p.halfWidth + 1.0f, 0.5f}, false);
    bucket =
        box({0.0f, p.bottom + p.bucketHeight * 0.5f}, {2.0f * p.halfWidth, p.bucketHeight}, true);
    const PuzzleContent::Layout& layout = p.layouts[l.layout];
    for (const PuzzleContent::Gate& g : layout.gates) box(g.position, {g.width, 0.6f}, true);
    for (const PuzzleContent::Peg& peg : layout.pegs) {
      b2CircleShape shape;
      shape.m_radius = peg.radius;
      addStatic(o + peg.position, shape, false, 0.1f);
    }
    const auto points = StartPoints(p, l.balls);
    for (int i = 0; i < l.balls; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      const glm::vec2 at = o + points[std::size_t(i)];
      bd.position.Set(at.x, at.y);
      bd.userData.pointer = static_cast<std::uintptr_t>(i);
      b2Body* body = world.CreateBody(&bd);
      b2CircleShape shape;
      shape.m_radius = kBallRadius;
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.friction = 0.1f;
      fd.restitution = 0.2f;
      fd.density = 1.0f;
      body->CreateFixture(&fd);
      b2MassData md;
      body->GetMassData(&md);
      md.I *= 1.0f / md.mass;  // 1 kg, as the game's balls
      md.mass = 1.0f;
      body->SetMassData(&md);
      balls.push_back(body);
    }
    respawns.assign(std::size_t(l.balls), 0);
    entered.reserve(std::size_t(l.balls));
  }
  void BeginContact(b2Contact* c) override {
    b2Fixture* a = c->GetFixtureA();
    b2Fixture* b = c->GetFixtureB();
    if (a == bucket || b == bucket) entered.push_back(a == bucket ? b->GetBody() : a->GetBody());
  }
  void Step() {
    entered.clear();
    world.Step(kStep, 8, 3);
    for (b2Body* body : entered) {
      const int i = static_cast<int>(body->GetUserData().pointer);
      const glm::vec2 at = p.boardOrigin + Respawn(p, i, ++respawns[std::size_t(i)]);
      body->SetTransform(b2Vec2(at.x, at.y), body->GetAngle());
      body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
  }
};

void BM_LargestPuzzle_Engine(benchmark::State& state) {
  dh::Log::SetQuiet(true);
  const Largest& l = LargestPuzzle();
  dh::Random::InitState(1);
  auto run = std::make_unique<EngineRun>(l);
  for (int i = 0; i < kWarmupSteps; ++i) run->board.Frame();
  const int recycledBefore = run->recycler->recycled;
  std::uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) run->board.Frame();
  allocs = bench::AllocationCount() - allocs;
  const double steps = static_cast<double>(state.iterations());
  state.counters["balls"] = l.balls;
  state.counters["layout"] = double(l.layout);
  state.counters["allocs_per_step"] = double(allocs) / steps;
  state.counters["recycled_per_step"] = (run->recycler->recycled - recycledBefore) / steps;
}
BENCHMARK(BM_LargestPuzzle_Engine)->Unit(benchmark::kMillisecond);

void BM_LargestPuzzle_Raw(benchmark::State& state) {
  const Largest& l = LargestPuzzle();
  auto run = std::make_unique<RawRun>(l);
  for (int i = 0; i < kWarmupSteps; ++i) run->Step();
  int before = 0;
  for (int r : run->respawns) before += r;
  for (auto _ : state) run->Step();
  int after = 0;
  for (int r : run->respawns) after += r;
  state.counters["balls"] = l.balls;
  state.counters["recycled_per_step"] = (after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LargestPuzzle_Raw)->Unit(benchmark::kMillisecond);

// Whole puzzles in the run scene, the last wave's (the most balls the arm drops): from the car
// running dry through the board's arrival, the tap and the drops to the frame before the bucket
// ends it (which deals the cards). The first puzzle of a run also grows the engine's lists of
// drawables and events once; the second shows the steady state. Every frame is counted.
struct PuzzleRun {
  static constexpr float kDt = 1.0f / 60.0f;
  dh::Engine engine;
  GameController* gc = nullptr;
  PuzzleRun() {
    engine.Scenes().Register(1, "run", [](dh::SceneBuild& b) {
      BuildRunScene(b, RunSceneOptions{.content = Content()});
    });
    engine.Scenes().LoadScene(1);
    gc = GameController::Instance;
    gc->waveValue = std::max(5, Content()->gameController.WinWave);
    while (gc->gasCanHandovers == 0) Frame();
  }
  void Frame() { engine.RunFrames(1, kDt); }
  // Plays one puzzle from the refuel on; returns its frames up to the one before its end.
  long long Play(std::uint64_t& allocs) {
    long long frames = 0;
    const std::uint64_t start = bench::AllocationCount();
    while (!gc->RoboArm->isActive) Frame(), ++frames;
    dh::Input::PointerDown({540.0f, 960.0f});
    Frame(), ++frames;
    dh::Input::PointerUp({540.0f, 960.0f});
    DisableBall& bucket = *gc->BucketHolder;
    while (!(bucket.ballTriggeredTimer && bucket.counter + 2.0f * kDt > 1.0f) && frames < 60 * 60)
      Frame(), ++frames;
    allocs = bench::AllocationCount() - start;
    while (!gc->isAnimatedOut) Frame();
    for (int i = 0; i < 70; ++i) Frame();  // the board leaves
    return frames;
  }
};

void BM_RunScenePuzzle_AllocationsPerFrame(benchmark::State& state) {
  dh::Log::SetQuiet(true);
  SaveDataManager::ResetToDefaults();
  dh::Random::InitState(4);
  dh::Input::Reset();
  std::uint64_t first = 0, second = 0;
  long long frames = 0;
  int balls = 0;
  for (auto _ : state) {
    PuzzleRun run;
    run.Play(first);
    const int before = run.gc->ballsCount;
    // The offer is put away untouched (a tap on it would buy a card), and the car runs dry
    // again.
    if (dh::UIGroup* panel = run.gc->CG_Upgrades_Panels) panel->GetObject().SetActive(false);
    run.gc->AnimateGasCan();
    frames = run.Play(second);
    balls = run.gc->ballsCount - before;
  }
  state.counters["balls"] = balls;
  state.counters["frames"] = double(frames);
  state.counters["first_puzzle_allocs"] = double(first);
  state.counters["allocs_per_frame"] = double(second) / double(frames);
}
BENCHMARK(BM_RunScenePuzzle_AllocationsPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
