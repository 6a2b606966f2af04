/*
 * Parses one of three subcommands into shared options, builds a Session from them and drives it
 * with touches. Platform and frame hooks are put on the session before Start, then a Player,
 * Shopper or Monkey acts on that same session until Quit. Failures inside the run gather in stuck
 * and problem, and an exception that reaches main ends the session by Kill instead. Recent errors,
 * the stuck reason and the escape count are printed before the summary, so the JSON stays the last
 * line of output.
 */
#if PLAYTEST_WITH_HOST
#include "host/DeferredVideoDecoder.h"
#include "tools/playtest/Screenshots.h"
#endif
#include "tools/playtest/driver/Look.h"
#include "tools/playtest/driver/Monkey.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Report.h"
#include "tools/playtest/driver/Session.h"
#include "tools/playtest/driver/Shopper.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <optional>

// Plays the real game headless, on the virtual clock, by touches alone, and ends with one line of JSON.
int main(int argc, char** argv) {
    using namespace Playtest;
    SessionOptions options;
    std::string screenshots;
    int levels = 1;
    // Zero means the option was not given. The check on --from-level refuses zero, so a user
    // cannot pass it by hand.
    std::uint64_t fromLevel = 0;
    int frames = 1000;
    bool verbose = false;

    CLI::App app{"Plays the game by touches, headless, and reports how it went as one line of JSON."};
    app.require_subcommand(1);
    // Each subcommand gets its own copies of these options, all bound to the same variables. Since
    // exactly one subcommand is required, they cannot overwrite each other.
    const auto common = [&](CLI::App* command) {
        command->add_option("--seed", options.seed, "Seed of the game's chance and of the player's");
        command->add_option("--data-dir", options.dataDir, "Keep the player's data in DIR (default: a temporary one)")
            ->type_name("DIR");
        command->add_flag("--offline", options.offline, "Play without the network");
        command->add_option("--screenshots", screenshots, "Write a PNG of each screen and stage reached into DIR")
            ->type_name("DIR");
    };
    CLI::App* play = app.add_subcommand("play", "Play until that many more levels are won, then quit");
    // Zero is allowed here, unlike for --from-level and --frames.
    play->add_option("--levels", levels, "Levels to win")->check(CLI::NonNegativeNumber);
    play->add_flag("--verbose", verbose, "Tell each tap and shot");
    play->add_option("--from-level", fromLevel, "Start at that level number, as a player who got there would")
        ->check(CLI::PositiveNumber);
    common(play);
    CLI::App* monkey = app.add_subcommand("monkey", "Tap and drag at random, with pauses and connection changes");
    monkey->add_option("--frames", frames, "Frames to run")->check(CLI::PositiveNumber);
    common(monkey);
    CLI::App* shop = app.add_subcommand("shop", "Reach the map, then open the shop and show each category in turn");
    shop->add_option("--width", options.screen.x, "Screen width in pixels (default 540)");
    shop->add_option("--height", options.screen.y, "Screen height in pixels (default 960)");
    common(shop);
    CLI11_PARSE(app, argc, argv);

    // Built only after parsing, since the options hold nothing but their defaults until then.
    Session session(options);
#if PLAYTEST_WITH_HOST
    // The desktop program's decoder, so that video cards play as they do there. It is made once for the session, so
    // that its module loads once, and it loads within a frame, which takes no time on the virtual clock: loading
    // aside, the video would come a varying number of frames later, and a run would not repeat.
    const auto decoder = std::make_shared<Host::DeferredVideoDecoder>(Host::DeferredVideoDecoder::DefaultModule,
                                                                      Host::DeferredVideoDecoder::Loading::InOpen);
    // The lambda keeps its own share of the decoder, so a platform passed here later gets the same
    // one.
    session.extendPlatform = [decoder](Engine::Platform& platform) {
        platform.Provide<Engine::IVideoDecoder>(decoder);
    };
    std::optional<Screenshots> shots;
    if (!screenshots.empty()) {
        try {
            // Takes the session's own screen size, so --width and --height of the shop count here
            // too. A failure to set up ends the program with 2, before the game starts, which
            // tells it apart from a failed run's 1.
            shots.emplace(screenshots, options.screen);
        } catch (const std::exception& error) {
            fmt::print(stderr, "playtest: {}\n", error.what());
            return 2;
        }
        // Set only once shots holds a value, so the hook can dereference it without a test.
        session.afterFrame = [&] { shots->AfterFrame(session); };
    }
#else
    if (!screenshots.empty()) {
        fmt::print(stderr, "playtest: screenshots need the desktop program's renderer, which this build leaves out\n");
        return 2;
    }
#endif

    bool stuck = false;
    std::string problem;
    try {
        session.Start();
        if (fromLevel > 0) {
            // This player serves only to reach the map, which must show before the level can be
            // set. After the restart, play makes a new Player. Throwing leads to the catch below,
            // so this failure is reported as stuck like the others.
            Player first(session);
            if (!first.ReachMap()) {
                throw std::runtime_error("the map never showed, so the level could not be set: " + first.Problem());
            }
            session.RestartAtLevel(fromLevel);
        }
        if (play->parsed()) {
            Player player(session);
            if (verbose) {
                player.trace = [](const std::string& line) { fmt::print("{}\n", line); };
            }
            // The result is turned round: PlayLevels returns true when the levels were won.
            stuck = !player.PlayLevels(levels);
            problem = player.Problem();
        } else if (shop->parsed()) {
            Player player(session);
            Shopper shopper(session);
            // Prints the state on each call, but takes a picture only in a build with the host and
            // when --screenshots was given.
            const auto look = [&](const std::string& name) {
#if PLAYTEST_WITH_HOST
                if (shots) {
                    shots->Take(name);
                }
#endif
                fmt::print("{}: {} selected, coins {}, tab {}\n", name, Shopper::Selected(), session.Coins(),
                           Shopper::ChosenTab());
            };
            // The shop is not tried when the map was not reached, because the second call is
            // skipped.
            stuck = !player.ReachMap() || !shopper.OpenShop();
            for (const auto category :
                 {Game::Shop::ItemCategory::Gun, Game::Shop::ItemCategory::Bottom, Game::Shop::ItemCategory::Top,
                  Game::Shop::ItemCategory::Helmet, Game::Shop::ItemCategory::Bullet}) {
                // Testing stuck first keeps Choose from being called on a shop that never opened.
                if (stuck || !shopper.Choose(category)) {
                    stuck = true;
                    problem = "the shop does not show its categories";
                    break;
                }
                session.Run(1.5);
                look(fmt::format("shop-{}", Engine::NameOf(category)));
                // Without a NextButton on screen, the tap falls on the point of a default
                // Tappable.
                session.Tap(FindTappable("NextButton").value_or(Tappable{}).point);
                session.Run(1.5);
                look(fmt::format("shop-{}-next", Engine::NameOf(category)));
            }
            // An item that a loot box gives and one that a daily reward gives, each with its reason.
            for (const std::string_view item : {"Gun3", "Gun9"}) {
                // An item that cannot be shown is passed over and does not mark the run as stuck.
                if (!stuck && shopper.Choose(Game::Shop::ItemCategory::Gun) && shopper.Show(item)) {
                    session.Run(1);
                    look(fmt::format("shop-{}", item));
                }
            }
            if (!stuck && !shopper.CloseShop()) {
                stuck = true;
                problem = "the shop's cross does not lead back to the map";
            }
            session.Run(1);
            look("map-after-shop");
        } else {
            // A random run has no goal to miss, so only an exception can make it fail.
            Monkey(session).Run(frames);
        }
        // Inside the try, so that an exception while quitting counts as a failure too.
        session.Quit();
    } catch (const std::exception& error) { // out of the engine itself, not of a hook
        stuck = true;
        problem = error.what();
        session.Kill();
    }

    for (const std::string& line : session.Log().RecentErrors()) {
        fmt::print("{}\n", line);
    }
    if (stuck) {
        fmt::print("stuck: {}\n", problem);
    }
    const int escapes = session.EscapedExceptions();
    if (escapes > 0) {
        fmt::print("{} exceptions left hooks or routines\n", escapes);
    }
    fmt::print("{}\n", Summary(session));
    // Escaped exceptions fail the run even when the player reached its goal: with stuck false and
    // escapes 2, the exit code is 1.
    return stuck || escapes > 0 ? 1 : 0;
}
