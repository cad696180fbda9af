#include "history_xml_check.h"

#include "check.h"
#include "media/history_xml.h"
#include "media/markup_guard.h"
#include "table/game_table.h"

#include <QBuffer>
#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace zarn::fuzz {

namespace {

const std::string kOld = "old text";

// Some values of name attributes, so that entries meet rows.
std::vector<std::string> attributeNames(std::string_view data) {
    std::vector<std::string> names;
    size_t pos = 0;
    while (names.size() < 8 && (pos = data.find("name=", pos)) != std::string_view::npos) {
        pos += 5;
        if (pos >= data.size() || (data[pos] != '"' && data[pos] != '\''))
            continue;
        const size_t end = data.find(data[pos], pos + 1);
        if (end == std::string_view::npos || end - pos > 64)
            continue;
        names.emplace_back(data.substr(pos + 1, end - pos - 1));
    }
    return names;
}

std::string utf8(QStringView text) {
    return text.toUtf8().toStdString();
}

// The bytes in the pieces the reader asks for, through the same guard of tags and declarations as
// the import's own file device, so that the reader sees exactly what it sees in the import.
class GuardedBytes final : public QIODevice {
public:
    explicit GuardedBytes(std::string_view data) : data_(data), guard_(HistoryXmlLimits().markup) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 maxSize) override {
        const size_t n = std::min(static_cast<size_t>(maxSize), data_.size() - pos_);
        std::memcpy(out, data_.data() + pos_, n);
        const size_t passed = guard_.pass(out, n);
        pos_ = passed < n ? data_.size() : pos_ + n;
        return static_cast<qint64>(passed);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::string_view data_;
    size_t pos_ = 0;
    MarkupGuard guard_;
};

// The import's rules, read with readNextStartElement, skipCurrentElement and readElementText
// over the same bytes in the same pieces, applied to the table as each entry ends. False when the
// document has a fault.
bool referenceImport(std::string_view data, GameTable& table) {
    GuardedBytes bytes(data);
    QXmlStreamReader xml(&bytes);
    const QLatin1StringView nameKey("name");
    if (!xml.readNextStartElement() || xml.name() != u"history")
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"entry") {
            xml.skipCurrentElement();
            continue;
        }
        std::vector<std::string> names;
        QString text;
        bool hasText = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"systems") {
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"system" && xml.attributes().hasAttribute(nameKey))
                        names.push_back(utf8(xml.attributes().value(nameKey)));
                    xml.skipCurrentElement();
                }
            } else if (xml.name() == u"text") {
                hasText = true;
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (static_cast<size_t>(text.size()) > HistoryXmlLimits().piece)
                    return false;
            } else {
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            return false;
        if (names.empty() || !hasText)
            continue;
        const std::string bio = HistoryXmlBio(names.front(), utf8(text));
        const int rom = ColumnIndex("ROM");
        for (const std::string& name : names) {
            if (name.empty())
                continue;
            for (int row = 1; row < table.rowCount(); ++row) {
                if (table.cell(rom, row) == name) {
                    table.setCell(ColumnIndex("Bio"), row, bio);
                    break;
                }
            }
        }
    }
    while (!xml.hasError() && !xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The longest tags and document type declaration as QXmlStreamReader sees them, in its characters
// (the distance between the ends of two tokens, which may be off by the little it looked ahead).
struct Markup {
    bool wellFormed = false;
    bool attributeLists = false;
    qint64 longest = 0;      // tags and the declaration, with any white space before them
    qint64 longestInner = 0; // tags inside the root element
};

Markup markupOf(std::string_view data) {
    QByteArray bytes(data.data(), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    Markup markup;
    qint64 last = 0;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid)
            break;
        const qint64 length = xml.characterOffset() - last;
        last = xml.characterOffset();
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndElement) {
            markup.longest = std::max(markup.longest, length);
            if (depth > 0 && (token == QXmlStreamReader::StartElement || depth > 1))
                markup.longestInner = std::max(markup.longestInner, length);
            depth += token == QXmlStreamReader::StartElement ? 1 : -1;
        } else if (token == QXmlStreamReader::DTD) {
            markup.longest = std::max(markup.longest, length);
            markup.attributeLists |= xml.text().contains(QLatin1StringView("<!AT"));
        }
    }
    markup.wellFormed = !xml.hasError();
    return markup;
}

} // namespace

void checkHistoryXml(std::string_view data) {
    // The format detection: a start with '<' is XML under any name; history.dat content (an
    // "$info" line, no '<' first) is never XML.
    const std::string_view start = data.substr(0, kHistorySniffBytes);
    const auto first = std::find_if_not(start.begin(), start.end(), isBlank);
    if (first != start.end() && *first == '<')
        ZARN_CHECK(DetectHistoryFormat(start, "history.dat") == HistoryFormat::Xml, "a '<' start");
    const bool byteOrderMark = start.starts_with("\xEF\xBB\xBF") || start.starts_with("\xFF\xFE") ||
                               start.starts_with("\xFE\xFF");
    if ((first == start.end() || *first != '<') && !byteOrderMark &&
        (start.starts_with("$info") || start.find("\n$info") != std::string_view::npos))
        ZARN_CHECK(DetectHistoryFormat(start, "history.xml") == HistoryFormat::Dat,
                   "a history.dat start");

    const std::string path = scratchPath("history.xml");
    writeFile(path, data);

    std::vector<std::string> names = {"abc", "abcd", "x", "abc", "", "never_in_the_file"};
    for (std::string& name : attributeNames(data))
        names.push_back(std::move(name));
    GameTable table;
    table.clearGameRows();
    const int romColumn = ColumnIndex("ROM");
    const int bioColumn = ColumnIndex("Bio");
    for (const std::string& name : names) {
        const int row = table.appendRow();
        table.setCell(romColumn, row, name);
        table.setCell(bioColumn, row, kOld);
    }
    const GameTable initial = table;
    GameTable expected = table;

    RecordingUi ui;
    const bool read = ParseHistoryXml(table, path, ui);
    const bool referenceRead = referenceImport(data, expected);
    ZARN_CHECK(read == referenceRead, read ? "the reference found a fault" : ui.messages.front());
    ZARN_CHECK(ui.messages.size() == (read ? 0u : 1u),
               std::to_string(ui.messages.size()) + " messages");
    if (!read)
        ZARN_CHECK(ui.messages[0].starts_with(path + ": "), ui.messages[0]);

    const std::string prefix = " \n" + std::string(37, '*') + " \nhistory.dat info for rom [";
    for (int row = 1; row < table.rowCount(); ++row) {
        const std::string& bio = table.cell(bioColumn, row);
        ZARN_CHECK(table.cell(romColumn, row) == names[row - 1], "a ROM name changed");
        ZARN_CHECK(bio == expected.cell(bioColumn, row),
                   "row " + std::to_string(row) + " differs from the reference");
        ZARN_CHECK(bio == kOld || bio.starts_with(prefix),
                   "row " + std::to_string(row) + " holds no entry");
    }

    const std::vector<TableRow> once = table.rows();

    // The guard of tags and the declaration, with a small limit: it must let every file whose
    // markup is well inside the limit through untouched (a byte of UTF-8 is at most a quarter of a
    // reader's character), and stop every one with a tag clearly beyond it.
    const HistoryXmlLimits small{HistoryXmlLimits().piece, 256};
    const Markup markup = markupOf(data);
    if (read && markup.wellFormed && !markup.attributeLists &&
        markup.longest * 4 < qint64(small.markup)) {
        GameTable guarded = initial;
        RecordingUi guardedUi;
        ZARN_CHECK(ParseHistoryXml(guarded, path, guardedUi, small),
                   "the guard stopped short markup: " + guardedUi.messages.front());
        for (int row = 0; row < table.rowCount(); ++row)
            ZARN_CHECK(guarded.rows()[row].cells == once[row].cells,
                       "the guard changed row " + std::to_string(row));
    }
    if (read && markup.wellFormed && markup.longestInner > qint64(small.markup) + 16) {
        GameTable guarded = initial;
        RecordingUi guardedUi;
        ZARN_CHECK(!ParseHistoryXml(guarded, path, guardedUi, small),
                   "the guard let a long tag through");
    }

    // Reading the same file again changes nothing more.
    RecordingUi again;
    ParseHistoryXml(table, path, again);
    std::remove(path.c_str());
    for (int row = 0; row < table.rowCount(); ++row)
        ZARN_CHECK(table.rows()[row].cells == once[row].cells,
                   "a second import changed row " + std::to_string(row));
}

} // namespace zarn::fuzz
