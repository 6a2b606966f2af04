#include "tools/playtest/driver/Play.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scenes.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "standins/purchasing/StorePurchasingStandIn.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

namespace Playtest {
namespace {

using namespace Engine;
using Game::GameState;
using Game::Behaviours::PlayerBehaviour;

/// The buttons that move the game on, the most wanted first. Anything else (the shop, the settings, the pause
/// menu, the stars of the rating prompt, whose button then declines) is left alone.
constexpr std::array<std::string_view, 18> GoingOn{
    "OkButton",        "Accept all",   "Not now",      "RateButton",
    "NextLevelButton", "LateClose",    "LargeClose",   "ContinueButton",
    "ClaimButton",     "ReplayButton", "LoseItButton", "StartLevelButton",
    "CloseButton",     "BackButton",   "MapButton",    StandIns::PurchaseSheet::CancelLabel,
    "Cancel",          "Close",
};

/// Seconds of the game clock without a target in the open after which the player fires anyway.
constexpr double PatienceForCover = 8;

/// A player reads a screen before touching it: its name must stay this long before a button is tapped.
constexpr double ReadingTime = 0.8;

PlayerBehaviour* LevelPlayer() {
    const auto* level = Game::Managers::LevelManager::CurrentLevel();
    return level ? level->ActivePlayerBehaviour() : nullptr;
}

GameState PlayerState() {
    const PlayerBehaviour* player = LevelPlayer();
    return player ? player->State.Value() : GameState::None;
}

/// The bullets in the player's gun, or -1 without one.
int Bullets() {
    const PlayerBehaviour* player = LevelPlayer();
    const auto* gun = player ? player->ActiveGunBehaviour() : nullptr;
    return gun ? gun->BulletCount.Value() : -1;
}

/// Where the scope's dot is on the screen.
Vec2 AimPoint() {
    const PlayerBehaviour* player = LevelPlayer();
    const auto* gun = player ? player->ActiveGunBehaviour() : nullptr;
    const auto* scope = gun ? gun->scopeBehaviour.Get() : nullptr;
    return scope ? scope->GetPosition() : Screen::Instance().size * 0.5f;
}

/// Finger pixels for one pixel of the view to move: a drag turns the view by the square of the look speed over the
/// screen's height in degrees a pixel, and a pixel of the view spans the field of view over that height.
float DragForViewPixel() {
    const Camera* camera = Camera::Main();
    constexpr float LookSpeedSquared = 64;
    return (camera ? camera->FieldOfView() : 60) / LookSpeedSquared;
}

} // namespace

bool Player::PlayLevels(int levels) {
    const int goal = _session.LevelsWon() + levels;
    return PlayUntil([&] { return _session.LevelsWon() >= goal; }) && ReachMap();
}

bool Player::PlayLevelEnds(int count) {
    const std::size_t goal = _session.LevelEnds().size() + static_cast<std::size_t>(count);
    const int popups = _session.LevelsWon() + _session.LevelsLost() + count;
    return PlayUntil([&] {
               return _session.LevelEnds().size() >= goal && _session.LevelsWon() + _session.LevelsLost() >= popups;
           }) &&
           ReachMap();
}

bool Player::ReachMap() {
    const Style played = style;
    style = Style::Hold;
    const bool reached = PlayUntil([] { return FindTappable("StartLevelButton").has_value(); });
    style = played;
    _session.Run(ReadingTime); // a look at the map
    return reached;
}

bool Player::PlayUntil(const std::function<bool()>& done) {
    _lastChange = _session.Now();
    while (!done()) {
        if (Stuck()) {
            return false;
        }
        Step();
    }
    return true;
}

bool Player::Stuck() {
    if (_session.Now() < _nextLook) { // the screen's name is a walk over the scenes: not every frame
        return false;
    }
    _nextLook = _session.Now() + 0.5;
    const auto* level = Game::Managers::LevelManager::CurrentLevel();
    const std::string key = fmt::format("{} {} {} {} {} {} {}", ScreenName(), _session.Level(), _session.Coins(),
                                        _session.LevelEnds().size(), static_cast<int>(PlayerState()), Bullets(),
                                        level ? level->ActiveEnemyCount.Value() : -1);
    if (key != _lastKey) {
        _lastKey = key;
        _lastChange = _session.Now();
        return false;
    }
    if (_session.Now() - _lastChange < StuckAfter) {
        return false;
    }
    std::string buttons;
    for (const Tappable& tappable : Tappables()) {
        buttons += " " + tappable.path;
    }
    _problem = fmt::format("nothing changed for {:.0f} s on {}; buttons:{}", StuckAfter, ScreenName(),
                           buttons.empty() ? " none" : buttons);
    if (const PlayerBehaviour* player = LevelPlayer()) {
        _problem += fmt::format("; the player is in state {}, {}", Engine::NameOf(player->State.Value()),
                                player->IsPlayerReadyToPlay() ? "ready" : "without its gun");
    } else if (!Game::Managers::LevelManager::CurrentLevel()) {
        _problem += "; no level is loaded";
    }
    return true;
}

void Player::Step() {
    for (; _tracedEnds < _session.LevelEnds().size(); ++_tracedEnds) {
        const LevelEnd& end = _session.LevelEnds()[_tracedEnds];
        Trace(fmt::format("level {} {} at stage {}: {}", end.level, end.win ? "won" : "lost", end.stage,
                          Engine::NameOf(end.reason)));
    }
    if (!_session.GameIsUp() || !InCombat()) {
        if (_session.FingerDown()) { // the stage ended under the finger
            _session.Release();
            _session.Frame();
        } else if (!TapNextButton()) {
            _session.Frame();
        }
        return;
    }
    bool fired = false;
    switch (style) {
    case Style::Win:
        fired = ShootAnEnemy();
        break;
    case Style::Miss:
        fired = ShootAwayAgain();
        break;
    case Style::ShootTeammate: {
        const std::vector<Target> teammates = Targets(true);
        fired = teammates.empty()
                    ? ShootAnEnemy()
                    : std::ranges::any_of(teammates, [this](const Target& target) { return ShootAt(target); });
        break;
    }
    case Style::Provoke:
        fired = _shots == 0 && ShootAway();
        break;
    case Style::LeaveTheFlag: {
        const auto* level = Game::Managers::LevelManager::CurrentLevel();
        auto* stage = level ? level->ActiveStage() : nullptr;
        if (!stage || stage->GetStageType() != Game::StageType::ProtectTheFlag) {
            fired = ShootAnEnemy();
        } else if (_provoked.Get() != stage) {
            // A shot over their heads sends the enemies running, and then they are let be.
            fired = ShootAway();
            _provoked = stage;
        }
        break;
    }
    case Style::Hold:
        break;
    }
    if (fired) {
        _session.Run(0.3); // the bullet flies, and the enemy falls or not
    } else {
        _session.Frame();
    }
}

bool Player::ShootAnEnemy() {
    std::vector<Target> targets = Targets();
    std::erase_if(targets, [](const Target& target) { return !InTheOpen(target); });
    // Heads first, then whatever the dot is nearest to.
    const Vec2 aim = AimPoint();
    const auto distance = [&](const Target& target) {
        const auto point = OnScreen(target.point);
        return point ? glm::length(*point - aim) : 1e9f;
    };
    // Where enemies run for a flag, those that run come first: the others can wait, the flag cannot.
    const auto* level = Game::Managers::LevelManager::CurrentLevel();
    auto* stage = level ? level->ActiveStage() : nullptr;
    const bool flag = stage && stage->GetStageType() == Game::StageType::ProtectTheFlag;
    const auto runs = [flag](const Target& target) {
        const SceneObject* character = target.character.Get();
        return flag && character && character->GetComponent<Game::Behaviours::EnemyMBehaviour>();
    };
    std::ranges::sort(targets, [&](const Target& a, const Target& b) {
        if (runs(a) != runs(b)) {
            return runs(a);
        }
        // A running enemy's body is the surer shot; one that stands is worth a headshot.
        return a.head != b.head ? a.head != runs(a) : distance(a) < distance(b);
    });
    if (!targets.empty()) {
        // One that the dot cannot reach makes way for the next at the next try.
        if (ShootAt(targets[static_cast<std::size_t>(_misses) % targets.size()])) {
            return true;
        }
        ++_misses;
    }
    // Enemies behind cover come out once shot at: after a long while without a shot, one wakes them.
    // The patience runs from the stage's start too: a shot of the stage before stirs nobody here.
    if (_patienceStage.Get() != stage) {
        _patienceStage = stage;
        _stageSince = _session.Now();
    }
    if (_session.Now() - std::max(_lastShot, _stageSince) > PatienceForCover) {
        std::string hidden;
        for (const Target& target : Targets()) {
            const SceneObject* character = target.character.Get();
            if (character && hidden.find(character->Name()) == std::string::npos) {
                hidden += " " + character->Name() + " (behind " + WhatHides(target) + ")";
            }
        }
        Trace("no shot for long: fire to stir the enemies behind cover:" + hidden);
        return PlayerState() == GameState::Shooting && _session.FingerDown() ? Fire() : ShootAway();
    }
    return false;
}

bool Player::ARunnerShows() {
    return std::ranges::any_of(Targets(), [](const Target& target) {
        const SceneObject* character = target.character.Get();
        return character && character->GetComponent<Game::Behaviours::EnemyMBehaviour>() && InTheOpen(target);
    });
}

bool Player::InCombat() const {
    const GameState state = PlayerState();
    if (state != GameState::FreeLook && state != GameState::Shooting) {
        return false;
    }
    // A popup over the level (the pause menu, a bonus) takes the touches from the stick.
    return ReachesStick(_session.Options().screen * Vec2(0.5f, 0.45f));
}

bool Player::TapNextButton() {
    const std::string screen = ScreenName();
    if (screen != _readScreen) {
        _readScreen = screen;
        _readSince = _session.Now();
    }
    if (_session.Now() - _readSince < ReadingTime) {
        return false;
    }
    const std::vector<Tappable> tappables = Tappables();
    for (const std::string_view wanted : GoingOn) {
        const auto found =
            std::ranges::find_if(tappables, [&](const Tappable& tappable) { return tappable.name == wanted; });
        if (found != tappables.end()) {
            // Not always the exact centre, so that seeds differ.
            const Vec2 jitter(_session.Chance().Range(-4.0f, 4.0f), _session.Chance().Range(-4.0f, 4.0f));
            Trace(fmt::format("tap {} on {}", found->path, screen));
            _session.Tap(found->point + jitter);
            _session.Run(0.25);
            _readScreen.clear();
            return true;
        }
    }
    return false;
}

Vec2 Player::KeepOnStick(Vec2 point) const {
    const float margin = StickEdgeBand() + 8;
    const Vec2 size = _session.Options().screen;
    // The top bar and the buttons along the edges lie outside the stick's reach: keep to the middle band.
    return glm::clamp(point, Vec2(margin, size.y * 0.2f), Vec2(size.x - margin, size.y * 0.75f));
}

bool Player::OpenScope(Vec2 offset) {
    const Vec2 press = PressPoint(offset);
    if (!ReachesStick(press)) {
        return false;
    }
    _session.Press(press);
    if (!_session.RunUntil([] { return PlayerState() == GameState::Shooting; }, 3)) {
        _session.Release();
        _session.Frame();
        return false;
    }
    return true;
}

std::optional<Vec2> Player::AimOffset(const Target& target) const {
    const Camera* camera = Camera::Main();
    const auto where = WhereIs(target);
    const auto path = BulletPath(AimPoint());
    if (!camera || !where || !path) {
        return std::nullopt;
    }
    // The bullet flies below the dot's ray and parallel to it: the dot goes where the bullet would meet the part.
    const Ray aimRay = camera->ScreenPointToRay(AimPoint());
    const auto point = OnScreen(*where - (path->origin - aimRay.origin));
    return point ? std::optional(*point - AimPoint()) : std::nullopt;
}

Vec2 Player::PressPoint(Vec2 offset) const {
    const Vec2 middle = _session.Options().screen * Vec2(0.5f, 0.45f);
    const Vec2 press = KeepOnStick(middle - offset * (_gain > 0 ? _gain : DragForViewPixel()) * 0.8f);
    return ReachesStick(press) ? press : middle;
}

bool Player::ShootAt(const Target& target) {
    const auto seen = AimOffset(target);
    if (!seen) {
        return false;
    }
    if (PlayerState() != GameState::Shooting && !OpenScope(*seen)) {
        return false;
    }
    if (!_session.FingerDown()) { // still in the scope from the last shot: press again to stay
        _session.Press(PressPoint(*seen));
        _session.Frame();
    }
    // A few pixels off the part's centre, by the driver's own chance.
    const Vec2 spread(_session.Chance().Range(-2.0f, 2.0f), _session.Chance().Range(-2.0f, 2.0f));
    if (_gain <= 0) {
        _gain = DragForViewPixel();
    }
    std::optional<Vec2> lastOffset;
    Vec2 lastDrag(0);
    const double start = _session.Now();
    // A running enemy is hit where it can be: any part of it will do from the start.
    const SceneObject* character = target.character.Get();
    const bool running = character && character->GetComponent<Game::Behaviours::EnemyMBehaviour>();
    const auto onIt = [&](bool partOnly) {
        const auto path = BulletPath(AimPoint());
        return path && PathMeets(*path, target, partOnly && !running);
    };
    bool onTarget = false;
    int framesAtTheEdge = 0;
    int framesInCover = 0;
    int framesAiming = 0;
    const auto* level = Game::Managers::LevelManager::CurrentLevel();
    const auto* stage = level ? level->ActiveStage() : nullptr;
    const bool flag = stage && stage->GetStageType() == Game::StageType::ProtectTheFlag;
    while (_session.Now() < start + 4 && PlayerState() == GameState::Shooting && framesAtTheEdge < 10) {
        // One that went behind its cover is let be for another that stands in the open.
        framesInCover = InTheOpen(target) ? 0 : framesInCover + 1;
        if (framesInCover > 20 && _session.Now() > start + 0.5) {
            break;
        }
        // Where enemies run for the flag, one that comes out of its cover is worth more than one that stands.
        if (flag && !running && ++framesAiming % 6 == 0 && ARunnerShows()) {
            Trace("a runner for the flag shows: leave the one that stands");
            break;
        }
        const auto found = AimOffset(target);
        if (!found) {
            break;
        }
        const Vec2 offset = *found + spread;
        // On the very part, or after a while on any part of the same character.
        if (onIt(_session.Now() < start + 2) && glm::length(offset) < (running ? 16.f : 8.f)) {
            // The view follows the finger a frame late: hold still, and fire if it is still on.
            _session.Frames(2);
            if (onIt(_session.Now() < start + 2)) {
                onTarget = true;
                break;
            }
            lastOffset.reset();
            continue;
        }
        if (lastOffset && glm::length(lastDrag) > 1) {
            const float moved = glm::dot(*lastOffset - offset, glm::normalize(lastDrag));
            if (moved > 1) {
                _gain = std::clamp(0.5f * _gain + 0.5f * glm::length(lastDrag) / moved, 0.005f, 50.0f);
            }
        }
        Vec2 drag = offset * _gain * 0.7f;
        const float most = 30;
        if (glm::length(drag) > most) {
            drag *= most / glm::length(drag);
        }
        // The stick reaches the band along the screen's edges, where it pushes on by itself: stay out of it.
        const float margin = StickEdgeBand() + 4;
        const Vec2 next = glm::clamp(_session.Finger() + drag, Vec2(margin), _session.Options().screen - margin);
        framesAtTheEdge = glm::length(next - _session.Finger()) < 0.5f * glm::length(drag) && glm::length(offset) > 20
                              ? framesAtTheEdge + 1
                              : 0;
        lastOffset = offset;
        lastDrag = next - _session.Finger();
        _session.MoveTo(next);
        _session.Frame();
    }
    if (framesAtTheEdge > 0) {
        // Out of room for the drag: let go, which fires, and take the stick again where the turn fits.
        Trace("out of room on the stick: let go to take it again");
        return Fire();
    }
    if (!onTarget) {
        // Still held: the scope stays open, and the next aim starts from here.
        Trace(fmt::format("no shot at {} after {:.2f} s", target.character.Get() ? target.character.Get()->Name() : "?",
                          _session.Now() - start));
        return false;
    }
    Trace(fmt::format("fire at {} {} after {:.2f} s: {}", target.character.Get() ? target.character.Get()->Name() : "?",
                      target.head ? "head" : "body", _session.Now() - start,
                      onIt(true) ? "on the part" : "on the character"));
    return Fire();
}

bool Player::Fire() {
    // A player who means no harm to a teammate looks up, over its head, before letting go.
    const std::vector<Target> teammates = style == Style::ShootTeammate ? std::vector<Target>{} : Targets(true);
    const auto onATeammate = [&] {
        const auto path = BulletPath(AimPoint());
        return path && std::ranges::any_of(teammates, [&](const Target& t) { return PathMeets(*path, t, false); });
    };
    for (int frame = 0; frame < 15 && _session.FingerDown() && onATeammate(); ++frame) {
        _session.MoveTo(KeepOnStick(_session.Finger() + Vec2(0, 20)));
        _session.Frame();
    }
    const int before = Bullets();
    _session.Release();
    if (!_session.RunUntil([&] { return Bullets() < before; }, 0.3)) {
        Trace("the gun did not fire");
        return false;
    }
    ++_shots;
    _lastShot = _session.Now();
    return true;
}

void Player::Trace(const std::string& line) const {
    if (trace) {
        trace(fmt::format("{:8.2f} {}", _session.Now(), line));
    }
}

bool Player::ShootAway() {
    if (PlayerState() != GameState::Shooting && !OpenScope(Vec2(0, -2000))) {
        return false;
    }
    if (!_session.FingerDown()) {
        _session.Press(KeepOnStick(_session.Options().screen * Vec2(0.5f, 0.3f)));
        _session.Frame();
    }
    // Look up, over everyone's heads; right after a shot the view is still up there, and the next goes at once.
    const int lookUp = _session.Now() - _lastShot < 1 ? 2 : 20;
    for (int frame = 0; frame < lookUp; ++frame) {
        _session.MoveTo(KeepOnStick(_session.Finger() + Vec2(0, 20)));
        _session.Frame();
    }
    Trace("fire at the sky");
    return Fire();
}

bool Player::ShootAwayAgain() {
    if (PlayerState() != GameState::Shooting || _shots == 0) {
        return ShootAway();
    }
    if (!_session.FingerDown()) { // still in the scope, which looks up from the last shot
        _session.Press(KeepOnStick(_session.Options().screen * Vec2(0.5f, 0.3f)));
        _session.Frame();
    }
    return Fire();
}

} // namespace Playtest
