#include "menu/RefusalNotice.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"

void RefusalNotice::Show(std::string_view message, dh::SceneObject* tapped,
                         dh::Text* shortBalance) {
  Shake(tapped);
  Flash(shortBalance);
  if (MessageText) MessageText->SetText(message);
  if (!Group) return;
  dh::UIGroup* group = Group;
  // A second refusal shows its message for the whole time again.
  dh::TweenManager::Get().Kill(group);
  group->SetAlpha(1.0f);
  dh::Tweens::To<float>(
      group, &group->GetObject(), [group] { return group->Alpha(); },
      [group](float a) { group->SetAlpha(a); }, 0.0f, kFadeSec)
      .SetDelay(kHoldSec)
      .SetEase(dh::Ease::Linear);
}

std::string_view RefusalNotice::Shown() const {
  if (!Group || !MessageText || Group->Alpha() <= 0.0f) return {};
  return MessageText->GetText();
}

void RefusalNotice::Shake(dh::SceneObject* tapped) {
  dh::RectTransform* rect = tapped ? tapped->Get<dh::RectTransform>() : nullptr;
  if (!rect) return;
  // A shake still running lands first, so taps in a row never move the control off its place.
  dh::TweenManager::Get().Complete(rect);
  dh::Tweens::Punch(
      rect, tapped, [rect] { return glm::vec3(rect->AnchoredPosition(), 0.0f); },
      [rect](glm::vec3 p) { rect->SetAnchoredPosition(glm::vec2(p)); },
      glm::vec3(kShakeUnits, 0.0f, 0.0f), kShakeSec, 10, 1.0f);
}

void RefusalNotice::Flash(dh::Text* balance) {
  if (!balance) return;
  // The same for the colour: a flash still running gives the text its own colour back first.
  dh::TweenManager::Get().Complete(balance);
  const glm::vec4 own = balance->Color();
  balance->SetColor(flashColor);
  dh::Tweens::To<glm::vec4>(
      balance, &balance->GetObject(), [balance] { return balance->Color(); },
      [balance](glm::vec4 c) { balance->SetColor(c); }, own, kFlashSec)
      .SetEase(dh::Ease::Linear);
}
