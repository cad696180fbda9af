#pragma once

#include "core/context.h"
#include "core/ui.h"
#include "table/game_table.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace zarn::test {

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as a text ending in '/'.
    std::string folder() const;
    // Writes bytes to a file in the folder (sub-folders made) and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// An AppContext whose program and temporary folders are sub-folders of dir.
AppContext contextIn(const TempDir& dir);

// A Ui that records everything and answers questions from a queue (Yes when it is empty).
class RecordingUi : public Ui {
public:
    std::vector<std::string> status[3];
    std::vector<std::string> console;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::vector<bool> answers; // consumed from the front
    std::vector<CursorKind> cursors;
    int eventPumps = 0;

    void setStatus(int panel, const std::string& text) override { status[panel].push_back(text); }
    void appendConsoleLine(const std::string& line) override { console.push_back(line); }
    void appendConsoleLines(const std::vector<std::string>& lines) override {
        console.insert(console.end(), lines.begin(), lines.end());
    }
    bool askYesNo(const std::string& text) override;
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void setCursor(CursorKind kind) override { cursors.push_back(kind); }
    CursorKind cursorKind() const override { return cursors.empty() ? CursorKind::Normal : cursors.back(); }
    void processEvents() override { ++eventPumps; }

    std::string lastStatus(int panel) const {
        return status[panel].empty() ? std::string() : status[panel].back();
    }
};

// Writes a zip archive at path holding the entries (name, bytes), in order; stored, not
// compressed, unless compress is set.
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
              bool compress = false);

// Writes a 7z archive at path holding the entries (name, bytes), in order.
void write7z(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);

// A table of the header row and one row per ROM name, in order.
GameTable tableWithRoms(std::initializer_list<const char*> roms);

std::string fixturePath(const std::string& name);
std::string fakeMamePath();

// A stand-in for today's MAME, written as a shell script at dir/name: it answers -help,
// -showusage and -showconfig with MAME 0.251's texts (the -showconfig one from showconfigText,
// which defaults to the fixture's), hands every other question to the 0.87 stand-in, and appends
// each question it is asked to dir/name.questions. Returns its path.
std::string writeModernMame(const TempDir& dir, const std::string& name, const std::string& showconfigText = {});
// MAME 0.251's -showconfig with the given option values replaced.
std::string showconfigWith(const std::vector<std::pair<std::string, std::string>>& values);

} // namespace zarn::test
