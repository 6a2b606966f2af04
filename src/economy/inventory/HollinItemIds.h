/*
 * Gives the catalogue's item ids compiled names, so that code can refer to an id without spelling
 * its text. Each constant stands twice, once as its own variable and once in All, which pairs the
 * name with the value for HollinConfig::Validate to walk. A new id therefore needs both lines at
 * the same sorted place, a larger array size, and a catalogue entry under exactly the same text.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace TarnwickGames::HollinModule::HollinItemIds {

// One constant for each id of the shipped catalogue, named by the id with its first letter upper-cased and the rest
// lower-cased, in the byte order of the names. HollinConfig::Validate checks them against the catalogue.

inline constexpr std::string_view Bottom0 = "Bottom0";
inline constexpr std::string_view Bottom1 = "Bottom1";
// Ten and eleven come before two because names are compared byte by byte: at the seventh character
// '1' is less than '2'.
inline constexpr std::string_view Bottom10 = "Bottom10";
inline constexpr std::string_view Bottom11 = "Bottom11";
inline constexpr std::string_view Bottom2 = "Bottom2";
inline constexpr std::string_view Bottom3 = "Bottom3";
inline constexpr std::string_view Bottom4 = "Bottom4";
inline constexpr std::string_view Bottom5 = "Bottom5";
inline constexpr std::string_view Bottom6 = "Bottom6";
inline constexpr std::string_view Bottom7 = "Bottom7";
inline constexpr std::string_view Bottom8 = "Bottom8";
inline constexpr std::string_view Bottom9 = "Bottom9";
// The numbered bullets run from 0 to 12, one further than the Bottom, Gun, Helmet and Top groups,
// which end at 11.
inline constexpr std::string_view Bullet0 = "Bullet0";
inline constexpr std::string_view Bullet1 = "Bullet1";
inline constexpr std::string_view Bullet10 = "Bullet10";
inline constexpr std::string_view Bullet11 = "Bullet11";
inline constexpr std::string_view Bullet12 = "Bullet12";
inline constexpr std::string_view Bullet2 = "Bullet2";
inline constexpr std::string_view Bullet3 = "Bullet3";
inline constexpr std::string_view Bullet4 = "Bullet4";
inline constexpr std::string_view Bullet5 = "Bullet5";
inline constexpr std::string_view Bullet6 = "Bullet6";
inline constexpr std::string_view Bullet7 = "Bullet7";
inline constexpr std::string_view Bullet8 = "Bullet8";
inline constexpr std::string_view Bullet9 = "Bullet9";
// The value keeps its inner capital. Catalogue lookups compare exact text, so "Bulletbase" would
// not find this entry. The name follows Bullet9 because digits sort before letters.
inline constexpr std::string_view Bulletbase = "BulletBase";
// The order goes by name, not by value. The catalogue's own map sorts by value and puts "coin"
// after "Top9", since upper-case bytes come before lower-case ones.
inline constexpr std::string_view Coin = "coin";
// Two letters differ between id and name: 'e' is raised and 'B' is lowered.
inline constexpr std::string_view Extrabullet = "extraBullet";
inline constexpr std::string_view Gun0 = "Gun0";
inline constexpr std::string_view Gun1 = "Gun1";
inline constexpr std::string_view Gun10 = "Gun10";
inline constexpr std::string_view Gun11 = "Gun11";
inline constexpr std::string_view Gun2 = "Gun2";
inline constexpr std::string_view Gun3 = "Gun3";
inline constexpr std::string_view Gun4 = "Gun4";
inline constexpr std::string_view Gun5 = "Gun5";
inline constexpr std::string_view Gun6 = "Gun6";
inline constexpr std::string_view Gun7 = "Gun7";
inline constexpr std::string_view Gun8 = "Gun8";
inline constexpr std::string_view Gun9 = "Gun9";
// A Helmet12 would belong between Helmet11 and Helmet2. Listed after Helmet9 in All, it would be
// reported as out of order, because "Helmet12" sorts before "Helmet9".
inline constexpr std::string_view Helmet0 = "Helmet0";
inline constexpr std::string_view Helmet1 = "Helmet1";
inline constexpr std::string_view Helmet10 = "Helmet10";
inline constexpr std::string_view Helmet11 = "Helmet11";
inline constexpr std::string_view Helmet2 = "Helmet2";
inline constexpr std::string_view Helmet3 = "Helmet3";
inline constexpr std::string_view Helmet4 = "Helmet4";
inline constexpr std::string_view Helmet5 = "Helmet5";
inline constexpr std::string_view Helmet6 = "Helmet6";
inline constexpr std::string_view Helmet7 = "Helmet7";
inline constexpr std::string_view Helmet8 = "Helmet8";
inline constexpr std::string_view Helmet9 = "Helmet9";
// Only the first letter differs here, as with Coin.
inline constexpr std::string_view Noads = "noads";
inline constexpr std::string_view Playermodel = "PlayerModel";
inline constexpr std::string_view Top0 = "Top0";
inline constexpr std::string_view Top1 = "Top1";
inline constexpr std::string_view Top10 = "Top10";
inline constexpr std::string_view Top11 = "Top11";
inline constexpr std::string_view Top2 = "Top2";
inline constexpr std::string_view Top3 = "Top3";
inline constexpr std::string_view Top4 = "Top4";
inline constexpr std::string_view Top5 = "Top5";
inline constexpr std::string_view Top6 = "Top6";
inline constexpr std::string_view Top7 = "Top7";
inline constexpr std::string_view Top8 = "Top8";
// The 66th constant, which matches the size of All. A size raised without a new pair would leave
// an entry with an empty name, and Validate would report it as out of order.
inline constexpr std::string_view Top9 = "Top9";

/// Every constant with its name, in the order above.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 66> All{{
    {"Bottom0", Bottom0},   {"Bottom1", Bottom1},
    {"Bottom10", Bottom10}, {"Bottom11", Bottom11},
    {"Bottom2", Bottom2},   {"Bottom3", Bottom3},
    {"Bottom4", Bottom4},   {"Bottom5", Bottom5},
    {"Bottom6", Bottom6},   {"Bottom7", Bottom7},
    {"Bottom8", Bottom8},   {"Bottom9", Bottom9},
    {"Bullet0", Bullet0},   {"Bullet1", Bullet1},
    {"Bullet10", Bullet10}, {"Bullet11", Bullet11},
    {"Bullet12", Bullet12}, {"Bullet2", Bullet2},
    {"Bullet3", Bullet3},   {"Bullet4", Bullet4},
    {"Bullet5", Bullet5},   {"Bullet6", Bullet6},
    {"Bullet7", Bullet7},   {"Bullet8", Bullet8},
    {"Bullet9", Bullet9},   {"Bulletbase", Bulletbase},
    {"Coin", Coin},         {"Extrabullet", Extrabullet},
    {"Gun0", Gun0},         {"Gun1", Gun1},
    {"Gun10", Gun10},       {"Gun11", Gun11},
    {"Gun2", Gun2},         {"Gun3", Gun3},
    {"Gun4", Gun4},         {"Gun5", Gun5},
    {"Gun6", Gun6},         {"Gun7", Gun7},
    {"Gun8", Gun8},         {"Gun9", Gun9},
    {"Helmet0", Helmet0},   {"Helmet1", Helmet1},
    {"Helmet10", Helmet10}, {"Helmet11", Helmet11},
    {"Helmet2", Helmet2},   {"Helmet3", Helmet3},
    {"Helmet4", Helmet4},   {"Helmet5", Helmet5},
    {"Helmet6", Helmet6},   {"Helmet7", Helmet7},
    {"Helmet8", Helmet8},   {"Helmet9", Helmet9},
    {"Noads", Noads},       {"Playermodel", Playermodel},
    {"Top0", Top0},         {"Top1", Top1},
    {"Top10", Top10},       {"Top11", Top11},
    {"Top2", Top2},         {"Top3", Top3},
    {"Top4", Top4},         {"Top5", Top5},
    {"Top6", Top6},         {"Top7", Top7},
    {"Top8", Top8},         {"Top9", Top9},
}};

} // namespace TarnwickGames::HollinModule::HollinItemIds
