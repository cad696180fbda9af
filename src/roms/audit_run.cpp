#include "roms/audit_run.h"

#include "catalogue/catalogue.h"
#include "core/context.h"
#include "core/ui.h"
#include "mame/mame_capabilities.h"
#include "roms/rom_availability.h"
#include "table/game_table.h"
#include "table/table_file.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>
#include <unordered_map>

namespace zarn {

namespace {

// What decides every verdict: the catalogue, the sets asked for in their order, and every place of
// the rompath as it stands. Equal signatures give equal verdicts.
std::string auditSignature(const std::string& cataloguePath, const RompathIndex& rompath,
                           const std::vector<std::string>& sets, std::unordered_map<std::string, FileStamp>& stamps) {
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
    rompath.forEach([&](const std::string& name, const SetLocation& location) {
        add(name);
        add(location.path);
        const FileStamp stamp = location.kind == SetLocation::Kind::Folder ? StampOfFolder(location.path)
                                                                           : StampOfFile(location.path);
        stamps.emplace(location.path, stamp);
        addStamp(stamp);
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
    // The list's files load on a thread of their own while the rompath is looked at; the
    // catalogue is used by that thread alone until they are in.
    std::future<std::vector<MachineFiles>> files =
        std::async(std::launch::async, [&catalogue] { return catalogue.allFiles(); });
    std::unordered_map<std::string, FileStamp> stamps;
    stamps.reserve(rompath.size());
    AuditMemory memory;
    if (!memoryPath.empty())
        memory.open(memoryPath);
    // Nothing changed since the last complete audit: its verdicts stand, and no archive is read.
    std::string signature;
    if (memory.isOpen()) {
        signature = auditSignature(cataloguePath, rompath, sets, stamps);
        if (auto kept = memory.keptAudit(signature, sets)) {
            for (AuditNote& note : kept->notes)
                results.verdicts.push_back({note.code, std::move(note.size), std::move(note.why)});
            results.unreadable = std::move(kept->unreadable);
            results.complete = true;
            if (done)
                done->store(static_cast<int>(sets.size()));
            return results;
        }
    }
    RomAudit audit(catalogue, rompath, memory.isOpen() ? &memory : nullptr);
    audit.useFiles(files.get());
    audit.useStamps(&stamps);
    results.verdicts.reserve(sets.size());
    for (const std::string& set : sets) {
        if (stop && stop->load())
            break;
        results.verdicts.push_back(audit.audit(set));
        if (done)
            done->fetch_add(1);
    }
    results.unreadable = audit.unreadable();
    results.complete = results.verdicts.size() == sets.size();
    results.reads = audit.reads();
    if (memory.isOpen()) {
        // A stopped audit still keeps the directories it read; only a complete one its reasons.
        if (results.complete) {
            std::vector<AuditNote> notes;
            notes.reserve(sets.size());
            for (size_t i = 0; i < sets.size(); ++i)
                notes.push_back({sets[i], results.verdicts[i].code, results.verdicts[i].size, results.verdicts[i].why});
            memory.keepAudit(signature, std::move(notes), results.unreadable);
        }
        memory.save();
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
    const int rows = std::min<int>(table.rowCount() - 1, static_cast<int>(results.verdicts.size()));
    for (int row = 1; row <= rows; ++row) {
        const SetVerdict& verdict = results.verdicts[static_cast<size_t>(row - 1)];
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
    for (int row = 1; row < table.rowCount(); ++row)
        sets.push_back(table.cell(romColumn, row));

    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    AuditResults results;
    view.begin(static_cast<int>(sets.size()));
    std::thread worker([&] {
        results = AuditSets(catalogue.path(), rompath, sets, &done, &stop, ctx.dataFilePath(kAuditMemoryFileName));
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
