#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"
#include "platform/ui/DamagePopupTemplate.h"
#include "run/GameControllerTunables.h"
#include "run/MapPartsHolder.h"

namespace dh {
class AudioClip;
class AudioSource;
class Camera;
class RectTransform;
class SceneObject;
class Text;
class Transform;
class UIGroup;
}  // namespace dh

class CarMovement;
class ZombieController;
class WeaponController;
class MapOffsetHolder;
class ObstacleHolder;
class RoboArmController;
class DisableBall;
class CardItemHolder;
class Upgrade;
class CardData;
class PickedItemHolder;
class CanvasWinLoseHolder;
class TransitionManager;

// The run controller of the game scene: which car and weapon run, the road ring under the
// car, the ground and spawn anchor that follow it, and the run's shared texts. The waves, the
// starting balls and the first wave's zombies come from the tunables it inherits.
class GameController : public dh::Component, public GameControllerTunables {
 public:
  static inline GameController* Instance = nullptr;
  // Balls under which a paid reroll closes the card offer.
  static constexpr int kRerollCloseBelow = 150;

  ~GameController() override;

  // --- fields, in declared order; "scene" references are wired by the scene builder ---
  std::vector<MapPartsHolder> Maps;
  int lifeStealPercentage = 0;
  std::vector<CarMovement*> AllCars;
  std::vector<WeaponController*> AllMainWeapons;
  bool isDrive = true;
  dh::Material EmmisionMaterial;
  CarMovement* CarObject = nullptr;
  dh::AudioSource* GasCan = nullptr;
  dh::AudioSource* MetalAS = nullptr;
  dh::AudioSource* EngineAS = nullptr;
  dh::Camera* Cam3D = nullptr;
  dh::DamagePopupTemplate DamageTextPopUp = dh::DamagePopupTemplate::Ordinary();
  dh::DamagePopupTemplate CriticalDamageTextPopUp = dh::DamagePopupTemplate::Critical();
  dh::SceneObject* PlaneGround = nullptr;
  dh::SceneObject* CameraObject2D = nullptr;
  dh::SceneObject* MapObject2D = nullptr;
  dh::RectTransform* HUD_ITEMS = nullptr;
  dh::RectTransform* HUD_STATS = nullptr;
  dh::UIGroup* CG_Upgrades_Panels = nullptr;
  RoboArmController* RoboArm = nullptr;
  dh::UIGroup* CGWaveText = nullptr;
  dh::UIGroup* CG_TOP_UI = nullptr;
  DisableBall* BucketHolder = nullptr;
  bool isAnimatedOut = false;
  glm::vec2 AnchorStartHUD_ITEMS{0.0f};
  glm::vec2 AnchorStartHUD_STATS{0.0f};
  CarMovement* Car = nullptr;
  int zombiesToKill = 0;
  dh::Text* WaveNumber = nullptr;
  dh::Text* WaveTitleText = nullptr;
  dh::Text* BallsText = nullptr;
  int waveValue = 1;
  std::string sb;
  dh::SceneObject* ZombiesPositionsObject = nullptr;
  std::vector<MapOffsetHolder*> MapParts;
  std::vector<CardItemHolder*> Cards;
  std::vector<const Upgrade*> Upgrades;
  std::vector<std::shared_ptr<CardData>> cardDataList;
  std::vector<PickedItemHolder*> PickedItemHolders;
  std::vector<WeaponController*> CarWeapons;
  std::vector<std::shared_ptr<CardData>> pickedWeapons;
  int pickedItemsCount = 0;
  bool canDropEyeOnKill = false;
  int dropEyeAmount = 0;
  CanvasWinLoseHolder* CanvasHolder = nullptr;
  dh::UIGroup* CG_CanvasHolder = nullptr;
  dh::AudioSource* AsExplosion = nullptr;
  ObstacleHolder* BarrelCarExplosionPhysics = nullptr;
  int rewardCoins = 0;
  int rewardGas = 0;
  bool canLoadMenu = false;
  TransitionManager* TM = nullptr;
  dh::AudioSource* AsClick = nullptr;
  const dh::AudioClip* ClickClip = nullptr;
  const dh::AudioClip* CoinClip = nullptr;
  const dh::AudioClip* NegativeClip = nullptr;

  // --- what the headless report counts (not game state) ---
  int gasCanHandovers = 0;  // calls of AnimateGasCan
  int segmentsRelaid = 0;   // calls of TeleportLastPartToFront
  int winHandovers = 0;     // calls of ShowYouWin

  void OnCreate() override;
  void OnStart() override;

  // Re-lays the rearmost segment ahead: called when the car enters any segment's trigger.
  void TeleportLastPartToFront();
  // Puts the ground with the zombies' navigation surface under the stopped car.
  void TeleportNavmeshSurfaceToCar(dh::Transform& carT);
  // Brings the ride-zombie spawn points ahead of the car.
  void MoveZombiePositionsObject();
  void UpdateBallsText();
  void UpdateWaveCountUI();
  // The shared builder holding `hpValue` in decimal; the next use overwrites it.
  const std::string& GetSb(int hpValue);

  // --- refuel and puzzle (GameControllerPuzzle.cpp) ---
  // The car has coasted to a stop: the between-wave sequence takes over from here.
  void AnimateGasCan();
  // The can has tipped: the board comes in with a fresh layout.
  void AnimateInPuzzleGame();
  // Brings the board in and sends the HUD away.
  dh::Routine DelayAnimationHUD();
  // The bucket saw every ball stop: the cards are dealt and the board leaves.
  void AnimateOutPuzzleGame();
  // What the headless report counts of the puzzles (not game state).
  int puzzlesPlayed = 0;
  std::vector<float> puzzleSeconds;  // from the board's arrival call to its leaving call
  std::vector<int> puzzleBalls;      // balls the bucket swallowed in each puzzle
  double puzzleStartedAt = 0.0;

  // --- card offer (GameControllerCards.cpp) ---
  // Deals a card into every slot of the offer; slots the filtered pool cannot fill stay
  // empty (their objects off) and cannot be bought.
  void RandomizeUpgradeCards();
  // The reroll control: pays `price` balls for a new deal; under 150 balls left, the offer
  // closes whether the reroll was paid or refused.
  void RandomizeCardsWithPrice(int price);
  // A card slot's buy control: buys the slot's card, or refuses for lack of balls.
  void AssignItemIconToLastFreeItemHolder(CardItemHolder* holder);
  void DropEyeOnKill();
  // Whether the run's balls cover `price`: a purchase or a reroll is refused otherwise.
  bool CanAfford(int price) const { return ballsCount - price >= 0; }
  void PlayCoinSFX();
  void PlayNegativeSFX();
  // What the headless report counts of the offer (not game state).
  std::vector<const Upgrade*> cardsBought;  // in purchase order
  int rerolls = 0;                          // paid rerolls
  int offersClosed = 0;                     // closes asked for by a purchase or a reroll

  // --- wave fight (GameControllerWaves.cpp) ---
  // Closes the card offer and starts the wave.
  void TurnOffUpgradesPanel();
  // The HUD comes back, the car stands and the wave is placed.
  void AnimateAllHUDSBack();
  // Counts one kill of the wave; the last one ends it.
  void CheckIfAllZombiesAreKilled();
  // The next wave's number, shown.
  void UpdateWaveCount();
  // The zombies the running wave placed (each once).
  const std::vector<ZombieController*>& WaveZombies() const { return waveZombies_; }
  // How many waves have placed their zombies in this run (the HUD announces each as it rises).
  int WavesPlaced() const { return wavesPlaced_; }
  // From closing the offer to the wave's last zombie.
  bool WaveOn() const { return waveOn_; }
  int kills = 0;         // report: wave kills counted
  int wavesCleared = 0;  // report: waves whose last zombie fell
  int zombiesLost = 0;   // report: wave zombies that left the fight without being killed

  // --- run end (GameControllerEnd.cpp) ---
  // Each ends the run with its result panel, once: whichever of the three comes first wins,
  // so a second call grants nothing and starts no second sequence.
  // The last wave is cleared: level up, coins and 10 gas, and the first run's end, saved.
  void ShowYouWin();
  // The run is lost (the car destroyed, or driven into the barrier): coins and 1 gas, saved.
  void ShowYouLose();
  // Given up from the pause panel: no reward (only a first run's end is saved); the panel
  // shows on real time.
  void ShowYouGiveUp();
  // The result panel's button: back to scene 0 behind the transition, once the panel is up.
  void LoadMainMenu();
  // The click sound of the scene's buttons, at a random pitch in [0.9, 1.1] (the coin and
  // refusal sounds belong to the card offer).
  void PlayClickSFX();
  bool HasRunEnded() const { return runEnded_; }

  // The map a level plays: levels cycle through the maps.
  static int MapIndexForLevel(int playerLevel, int mapCount);

 private:
  // A new card at level 0 for every catalogue entry, in catalogue order.
  void InitializeCardData();
  void LoadMapBasedOnID();
  void LoadPrefs();
  // False (and logged) when the run already ended.
  bool BeginRunEnd(const char* result);
  void GiveRewardAfterWin();
  void GiveRewardAfterLose();
  dh::Routine WinDelay();
  dh::Routine ExplodeCar();
  dh::Routine ShowLosePanelOnly();
  // Fades the result panel in; `realtime` while the game is paused.
  void FadeInResultPanel(bool realtime);
  // The panel is up: the road is no longer drawn and the menu button works.
  void FinishResultPanel();
  dh::Routine LoadYourAsyncScene(int sceneID);
  // The card offer's dealing pool: positions in cardDataList, reused from deal to deal.
  std::vector<int> cardPool_;
  void CloseOfferFromCards();

  bool runEnded_ = false;

  // --- wave fight ---
  void ReserveWaveLists();
  dh::Routine SpawnZombieWave();
  dh::Routine WatchWaveZombies();
  void AddWaveZombies(const std::vector<ZombieController*>& picked);
  void CountWaveZombieOff();
  std::vector<ZombieController*> waveZombies_;
  std::vector<ZombieController*> picked_;
  std::vector<ZombieController*> watched_;
  bool waveOn_ = false;  // from closing the offer to the wave's last zombie
  int wavesPlaced_ = 0;
};
