#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zarn::sql {

// An open SQLite connection, closed with the object.
class Db {
public:
    Db() = default;
    ~Db();
    Db(Db&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
    Db& operator=(Db&& other) noexcept;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens path for reading and writing (made when missing) or for reading only. False with
    // error() telling why.
    bool open(const std::string& path, bool readOnly);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // Runs statements that return no rows; false with error() telling why.
    bool exec(const char* sql);
    // The text of the last failure.
    std::string error() const;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::string openError_;
};

// One prepared statement, reset for each use.
class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepare(const Db& db, const char* sql);
    bool isPrepared() const { return stmt_ != nullptr; }

    // Parameters are numbered from 1. Texts are bound without copying: they must live until the
    // statement has been stepped. An empty text binds NULL when emptyIsNull.
    void bindText(int index, std::string_view text, bool emptyIsNull = false);
    void bindInt(int index, std::int64_t value);
    void bindNull(int index);

    // One step: Row, Done or Failed (the database's error() tells why).
    enum class Step { Row, Done, Failed };
    Step step();
    // Steps a statement that returns no rows and resets it; false on failure.
    bool run();
    void reset();

    // Columns are numbered from 0; NULL reads as "" or 0.
    std::string text(int column) const;
    std::int64_t integer(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace zarn::sql
