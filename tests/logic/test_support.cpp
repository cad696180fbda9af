/*
 * Helpers shared by the logic tests. They set an environment variable for a scope and give each
 * test a fresh temporary folder, with binary read and write. They write zip archives with libzip
 * and 7z archives with libarchive, build an AppContext inside a temporary folder, and provide a Ui
 * that records everything and answers from a queue. They also build tables of ROM names and make a
 * shell-script MAME that answers some options from fixture texts and logs each question.
 */
#include "logic/test_support.h"

#include <zip.h>

#include <archive.h>
#include <archive_entry.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <random>
#include <sstream>

namespace zarn::test {

// The old value is saved before the change, so the destructor can restore it, or remove the
// variable if there was none. Only the name pointer is kept, so the name text must outlive the
// object.
ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name))
        old_ = old;
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        ::setenv(name_, old_->c_str(), 1);
    else
        ::unsetenv(name_);
}

// Two random numbers in the folder name keep separate test runs from sharing a folder. The folder
// exists as soon as the object does.
TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("zarn_test_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

// Every step uses the error_code overloads, so the destructor never throws. A failure just leaves
// the folder behind.
TempDir::~TempDir() {
    std::error_code ec;
    // Read-only files made by a test must not stop the clean-up.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

// The trailing '/' lets callers append a file name directly.
std::string TempDir::folder() const { return path_.string() + "/"; }

// Binary mode keeps CR LF, Ctrl-Z and other bytes exactly as given. The stream closes on return,
// so the file is complete before the caller opens it.
std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p.string();
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// ZIP_TRUNCATE replaces any archive already at path.
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
              bool compress) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        throw std::runtime_error("cannot make " + path);
    for (const auto& [name, bytes] : entries) {
        // libzip reads the buffer when the archive is closed; the entries outlive that.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that zip_file_add refused still belongs to the caller, so it is freed here
            // before the archive is dropped.
            zip_source_free(source);
            zip_discard(zip);
            throw std::runtime_error("cannot add " + name + " to " + path);
        }
        // Compression is set per entry after adding it: ZIP_CM_STORE keeps the bytes as they are,
        // ZIP_CM_DEFLATE compresses them.
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // The bytes are only written at zip_close. When it fails the archive is still open, and
    // zip_discard frees it.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        throw std::runtime_error("cannot write " + path);
    }
}

void write7z(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    archive* a = archive_write_new();
    // fail copies the error text before archive_write_free destroys it, then throws. Every failure
    // path below goes through it.
    const auto fail = [&](const std::string& what) {
        // archive_error_string may return null, which must not build a std::string.
        const std::string reason = archive_error_string(a) ? archive_error_string(a) : "";
        archive_write_free(a);
        throw std::runtime_error(what + " " + path + ": " + reason);
    };
    if (archive_write_set_format_7zip(a) != ARCHIVE_OK || archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK)
        fail("cannot make");
    for (const auto& [name, bytes] : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.c_str());
        // The size goes into the header before the data, so the data written must match it
        // exactly, which ok checks by comparing the written count.
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        const bool ok = archive_write_header(a, e) == ARCHIVE_OK &&
                        archive_write_data(a, bytes.data(), bytes.size()) == static_cast<la_ssize_t>(bytes.size());
        archive_entry_free(e);
        if (!ok)
            fail("cannot add " + name + " to");
    }
    if (archive_write_close(a) != ARCHIVE_OK)
        fail("cannot write");
    archive_write_free(a);
}

// Both folders are made on disk, so readers and writers that use ctx paths find real directories.
AppContext contextIn(const TempDir& dir) {
    std::filesystem::create_directories(dir.path() / "program");
    std::filesystem::create_directories(dir.path() / "temp");
    AppContext ctx;
    ctx.programDir = dir.folder() + "program/";
    ctx.programName = "zarn";
    ctx.tempDir = dir.folder() + "temp/";
    return ctx;
}

// Each question is recorded. Answers are taken from the front of the queue, and an empty queue
// answers yes.
bool RecordingUi::askYesNo(const std::string& text) {
    questions.push_back(text);
    if (answers.empty())
        return true;
    const bool yes = answers.front();
    answers.erase(answers.begin());
    return yes;
}

// Row 0 gets the headers and ROM names fill rows 1 to n, so the row count is n + 1.
GameTable tableWithRoms(std::initializer_list<const char*> roms) {
    GameTable t;
    t.writeHeaders();
    t.setRowCount(static_cast<int>(roms.size()) + 1);
    int row = 1;
    for (const char* rom : roms)
        t.setCell(ColumnIndex("ROM"), row++, rom);
    return t;
}

// Both paths come from the compiled-in macros ZARN_FIXTURES and ZARN_FAKE_MAME.
std::string fixturePath(const std::string& name) { return std::string(ZARN_FIXTURES) + "/" + name; }
std::string fakeMamePath() { return ZARN_FAKE_MAME; }

// A fixture line is replaced when it starts with an option name followed by a space, and the first
// matching pair wins. The name is padded to 26 characters, or one space if it is longer. For
// example, a 7-letter name gets 19 spaces before its value. getline drops the line ends, so each
// line gets '\n' back.
std::string showconfigWith(const std::vector<std::pair<std::string, std::string>>& values) {
    std::ifstream in(fixturePath("mame0251/showconfig.txt"), std::ios::binary);
    std::string out, line;
    while (std::getline(in, line)) {
        for (const auto& [name, value] : values) {
            if (line.compare(0, name.size() + 1, name + " ") == 0) {
                line = name + std::string(name.size() < 26 ? 26 - name.size() : 1, ' ') + value;
                break;
            }
        }
        out += line + "\n";
    }
    return out;
}

// An empty showconfigText means the fixture's text unchanged. The script appends its first
// argument to name.questions before choosing an answer, so tests can see what was asked.
std::string writeModernMame(const TempDir& dir, const std::string& name, const std::string& showconfigText) {
    const std::string configFile = dir.write(name + ".showconfig",
                                             showconfigText.empty() ? showconfigWith({}) : showconfigText);
    const std::string path = dir.write(
        name, "#!/bin/sh\n"
              "echo \"$1\" >> '" + dir.folder() + name + ".questions'\n"
              "case \"$1\" in\n"
              "  -help) cat '" + fixturePath("mame0251/help.txt") + "' ;;\n"
              "  -showusage) cat '" + fixturePath("mame0251/showusage.txt") + "' ;;\n"
              "  -showconfig) cat '" + configFile + "' ;;\n"
              "  *) exec '" + fakeMamePath() + "' \"$@\" ;;\n"
              "esac\n");
    // The mode is set to owner read, write and execute only, so the script can be run.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

} // namespace zarn::test
