#pragma once
#include <cstddef>

namespace dh {

class SceneObject;

// A process-wide service of a module above core (tweens, sound, haptics, the save lock, ...).
// Core runs the frame and puts the process back in its fresh state without including those
// modules: each hands core its hooks here, and EngineModules::Install() adds them all, once,
// before the first engine or reset. Any hook may be null.
struct EngineService {
  const char* name = "";
  // ResetProcessState: back to what a fresh process has.
  void (*reset)() = nullptr;
  // Frame step 6, with the frame's scaled and real seconds (also while no scene is loaded).
  void (*advance)(float scaledDt, float realDt) = nullptr;
  // Called with every object just before it is freed: nothing may keep pointing at it.
  void (*objectFreed)(SceneObject& object) = nullptr;
  // An engine is going away, after its scenes.
  void (*engineEnded)() = nullptr;
};

// The services core calls, in the order they were added. Main thread only, and never
// changed while an engine runs a frame.
class EngineServices {
 public:
  static constexpr std::size_t kCapacity = 16;

  // Adds a service, or replaces the one of the same name in its place.
  static void Add(const EngineService& service);
  // Takes a service away (tests that add their own); false when there was none of that name.
  static bool Remove(const char* name);
  static const EngineService* Find(const char* name);
  static std::size_t Count();

  // Whether EngineModules::Install() has run; an engine or a reset without it is a bug.
  static bool Installed();
  static void MarkInstalled();

  // Core's calls into them.
  static void ResetAll();
  static void Advance(float scaledDt, float realDt);
  static void ObjectFreed(SceneObject& object);
  static void EngineEnded();
};

}  // namespace dh
