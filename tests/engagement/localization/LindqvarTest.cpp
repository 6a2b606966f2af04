/*
 * Checks how language files are parsed, which language a start picks, when shipped files are
 * copied, and who hears of a language change. A test typically prepares preferences, configuration
 * or assets, lets StartModule or InjectDefault start the module, then reads the log, the announced
 * codes in `heard` and a translation from the main service. That preparation has to come before
 * InjectDefault, because the start acts on it. Preferences and copied files outlive a Restart, and
 * the copy test relies on this to see what a later start finds.
 */
#include "LocalizationFixture.h"

#include <filesystem>

namespace Tests {
namespace {

using namespace TarnwickGames::Localization;
using TarnwickGames::Orrin::InitializationResult;
using Entries = std::map<std::string, std::string, std::less<>>;

// The parser drops one character before and one after the first equals sign without looking at
// them. So "a=bc" loses its "a" and its "b" and becomes the key "" with the text "c". Later signs
// belong to the text, as in "1 + 1 = 2", whose "\r" is cut off too. Lines without a sign, or with
// the sign in front, give no entry.
TEST_F(LocalizationTest, ALineKeepsOneCharacterOnEachSideOfTheFirstEquals) {
    Start();
    const Entries entries = ParseLanguageFile("title = Hello World\n"
                                              "a=bc\n"
                                              "x = \n"
                                              "no separator here\n"
                                              "= starts with the sign\n"
                                              "sum = 1 + 1 = 2\r\n"
                                              "title = Again");
    // An empty text is logged and gives no entry, so "x" is absent here rather than mapped to "".
    EXPECT_EQ(entries, (Entries{{"title", "Hello World"}, {"", "c"}, {"sum", "1 + 1 = 2"}}));
    EXPECT_EQ(log->Count("Empty translation: x = "), 1);
    EXPECT_EQ(log->Count("Duplicate key: title"), 1) << "the first text stays";
}

struct StartCase {
    const char* device;
    std::optional<std::string> saved;
    const char* language;
    const char* confirm;
};

// A saved code wins over the device's: "es" beats "de". The device's "fr" is not offered, so that
// case ends in "en".
TEST_F(LocalizationTest, TheStartTakesTheSavedLanguageOrElseTheDevicesOrElseTheDefault) {
    const StartCase cases[] = {
        {"de", std::nullopt, "de", "Bestätigen und spielen"},
        {"fr", std::nullopt, "en", "Confirm and Play"},
        {"de", "es", "es", "Confirmar y jugar"},
    };
    for (const StartCase& test : cases) {
        SCOPED_TRACE(test.language);
        platform.device.language = test.device;
        StartModule([&] {
            // A start saves the language it chose, so without this the "de" of the first case
            // could win over the device's "fr" in the second.
            Engine::Preferences::DeleteKey(Lindqvar::ActiveLanguageKey);
            if (test.saved) {
                Engine::Preferences::SetString(Lindqvar::ActiveLanguageKey, *test.saved);
            }
        });
        EXPECT_EQ(Module().State().Value(), InitializationResult::Initialized);
        EXPECT_EQ(heard, Strings{test.language});
        EXPECT_EQ(Lindqvar::ActiveLanguageCode(), test.language);
        EXPECT_EQ(Translation("ConfirmAndPlay"), test.confirm);
        // The choice is written back even when nothing was saved before, so the next start finds
        // it as the saved language.
        EXPECT_EQ(Engine::Preferences::GetString(Lindqvar::ActiveLanguageKey), test.language);
    }
}

// The hash saved with a copy decides its fate: while it equals the one in the configuration the
// copy is read, and once they differ the shipped file replaces it. The content itself does not
// count, which is why the edited copy survives the first Restart.
TEST_F(LocalizationTest, AShippedFileIsCopiedOnceAndAgainOnlyWhenItsHashChanges) {
    std::filesystem::create_directories(dataFolder.Path() + "/Languages");
    // No start has saved a hash yet, so this copy counts as a leftover of something earlier and
    // has to go.
    files->Replace(CopyPath("xx"), "left = over");
    StartModule();
    EXPECT_FALSE(std::filesystem::exists(CopyPath("xx"))) << "the first start clears earlier copies";
    ASSERT_TRUE(std::filesystem::exists(CopyPath("en")));
    const std::string shippedHash = Lindqvar::Config()->Md5Hashes.at("en");
    EXPECT_EQ(Engine::Preferences::GetString(DefaultLocalizeService::HashKey("en")), shippedHash);

    // The edited text differs from the shipped one, so the translation tells which of the two
    // files was read.
    Engine::FileSystem::Current().Replace(CopyPath("en"), "ConfirmAndPlay = From the copy\n");
    Restart();
    Lindqvar::InjectDefault();
    EXPECT_EQ(Translation("ConfirmAndPlay"), "From the copy") << "a current copy is read as it is";
    EXPECT_TRUE(std::filesystem::exists(CopyPath("en"))) << "later starts keep the copies";

    Restart();
    // The new hash must be in place before InjectDefault, which loads the language and compares
    // the hashes.
    Lindqvar::Config()->Md5Hashes["en"] = "0123456789abcdef0123456789abcdef";
    Lindqvar::InjectDefault();
    EXPECT_EQ(Translation("ConfirmAndPlay"), "Confirm and Play") << "a new hash brings the shipped file";
    EXPECT_EQ(Engine::Preferences::GetString(DefaultLocalizeService::HashKey("en")),
              "0123456789abcdef0123456789abcdef");
}

// The new hash may be saved only after the copy has been written. If it were saved first, a failed
// write would leave the old text under the new hash, and no later load would replace it.
TEST_F(LocalizationTest, AFailedCopyKeepsTheOldHashSoTheNextLoadTriesAgain) {
    StartModule();
    // Leaving "en" makes the later switch back to it a real change, which loads the file again.
    Module().ChangeLanguageByCode("de");
    const std::string oldHash = Engine::Preferences::GetString(DefaultLocalizeService::HashKey("en"));
    Lindqvar::Config()->Md5Hashes["en"] = "fedcba9876543210fedcba9876543210";
    SetAsset("StreamingAssets/Languages/en.txt", "ConfirmAndPlay = Updated\n");

    files->failing = TestFileSystem::Step::Write;
    Module().ChangeLanguageByCode("en");
    EXPECT_EQ(log->Count("scripted failure"), 1);
    EXPECT_EQ(Translation("ConfirmAndPlay"), "Confirm and Play") << "the old copy is still whole";
    EXPECT_EQ(Engine::Preferences::GetString(DefaultLocalizeService::HashKey("en")), oldHash);

    files->failing = TestFileSystem::Step::None;
    Module().ChangeLanguageByCode("de");
    Module().ChangeLanguageByCode("en");
    EXPECT_EQ(Translation("ConfirmAndPlay"), "Updated");
    EXPECT_EQ(Engine::Preferences::GetString(DefaultLocalizeService::HashKey("en")),
              "fedcba9876543210fedcba9876543210");
}

// A missing text comes back as the fallback that Translation passes, "(none)", so the failed read
// costs the texts but not the start.
TEST_F(LocalizationTest, ACopyThatCannotBeReadIsLoggedAndTheModuleStillStarts) {
    files->unreadable.insert(CopyPath("en"));
    StartModule();
    EXPECT_EQ(Module().State().Value(), InitializationResult::Initialized);
    EXPECT_EQ(log->Count("cannot open " + CopyPath("en")), 2) << "read before and after the fresh copy";
    EXPECT_EQ(Translation("ConfirmAndPlay"), "(none)");
}

TEST_F(LocalizationTest, ALanguageWithoutAShippedFileOrHashStillStarts) {
    StartModule([] {
        Lindqvar::Config()->locales.push_back({"fi", "Finnish", "suomi"});
        // Locales are switched on by their English name, not by their code, so both entries are
        // needed before "fi" is offered.
        Lindqvar::Config()->ActiveLocaleSettings["Finnish"] = true;
        Engine::Preferences::SetString(Lindqvar::ActiveLanguageKey, "fi");
    });
    EXPECT_EQ(Module().State().Value(), InitializationResult::Initialized);
    EXPECT_EQ(log->Count("fi.txt is not among the shipped languages."), 1);
    EXPECT_EQ(Translation("ConfirmAndPlay"), "(none)");
    EXPECT_EQ(heard, Strings{"fi"});
}

// The announced code and the loaded one part ways here. The module reports "tr" as active and
// returns true, while the main service loads "en" and the saved preference becomes "en" as well.
TEST_F(LocalizationTest, ALanguageThatIsNotOfferedIsAnnouncedWhileLocalizersLoadTheDefault) {
    StartModule([] {
        Lindqvar::Config()->locales.push_back({"tr", "Turkish", "Türkçe"});
        Lindqvar::Config()->ActiveLocaleSettings["Turkish"] = false;
    });
    Module().ChangeLanguageByCode("de");
    EXPECT_TRUE(Module().ChangeLanguageByCode("tr"));
    EXPECT_EQ(heard, (Strings{"en", "de", "tr"}));
    EXPECT_EQ(Lindqvar::ActiveLanguageCode(), "tr");
    EXPECT_EQ(Module().MainService()->ActiveLanguage(), "en");
    EXPECT_EQ(Translation("ConfirmAndPlay"), "Confirm and Play");
    EXPECT_EQ(log->Count("Selected Language tr is not among active locales, resetting to default en."), 1);
    EXPECT_EQ(Engine::Preferences::GetString(Lindqvar::ActiveLanguageKey), "en");
}

// A code that is already active is not announced again, and an unknown one returns false and is
// logged.
TEST_F(LocalizationTest, RepeatedAndUnknownCodesChangeNothing) {
    StartModule();
    Lindqvar::InvokeLanguageChange("en");
    EXPECT_FALSE(Module().ChangeLanguageByCode("xx"));
    EXPECT_EQ(heard, Strings{"en"});
    EXPECT_EQ(log->Count("Cannot find a xx in existing locales."), 1);

    // An unknown saved code does not fall back to the device's language with an announcement: the
    // start succeeds and `heard` stays empty.
    StartModule([] { Engine::Preferences::SetString(Lindqvar::ActiveLanguageKey, "xx"); });
    EXPECT_EQ(Module().State().Value(), InitializationResult::Initialized) << "a saved code that is gone";
    EXPECT_TRUE(heard.empty());
}

// The first registered service stays in place; a second one is refused with a log entry, whatever
// its name.
TEST_F(LocalizationTest, OnlyTheFirstServiceCountsAndTheFirstStartDecides) {
    StartModule();
    const auto first = Module().MainService();
    Lindqvar::SetService("Another", std::make_shared<DefaultLocalizeService>());
    EXPECT_EQ(Module().MainService(), first);
    EXPECT_EQ(log->Count("Cannot register Another, localization service has already been initialized."), 1);
    Module().Initialize();
    EXPECT_EQ(heard, Strings{"en"}) << "a later start does nothing";
}

TEST_F(LocalizationTest, WithoutAConfigurationTheStartFails) {
    // Giving no content takes the configuration away, and this must happen before the start tries
    // to load it.
    SetAsset("Config/LanguageConfig.json", std::nullopt);
    StartModule();
    EXPECT_EQ(Module().State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(log->Count("LanguageConfig does not exist."), 1);
    EXPECT_TRUE(heard.empty());
}

// A helper made after the start takes over the current language in InitializeDefault and follows
// later changes. Get tries the active language, then the default one, then the caller's fallback:
// in German "Title" has only its "en" text, and "Missing" has none at all.
TEST_F(LocalizationTest, ALaterLocalizerFollowsChangesAndFallsBackToTheDefaultLanguage) {
    StartModule();
    auto store = std::make_shared<BaseDataStore>();
    store->Data = {{"Greeting", {{"en", "Hello"}, {"de", "Hallo"}}}, {"Title", {{"en", "Title"}}}};
    auto helper = std::make_shared<BasicLocalizeHelper>(store);
    helper->InitializeDefault();
    EXPECT_EQ(helper->Get("Greeting", "?"), "Hello");

    Module().ChangeLanguageByCode("de");
    EXPECT_EQ(helper->ActiveLanguage(), "de");
    EXPECT_EQ(helper->Get("Greeting", "?"), "Hallo");
    EXPECT_EQ(helper->Get("Title", "?"), "Title") << "from the default language";
    EXPECT_EQ(helper->Get("Missing", "?"), "?");

    // The list of active helpers does not keep them alive, so dropping this last pointer leaves
    // one entry, and the next change still reaches the main service.
    helper.reset();
    EXPECT_EQ(Lindqvar::ActiveHelpers().size(), 1u) << "a localizer that is gone is not called";
    Module().ChangeLanguageByCode("es");
    EXPECT_EQ(Translation("ConfirmAndPlay"), "Confirmar y jugar");
}

} // namespace
} // namespace Tests
