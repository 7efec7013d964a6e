#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {

class Button;

enum class FillMethod {
  None,        // the whole picture
  Horizontal,  // from the left edge (reversed: from the right)
  Vertical,    // from the bottom edge (reversed: from the top)
  Radial,      // a sweep from twelve o'clock, clockwise (reversed: counter-clockwise)
};

struct ImageDef {
  PictureId picture = kNoPicture;  // none: a plain rectangle in `color`
  glm::vec4 color{1.0f};           // multiplies the picture's own colours
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1, the share of the picture shown
  bool fillReversed = false;
  // Takes touches (and so hides what lies below from them).
  bool raycastTarget = true;
};

// A picture drawn in its object's RectTransform.
class Image final : public Component {
 public:
  explicit Image(ImageDef def = {}) : def_(def) { def_.fillAmount = Clamp01(def_.fillAmount); }
  ~Image() override;

  PictureId Picture() const { return def_.picture; }
  void SetPicture(PictureId id) { def_.picture = id; }
  const glm::vec4& Color() const { return def_.color; }
  void SetColor(const glm::vec4& c) { def_.color = c; }
  FillMethod GetFillMethod() const { return def_.fillMethod; }
  void SetFillMethod(FillMethod m) { def_.fillMethod = m; }
  float FillAmount() const { return def_.fillAmount; }
  void SetFillAmount(float amount) { def_.fillAmount = Clamp01(amount); }
  bool FillReversed() const { return def_.fillReversed; }
  void SetFillReversed(bool reversed) { def_.fillReversed = reversed; }
  bool RaycastTarget() const { return def_.raycastTarget; }
  void SetRaycastTarget(bool on) { def_.raycastTarget = on; }

  // The colour to draw: `color` times the tint of the button it belongs to (dimmed while
  // that button is not interactable). UI groups' alpha is applied by the draw list on top.
  glm::vec4 DrawColor() const;
  const Button* TintedBy() const { return tintSource_; }

 private:
  friend class Button;
  ImageDef def_;
  Button* tintSource_ = nullptr;
};

}  // namespace dh
