#include "roms/audit_memory.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

namespace zarn {

namespace fs = std::filesystem;

namespace {

const char* const kTables = R"sql(
CREATE TABLE IF NOT EXISTS directory (
    path TEXT PRIMARY KEY,
    size INTEGER NOT NULL,
    time INTEGER NOT NULL,
    readable INTEGER NOT NULL,
    error TEXT,
    entries TEXT
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS note (
    set_name TEXT PRIMARY KEY,
    code INTEGER NOT NULL,
    size TEXT,
    why TEXT
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS kept (key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID;
)sql";

std::int64_t timeOf(fs::file_time_type time) {
    return static_cast<std::int64_t>(time.time_since_epoch().count());
}

// One line per file: name, size and CRC32 (empty when not known), parted by tabs.
std::optional<std::string> encode(const ArchiveDirectory& dir) {
    std::string text;
    for (const ArchiveEntry& e : dir.entries) {
        if (e.name.find_first_of("\t\n") != std::string::npos)
            return std::nullopt;
        char crc[9] = "";
        if (e.crcKnown)
            std::snprintf(crc, sizeof crc, "%08x", e.crc);
        text += e.name + '\t' + std::to_string(e.size) + '\t' + crc + '\n';
    }
    return text;
}

template <typename T> bool number(std::string_view text, T* value, int base = 10) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value, base);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool decode(std::string_view text, ArchiveDirectory* dir) {
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        if (eol == std::string_view::npos)
            return false;
        const std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol + 1);
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos)
            return false;
        ArchiveEntry entry{std::string(line.substr(0, tab1)), 0};
        const std::string_view crc = line.substr(tab2 + 1);
        if (!number(line.substr(tab1 + 1, tab2 - tab1 - 1), &entry.size) || entry.size < 0)
            return false;
        entry.crcKnown = !crc.empty();
        if (entry.crcKnown && (crc.size() != 8 || !number(crc, &entry.crc, 16)))
            return false;
        dir->entries.push_back(std::move(entry));
    }
    return true;
}

std::string verdictWord(int code) {
    switch (code) {
    case 1: return "bad";
    case 3: return "best available";
    case 4: return "not found";
    default: return "good";
    }
}

std::string noteText(int code, const std::string& why) {
    return "ROM audit: " + verdictWord(code) + (why.empty() ? "" : "\n" + why);
}

} // namespace

FileStamp StampOfFile(const std::string& path) {
    std::error_code sizeError, timeError;
    const auto size = fs::file_size(path, sizeError);
    const auto time = fs::last_write_time(path, timeError);
    if (sizeError || timeError)
        return {};
    return {static_cast<std::int64_t>(size), timeOf(time)};
}

FileStamp StampOfFolder(const std::string& path) {
    std::error_code ec;
    FileStamp stamp{0, 0};
    fs::directory_iterator it(fs::path(path), ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        if (!it->is_regular_file(statError))
            continue;
        const auto size = it->file_size(statError);
        const auto time = it->last_write_time(statError);
        if (statError)
            return {};
        stamp.size += static_cast<std::int64_t>(size);
        // A sum, so that the order the folder lists its files in does not matter.
        const std::size_t file = std::hash<std::string>{}(it->path().filename().string() + '/' +
                                                          std::to_string(size) + '/' + std::to_string(timeOf(time)));
        stamp.time = static_cast<std::int64_t>(static_cast<std::uint64_t>(stamp.time) + file);
    }
    return ec ? FileStamp{} : stamp;
}

bool AuditMemory::open(const std::string& path) {
    path_ = path;
    problem_.clear();
    damaged_ = false;
    loaded_ = false;
    rows_.clear();
    if (start())
        return true;
    // Not a memory this version can use: start it again.
    db_.close();
    std::error_code ec;
    fs::remove(path, ec);
    if (start())
        return true;
    problem_ = path + " cannot be used: " + db_.error();
    db_.close();
    return false;
}

bool AuditMemory::start() {
    if (!db_.open(path_, false) || !db_.exec("PRAGMA busy_timeout = 2000"))
        return false;
    sql::Statement version;
    if (!version.prepare(db_, "PRAGMA user_version") || version.step() != sql::Statement::Step::Row)
        return false;
    const std::int64_t found = version.integer(0);
    version = sql::Statement();
    if (found != 0 && found != kAuditMemoryVersion)
        return false;
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(kAuditMemoryVersion);
    return db_.exec(kTables) && db_.exec(setVersion.c_str()) && prepare();
}

bool AuditMemory::prepare() {
    return insert_.prepare(db_, "INSERT OR REPLACE INTO directory VALUES (?, ?, ?, ?, ?, ?)");
}

void AuditMemory::broken(const std::string& what) {
    damaged_ = true;
    if (problem_.empty())
        problem_ = path_ + " is damaged (" + what + "); the audit reads every archive again";
}

// Every remembered directory at once: one pass over the table costs less than a query for each.
bool AuditMemory::load() {
    if (loaded_)
        return true;
    loaded_ = true;
    sql::Statement all;
    if (!all.prepare(db_, "SELECT path, size, time, readable, error, entries FROM directory")) {
        broken(db_.error());
        return false;
    }
    sql::Statement::Step step;
    while ((step = all.step()) == sql::Statement::Step::Row)
        rows_[all.text(0)] = {{all.integer(1), all.integer(2)}, all.integer(3) != 0, all.text(4), all.text(5)};
    if (step == sql::Statement::Step::Failed) {
        rows_.clear();
        broken(db_.error());
        return false;
    }
    return true;
}

std::optional<ArchiveDirectory> AuditMemory::recall(const std::string& path, const FileStamp& stamp) {
    if (!db_.isOpen() || damaged_ || !stamp.known() || !load())
        return std::nullopt;
    const auto row = rows_.find(path);
    if (row == rows_.end() || row->second.stamp != stamp)
        return std::nullopt;
    std::optional<ArchiveDirectory> dir(std::in_place);
    dir->readable = row->second.readable;
    dir->error = row->second.error;
    if (!decode(row->second.entries, &*dir))
        dir.reset(); // a row that does not read: read the archive again and replace it
    return dir;
}

void AuditMemory::remember(const std::string& path, const FileStamp& stamp, const ArchiveDirectory& dir) {
    if (db_.isOpen() && stamp.known())
        pending_.push_back({path, stamp, dir});
}

void AuditMemory::keepAudit(std::string signature, std::vector<AuditNote> notes,
                            std::vector<std::string> unreadable) {
    kept_ = Kept{std::move(signature), std::move(notes), std::move(unreadable)};
}

std::optional<KeptAudit> AuditMemory::keptAudit(const std::string& signature, const std::vector<std::string>& sets) {
    if (!db_.isOpen() || damaged_)
        return std::nullopt;
    sql::Statement meta, all;
    if (!meta.prepare(db_, "SELECT key, value FROM kept") ||
        !all.prepare(db_, "SELECT set_name, code, size, why FROM note"))
        return std::nullopt;
    std::string keptSignature, unreadable;
    while (meta.step() == sql::Statement::Step::Row)
        (meta.text(0) == "signature" ? keptSignature : unreadable) = meta.text(1);
    if (keptSignature.empty() || keptSignature != signature)
        return std::nullopt;
    std::unordered_map<std::string, AuditNote> bySet;
    sql::Statement::Step step;
    while ((step = all.step()) == sql::Statement::Step::Row) {
        AuditNote note{all.text(0), static_cast<int>(all.integer(1)), all.text(2), {}};
        if (note.code != 0 && note.code != 1 && note.code != 3 && note.code != 4)
            return std::nullopt; // not a verdict: audit again
        const std::string why = all.text(3);
        for (size_t from = 0; from < why.size();) {
            const size_t eol = std::min(why.find('\n', from), why.size());
            note.why.push_back(why.substr(from, eol - from));
            from = eol + 1;
        }
        bySet[note.set] = std::move(note);
    }
    if (step == sql::Statement::Step::Failed)
        return std::nullopt;
    KeptAudit audit;
    audit.notes.reserve(sets.size());
    for (const std::string& set : sets) {
        const auto found = bySet.find(set);
        if (found == bySet.end())
            return std::nullopt;
        audit.notes.push_back(found->second);
    }
    for (size_t from = 0; from < unreadable.size();) {
        const size_t eol = std::min(unreadable.find('\n', from), unreadable.size());
        audit.unreadable.push_back(unreadable.substr(from, eol - from));
        from = eol + 1;
    }
    return audit;
}

bool AuditMemory::save() {
    if (!db_.isOpen())
        return false;
    if (damaged_) {
        // Whatever went wrong, a fresh file holds what this audit read.
        db_.close();
        std::error_code ec;
        fs::remove(path_, ec);
        if (!start()) {
            problem_ = path_ + " cannot be used: " + db_.error();
            db_.close();
            return false;
        }
        damaged_ = false;
    }
    bool ok = db_.exec("BEGIN");
    for (const Pending& p : pending_) {
        const auto entries = encode(p.dir);
        if (!ok || !entries)
            continue;
        insert_.bindText(1, p.path);
        insert_.bindInt(2, p.stamp.size);
        insert_.bindInt(3, p.stamp.time);
        insert_.bindInt(4, p.dir.readable ? 1 : 0);
        insert_.bindText(5, p.dir.error);
        insert_.bindText(6, *entries);
        ok = insert_.run();
    }
    if (ok && kept_)
        ok = writeKept(*kept_);
    ok = ok && db_.exec("COMMIT");
    if (!ok) {
        problem_ = path_ + " cannot be written: " + db_.error();
        db_.exec("ROLLBACK");
        return false;
    }
    pending_.clear();
    kept_.reset();
    rows_.clear();
    loaded_ = false;
    return true;
}

// Writes only the notes that changed, so that an audit that found what the last one did writes
// next to nothing.
bool AuditMemory::writeKept(const Kept& audit) {
    struct Old {
        std::int64_t code;
        std::string size, why;
    };
    std::unordered_map<std::string, Old> old;
    sql::Statement all, add, drop, meta;
    if (!all.prepare(db_, "SELECT set_name, code, size, why FROM note") ||
        !add.prepare(db_, "INSERT OR REPLACE INTO note VALUES (?, ?, ?, ?)") ||
        !drop.prepare(db_, "DELETE FROM note WHERE set_name = ?") ||
        !meta.prepare(db_, "INSERT OR REPLACE INTO kept VALUES (?, ?)"))
        return false;
    sql::Statement::Step step;
    while ((step = all.step()) == sql::Statement::Step::Row)
        old[all.text(0)] = {all.integer(1), all.text(2), all.text(3)};
    if (step == sql::Statement::Step::Failed)
        return false;
    for (const AuditNote& note : audit.notes) {
        std::string why;
        for (const std::string& line : note.why)
            why += (why.empty() ? "" : "\n") + line;
        const auto was = old.find(note.set);
        const bool same = was != old.end() && was->second.code == note.code && was->second.size == note.size &&
                          was->second.why == why;
        if (was != old.end())
            old.erase(was);
        if (same)
            continue;
        add.bindText(1, note.set);
        add.bindInt(2, note.code);
        add.bindText(3, note.size);
        add.bindText(4, why);
        if (!add.run())
            return false;
    }
    for (const auto& [set, note] : old) {
        drop.bindText(1, set);
        if (!drop.run())
            return false;
    }
    std::string unreadable;
    for (const std::string& line : audit.unreadable)
        unreadable += (unreadable.empty() ? "" : "\n") + line;
    const std::pair<const char*, const std::string*> values[] = {{"signature", &audit.signature},
                                                                  {"unreadable", &unreadable}};
    for (const auto& [key, value] : values) {
        meta.bindText(1, key);
        meta.bindText(2, *value);
        if (!meta.run())
            return false;
    }
    return true;
}

std::string AuditWhyFor(const std::string& memoryPath, const std::string& rom) {
    std::error_code ec;
    if (!fs::exists(memoryPath, ec))
        return {};
    sql::Db db;
    sql::Statement note;
    if (!db.open(memoryPath, true) || !note.prepare(db, "SELECT code, why FROM note WHERE set_name = ? AND code <> 0"))
        return {};
    note.bindText(1, rom);
    return note.step() == sql::Statement::Step::Row ? noteText(static_cast<int>(note.integer(0)), note.text(1))
                                                    : std::string();
}

} // namespace zarn
