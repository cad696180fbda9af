#include "roms/audit_memory.h"

#include <zlib.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numeric>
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
    entries TEXT,
    checksum INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS note (
    first TEXT PRIMARY KEY,
    notes TEXT NOT NULL,
    checksum INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS kept (key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID;
)sql";

// A CRC32 over a run of fields, each ended by a zero byte. The memory is written without waiting
// for the disk, so a power cut may leave a row or the kept audit half old, half new; the checksum
// written with them tells such a mix from a whole.
class FieldCrc {
public:
    FieldCrc& add(std::string_view field) {
        value_ = crc32(value_, reinterpret_cast<const Bytef*>(field.data()), static_cast<uInt>(field.size()));
        value_ = crc32(value_, reinterpret_cast<const Bytef*>(""), 1);
        return *this;
    }
    FieldCrc& add(std::int64_t number) { return add(std::to_string(number)); }
    std::int64_t value() const { return static_cast<std::int64_t>(value_); }

private:
    uLong value_ = crc32(0L, Z_NULL, 0);
};

std::int64_t directoryChecksum(std::string_view path, const FileStamp& stamp, bool readable,
                               std::string_view error, std::string_view entries) {
    return FieldCrc().add(path).add(stamp.size).add(stamp.time).add(readable ? 1 : 0).add(error).add(entries).value();
}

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

// The kept audit's notes are kept in chunks of this many sets in name order, each a row: writing
// a few hundred rows costs a fraction of writing one for every set, and the information box
// still reads only the chunk that holds its set.
constexpr size_t kNotesPerChunk = 128;

// A field as its length, a colon and its bytes, so that any byte may be in it.
void putField(std::string& out, std::string_view field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

bool takeField(std::string_view& in, std::string_view* field) {
    const size_t colon = in.find(':');
    size_t length = 0;
    if (colon == std::string_view::npos || colon > 10 || !number(in.substr(0, colon), &length) ||
        length > in.size() - colon - 1)
        return false;
    *field = in.substr(colon + 1, length);
    in.remove_prefix(colon + 1 + length);
    return true;
}

void putNote(std::string& out, std::string_view set, const SetVerdict& verdict) {
    putField(out, set);
    putField(out, std::to_string(verdict.code));
    putField(out, verdict.size);
    putField(out, std::to_string(verdict.why.size()));
    for (const std::string& line : verdict.why)
        putField(out, line);
}

bool takeNote(std::string_view& in, std::string_view* set, SetVerdict* verdict) {
    std::string_view code, size, lines;
    size_t count = 0;
    if (!takeField(in, set) || !takeField(in, &code) || !number(code, &verdict->code) || !takeField(in, &size) ||
        !takeField(in, &lines) || !number(lines, &count) || count > in.size())
        return false;
    if (verdict->code != 0 && verdict->code != 1 && verdict->code != 3 && verdict->code != 4)
        return false; // not a verdict
    verdict->size = std::string(size);
    verdict->why.clear();
    for (std::string_view line; count > 0; --count) {
        if (!takeField(in, &line))
            return false;
        verdict->why.emplace_back(line);
    }
    return true;
}

std::int64_t chunkChecksum(std::string_view first, std::string_view notes) {
    return FieldCrc().add(first).add(notes).value();
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        (text.empty() ? text : text += '\n') += line;
    return text;
}

} // namespace

FileStamp StampOfFile(const std::string& path) {
#ifndef _WIN32
    // One look at the file rather than two: a rompath has tens of thousands.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
#else
    std::error_code sizeError, timeError;
    const auto size = fs::file_size(path, sizeError);
    const auto time = fs::last_write_time(path, timeError);
    if (sizeError || timeError)
        return {};
    return {static_cast<std::int64_t>(size), timeOf(time)};
#endif
}

FileStamp StampOfFolder(const std::string& path) {
    std::error_code ec;
    FileStamp stamp{0, 0};
    fs::directory_iterator it(fs::path(path), ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        const fs::file_type type = it->status(statError).type();
        if (type != fs::file_type::regular) {
            // A FIFO or device makes the folder unreadable, so one appearing must change the stamp.
            if (!statError && type != fs::file_type::directory && type != fs::file_type::not_found)
                stamp.time = static_cast<std::int64_t>(static_cast<std::uint64_t>(stamp.time) +
                                                       std::hash<std::string>{}(it->path().filename().string() + '|'));
            continue;
        }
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
    // The memory can always be read again from the archives: it is written without waiting for
    // the disk, and its checksums catch what a power cut left half written.
    return db_.exec(kTables) && db_.exec(setVersion.c_str()) && db_.exec("PRAGMA synchronous = OFF") && prepare();
}

bool AuditMemory::prepare() {
    return insert_.prepare(db_, "INSERT OR REPLACE INTO directory VALUES (?, ?, ?, ?, ?, ?, ?)");
}

void AuditMemory::broken(const std::string& what) {
    damaged_ = true;
    if (problem_.empty())
        problem_ = path_ + " is damaged (" + what + "); the audit reads every archive again";
}

// Every remembered directory at once: one pass over the table costs less than a query for each.
void AuditMemory::readyToRecall() {
    if (loaded_ || !db_.isOpen() || damaged_)
        return;
    loaded_ = true;
    sql::Statement all;
    if (!all.prepare(db_, "SELECT path, size, time, readable, error, entries, checksum FROM directory")) {
        broken(db_.error());
        return;
    }
    sql::Statement::Step step;
    while ((step = all.step()) == sql::Statement::Step::Row) {
        Row row{{all.integer(1), all.integer(2)}, all.integer(3) != 0, all.text(4), all.text(5)};
        // A row a cut write left mixed is not trusted: the archive is read again and replaces it.
        const std::string path = all.text(0);
        if (directoryChecksum(path, row.stamp, row.readable, row.error, row.entries) == all.integer(6))
            rows_[path] = std::move(row);
    }
    if (step == sql::Statement::Step::Failed) {
        rows_.clear();
        broken(db_.error());
    }
}

std::optional<ArchiveDirectory> AuditMemory::recall(const std::string& path, const FileStamp& stamp) const {
    if (!loaded_ || !stamp.known())
        return std::nullopt; // a damaged memory loaded nothing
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

void AuditMemory::remember(const std::string& path, const FileStamp& stamp,
                           std::shared_ptr<const ArchiveDirectory> dir) {
    if (db_.isOpen() && stamp.known() && dir)
        pending_.push_back({path, stamp, std::move(dir)});
}

bool AuditMemory::keptSignatureIs(const std::string& signature) {
    if (!db_.isOpen() || damaged_)
        return false;
    sql::Statement kept;
    if (!kept.prepare(db_, "SELECT value FROM kept WHERE key = 'signature'") ||
        kept.step() != sql::Statement::Step::Row)
        return false;
    return kept.text(0) == signature;
}

std::optional<KeptAudit> AuditMemory::keptAudit(const std::string& signature, const std::vector<std::string>& sets) {
    if (!db_.isOpen() || damaged_)
        return std::nullopt;
    sql::Statement meta, chunks;
    if (!meta.prepare(db_, "SELECT key, value FROM kept") ||
        !chunks.prepare(db_, "SELECT first, notes, checksum FROM note ORDER BY first")) {
        broken(db_.error());
        return std::nullopt;
    }
    std::string keptSignature, unreadable, checksum;
    while (meta.step() == sql::Statement::Step::Row) {
        const std::string key = meta.text(0);
        (key == "signature" ? keptSignature : key == "checksum" ? checksum : unreadable) = meta.text(1);
    }
    if (keptSignature.empty() || keptSignature != signature)
        return std::nullopt;
    std::unordered_map<std::string, SetVerdict> bySet;
    FieldCrc whole;
    whole.add(keptSignature).add(unreadable);
    sql::Statement::Step step;
    while ((step = chunks.step()) == sql::Statement::Step::Row) {
        const std::string first = chunks.text(0);
        const std::string notes = chunks.text(1);
        // A chunk that does not read whole, or one a cut write left from another audit: audit again.
        if (chunkChecksum(first, notes) != chunks.integer(2))
            return std::nullopt;
        whole.add(chunks.integer(2));
        std::string_view in = notes, set;
        for (SetVerdict verdict; !in.empty();) {
            if (!takeNote(in, &set, &verdict))
                return std::nullopt;
            bySet[std::string(set)] = std::move(verdict);
        }
    }
    if (step == sql::Statement::Step::Failed) {
        broken(db_.error());
        return std::nullopt;
    }
    if (checksum != std::to_string(whole.value()))
        return std::nullopt;
    KeptAudit audit;
    audit.verdicts.reserve(sets.size());
    std::unordered_map<std::string, size_t> given; // a set asked for twice gets a copy the second time
    for (const std::string& set : sets) {
        if (const auto before = given.find(set); before != given.end()) {
            audit.verdicts.push_back(audit.verdicts[before->second]);
            continue;
        }
        const auto found = bySet.find(set);
        if (found == bySet.end())
            return std::nullopt;
        given.emplace(set, audit.verdicts.size());
        audit.verdicts.push_back(std::move(found->second));
    }
    for (size_t from = 0; from < unreadable.size();) {
        const size_t eol = std::min(unreadable.find('\n', from), unreadable.size());
        audit.unreadable.push_back(unreadable.substr(from, eol - from));
        from = eol + 1;
    }
    return audit;
}

bool AuditMemory::save(const AuditToKeep* audit) {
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
        const auto entries = encode(*p.dir);
        if (!ok || !entries)
            continue;
        insert_.bindText(1, p.path);
        insert_.bindInt(2, p.stamp.size);
        insert_.bindInt(3, p.stamp.time);
        insert_.bindInt(4, p.dir->readable ? 1 : 0);
        insert_.bindText(5, p.dir->error);
        insert_.bindText(6, *entries);
        insert_.bindInt(7, directoryChecksum(p.path, p.stamp, p.dir->readable, p.dir->error, *entries));
        ok = insert_.run();
    }
    if (ok && audit)
        ok = writeKept(*audit);
    ok = ok && db_.exec("COMMIT");
    if (!ok) {
        // Whatever stopped it (a damaged table, a full disk), the next audit starts a fresh file
        // rather than fail the same way every time.
        problem_ = path_ + " cannot be written: " + db_.error() + "; the next audit starts it again";
        db_.exec("ROLLBACK");
        db_.close();
        std::error_code ec;
        fs::remove(path_, ec);
        return false;
    }
    pending_.clear();
    return true;
}

// Writes only the chunks that changed, so that an audit that found what the last one did writes
// next to nothing.
bool AuditMemory::writeKept(const AuditToKeep& audit) {
    std::unordered_map<std::string, std::int64_t> old; // first set of a chunk, its checksum
    sql::Statement all, add, drop, meta;
    if (!all.prepare(db_, "SELECT first, checksum FROM note") ||
        !add.prepare(db_, "INSERT OR REPLACE INTO note VALUES (?, ?, ?)") ||
        !drop.prepare(db_, "DELETE FROM note WHERE first = ?") ||
        !meta.prepare(db_, "INSERT OR REPLACE INTO kept VALUES (?, ?)"))
        return false;
    sql::Statement::Step step;
    while ((step = all.step()) == sql::Statement::Step::Row)
        old[all.text(0)] = all.integer(1);
    if (step == sql::Statement::Step::Failed)
        return false;
    // Each set once, in name order; a set twice in the table has the one verdict.
    std::vector<size_t> order(std::min(audit.sets.size(), audit.verdicts.size()));
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return audit.sets[a] < audit.sets[b]; });
    order.erase(std::unique(order.begin(), order.end(),
                            [&](size_t a, size_t b) { return audit.sets[a] == audit.sets[b]; }),
                order.end());
    const std::string unreadable = joinedLines(audit.unreadable);
    FieldCrc whole;
    whole.add(audit.signature).add(unreadable);
    std::string notes;
    for (size_t start = 0; start < order.size(); start += kNotesPerChunk) {
        const std::string& first = audit.sets[order[start]];
        notes.clear();
        for (size_t k = start; k < std::min(order.size(), start + kNotesPerChunk); ++k)
            putNote(notes, audit.sets[order[k]], audit.verdicts[order[k]]);
        const std::int64_t checksum = chunkChecksum(first, notes);
        whole.add(checksum);
        const auto was = old.find(first);
        const bool same = was != old.end() && was->second == checksum;
        if (was != old.end())
            old.erase(was);
        if (same)
            continue;
        add.bindText(1, first);
        add.bindText(2, notes);
        add.bindInt(3, checksum);
        if (!add.run())
            return false;
    }
    for (const auto& [first, checksum] : old) {
        drop.bindText(1, first);
        if (!drop.run())
            return false;
    }
    const std::string checksum = std::to_string(whole.value());
    const std::pair<const char*, const std::string*> values[] = {
        {"signature", &audit.signature}, {"unreadable", &unreadable}, {"checksum", &checksum}};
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
    sql::Statement chunk;
    if (!db.open(memoryPath, true) ||
        !chunk.prepare(db, "SELECT first, notes, checksum FROM note WHERE first <= ? ORDER BY first DESC LIMIT 1"))
        return {};
    chunk.bindText(1, rom);
    if (chunk.step() != sql::Statement::Step::Row)
        return {};
    const std::string first = chunk.text(0);
    const std::string notes = chunk.text(1);
    if (chunkChecksum(first, notes) != chunk.integer(2))
        return {};
    std::string_view in = notes, set;
    for (SetVerdict verdict; !in.empty() && takeNote(in, &set, &verdict);)
        if (set == rom)
            return verdict.code == 0 ? std::string() : noteText(verdict.code, joinedLines(verdict.why));
    return {};
}

} // namespace zarn
