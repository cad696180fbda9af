/*
 * Move-only wrappers over SQLite's C API: Db owns one connection handle and Statement one prepared
 * statement, each released in its destructor or when another is opened or prepared over it. A
 * statement is prepared against a Db's handle, then bound, stepped and reset for reuse. Failures
 * come back as false or Step::Failed, with the text in Db::error().
 */
#include "catalogue/sqlite_db.h"

#include <sqlite3.h>

namespace zarn::sql {

Db::~Db() { close(); }

// The self-check matters: without it, close() would shut the very handle about to be kept.
Db& Db::operator=(Db&& other) noexcept {
    if (this != &other) {
        close();
        db_ = other.db_;
        other.db_ = nullptr;
    }
    return *this;
}

bool Db::open(const std::string& path, bool readOnly) {
    close();
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    // NOMUTEX opens the connection without its own mutex, so a Db must be used by one thread at a
    // time.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even on failure, so the message is read from it
        // before it is closed. With no handle, the generic text for rc is used instead.
        openError_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    openError_.clear();
    return true;
}

void Db::close() {
    // close_v2 defers the real close until outstanding statements are finalized, so a Db may be
    // closed before its Statements are destroyed.
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Db::exec(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string Db::error() const { return db_ ? std::string(sqlite3_errmsg(db_)) : openError_; }

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

bool Statement::prepare(const Db& db, const char* sql) {
    // The old statement is finalized first, so a failed prepare leaves none and isPrepared() reads
    // false.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return db.handle() && sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) == SQLITE_OK;
}

void Statement::bindText(int index, std::string_view text, bool emptyIsNull) {
    if (emptyIsNull && text.empty())
        sqlite3_bind_null(stmt_, index);
    else
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void Statement::bindInt(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void Statement::bindNull(int index) { sqlite3_bind_null(stmt_, index); }

Statement::Step Statement::step() {
    switch (sqlite3_step(stmt_)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Failed;
    }
}

// The statement is reset whether or not stepping succeeded, so it can be rebound and reused. A Row
// result counts as failure here.
bool Statement::run() {
    const bool done = step() == Step::Done;
    reset();
    return done;
}

void Statement::reset() { sqlite3_reset(stmt_); }

std::string Statement::text(int column) const {
    // The text is fetched before its byte count, the order SQLite asks for so that the count
    // matches the converted text. A NULL column gives a null pointer, which reads as "".
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!bytes)
        return {};
    return std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

} // namespace zarn::sql
