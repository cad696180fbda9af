#include "media/history_xml.h"

#include "core/bounded_lines.h"
#include "core/paths.h"
#include "core/ui.h"
#include "media/history_dat.h"
#include "media/markup_guard.h"
#include "media/rom_rows.h"
#include "table/game_table.h"

#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace zarn {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool endsWithXml(std::string_view path) {
    if (path.size() < 4)
        return false;
    std::string_view ext = path.substr(path.size() - 4);
    return ext[0] == '.' && (ext[1] | 0x20) == 'x' && (ext[2] | 0x20) == 'm' &&
           (ext[3] | 0x20) == 'l';
}

// True when a line of the text begins with "$info" (carriage returns do not count, as the
// history.dat reader drops them).
bool hasInfoLine(std::string_view text) {
    size_t pos = 0;
    while ((pos = text.find("$info", pos)) != std::string_view::npos) {
        size_t before = pos;
        while (before > 0 && text[before - 1] == '\r')
            --before;
        if (before == 0 || text[before - 1] == '\n')
            return true;
        ++pos;
    }
    return false;
}

// The first character that is not white space in UTF-16 text after its byte-order mark.
char firstUtf16Character(std::string_view s, bool littleEndian) {
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const unsigned char a = static_cast<unsigned char>(s[i]);
        const unsigned char b = static_cast<unsigned char>(s[i + 1]);
        const unsigned high = littleEndian ? b : a;
        const char low = static_cast<char>(littleEndian ? a : b);
        if (high != 0)
            return '\0';
        if (!isBlank(low))
            return low;
    }
    return '\0';
}

// Only the line feed that ends an empty line, when text follows it, becomes a blank: the part of
// HistoryLineBreaks that removes the empty line between paragraphs, without its loss of the last
// character of a line that another line follows directly. Each step only changes the character
// before the one it looks at, which later steps never read.
void paragraphBreaks(std::string& text) {
    const size_t n = text.size();
    for (size_t j = 1; j + 1 < n; ++j) {
        if (text[j] == '\n' && text[j + 1] != '\n' && text[j - 1] == '\n')
            text[j - 1] = ' ';
    }
}

std::string utf8(QStringView text) {
    return text.toUtf8().toStdString();
}

std::string sizeText(size_t bytes) {
    if (bytes % (1 << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes % (1 << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// The file as a sequential device for QXmlStreamReader, read in its own pieces. It stops giving
// bytes (as at the end of the file) once limits.piece bytes went by without a token being
// completed, or once MarkupGuard finds a tag or declaration too long, so that one endless piece of
// XML cannot make the reader buffer the whole file or work on it for ever: the reader then stops
// with a premature end, which fault() explains.
class CappedFile final : public QIODevice {
public:
    CappedFile(std::FILE* file, const HistoryXmlLimits& limits)
        : file_(file), limits_(limits), guard_(limits.markup) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool atEnd() const override { return ended_; }

    // The reader completed a token: the count starts again.
    void tokenRead() { sinceToken_ = 0; }
    // Why the bytes stopped early, empty when they did not.
    std::string fault() const {
        const std::string markup = sizeText(limits_.markup) + ".";
        if (guard_.trip() == MarkupGuard::Trip::Tag)
            return "a tag is longer than " + markup;
        if (guard_.trip() == MarkupGuard::Trip::Doctype)
            return "the document type declaration is longer than " + markup;
        if (guard_.trip() == MarkupGuard::Trip::AttributeList)
            return "the document type declaration declares attribute lists, which history.xml "
                   "does not use.";
        if (capped_)
            return "a single text, comment or other piece is longer than " +
                   sizeText(limits_.piece) + ".";
        return {};
    }
    // The system's error number of a failed read, 0 when none.
    int readError() const { return error_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (ended_ || maxSize <= 0)
            return 0;
        const qint64 room = static_cast<qint64>(limits_.piece) - sinceToken_;
        if (room <= 0) {
            capped_ = true;
            ended_ = true;
            return 0;
        }
        const size_t want = static_cast<size_t>(std::min(maxSize, room));
        const size_t n = std::fread(data, 1, want, file_);
        if (n == 0) {
            if (std::ferror(file_))
                error_ = errno ? errno : EIO;
            ended_ = true;
            return 0;
        }
        const size_t passed = guard_.pass(data, n);
        if (passed == 0)
            ended_ = true;
        sinceToken_ += static_cast<qint64>(passed);
        return static_cast<qint64>(passed);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::FILE* file_;
    const HistoryXmlLimits limits_;
    MarkupGuard guard_;
    qint64 sinceToken_ = 0;
    bool ended_ = false;
    bool capped_ = false;
    int error_ = 0;
};

// The state of one import: where in the document the reader is, and the entry being gathered.
class XmlImport {
public:
    XmlImport(GameTable& table, int romColumn, int bioColumn, const HistoryXmlLimits& limits,
              Ui& ui)
        : table_(table), bioColumn_(bioColumn), limits_(limits), rows_(table, romColumn), ui_(ui) {}

    // Reads the whole document. On a fault, fault says what was wrong (wrongRoot when the root
    // element is another) and false is returned.
    bool run(QXmlStreamReader& xml, CappedFile& file, std::string& fault, bool& wrongRoot) {
        progress();
        for (;;) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::Invalid) {
                fault = file.fault();
                if (fault.empty())
                    fault = utf8(xml.errorString());
                return false;
            }
            file.tokenRead();
            if (++tokensSincePump_ >= 4096) {
                ui_.processEvents();
                tokensSincePump_ = 0;
            }
            switch (token) {
            case QXmlStreamReader::StartElement:
                if (depth_ == 0 && xml.name() != u"history") {
                    fault =
                        "its root element is <" + utf8(xml.qualifiedName()) + ">, not <history>.";
                    wrongRoot = true;
                    return false;
                }
                startElement(xml);
                ++depth_;
                break;
            case QXmlStreamReader::EndElement:
                --depth_;
                if (depth_ == 1 && inEntry_)
                    finishEntry();
                else if (depth_ == 2)
                    inSystems_ = inText_ = false;
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference: // an unresolved one: its text is empty
                if (inText_) {
                    text_ += xml.text();
                    if (static_cast<size_t>(text_.size()) > limits_.piece) {
                        fault =
                            "the text of an entry is longer than " + sizeText(limits_.piece) + ".";
                        return false;
                    }
                }
                break;
            case QXmlStreamReader::EndDocument:
                return true;
            default:
                break;
            }
        }
    }

    unsigned completedEntries() const { return completed_; }

private:
    void progress() {
        ui_.setStatus(0, "Entries in history.dat: " + std::to_string(entries_));
        ui_.processEvents();
        tokensSincePump_ = 0;
    }

    // depth_ is the number of elements open around this one.
    void startElement(const QXmlStreamReader& xml) {
        const QStringView name = xml.name();
        if (depth_ == 1 && name == u"entry") {
            inEntry_ = true;
            names_.clear();
            text_.clear();
            hasText_ = false;
            if (++entries_ % 50 == 0)
                progress();
        } else if (depth_ == 2 && inEntry_ && name == u"systems") {
            inSystems_ = true;
        } else if (depth_ == 2 && inEntry_ && name == u"text") {
            inText_ = true;
            hasText_ = true;
        } else if (depth_ == 3 && inSystems_ && name == u"system") {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QLatin1StringView key("name");
            if (attributes.hasAttribute(key))
                names_.push_back(utf8(attributes.value(key)));
        }
    }

    void finishEntry() {
        inEntry_ = inSystems_ = inText_ = false;
        ++completed_;
        if (names_.empty() || !hasText_)
            return;
        std::string bio;
        bool made = false;
        for (const std::string& name : names_) {
            const int row = rows_.find(name);
            if (row <= 0 || bioColumn_ >= table_.columnCount())
                continue;
            if (!made) {
                bio = HistoryXmlBio(names_.front(), utf8(text_));
                made = true;
            }
            table_.setCell(bioColumn_, row, bio);
        }
    }

    GameTable& table_;
    int bioColumn_;
    const HistoryXmlLimits limits_;
    RomRows rows_;
    Ui& ui_;

    int depth_ = 0;
    bool inEntry_ = false;
    bool inSystems_ = false;
    bool inText_ = false;
    bool hasText_ = false;
    std::vector<std::string> names_;
    QString text_;
    unsigned entries_ = 0;
    unsigned completed_ = 0;
    unsigned tokensSincePump_ = 0;
};

} // namespace

HistoryFormat DetectHistoryFormat(std::string_view start, std::string_view path) {
    std::string_view s = start;
    char first = '\0';
    if (s.starts_with("\xFF\xFE") || s.starts_with("\xFE\xFF")) {
        first = firstUtf16Character(s.substr(2), s[0] == '\xFF');
    } else {
        if (s.starts_with("\xEF\xBB\xBF"))
            s.remove_prefix(3);
        const auto it = std::find_if_not(s.begin(), s.end(), isBlank);
        first = it == s.end() ? '\0' : *it;
    }
    if (first == '<')
        return HistoryFormat::Xml;
    if (endsWithXml(path) && !hasInfoLine(WithoutByteOrderMark(start)))
        return HistoryFormat::Xml;
    return HistoryFormat::Dat;
}

bool ReadHistoryFile(GameTable& table, const std::string& path, Ui& ui) {
    if (entryKind(path) != EntryKind::File)
        return ParseHistoryDat(table, path, ui); // reports it as before
    std::string start;
    if (std::FILE* file = openRegularFile(path)) {
        start.resize(kHistorySniffBytes);
        start.resize(std::fread(start.data(), 1, start.size(), file));
        std::fclose(file);
    }
    if (DetectHistoryFormat(start, path) == HistoryFormat::Xml)
        return ParseHistoryXml(table, path, ui);
    return ParseHistoryDat(table, path, ui);
}

std::string HistoryXmlBio(std::string_view firstName, std::string_view text) {
    std::string body(text.size(), '\0');
    body.erase(std::remove_copy(text.begin(), text.end(), body.begin(), '\r'), body.end());
    const auto notBlank = [](char c) { return c != ' ' && c != '\t' && c != '\n'; };
    body.erase(std::find_if(body.rbegin(), body.rend(), notBlank).base(), body.end());
    body.erase(body.begin(), std::find_if(body.begin(), body.end(), notBlank));

    std::string bio = HistoryEntryHeader(firstName);
    if (!body.empty()) {
        bio.reserve(bio.size() + body.size() + 2);
        bio += '\n';
        bio += body;
        bio += '\n';
    }
    paragraphBreaks(bio);
    return bio;
}

bool ParseHistoryXml(GameTable& table, const std::string& path, Ui& ui,
                     const HistoryXmlLimits& limits) {
    const int romColumn = ColumnIndex("ROM");
    const int bioColumn = ColumnIndex("Bio");

    const HistoryFile file = OpenHistoryFile(path, ui);
    if (!file)
        return false;
    if (romColumn < 0 || bioColumn < 0 || romColumn >= table.columnCount() ||
        bioColumn >= table.columnCount())
        return true;

    CappedFile device(file.get(), limits);
    QXmlStreamReader xml(&device);
    XmlImport import(table, romColumn, bioColumn, limits, ui);
    std::string fault;
    bool wrongRoot = false;
    if (import.run(xml, device, fault, wrongRoot))
        return true;

    if (device.readError() != 0) {
        ui.showMessage(path + " " + systemErrorText(device.readError()));
    } else if (wrongRoot) {
        ui.showMessage(path + ": not a history.xml file: " + fault + " Nothing was imported.");
    } else {
        const unsigned done = import.completedEntries();
        ui.showMessage(
            path + ": this history.xml file is damaged at line " +
            std::to_string(xml.lineNumber()) + ", column " + std::to_string(xml.columnNumber()) +
            ": " + fault + " " +
            (done == 1 ? std::string("The 1 entry") : "The " + std::to_string(done) + " entries") +
            " before that point " + (done == 1 ? "was" : "were") +
            " imported; the rest of the file was not.");
    }
    return false;
}

} // namespace zarn
