#include "roms/audit_run.h"

#include "catalogue/catalogue.h"
#include "catalogue/list_stamp.h"
#include "core/context.h"
#include "core/parallel.h"
#include "core/ui.h"
#include "mame/mame_capabilities.h"
#include "roms/named_rows.h"
#include "roms/rom_availability.h"
#include "table/game_table.h"
#include "table/table_file.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <future>
#include <thread>
#include <unordered_map>

namespace zarn {

namespace {

// The stamps of every place of the rompath, in its name order, taken on several threads.
std::vector<FileStamp> stampsOf(const RompathIndex& rompath) {
    std::vector<const SetLocation*> locations;
    locations.reserve(rompath.size());
    rompath.forEach([&](const std::string&, const SetLocation& location) { locations.push_back(&location); });
    std::vector<FileStamp> stamps(locations.size());
    ForEachInParallel(locations.size(), WorkerThreads(), [&](size_t i) {
        const SetLocation& location = *locations[i];
        stamps[i] = location.kind == SetLocation::Kind::Folder ? StampOfFolder(location.path)
                                                               : StampOfFile(location.path);
    });
    return stamps;
}

// What decides every verdict: the catalogue, the sets asked for in their order, and every place of
// the rompath as it stands. Equal signatures give equal verdicts.
std::string auditSignature(const std::string& cataloguePath, const RompathIndex& rompath,
                           const std::vector<std::string>& sets,
                           const std::vector<FileStamp>& stamps) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a, 64 bits
    auto add = [&](std::string_view text) {
        for (const unsigned char c : text)
            hash = (hash ^ c) * 1099511628211ull;
        hash = (hash ^ 0xffu) * 1099511628211ull; // ends each text, so "ab","c" is not "a","bc"
    };
    auto addStamp = [&](const FileStamp& stamp) {
        add(std::to_string(stamp.size));
        add(std::to_string(stamp.time));
    };
    add(cataloguePath);
    addStamp(StampOfFile(cataloguePath));
    add(std::to_string(sets.size()));
    for (const std::string& set : sets)
        add(set);
    size_t i = 0;
    rompath.forEach([&](const std::string& name, const SetLocation& location) {
        add(name);
        add(location.path);
        addStamp(stamps[i++]);
    });
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::to_string(rompath.size()) + ":" + text;
}

} // namespace

AuditResults AuditSets(const std::string& cataloguePath, const RompathIndex& rompath,
                       const std::vector<std::string>& sets, std::atomic<int>* done, const std::atomic<bool>* stop,
                       const std::string& memoryPath) {
    AuditResults results;
    Catalogue catalogue(cataloguePath);
    AuditMemory memory;
    if (!memoryPath.empty())
        memory.open(memoryPath);
    RomAudit audit(catalogue, rompath, memory.isOpen() ? &memory : nullptr);
    // The list's files load (and are indexed) on a thread of their own from the start, while the
    // rompath is looked at and the sets' archives are read; the catalogue is used by that thread
    // alone. Leaving early abandons the load.
    std::exception_ptr loadError;
    std::atomic<bool> filesIn{false};
    std::atomic<bool> abandon{false};
    const auto startLoading = [&] {
        abandon = false;
        filesIn = false;
        return std::jthread([&] {
            try {
                audit.useFiles(catalogue.allFiles(&abandon));
            } catch (...) {
                loadError = std::current_exception();
            }
            filesIn = true;
        });
    };
    std::jthread loader = startLoading();
    const struct AbandonOnExit {
        std::atomic<bool>& abandon;
        ~AbandonOnExit() { abandon = true; }
    } abandonOnExit{abandon};

    std::vector<FileStamp> stamps;
    // Nothing changed since the last complete audit: its verdicts stand, and no archive is read.
    std::string signature;
    if (memory.isOpen()) {
        stamps = stampsOf(rompath);
        signature = auditSignature(cataloguePath, rompath, sets, stamps);
        if (memory.keptSignatureIs(signature)) {
            // The list is not needed unless the kept verdicts fail to read: it stops loading
            // rather than slow their reading down.
            abandon = true;
            loader.join();
            if (auto kept = memory.keptAudit(signature, sets)) {
                results.verdicts = std::move(kept->verdicts);
                results.unreadable = std::move(kept->unreadable);
                results.complete = true;
                if (done)
                    done->store(static_cast<int>(sets.size()));
                return results;
            }
            loadError = nullptr;
            loader = startLoading();
        }
        memory.readyToRecall();
        audit.useStamps(&stamps);
    }
    const auto stopped = [stop] { return stop && stop->load(); };
    const int threads = WorkerThreads();
    ForEachInParallel(sets.size(), threads, [&](size_t i) { audit.readAhead(sets[i]); },
                      [&] { return filesIn.load() || stopped(); });
    if (stopped())
        abandon = true; // no set is judged now: the list is not waited for
    // The directories read so far are written while the sets are judged. Whether the memory is
    // in use is asked once: while that save runs, it may be starting a damaged memory again.
    const bool remembering = memory.isOpen();
    std::future<bool> written;
    if (remembering) {
        audit.rememberWhatWasRead();
        written = std::async(std::launch::async, [&memory] { return memory.save(); });
    }
    loader.join();
    if (loadError)
        std::rethrow_exception(loadError);
    results.verdicts.resize(sets.size());
    const size_t judged = ForEachInParallel(
        sets.size(), threads,
        [&](size_t i) {
            results.verdicts[i] = audit.audit(sets[i]);
            if (done)
                done->fetch_add(1);
        },
        stopped);
    results.verdicts.resize(judged);
    results.unreadable = audit.unreadable();
    results.complete = judged == sets.size();
    results.reads = audit.reads();
    if (remembering) {
        // A stopped audit still keeps the directories it read; only a complete one its reasons.
        written.get();
        audit.rememberWhatWasRead();
        const AuditToKeep kept{signature, sets, results.verdicts, results.unreadable};
        memory.save(results.complete ? &kept : nullptr);
    }
    results.memoryProblem = memory.problem();
    return results;
}

VerifyCounters ApplyAuditResults(GameTable& table, const AuditResults& results, Ui& ui) {
    const int sizeColumn = ColumnIndex("RomSize");
    const int romColumn = ColumnIndex("ROM");
    const int statusColumn = ColumnIndex("Status");
    VerifyCounters counters;
    std::vector<std::string> lines = results.unreadable;
    if (!results.memoryProblem.empty())
        lines.push_back(results.memoryProblem);
    // The verdicts follow the rows the audit was asked about, those with a ROM name.
    const std::vector<int> rows = RowsWithRomName(table);
    const size_t judged = std::min(rows.size(), results.verdicts.size());
    for (size_t i = 0; i < judged; ++i) {
        const int row = rows[i];
        const SetVerdict& verdict = results.verdicts[i];
        table.setCell(statusColumn, row, std::to_string(verdict.code));
        table.setIcon(row, verdict.code);
        if (!verdict.size.empty())
            table.setCell(sizeColumn, row, verdict.size);
        ++counters.total;
        switch (verdict.code) {
        case StatusGood: ++counters.good; break;
        case StatusNotFound: ++counters.notFound; break;
        case StatusNotWorking: ++counters.notWorking; break;
        default: ++counters.bestAvailable; break;
        }
        if (verdict.code == StatusGood || verdict.why.empty())
            continue;
        lines.push_back("romset " + table.cell(romColumn, row) + ":");
        for (const std::string& why : verdict.why)
            lines.push_back("  " + why);
    }
    lines.push_back(AuditSummary(static_cast<int>(counters.good), static_cast<int>(counters.bestAvailable),
                                 static_cast<int>(counters.notWorking), static_cast<int>(counters.notFound)));
    ui.appendConsoleLines(lines);
    return counters;
}

bool RunRomAudit(GameTable& table, const std::string& executable, Catalogue& catalogue, const AppContext& ctx,
                 Ui& ui, AuditView& view) {
    if (!catalogue.ready()) {
        ui.showMessage(kAuditNeedsCatalogue);
        return false;
    }
    // A catalogue of another list would call the table's games "not found".
    if (!CatalogueFits(catalogue, table)) {
        ui.showMessage(CatalogueOutOfDateText(catalogue) + ". " + kAuditNeedsCatalogue);
        return false;
    }
    std::string error;
    RomNameSet names;
    const std::vector<std::string> folders =
        ListRomFolders(RomFoldersOf(executable, ProbeMame(executable)), names, &error);
    if (folders.empty()) {
        ui.showMessage(error);
        return false;
    }
    RompathIndex rompath;
    for (const std::string& folder : folders)
        rompath.addFolder(folder, nullptr);
    const int romColumn = ColumnIndex("ROM");
    std::vector<std::string> sets;
    for (const int row : RowsWithRomName(table))
        sets.push_back(table.cell(romColumn, row));

    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    AuditResults results;
    view.begin(static_cast<int>(sets.size()));
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            results = AuditSets(catalogue.path(), rompath, sets, &done, &stop, ctx.dataFilePath(kAuditMemoryFileName));
        } catch (...) {
            failure = std::current_exception(); // shown by the window, once the worker is gone
        }
        finished = true;
    });
    while (!finished) {
        ui.processEvents();
        view.setProgress(done.load());
        if (view.cancelled() || ui.stopRequested())
            stop = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    worker.join();
    view.end();
    if (failure)
        std::rethrow_exception(failure);
    if (!results.complete) {
        ui.appendConsoleLine("ROM audit cancelled; the table is unchanged");
        return false;
    }
    const VerifyCounters counters = ApplyAuditResults(table, results, ui);
    SaveTableData(table, ctx, ui);
    try {
        SaveStatistics(counters, ctx);
    } catch (const std::exception& e) {
        ui.showMessage(e.what());
    }
    return true;
}

std::string AuditWhyFor(const AppContext& ctx, const std::string& rom) {
    return AuditWhyFor(ctx.dataFilePath(kAuditMemoryFileName), rom);
}

} // namespace zarn
