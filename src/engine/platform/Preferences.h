#pragma once

#include <string>
#include <string_view>

/// Small values that outlive the run, kept as one flat JSON object in preferences.json in the data folder.
/// A value of another type than the one asked for counts as absent.
namespace Engine::Preferences {

bool HasKey(std::string_view key);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
int GetInt(std::string_view key, int defaultValue = 0);

void SetString(std::string_view key, std::string_view value);
void SetInt(std::string_view key, int value);
void DeleteKey(std::string_view key);

/// Writes pending changes, as the engine also does at every pause and at quit.
/// A failure is logged, leaves the old file whole and keeps the changes pending.
bool Save();

} // namespace Engine::Preferences
