#pragma once

#include <optional>

class TExtractForm;

namespace zarn {

class GameGrid;
class PathSource;
class Ui;
class WorkHost;
struct AppContext;

// "Read GameInfo from mame": runs MAME's list, reads it beside the table with the machine
// catalogue in the same pass, and puts it in place of the table only when it proved whole.
class ListImport {
public:
    ListImport(Ui& ui, GameGrid& grid, WorkHost& host, const PathSource& settings, const AppContext& ctx,
               TExtractForm& window)
        : ui_(ui), grid_(grid), host_(host), settings_(settings), ctx_(ctx), window_(window) {}

    // The wait limit is the one for the MAME in use (55 s for 0.87, longer for today's MAME)
    // unless given, so that tests can use a short one.
    void readGameList(std::optional<int> limitSeconds = std::nullopt);

private:
    Ui& ui_;
    GameGrid& grid_;
    WorkHost& host_;
    const PathSource& settings_;
    const AppContext& ctx_;
    TExtractForm& window_;
};

} // namespace zarn
