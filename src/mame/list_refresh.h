#pragma once

#include <string>
#include <string_view>

namespace zarn {

struct AppContext;
struct RunEnd;

// The key in the ZARN section of the settings file that remembers which MAME version built the
// table in zarn_data.dat, so that a refresh knows whether ROM check results still hold.
inline constexpr const char* kTableMameVersionKey = "TableMameVersion";

// The version of a list's build attribute: "0.251 (unknown)" gives "0.251".
std::string MameVersionOfBuild(std::string_view build);

// The remembered version, or empty when none is.
std::string LoadTableMameVersion(const AppContext& ctx);
// Throws Error("Unable to write to " + path) when the settings file cannot be written.
void SaveTableMameVersion(const AppContext& ctx, const std::string& version);

// Whether a list run may replace the table: MAME ended normally with exit code 0, its list reached
// the closing "</mame>" line and held at least one game. Empty when it may; otherwise the message
// that says why, how many games were read, and that the table and the capture were kept.
std::string IncompleteListMessage(const RunEnd& end, bool listClosed, int games, const std::string& dataPath,
                                  const std::string& capturePath);

// Why a whole list was not taken when its machine catalogue could not be written in folder: the
// table and its catalogue are one, so the old table stays with the old catalogue.
std::string CatalogueNotWrittenMessage(const std::string& folder, const std::string& why, const std::string& dataPath);

// The status bar text when the ROM check results of the old table were not kept.
std::string RomCheckAgainText(const std::string& oldVersion, const std::string& newVersion);

} // namespace zarn
