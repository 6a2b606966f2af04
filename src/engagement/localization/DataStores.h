#pragma once

#include "engine/assets/Fields.h"

#include <map>
#include <string>

namespace TarnwickGames::Localization {

/// Texts by key, then by language code.
using LanguageData = std::map<std::string, std::map<std::string, std::string>>;

/// A language data asset: every key's text in each language.
class BaseDataStore : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override;

    /// Sheets are not written in this system.
    void ExportAsSheet(bool /*onlyActiveLanguages*/) const {}
    void ExportActiveLanguagesAsSheet() const {}
    void ExportAllLanguagesAsSheet() const {}

    LanguageData Data;
};

/// A data store filled from tab-separated sheets.
class RawDataStore final : public BaseDataStore {
public:
    void Describe(Engine::Fields& fields) override;

    /// Clears the data and parses every sheet of importPaths in order, in all configured languages. Without a path it
    /// does nothing.
    void Import();
    void Delete() { Data = {}; }

    /// Sheet files separated by ","; a relative path starts at the assets folder.
    std::string importPaths;
};

namespace DataUtility {

/// Lower-case hexadecimal MD5 of the file, or empty when it cannot be read.
std::string Md5(const std::string& absolutePath);

/// Adds the rows of a sheet to `output`. The first line that names a configured language in a column after the
/// first is the header; each later line is a key and its texts. Errors go to the log and the parse goes on.
void Parse(const std::string& path, char separator, bool onlyActiveLanguages, LanguageData& output);

} // namespace DataUtility
} // namespace TarnwickGames::Localization
