#pragma once

#include "tools/playtest/driver/Look.h"
#include "tools/playtest/driver/Session.h"

#include <string>

namespace Playtest {

/// How the player plays a level.
enum class Style {
    Win,           ///< Aims at the enemies' heads and fires.
    Miss,          ///< Fires every shot at the sky.
    ShootTeammate, ///< Aims at a teammate where one stands, and plays to win elsewhere.
    Provoke,       ///< Fires one shot at the sky, then never again.
    LeaveTheFlag,  ///< Plays to win, but only alerts the enemies of a stage that guards a flag, and lets them run.
    Hold,          ///< Never fires.
};

/// Plays the game by touches only: passes every popup with the button that goes on, starts the levels from the map
/// and, in a level, holds the stick to open the scope, drags to bring the dot onto a target and lets go to fire.
class Player {
public:
    /// The game clock's seconds without any change of screen, level, stage or count after which the game is stuck.
    static constexpr double StuckAfter = 150;

    explicit Player(Session& session) : _session(session) {}

    /// Plays until `levels` more levels are won, then back to the map. False when the game got stuck.
    bool PlayLevels(int levels);
    /// Plays until `count` more levels have ended, won or lost, and the popup of the last one has closed.
    bool PlayLevelEnds(int count);
    /// Passes popups until the map's start button shows. False when stuck.
    bool ReachMap();
    /// Does one thing: a tap, a shot, or a frame of waiting.
    void Step();

    /// What was on the screen when the game got stuck.
    const std::string& Problem() const { return _problem; }
    int ShotsFired() const { return _shots; }

    Style style = Style::Win;
    /// Told what the player does, a line at a time, when set.
    std::function<void(const std::string&)> trace;

private:
    bool PlayUntil(const std::function<bool()>& done);
    bool Stuck();
    bool TapNextButton();
    bool InCombat() const;
    /// Whether an enemy that runs stands where a bullet could reach it.
    static bool ARunnerShows();
    /// Aims at an enemy's head, or at any part of one when no head is in sight, and fires.
    bool ShootAnEnemy();
    /// Aims at the target through the scope and fires. False when no shot was fired.
    bool ShootAt(const Target& target);
    /// Lets go of the stick, which fires in the scope. False when no bullet left the gun.
    bool Fire();
    /// Fires one shot at the sky.
    bool ShootAway();
    /// Fires at the sky again and again: once the scope looks up, a press and a release fire the next shot, so that
    /// the bullets run out before the alerted enemies shoot back.
    bool ShootAwayAgain();
    /// Presses the stick, from a point that leaves room for the drag that the offset needs.
    bool OpenScope(Engine::Vec2 offset);
    Engine::Vec2 KeepOnStick(Engine::Vec2 point) const;
    /// How far the scope's dot is from where it must be for the next bullet to meet the target, in screen pixels.
    std::optional<Engine::Vec2> AimOffset(const Target& target) const;
    /// Where to take the stick so that the drag for that offset fits on the screen.
    Engine::Vec2 PressPoint(Engine::Vec2 offset) const;
    void Trace(const std::string& line) const;

    Session& _session;
    std::string _problem;
    std::string _lastKey;
    double _lastChange = 0;
    double _nextLook = 0;
    std::string _readScreen;
    double _readSince = 0;
    int _shots = 0;
    double _lastShot = 0;
    Engine::Handle<Engine::Component> _patienceStage; ///< The stage whose start the patience counts from.
    double _stageSince = 0;
    int _misses = 0; ///< Aims given up, so that the next try takes another target.
    float _gain = 0; ///< Finger pixels for a pixel of the view, learnt from how the view answers; 0 before.
    std::size_t _tracedEnds = 0;
    Engine::Handle<Engine::Component> _provoked; ///< The stage whose enemies a shot over their heads has alerted.
};

} // namespace Playtest
