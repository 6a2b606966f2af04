/*
 * Checks the localization data from import to finished text: sheets are parsed into a store, a
 * language configuration is validated and repaired, and the shipped languages are compared with
 * their files and hashes. The first two tests build their own small inputs, while the last two
 * read the shipped assets and so fail when those drift apart.
 */
#include "LocalizationFixture.h"
#include "consent/popups/ConsentPrompt.h"
#include "engine/assets/Resources.h"

#include <filesystem>
#include <fstream>

namespace Tests {
namespace {

using namespace TarnwickGames::Localization;

// Hides the data type of the same name from the localization namespace, which is why the test
// below writes that type out in full.
struct LanguageData : LocalizationTest {
    LanguageData() { Start(); }

    // Writes the sheet into the run's data folder, replacing one of the same name. The temporary
    // stream closes at the end of its statement, so the content is on disk before the path is
    // returned.
    std::string Sheet(std::string_view name, std::string_view content) const {
        const std::string path = dataFolder.Path() + "/" + std::string(name);
        std::ofstream(path) << content;
        return path;
    }
};

TEST_F(LanguageData, ASheetFindsItsHeaderAndKeepsTheFirstOfEachKeyAndLanguage) {
    RawDataStore store;
    // An old entry that the import has to remove, as new data replaces the store's content rather
    // than joining it.
    store.Data = {{"Stale", {{"en", "gone"}}}};
    // The second English column is ignored, so Hi is lost, and so is the Klingon text. Short has
    // no German cell and gets only English, and the blank line adds nothing.
    const std::string first = Sheet("first.tsv", "Notes\tAbout\n"
                                                 "Key\tEnglish\tGerman\tEnglish\tKlingon\n"
                                                 "Hello\tHello\tHallo\tHi\tnuqneH\n"
                                                 "Short\tShort\n"
                                                 "\n"
                                                 "Both\tfirst\tzuerst\n");
    // Windows line ends must not stick to the Spanish title or to the texts. Both is known from
    // the first sheet, so its Spanish text is dropped, not merged in.
    const std::string second = Sheet("second.tsv", "Key\tSpanish\r\nBoth\tsegundo\r\nBye\tAdiós\r\n");
    // The double comma leaves an empty path in the middle, which is skipped.
    store.importPaths = first + ",," + second;
    store.Import();
    EXPECT_EQ(store.Data, (TarnwickGames::Localization::LanguageData{
                              {"Hello", {{"en", "Hello"}, {"de", "Hallo"}}},
                              {"Short", {{"en", "Short"}}},
                              {"Both", {{"en", "first"}, {"de", "zuerst"}}},
                              {"Bye", {{"es", "Adiós"}}},
                          }));
    EXPECT_EQ(log->Count("About title is not a valid language."), 1) << "the first line was no header";
    EXPECT_EQ(log->Count("English title not unique."), 1);
    EXPECT_EQ(log->Count("Klingon title is not a valid language."), 1);
    EXPECT_EQ(log->Count("Both key not unique."), 1);

    store.importPaths = ",";
    store.Import();
    EXPECT_EQ(store.Data.size(), 4u) << "no path leaves the data alone";
}

TEST_F(LanguageData, ValidationSettlesTheDefaultAndTheOfferedLanguages) {
    LanguageConfig config;
    config.locales = {{"en", "English", "English"}, {"tr", "Turkish", "Türkçe"}};
    config.ActiveLocaleSettings = {{"Turkish", true}, {"Dutch", true}};
    config.SpecialFonts = {{"Turkish", nullptr}, {"Greek", nullptr}};
    // An unknown default ends the validation early: the code stays cy, and Dutch stays in the
    // settings although it has no locale.
    config.DefaultLanguage = "Welsh";
    config.DefaultLanguageCode = "cy";
    config.OnValidate();
    EXPECT_EQ(config.validationError, "Default Language Does Not Exist!");
    EXPECT_EQ(config.DefaultLanguageCode, "cy");
    EXPECT_EQ(config.ActiveLocaleSettings.size(), 2u);

    // With a known default the repairs go through: the code follows the language, English is added
    // as active, and Dutch is removed. Greek has a font but no locale, so it is only reported.
    config.DefaultLanguage = "English";
    config.OnValidate();
    EXPECT_EQ(config.validationError, "Font Greek does not exist\n");
    EXPECT_EQ(config.DefaultLanguageCode, "en");
    EXPECT_EQ(config.ActiveLocaleSettings, (std::map<std::string, bool>{{"English", true}, {"Turkish", true}}));
    EXPECT_EQ(log->Count("Default Language Set to Active."), 1);
    EXPECT_EQ(config.ActiveLocales().size(), 2u);

    // A new locale starts inactive, so adding one does not yet offer it to players.
    config.AddLocale({"nl", "Dutch", "Nederlands"});
    EXPECT_FALSE(config.ActiveLocaleSettings.at("Dutch"));
    EXPECT_TRUE(config.RemoveLocale({"nl", "Dutch", "Nederlands"}));
    EXPECT_FALSE(config.RemoveLocale({"nl", "Dutch", "Nederlands"}));
}

TEST_F(LanguageData, TheShippedLanguagesAreValidAndTheirHashesCurrent) {
    const auto config = Lindqvar::Config();
    ASSERT_TRUE(config);
    // Validation changes its object, so it runs on a copy; equal settings afterwards mean that the
    // shipped ones needed no repair.
    LanguageConfig checked = *config;
    checked.OnValidate();
    EXPECT_EQ(checked.validationError, "");
    EXPECT_EQ(checked.ActiveLocaleSettings, config->ActiveLocaleSettings);
    EXPECT_EQ(checked.DefaultLanguageCode, config->DefaultLanguageCode);
    for (const Locale& locale : config->ActiveLocales()) {
        SCOPED_TRACE(locale.Code);
        EXPECT_EQ(config->Md5Hashes.at(locale.Code), DataUtility::Md5(ShippedPath(locale.Code)));
    }
    EXPECT_EQ(DataUtility::Md5(ShippedPath("none")), "");
}

TEST_F(LanguageData, TheConsentNoticeReadsWellInEveryShippedLanguage) {
    const auto store = Engine::Resources::Load<BaseDataStore>("Localization/ConsentLocalization");
    ASSERT_TRUE(store);
    BasicLocalizeHelper helper(store);
    for (const Locale& locale : Lindqvar::Config()->ActiveLocales()) {
        SCOPED_TRACE(locale.Code);
        helper.Change(locale.Code);
        const auto file = Engine::FileSystem::Current().Read(ShippedPath(locale.Code));
        ASSERT_TRUE(file);
        const auto entries = ParseLanguageFile(*file);
        for (const auto& [key, texts] : store->Data) {
            // The consent store repeats texts from the language files, so a change to one has to
            // be made in the other. A key or language missing on either side makes at() throw.
            EXPECT_EQ(entries.at(key), texts.at(locale.Code)) << key << " matches the language file";
        }
        const auto text = [&](std::string_view key) { return helper.Get(key, ""); };
        for (const bool native : {true, false}) {
            const auto texts = TarnwickGames::DataUsageConsent::BuildConsentTexts(text, native, "Vantari", "Tarn", 16);
            ASSERT_TRUE(texts.notice);
            EXPECT_NE(texts.notice->find("<link=\"privacy\">"), std::string::npos);
            EXPECT_NE(texts.notice->find("<link=\"terms\">"), std::string::npos);
            // A brace left in the notice would be a placeholder that was not filled in.
            EXPECT_EQ(texts.notice->find('{'), std::string::npos);
            // The age of 16 belongs only in the notice for the non-native case.
            EXPECT_EQ(texts.notice->find("16") != std::string::npos, !native);
            EXPECT_FALSE(texts.confirmButton.empty());
        }
    }
    EXPECT_TRUE(log->Errors().empty());
}

} // namespace
} // namespace Tests
