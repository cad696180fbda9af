#pragma once

#include "roms/rom_audit.h"
#include "roms/statistics.h"

#include <atomic>
#include <string>
#include <vector>

namespace zarn {

class Catalogue;
class GameTable;
class Ui;
struct AppContext;

inline constexpr const char* kAuditNeedsCatalogue = "Refresh the game list to audit the ROM sets";

// What the audit shows while it works: the sets done of all, and a way to stop.
class AuditView {
public:
    virtual ~AuditView() = default;
    virtual void begin(int sets) = 0;
    virtual void setProgress(int done) = 0;
    // Whether the user asked to stop; the table then stays as it was.
    virtual bool cancelled() = 0;
    virtual void end() = 0;
};

// Audits the sets with a catalogue of its own, on as many threads as the machine has cores, counting
// each set judged in *done and stopping early when *stop is set; the verdicts keep the sets' order.
// Safe to run on a thread other than the user interface's. With
// a memory path, directories remembered there are not read again, those read are kept there, and
// a complete audit leaves its reasons there for AuditWhyFor.
struct AuditResults {
    std::vector<SetVerdict> verdicts; // one per set, fewer when stopped (the first ones)
    std::vector<std::string> unreadable;
    bool complete = false;
    int reads = 0;           // archives and folders read rather than recalled
    std::string memoryProblem; // why the memory could not be used, if it could not
};
AuditResults AuditSets(const std::string& cataloguePath, const RompathIndex& rompath,
                       const std::vector<std::string>& sets, std::atomic<int>* done, const std::atomic<bool>* stop,
                       const std::string& memoryPath = {});

// The last audit's reasons why a set is not good, as the information box shows them: a first line
// "ROM audit: <verdict>", then one line per file. "" for a good set or one never audited.
std::string AuditWhyFor(const AppContext& ctx, const std::string& rom);

// Writes the verdicts into the table's status, icon and size, and the console's block per set
// that is not good and the summary line. Returns the counts for the statistics.
VerifyCounters ApplyAuditResults(GameTable& table, const AuditResults& results, Ui& ui);

// The audit command: audits every set of the table off the user-interface thread while the view
// shows progress, then applies the verdicts, saves the table and keeps the statistics. Without a
// ready catalogue made with the table's list it says to refresh and changes nothing. False when
// nothing was applied.
bool RunRomAudit(GameTable& table, const std::string& executable, Catalogue& catalogue, const AppContext& ctx,
                 Ui& ui, AuditView& view);

} // namespace zarn
