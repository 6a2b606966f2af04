#pragma once

#include "engine/base/Names.h"

#include <array>
#include <cstdint>

namespace Game {

enum class StageType { Standard, ProtectTheFlag, DefendYourBase };
constexpr auto NamesOf(StageType) {
    return Engine::SequentialNames<StageType>("Standard", "ProtectTheFlag", "DefendYourBase");
}

enum class BonusType { HeadShot, Vandalism, Explosion, DoubleKill, CriticalHit };
constexpr auto NamesOf(BonusType) {
    return Engine::SequentialNames<BonusType>("HeadShot", "Vandalism", "Explosion", "DoubleKill", "CriticalHit");
}

} // namespace Game

namespace Game::Behaviours {

/// Why a stage or a level ended. A level won by clearing its last stage reports NextStage.
enum class LevelState { None, NextStage, PlayerWin, PlayerHit, TeammateHit, BulletsOver, FlagCaptured };
constexpr auto NamesOf(LevelState) {
    return Engine::SequentialNames<LevelState>("None", "NextStage", "PlayerWin", "PlayerHit", "TeammateHit",
                                               "BulletsOver", "FlagCaptured");
}

/// The part of a body that a bullet struck: one member for a collider, any set of them for a hit that counts.
enum class BodyParts : std::int32_t {
    None = 0,
    Legs = 1,
    Arms = 2,
    Groin = 4,
    RightSide = 8,
    LeftSide = 16,
    Head = 32
};
constexpr auto NamesOf(BodyParts) {
    return std::to_array<Engine::EnumName<BodyParts>>({{BodyParts::None, "None"},
                                                       {BodyParts::Legs, "Legs"},
                                                       {BodyParts::Arms, "Arms"},
                                                       {BodyParts::Groin, "Groin"},
                                                       {BodyParts::RightSide, "RightSide"},
                                                       {BodyParts::LeftSide, "LeftSide"},
                                                       {BodyParts::Head, "Head"}});
}
constexpr BodyParts operator|(BodyParts a, BodyParts b) {
    return static_cast<BodyParts>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr BodyParts operator&(BodyParts a, BodyParts b) {
    return static_cast<BodyParts>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
/// Whether the two share a part.
constexpr bool Overlaps(BodyParts a, BodyParts b) {
    return (a & b) != BodyParts::None;
}

} // namespace Game::Behaviours
