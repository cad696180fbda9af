/*
 * Test helpers for the catalogue. ReadListWithQt reads a -listxml file with QXmlStreamReader into
 * the facts the catalogue should hold, as a reference separate from the list import's own line
 * reader. A "game" or "machine" start element opens the record for its name. Every later start
 * element inside it goes through readMachineChild into that record, and the matching end element
 * sets the ROM and disk counts and closes it. BuildCatalogue drives the real import into a
 * CatalogueWriter the way a refresh does.
 */
#include "logic/catalogue_support.h"

#include "catalogue/catalogue_writer.h"
#include "catalogue/list_stamp.h"
#include "mame/list_import.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace zarn::test {

namespace {

// A copy of one element's attributes. text gives an empty string for an absent attribute, and
// number gives the caller's fallback when the attribute is absent or not an integer.
class Attributes {
public:
    explicit Attributes(const QXmlStreamAttributes& a) : a_(a) {}
    std::string text(const char* name) const { return a_.value(QLatin1String(name)).toString().toStdString(); }
    bool has(const char* name) const { return a_.hasAttribute(QLatin1String(name)); }
    // Only the exact text "yes" counts as true. "no", "YES" or an absent attribute are all false.
    bool yes(const char* name) const { return text(name) == "yes"; }
    int number(const char* name, int none) const {
        bool ok = false;
        const int value = a_.value(QLatin1String(name)).toInt(&ok);
        return ok ? value : none;
    }

private:
    QXmlStreamAttributes a_;
};

void addName(std::vector<std::string>& names, const std::string& name) { names.push_back(name); }

// Handles one start element inside a machine. Element names it does not know are ignored.
// readElementText consumes the element up to its end tag, so the main loop never sees that text.
void readMachineChild(QXmlStreamReader& xml, ExpectedMachine& m) {
    const QStringView element = xml.name();
    const Attributes a(xml.attributes());
    MachineFacts& f = m.facts;
    if (element == u"description")
        f.description = xml.readElementText().toStdString();
    else if (element == u"year")
        f.year = xml.readElementText().toStdString();
    else if (element == u"manufacturer")
        f.manufacturer = xml.readElementText().toStdString();
    else if (element == u"rom") {
        RomFacts r;
        r.name = a.text("name");
        bool ok = false;
        // Read as 64-bit. A missing or non-numeric size becomes -1, which keeps it apart from a
        // real size of 0.
        const qint64 size = xml.attributes().value(QLatin1String("size")).toLongLong(&ok);
        r.size = ok ? size : -1;
        r.crc = a.text("crc");
        r.sha1 = a.text("sha1");
        r.merge = a.text("merge");
        r.bios = a.text("bios");
        // An absent status means "good", as for disks below.
        r.status = a.has("status") ? a.text("status") : "good";
        r.optional = a.yes("optional");
        m.roms.push_back(r);
    } else if (element == u"disk") {
        DiskFacts d;
        d.name = a.text("name");
        d.sha1 = a.text("sha1");
        d.merge = a.text("merge");
        d.status = a.has("status") ? a.text("status") : "good";
        d.optional = a.yes("optional");
        m.disks.push_back(d);
    } else if (element == u"device_ref")
        addName(f.deviceRefs, a.text("name"));
    else if (element == u"sample")
        addName(f.samples, a.text("name"));
    else if (element == u"softwarelist")
        addName(f.softwareLists, a.text("name"));
    else if (element == u"biosset")
        addName(f.biosSets, a.text("name"));
    else if (element == u"display" || element == u"video") {
        // Only the first display or video element sets the screen fields; later ones only raise
        // the count. Two displays give screens == 2 with the first one's size.
        if (++f.screens == 1) {
            f.screenWidth = a.number("width", 0);
            f.screenHeight = a.number("height", 0);
            if (element == u"display") {
                f.screenType = a.text("type");
                f.screenRotate = a.number("rotate", -1);
                // A rotation of 90 or 270 makes the screen vertical, and width and height are
                // swapped into the size as seen. For example, a pacman listed as 288 wide and 224
                // high at rotate 90 becomes 224 wide and 288 high.
                f.screenVertical = f.screenRotate == 90 || f.screenRotate == 270;
                if (f.screenVertical)
                    std::swap(f.screenWidth, f.screenHeight);
            } else {
                // The old video element names its type in "screen" and its orientation directly,
                // gives no rotation, and has its size left unswapped.
                f.screenType = a.text("screen");
                f.screenVertical = a.text("orientation") == "vertical";
            }
        }
    } else if (element == u"input") {
        // Each input element overwrites these counts, with -1 when a count is absent. The old list
        // shape names its control here as an attribute.
        f.players = a.number("players", -1);
        f.coins = a.number("coins", -1);
        f.buttons = a.number("buttons", -1);
        if (a.has("control"))
            f.controls.push_back(a.text("control"));
    } else if (element == u"control") {
        // The ways are appended only when they parse as a non-negative integer and are not empty.
        // For example, type "joy" with ways "4" becomes "joy4way".
        std::string type = a.text("type");
        if (a.number("ways", -1) >= 0 && !a.text("ways").empty())
            type += a.text("ways") + "way";
        // A control type already listed, perhaps from the input element's attribute, is not added
        // twice.
        if (std::find(f.controls.begin(), f.controls.end(), type) == f.controls.end())
            f.controls.push_back(type);
        // Keeps the largest button count seen. The fallback of -1 means an absent count never
        // lowers it.
        f.buttons = std::max(f.buttons, a.number("buttons", -1));
    } else if (element == u"driver") {
        f.driverStatus = a.text("status");
        f.emulation = a.text("emulation");
        f.savestate = a.text("savestate");
        f.color = a.text("color");
        f.sound = a.text("sound");
    }
}

} // namespace

// Returns an empty map when the file cannot be opened or the XML turns out malformed anywhere, so
// a partly read list is never compared.
std::map<std::string, ExpectedMachine> ReadListWithQt(const std::string& path) {
    std::map<std::string, ExpectedMachine> machines;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return machines;
    QXmlStreamReader xml(&file);
    ExpectedMachine* current = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const bool game = xml.name() == u"game";
            if (game || xml.name() == u"machine") {
                const Attributes a(xml.attributes());
                // The map default-constructs the record on a name's first appearance. A second
                // element of the same name writes into that same record.
                current = &machines[a.text("name")];
                MachineFacts& f = current->facts;
                f.name = a.text("name");
                f.sourceFile = a.text("sourcefile");
                f.cloneOf = a.text("cloneof");
                f.romOf = a.text("romof");
                f.sampleOf = a.text("sampleof");
                // In the old "game" shape, a set marked runnable="no" is a BIOS.
                f.isBios = a.yes("isbios") || (game && a.text("runnable") == "no");
                f.isDevice = a.yes("isdevice");
                f.isMechanical = a.yes("ismechanical");
                // Runnable unless the attribute is present and is not "yes".
                f.runnable = !a.has("runnable") || a.yes("runnable");
            } else if (current) {
                readMachineChild(xml, *current);
            }
        } else if (xml.isEndElement() && (xml.name() == u"game" || xml.name() == u"machine")) {
            // The counts come from the lists gathered while inside the machine, then the record is
            // closed so that later elements are not added to it.
            current->facts.romCount = static_cast<int>(current->roms.size());
            current->facts.diskCount = static_cast<int>(current->disks.size());
            current = nullptr;
        }
    }
    if (xml.hasError())
        machines.clear();
    return machines;
}

// The table is built fresh and emptied of game rows, so only this list's rows end up in it. begin
// must precede parsing so that each line the parser hands on has a writer to go to. The stamp is
// set after parsing, because it is computed from the table that same pass filled. If begin or
// parsing fails, an error text is returned and commit is never called.
std::string BuildCatalogue(const std::string& listPath, const std::string& catalogPath, const GameTable* madeFor) {
    GameTable table;
    table.clearGameRows();
    GameListParser parser(table);
    CatalogueWriter writer;
    if (!writer.begin(catalogPath))
        return writer.error();
    parser.setLineSink(&writer);
    if (!ParseCaptureFile(listPath, parser))
        return "cannot read " + listPath;
    writer.setListStamp(ListStampOf(madeFor ? *madeFor : table));
    return writer.commit() ? std::string() : writer.error();
}

} // namespace zarn::test
