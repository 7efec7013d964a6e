#pragma once

namespace dh {

// The engine's modules above core, handed to core as services (core/EngineServices.h): the
// tweens' frame step and their targets' freeing, and what each module puts back when the
// process is reset. Every program calls Install() once, first thing, before it makes an
// engine or resets the process (the game's main, the test and benchmark mains); calling it
// again changes nothing. Core never includes these modules, so this is the one place that
// names them all.
class EngineModules {
 public:
  static void Install();
};

}  // namespace dh
