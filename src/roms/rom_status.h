#pragma once

#include <string>
#include <vector>

class QWidget;
class TVerForm;

namespace zarn {

class CatalogueShelf;
class GameGrid;
class PathSource;
class Ui;
class WorkHost;
struct AppContext;

// The ROMs menu: the availability check, MAME's full verification and the audit, each leaving the
// grid on the new statuses with the user's game still selected; and the statistics they keep.
class RomStatus {
public:
    struct Parts {
        Ui& ui;
        GameGrid& grid;
        WorkHost& host;
        const PathSource& settings;
        const AppContext& ctx;
        CatalogueShelf& catalogue;
        TVerForm& verifyWindow;
        // The window the audit's progress window belongs to.
        QWidget& owner;
    };
    explicit RomStatus(const Parts& parts) : p_(parts) {}

    void checkAvailability();
    void verify();
    void audit();
    // The statistics of the last check, as lines for the information box.
    std::vector<std::string> statisticsLines() const;

private:
    Parts p_;
};

} // namespace zarn
