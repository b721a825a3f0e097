#pragma once
// The runner game's main component: it owns the whole run. It builds the track of cells
// ahead of the runner and removes it behind, moves the runner from its cell and its progress
// through it, resolves pickups, hazards and enemies by distance, keeps the scores and the
// stored bests, draws the title, tutorial, countdown, HUD and end panel, steers the follow
// camera and asks the ad player for a video advertisement before a retry.
//
// The class is split by concern over several files: csVantorix.cpp (lifecycle and frame
// order), csVantorixPhases.cpp (the GUI phases and the retry), csVantorixOptimizer.cpp,
// csVantorixTrack.cpp, csVantorixCellModel.cpp, csVantorixRunner.cpp, csVantorixSwipe.cpp,
// csVantorixPickups.cpp and csVantorixHud.cpp.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SummaryReporter.h"
#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"
#include "game/GamePhase.h"
#include "game/RunRecord.h"

namespace vx {

class Pool;
class Rigidbody;
class SceneObject;
class SmoothFollow;
class UiText;
class UiRawImage;

class csVantorix : public Component, public SummaryReporter {
public:
    enum class enCellDir { North = 0, East = 1, West = 2, South = 3, NorthSouth = 4, EastWest = 5 };
    enum class enCellType { Run = 0, JumpGap = 1, JumpObstacle = 2, DuckObstacle = 3, LedgeLeft = 4, LedgeRight = 5 };
    enum class enCellTheme { Stone = 0, Bridge = 1 };

    // One square of the track. Neighbour links are weak: a removed cell reads as absent.
    struct stCell {
        // The most a cell holds of each: an arch, scenery on four sides and a mine's sign; a
        // row of coins; one mine, enemy and bonus. The lists take that room when the cell is
        // made, so dressing a reused cell never allocates.
        static constexpr size_t kMostDeco = 6, kCoins = 5;
        stCell(Vec3 cellPosition, enCellDir cellDirection, enCellType cellType);

        Vec3 CellPosition;
        enCellDir CellDirection;
        enCellType CellType;
        enCellTheme CellTheme = enCellTheme::Stone;
        Ref<SceneObject> CellModel;
        std::weak_ptr<stCell> NeighbourN, NeighbourS, NeighbourE, NeighbourW;
        std::vector<Ref<SceneObject>> m_deco, m_coins, m_mines, m_enemies, m_bonus;
        bool Visited = false;

        // Turns the record of a removed cell into a fresh cell; the lists keep their capacity.
        void reuse(Vec3 cellPosition, enCellDir cellDirection, enCellType cellType);
        // The link on a side (null for the two headings the generator never uses), and the
        // linked cell there, if any.
        std::weak_ptr<stCell>* link(enCellDir side);
        std::shared_ptr<stCell> neighbour(enCellDir side) const;
    };
    using CellPtr = std::shared_ptr<stCell>;

    csVantorix();

    // ---- Track size and heights
    int m_maxCells = 4;
    float m_cellSpacing = 6;
    float m_tileBaseHeightRuin = -0.1f;
    float m_tileBaseHeightBridge = -0.1f;
    // ---- Scenery
    float archQuantity = 0.75f;
    float heightSceneryObjects = -0.5f;
    float minDistanceSceneryObjects = 0.4f;
    float maxDistanceSceneryObjects = 0.5f;
    // ---- Track templates
    Prefab m_ITile, m_ITileBroken, m_ITileBrokenHalf, m_ITile_ObstacleJump, m_ITile_ObstacleDuck, m_LTile;
    Prefab m_Bridge_ITile, m_Bridge_ITileBroken, m_Bridge_ITileBrokenHalf, m_Bridge_ITile_ObstacleJump,
        m_Bridge_ITile_ObstacleDuck, m_Bridge_LTile, m_Bridge2Stone_ITile;
    Prefab gapItileBrokenAnimation;  // its name is that of the break-animation child of gap models
    AudioClipPtr gapItileBrokenAnimationStartAudio;
    // ---- Scenery templates
    Prefab m_Rock1, m_Rock2, m_Rock3, m_Rock4, m_Column, m_Tree, m_Ruin1, m_Ruin2, m_Arch;
    // ---- Runner
    Prefab m_playerPrefab, m_ragdollPrefab;
    float m_playerRunSpeedStart = 0.75f;
    float maxVelocityPlayer = 3;
    float m_playerBaseHeight = 0.7f;
    float jumpHeight = 0.9f;
    float jumpLowHeight = 0.9f;
    float jumpDistance = 2.8f;
    float jumpAnimationSpeed = 0;
    float slideHeight = 0;
    bool slideRotate = true;
    bool createRagdoll = true;
    std::string bipName = "Bip01";
    float ragDollForwardForce = 3150;
    float ragDollUpForceExplosion = 3950;
    bool test = false;  // autopilot
    // ---- Runner animations (clip names)
    std::vector<std::string> runAnimation, jumpAnimation, lowJumpAnimation, slideAnimation, attackAnimation,
        powerAttackAnimation;
    // ---- Input
    float minSwipeDistanceUpDown = 70;
    float minSwipeDistanceRightLeft = 42;
    float minSwipeDistanceUpDownOnMove = 220;
    float maxSwipeTime = 1000;
    bool allowGoUp = true, allowGoRight = true, allowGoLeft = true, allowGoDown = true;
    // ---- Coins
    Prefab m_GoldCoin, m_GoldCoin1, m_GoldCoin2, m_GoldCoin3;
    float m_coinHeight = 0.8f;
    float goldCoinX = 0, goldCoinY = 0, goldCoinZ = 0;
    bool changeColorCoins = true;
    // ---- Land mines
    Prefab m_LandMine, m_LandMineSign, m_Explosion;
    float bombQuantity = 0.5f;
    float bombHeight = 0.7f;
    float BombPositionRange = 0.4f;
    bool bombFlexiblePosition = false;
    bool noExplosion = false;
    // ---- Enemies
    std::vector<Prefab> Enemies;
    std::vector<std::string> EnemiesAnimation;  // death clip names
    float enemiesQuantity = 0.55f;
    float enemiesHeight = 0.7f;
    float enemyHitForce = 3150;
    float enemyUpForce = 1000;
    // ---- Bonuses
    Prefab BonusMoreSpeed, BonusSlowSpeedDown, BonusUndestructable;
    Prefab BonusMoreSpeedStart, BonusUndestructableStart;   // names of effect holders inside the runner
    std::vector<Prefab> BonusUndestructableParticleRemove;  // names exempt from the particle optimiser
    AudioClipPtr BonusMoreSpeedStartAudio, BonusSlowSpeedDownStartAudio, BonusUndestructableStartAudio;
    float addSpeed = 0.15f;
    float substractSpeed = 0.15f;
    float undestructableTime = 10;
    float bonusQuantity = 0.55f;
    float bonusHeight = 0.7f;
    // ---- Sounds
    AudioClipPtr m_splatAudio, m_fallAudio, m_turnAudio, m_jumpAudio, m_chingAudio, m_explodeAudio;
    std::vector<AudioClipPtr> m_enemiesDieAudio;
    // ---- Game flow and HUD
    float showTimeEndGame = 1.2f;
    TexturePtr start_1, start_2, start_3, start_4;
    TexturePtr start_additional_explanation_1, start_additional_explanation_2, start_additional_explanation_3;
    TexturePtr count_1, count_2, count_3, count_go;
    TexturePtr die_1, die_2, die_3, die_4, die_5, die_6;
    TexturePtr progress_score, emptyTex, fullTex;
    // ---- Character variant
    bool gingerbreadRun = false;
    bool stickmanRun = false;
    // ---- Environment
    Prefab planeObject, weatherObject;
    float waterPlaneY = -50;
    // ---- Cross-promotion buttons
    Ref<SceneObject> AdButtonSpotAndroid, AdButtonSpotFreeIOS, AdButtonSocialNetwork;
    // ---- Optimiser switches
    bool optimizeLights = false, optimizeParticles = false, optimizeAnimations = false, optimizeCoins = false,
         optimizeWater = false, optimizeGyro = false, optimizeWeather = false, testSlowVersion = false;

    // ---- Runtime state: flow
    std::vector<CellPtr> m_cells;
    Ref<SceneObject> m_player;
    bool m_player_stat = false;
    Ref<SceneObject> m_playerRagDoll;
    bool startMenu = true;
    bool startButtonPressed = false;
    bool tryagainButtonPressed = false;
    float m_resetTimer = 0;
    bool AdButtonsActivated = true;
    bool CameraSetNew = false;
    Ref<SmoothFollow> myCameraSmoothFollow;
    Ref<SceneObject> waterPlane, weatherSphere;
    float sWidth = 0, sHeigth = 0;
    Vec3 GUIsF{1, 1, 1};
    Vec3 accel;
    float barDisplay = 0;
    bool optimizerNoLights = false, optimizerNoParticles = false, optimizerNoAnimations = false,
         optimizerNoAnimationScripts = false, optimizerNoGyro = false;
    float m_lastTurnDir = -0.5f;

    // ---- Runtime state: runner
    CellPtr m_playerCell;
    float m_playerTimer = 0;
    float m_playerRunSpeed = 0.75f;
    enCellDir m_playerDirection = enCellDir::North;
    enCellDir m_playerNextDirection = enCellDir::North;
    enCellDir m_previousCellDirection = enCellDir::North;
    float m_playerJump = -1;
    float timeSaveJump = 0;
    float m_playerSlide = 0;
    float m_playerAttack = 0;
    float m_playerJumpAnimation = 0;
    float m_tilt = 0;
    std::string m_dieReason;
    float undestructableTimeLeft = 0;
    std::string swipeMove;
    std::string swipeMode;
    Vec2 startPos, startPosLeft, startPosRight, startPosUpDown;
    float swipeDistLeft = 0, swipeDistRight = 0;
    float startTime = 0;

    // ---- Runtime state: scores
    float m_distanceRun = 0, m_distanceRunBest = 0;
    float m_coinsCollected = 0, m_coinsCollectedBest = 0;
    float m_enemiesCollected = 0, m_enemiesCollectedBest = 0;
    float actualScorePointsCounter = 0, bestScorePointsCounter = 0;
    float m_generalScore = 0, m_generalScoreBest = 0;
    float ScoreMultiplier = 1;

    // ---- HUD widgets (found by name at creation; absent ones stay null)
    Ref<UiText> actualScoreCoins, bestScoreCoins, actualScoreEnemies, bestScoreEnemies, actualScoreDistance,
        bestScoreDistance, actualScore, bestScore;
    Ref<UiText> actualScorePoints, bestScorePoints;  // not looked up: set by the scene when wanted
    Ref<UiRawImage> ScorePlane;
    Ref<SceneObject> panel, playPanel;
    Ref<UiText> actualScoreCoinsPlay, bestScoreCoinsPlay, actualScoreDistancePlay, bestScoreDistancePlay,
        actualScoreCoinsPointsPlay, actualScorePointsPlay;
    Ref<Component> bonusBar1, bonusBar2, bonusBar3, bonusBar4, bonusBar5, bonusBarBottom, bonusBarTop;
    Ref<UiText> bonusBarMultiplier;

    // ---- Lifecycle
    void awake() override;
    void start() override;
    void update() override;
    void onGui() override;

    // ---- Game flow (Part of the flow: retry and run start)
    void OnTryAgainButtonPressed();
    void VorlaneVideoAds();
    void VorlaneVideoAdFinished(bool finished);
    void CreatePlayer();
    void OptimizeGame();
    void killAllLights(SceneObject* objectsToKill);
    void killAllParticles(SceneObject* objectsToKill);
    void killAllAnimations(SceneObject* objectsToKill);
    void killAllAnimationScripts(SceneObject* objectsToKill);

    // ---- Track
    void CreateCells();
    void CreateNewCellsIfNeeded(bool ForceCreate);
    bool CreateNextCell(const CellPtr& previous, int cellCount);
    void CreateScenery(const CellPtr& cell);
    void CreateObstacle(const CellPtr& cell);
    void CreateCellModel(const CellPtr& cell);
    bool isCornerCell(const CellPtr& cell) const;
    void DestroyAllCells();

    // ---- Runner
    void UpdatePlayer();
    void checkSwipe();
    float gyro();
    std::string chooseAnimation(const std::string& animationType);
    void DoRagDoll(bool upwardForce, bool IsLandMine, const AudioClipPtr& clip);

    // ---- Pickups
    void CreateLandMine(const CellPtr& cell);
    void CreateCoins(const CellPtr& cell);
    void CreateEnemies(const CellPtr& cell);
    void CreateBonus(const CellPtr& cell);
    void UpdateCoins();
    void UpdateMines();
    void UpdateBonus();
    void UpdateEnemies();

    // ---- Run summary for the app: every finished run, and every phase entered with its time.
    const std::vector<RunRecord>& finishedRuns() const { return finishedRuns_; }
    const std::vector<PhaseMark>& phaseHistory() const { return phaseHistory_; }
    // The run summary: every finished run with the phases it went through, and the bests.
    std::string summaryKey() const override { return "game"; }
    void writeSummary(nlohmann::json& out) const override;
    GamePhase phase() const { return phase_; }

private:
    // Flow and GUI phases
    void readScreenSize();
    void handleTitleScreen();
    void handleTutorial();
    void handleRunningGui();
    void handleDeadGui();
    void drawCountdown(float t);
    bool invisibleButton(const char* caption);
    void drawPage(const TexturePtr& page, float slideOffset);
    void startFirstRun();
    void setCrossPromotion(bool enabled);
    void resetSkyTime();
    SmoothFollow* followCamera();
    void aimCameraAtFirstCell();
    void followRunnerWithCamera();
    void placeEnvironment();
    void enterPhase(GamePhase p);
    // Track
    void dressCell(const CellPtr& cell);
    void removeCell(stCell& cell);
    void resetAndDespawnEnemy(SceneObject* enemy);
    void spawnScenerySide(const CellPtr& cell, Vec3 step, float p);
    Prefab sceneryTemplate(int draw, float p);
    int indexOfCell(const CellPtr& cell) const;
    CellPtr newCell(Vec3 cellPosition, enCellDir cellDirection, enCellType cellType);
    void retireCell(CellPtr cell);
    void despawnAll(std::vector<Ref<SceneObject>>& list);
    // Runner
    void setUpRunner();
    bool readInputAndAct(bool grounded, bool sliding);
    bool checkHazards();
    bool turnAtCorner();
    void placeRunner(float dt, bool sliding);
    void applySideways(float g, float dt, bool grounded, bool sliding);
    void runAutopilot(bool grounded, bool sliding);
    void die(bool upwardForce, bool IsLandMine, const AudioClipPtr& clip, const char* reason);
    void setDefaultClipSpeed();
    void playAtRunner(const AudioClipPtr& clip);
    void playAnimation(const std::string& clip, float speed, bool queueRun);
    void resetBodies(SceneObject* root);
    void resetAndDespawnRagdoll();
    void activateEffectChildren(const Prefab& holder, bool active);
    // Pickups
    float laneOffsetOf(const stCell& cell);
    Vec3 alongHeading(const stCell& cell, float fraction) const;
    Vec3 sideways(const stCell& cell, float offset) const;
    Quat faceRunnerRotation(enCellDir dir) const;
    Vec3 pickupPlace(const stCell& cell, float height);
    void takeBonus(SceneObject* bonus);
    void hitEnemy(SceneObject* enemy);
    // HUD and scores
    void findHudWidgets();
    void readBests();
    void updateScoreWhileRunning(float dt);
    void updateBonusBar();
    void setBonusBar(bool on);
    void drawRunningHud();
    void drawCoinBar();
    void showEndPanel(bool fillLabels);
    void commitRun();
    void commitBest(float& value, float& best, const char* key, bool& changed);
    void recordFinishedRun();

    Pool* pool();
    SceneObject* mainCameraObject();

    Ref<Pool> pool_;
    // Records of removed cells, reused by newCell() so the track costs no allocation once warm.
    std::vector<CellPtr> spareCells_;
    // A scratch list reused across calls so deaths and retries do not allocate.
    std::vector<Rigidbody*> bodiesScratch_;
    GamePhase phase_ = GamePhase::Title;
    // Every run and phase since the start, for the run summary. Room for hours of play is taken
    // at the start, so a run's end or a change of phase does not allocate; past that they grow.
    static constexpr size_t kReservedRuns = 1024;
    static constexpr size_t kPhasesPerRun = 4;  // running, end delay, end panel, retry countdown
    std::vector<PhaseMark> phaseHistory_;
    std::vector<RunRecord> finishedRuns_;
    RunRecord currentRun_;
    bool autopilotRetried_ = false;
};

}  // namespace vx
