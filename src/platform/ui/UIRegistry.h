#pragma once
#include <vector>

#include "platform/core/LiveList.h"
#include "platform/core/SceneSystem.h"

namespace dh {

class Scene;
class Canvas;
class InputBlock;
class ScreenTransition;
class WorldText;

// The UI of one scene that is live (enabled, on an active object), in the order it went
// live: the canvases and input blocks the draw list and the input dispatcher walk, and the
// screen transitions and world texts a renderer draws over the 3D picture. Components join in
// OnEnable and leave in OnDisable, so the lists never hold a switched-off or freed component.
// The UI hands this to the renderer, never the other way round.
class UIRegistry : public SceneSystem {
 public:
  explicit UIRegistry(Scene&) {}

  const std::vector<Canvas*>& Canvases() const { return canvases_; }
  const std::vector<InputBlock*>& InputBlocks() const { return inputBlocks_; }
  const std::vector<ScreenTransition*>& Transitions() const { return transitions_; }
  const std::vector<WorldText*>& WorldTexts() const { return worldTexts_; }

  // Makes room for every world text the scene holds, switched on or not, so that pooled
  // ones coming on later never grow the list mid-frame (call at load).
  void ReserveFor(const Scene& scene);

  // --- component side ---
  void Add(Canvas& c) { AddOnce(canvases_, &c); }
  void Remove(Canvas& c) { RemoveKeepingOrder(canvases_, &c); }
  void Add(InputBlock& c) { AddOnce(inputBlocks_, &c); }
  void Remove(InputBlock& c) { RemoveKeepingOrder(inputBlocks_, &c); }
  void Add(ScreenTransition& c) { AddOnce(transitions_, &c); }
  void Remove(ScreenTransition& c) { RemoveKeepingOrder(transitions_, &c); }
  void Add(WorldText& c) { AddOnce(worldTexts_, &c); }
  void Remove(WorldText& c) { RemoveKeepingOrder(worldTexts_, &c); }

 private:
  // RemoveKeepingOrder: canvases of one sort order draw in the order they went live.
  std::vector<Canvas*> canvases_;
  std::vector<InputBlock*> inputBlocks_;
  std::vector<ScreenTransition*> transitions_;
  std::vector<WorldText*> worldTexts_;
};

}  // namespace dh
