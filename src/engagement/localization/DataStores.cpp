#include "engagement/localization/DataStores.h"

#include "engagement/localization/Lindqvar.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

#include <nettle/md5.h>

#include <algorithm>
#include <system_error>

namespace TarnwickGames::Localization {

void BaseDataStore::Describe(Engine::Fields& fields) {
    fields.Add("Data", Data);
}

void RawDataStore::Describe(Engine::Fields& fields) {
    BaseDataStore::Describe(fields);
    fields.Add("importPaths", importPaths);
}

void RawDataStore::Import() {
    std::vector<std::string> paths;
    for (std::string_view rest = importPaths; !rest.empty();) {
        const std::size_t comma = rest.find(',');
        if (const std::string_view path = rest.substr(0, comma); !path.empty()) {
            paths.emplace_back(path);
        }
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    if (paths.empty()) {
        return;
    }
    Data.clear();
    for (std::string& path : paths) {
        if (!path.starts_with('/')) {
            path = fmt::format("{}/{}", Engine::Runtime::Current().Host().assetsFolder, path);
        }
        DataUtility::Parse(path, '\t', false, Data);
    }
}

std::string DataUtility::Md5(const std::string& absolutePath) {
    std::optional<std::string> content;
    try {
        content = Engine::FileSystem::Current().Read(absolutePath);
    } catch (const std::system_error&) {
        return {};
    }
    if (!content) {
        return {};
    }
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, content->size(), reinterpret_cast<const std::uint8_t*>(content->data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, MD5_DIGEST_SIZE, digest);
    std::string hex;
    for (const std::uint8_t byte : digest) {
        hex += fmt::format("{:02x}", byte);
    }
    return hex;
}

namespace {

std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> columns;
    for (;;) {
        const std::size_t end = line.find(separator);
        columns.push_back(line.substr(0, end));
        if (end == std::string_view::npos) {
            return columns;
        }
        line.remove_prefix(end + 1);
    }
}

} // namespace

void DataUtility::Parse(const std::string& path, char separator, bool onlyActiveLanguages, LanguageData& output) {
    std::optional<std::string> content;
    try {
        content = Engine::FileSystem::Current().Read(path);
    } catch (const std::system_error& error) {
        Engine::Log::Error(fmt::format("Cannot read {}: {}", path, error.what()));
        return;
    }
    if (!content) {
        Engine::Log::Error(fmt::format("{} does not exist.", path));
        return;
    }
    const auto config = Lindqvar::Config();
    const std::vector<Locale> languages = !config               ? std::vector<Locale>{}
                                          : onlyActiveLanguages ? config->ActiveLocales()
                                                                : config->locales;
    std::vector<std::optional<std::string>> columnCodes; // by column; column 0 is the key
    bool headerAccepted = false;
    for (std::string_view rest = *content; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string_view> columns = Split(line, separator);
        if (!headerAccepted) {
            columnCodes.assign(columns.size(), std::nullopt);
            for (std::size_t column = 1; column < columns.size(); ++column) {
                const std::string_view title = columns[column];
                const auto locale = std::ranges::find(languages, title, &Locale::Name);
                if (locale == languages.end()) {
                    Engine::Log::Error(fmt::format("{} title is not a valid language.", title));
                } else if (std::ranges::find(columnCodes, std::optional(locale->Code)) != columnCodes.end()) {
                    Engine::Log::Error(fmt::format("{} title not unique.", title));
                } else {
                    columnCodes[column] = locale->Code;
                    headerAccepted = true;
                }
            }
            continue;
        }
        const std::string key(columns[0]);
        if (output.contains(key)) {
            Engine::Log::Error(fmt::format("{} key not unique.", key));
            continue;
        }
        std::map<std::string, std::string>& texts = output[key];
        for (std::size_t column = 1; column < std::min(columns.size(), columnCodes.size()); ++column) {
            if (columnCodes[column]) {
                texts[*columnCodes[column]] = std::string(columns[column]);
            }
        }
    }
}

} // namespace TarnwickGames::Localization
