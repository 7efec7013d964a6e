#pragma once
#include <nlohmann/json.hpp>

namespace dh {
class Scene;
}

// What a headless run of the run scene shows: frames and game time, the wave, the car's
// vitals and drive, the ride zombies and bombs placed ahead of it, the road segments re-laid
// and the hand-overs to the between-wave sequence, and what the ball-drop puzzles gave. Call it
// on the live run scene after the frames have run; `frames` is the count the caller ran.
nlohmann::ordered_json RunReport(const dh::Scene& scene, long long frames);

// The report's "car": the live run's car where it is now (x, speed, hit points, fuel, the
// distance driven and the distance the HUD shows), or an empty object without a run.
nlohmann::ordered_json RunCarReport();
