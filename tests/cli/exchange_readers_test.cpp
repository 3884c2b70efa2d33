// velmora import as a team's files reach it: each entry on its own, its diagnostics
// as msgfmt writes them, and the forms that other tools and spreadsheets write (a
// charset of the header's naming, Windows-1251 from a spreadsheet, translate-toolkit's
// po2csv, a fuzzy column, msgcat's unresolved conflicts), each a case through the
// built velmora.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStringEncoder>

#include <algorithm>
#include <map>

#include "cli/tool_run.h"
#include "exchange/exchange_file.h"
#include "exchange/exchange_workspace.h"
#include "exchange/phrase_fingerprint.h"
#include "format/game_text.h"
#include "format/windows1251.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

// A translation of the entry `context` ("script:index"); a source given replaces the
// exported one.
struct Translation {
    // The script's name and the phrase's index, split at the last colon, so "dialogue.ovl:3" names
    // phrase 3 of dialogue.ovl.
    std::string context;
    QString text;
    // Empty means that the exported source stays, so a case cannot ask for an entry with an empty
    // source.
    QString source = {};
    bool fuzzy = false;
};

// How the file reaches import after the writer wrote it.
enum class Form {
    AsWritten,
    Windows1251, // a spreadsheet in a Russian locale saved it
    Koi8r,       // msgconv --to-code=KOI8-R
    Po2csv,      // translate-toolkit's po2csv wrote it: location, source, target, each backslash twice
    Empty,       // 0 bytes
    HeaderOnly,
};

// Cases are filled in member order and the trailing members have defaults, so a short case stops
// after the last member it needs. A default still asserts something: status 0, and an empty err
// means that import must write nothing to standard error.
struct ReaderCase {
    const char* what;
    ExchangeFormat format;
    std::vector<Translation> translations;
    std::vector<Translation> repeated = {}; // entries again, after the rest
    Form form = Form::AsWritten;
    int status = 0;
    // Standard error, line for line; "{script:index}" is the line of that entry,
    // "{script:index#2}" of its second.
    std::vector<std::string> err = {};
    // Unlike err, this is no full transcript: each line must occur in the output, and lines it
    // leaves out are not reported.
    std::vector<std::string> out = {}; // lines standard output holds
    // Phrases read back from the scripts on disk after the import, keyed by "script:index".
    // Refused and fuzzy entries are listed with their old text, which shows that nothing was
    // written for them.
    std::map<std::string, QString> after = {};
    // Mended and imported again: exit 0, and these lines on standard output.
    std::vector<Translation> mended = {};
    std::vector<std::string> mendedOut = {};
};

class ExchangeReaders : public ExchangeWorkspace {
protected:
    // Also called by the tests themselves between cases, because an import rewrites the scripts
    // under old/ and the next case needs them as they were.
    void SetUp() override
    {
        writeFile("old/dialogue.ovl", dialogueScript());
        writeFile("old/notes.ovl", notesFile());
        writeFile("old/awkward.ovl", awkwardScript());
    }

    // Changes the entries in place. Entries that no translation names keep what export gave them.
    static void translate(std::vector<ExchangeEntry>& entries, const std::vector<Translation>& translations)
    {
        for (const Translation& t : translations) {
            ExchangeEntry& entry = entryOf(entries, context(t).first, context(t).second);
            entry.translation = t.text;
            entry.fuzzy = t.fuzzy;
            // Only a case about a stale source sets one; otherwise the exported source has to
            // stay, or import would refuse the entry.
            if (!t.source.isEmpty())
                entry.source = t.source;
        }
    }

    static std::pair<QString, int> context(const Translation& t)
    {
        // The last colon is the one before the index; std::stoi throws if no number follows it.
        const size_t colon = t.context.rfind(':');
        return {QString::fromStdString(t.context.substr(0, colon)), std::stoi(t.context.substr(colon + 1))};
    }

    // The file of a case: the entries as export wrote them, translated, repeated and
    // brought into the case's form.
    static QByteArray fileOf(const ReaderCase& c, std::vector<ExchangeEntry> entries,
                             const std::vector<Translation>& translations)
    {
        // Runs before the repeats are added, so a repeated entry copies the translated one, its
        // source and fuzzy mark included.
        translate(entries, translations);
        for (const Translation& t : c.repeated) {
            // The copy goes to the end of the list, so its line in the file comes after that of
            // the first. The argument refers into the vector itself, which push_back allows even
            // when it has to reallocate.
            entries.push_back(entryOf(entries, context(t).first, context(t).second));
            // Only the text is replaced. With "Пока" translated first and "Прощай" repeated, the
            // file holds two entries of one source and two translations.
            entries.back().translation = t.text;
        }
        switch (c.form) {
        case Form::AsWritten:
            return writeExchangeFile(entries, c.format);
        // The finished file is converted as a whole, so quoting and columns stay those of our
        // writer and only the bytes of the letters differ.
        case Form::Windows1251: {
            const QByteArray utf8 = writeExchangeFile(entries, c.format);
            const std::string bytes = windows1251Text(utf8.toStdString());
            return QByteArray::fromStdString(bytes);
        }
        case Form::Koi8r: {
            QString po = QString::fromUtf8(writeExchangeFile(entries, c.format));
            // The header has to name the new charset before the text is encoded: the reader goes
            // by that name, and KOI8-R bytes under a UTF-8 header would be a different case.
            po.replace("charset=UTF-8", "charset=KOI8-R");
            QStringEncoder koi8r("KOI8-R");
            // An EXPECT, since the ASSERT macros return without a value and this function returns
            // one.
            EXPECT_TRUE(koi8r.isValid()) << "Qt reads KOI8-R through ICU";
            return koi8r.encode(po);
        }
        case Form::Po2csv: {
            // Takes the text by value, because QString::replace changes the string it is called on
            // and the entries are const here.
            auto cell = [](QString text) {
                // Doubles backslashes for po2csv's habit and quotes for CSV. An entry text with
                // two backslashes in a row is written with four; import halves them to two, and
                // these stand for one backslash in the game's text.
                return '"' + text.replace("\\", "\\\\").replace("\"", "\"\"").toUtf8() + '"';
            };
            // Three columns and none for fuzzy, which is why the warning expected of this form
            // says that every translation counts as confirmed.
            QByteArray csv = "\"location\",\"source\",\"target\"\r\n";
            for (const ExchangeEntry& entry : entries) {
                csv += cell(entry.script + ":" + QString::number(entry.index)) + "," + cell(entry.source) + "," +
                       cell(entry.translation) + "\r\n";
            }
            return csv;
        }
        case Form::Empty:
            return {};
        // No entries are passed, so whatever the writer puts out is header alone. Import must
        // answer as it does to 0 bytes: exit 2 and "no entries".
        case Form::HeaderOnly:
            return writeExchangeFile({}, c.format);
        }
        // Each enumerator returns above; this is for the compiler, which must assume that an enum
        // can hold other values.
        return {};
    }

    // Each "{script:index}" of `line` as the line of that entry in `file`.
    static std::string withLines(std::string line, const QByteArray& file, const QString& path)
    {
        // The numbers come from reading the very bytes that import is given, so the expected
        // messages need no change when the writer's layout moves an entry to another line.
        Result<ExchangeContent> read = readExchangeBytes(file, path);
        // A list for each entry, in the order read, because a file may hold the same entry twice.
        std::map<std::string, std::vector<int>> lines;
        // A file that cannot be read yields an empty list. The conditional makes a temporary
        // vector, which the range-for keeps alive for the whole loop.
        for (const ExchangeEntry& entry : read.ok() ? read.value().entries : std::vector<ExchangeEntry>())
            lines[entry.script.toStdString() + ":" + std::to_string(entry.index)].push_back(entry.fileLine);
        // Each search starts again at the front. It ends because a placeholder gives way to
        // digits, which hold no brace.
        for (size_t open = line.find('{'); open != std::string::npos; open = line.find('{')) {
            const size_t close = line.find('}', open);
            std::string name = line.substr(open + 1, close - open - 1);
            size_t nth = 0;
            // "dialogue.ovl:3#2" becomes the name "dialogue.ovl:3" and nth 1, counted from zero;
            // without a "#" nth stays 0, the first occurrence.
            if (const size_t hash = name.find('#'); hash != std::string::npos) {
                nth = std::stoul(name.substr(hash + 1)) - 1;
                name.resize(hash);
            }
            // A name that the file does not hold gets an empty list here, and at() throws: a
            // misspelt placeholder fails loudly instead of printing a wrong line.
            line.replace(open, close - open + 1, std::to_string(lines[name].at(nth)));
        }
        return line;
    }

    // Phrase `index` of old/NAME in readable letters, a line break as a newline.
    static QString phrase(const std::string& context)
    {
        // Split by hand here as in context(), since the argument is a plain string and not a
        // Translation.
        const size_t colon = context.rfind(':');
        // Loaded anew from disk at each call, so the tests see what import saved and not what it
        // merely reported.
        const LoadedScript loaded = loadFromDisk("old/" + context.substr(0, colon));
        const std::vector<std::string> texts = exchangedPhrases(loaded.ws, nullptr);
        // at() throws on an index past the last phrase. Byte 0x98 has no letter in Windows-1251
        // and comes out as U+FFFD, which is how the awkward.ovl cases expect it.
        return QString::fromStdString(windows1251ToUtf8(texts.at(std::stoul(context.substr(colon + 1)))))
            .replace(QChar(LineSeparator), "\n");
    }
};

// A line of 80 characters: what the commit rule refuses.
const QString TooLong(80, QChar('x'));
// The two numbers follow from TooLong, 80 times "x" in one line, against the limit of 65
// characters; a change to its length has to be made here too.
const std::string TooLongReason = "the phrase cannot take it (line 1 has 80 characters: a line holds at most 65)";

// awkward.ovl holds Windows-1251 letters already; a save of it says so.
const std::string NoOriginalOfAwkward =
    "velmora: No original kept for awkward.ovl: its letters are already Windows-1251";

// Each case starts from fresh scripts, exports them, builds its file, imports it and compares exit
// status, messages and the phrases on disk. The checks are EXPECTs, so one failing case does not
// hide those after it.
TEST_F(ExchangeReaders, ImportReadsEachCase)
{
    const ReaderCase cases[] = {
        {"each entry on its own, mended and imported again",
         ExchangeFormat::Po,
         {{"dialogue.ovl:3", TooLong}, {"dialogue.ovl:6", "Конец"}, {"notes.ovl:0", "Проверить имена"}},
         {},
         Form::AsWritten,
         3,
         {"t.po:{dialogue.ovl:3}: error: dialogue.ovl, phrase 3: " + TooLongReason},
         {"dialogue.ovl: 1 phrase replaced, 1 refused", "notes.ovl: 1 phrase replaced"},
         {{"dialogue.ovl:3", "Bye"}, {"dialogue.ovl:6", "Конец"}, {"notes.ovl:0", "Проверить имена"}},
         {{"dialogue.ovl:3", "Пока"}},
         {"dialogue.ovl: 1 phrase replaced, 1 already applied", "notes.ovl: 0 phrases replaced, 1 already applied"}},
        {"the same entry twice with one translation",
         ExchangeFormat::Po,
         {{"dialogue.ovl:3", "Пока"}},
         {{"dialogue.ovl:3", "Пока"}},
         Form::AsWritten,
         0,
         {},
         {"dialogue.ovl: 1 phrase replaced"},
         {{"dialogue.ovl:3", "Пока"}}},
        {"the same entry twice with two translations",
         ExchangeFormat::Csv,
         {{"dialogue.ovl:3", "Пока"}, {"dialogue.ovl:6", "Конец"}},
         {{"dialogue.ovl:3", "Прощай"}},
         Form::AsWritten,
         3,
         {"t.csv:{dialogue.ovl:3}: error: dialogue.ovl, phrase 3: more than one translation of the phrase (lines "
          "{dialogue.ovl:3}, {dialogue.ovl:3#2}; keep one)",
          "t.csv:{dialogue.ovl:3#2}: error: dialogue.ovl, phrase 3: more than one translation of the phrase (lines "
          "{dialogue.ovl:3}, {dialogue.ovl:3#2}; keep one)"},
         {"dialogue.ovl: 1 phrase replaced, 2 refused"},
         {{"dialogue.ovl:3", "Bye"}, {"dialogue.ovl:6", "Конец"}}},
        {"warnings and errors in the order of their lines",
         ExchangeFormat::Po,
         {{"dialogue.ovl:2", "«Привет»\nтам"},
          {"dialogue.ovl:3", "Пока ☃"},
          {"dialogue.ovl:6", "Конец #1"},
          {"notes.ovl:1", "Вторая заметка", {}, true}},
         {},
         Form::AsWritten,
         3,
         {"t.po:{dialogue.ovl:2}: warning: dialogue.ovl, phrase 2: « replaced by \"; » replaced by \"",
          "t.po:{dialogue.ovl:3}: error: dialogue.ovl, phrase 3: character outside Windows-1251 (U+2603 ☃)",
          "t.po:{dialogue.ovl:6}: warning: dialogue.ovl, phrase 6: the game draws \"#\" as щ and \"@\" as ъ",
          "t.po:{notes.ovl:1}: warning: notes.ovl, phrase 1: fuzzy, not imported until the translator confirms it"},
         {"dialogue.ovl: 2 phrases replaced, 1 refused", "1 fuzzy entry not imported"},
         {{"dialogue.ovl:2", "\"Привет\"\nтам"}, {"notes.ovl:1", "\nSecond note \\ here"}}},
        {"stale, with both sources",
         ExchangeFormat::Po,
         {{"dialogue.ovl:3", "Пока", "Good bye"}},
         {},
         Form::AsWritten,
         3,
         {"t.po:{dialogue.ovl:3}: error: dialogue.ovl, phrase 3: stale: the source is no longer the phrase's "
          "original or text (the file's source: \"Good bye\"; the phrase's text: \"Bye\")"},
         {"dialogue.ovl: 0 phrases replaced, 1 refused"},
         {{"dialogue.ovl:3", "Bye"}}},
        {"an unresolved conflict of msgcat",
         ExchangeFormat::Po,
         {{"dialogue.ovl:6",
           "#-#-#-#-#  a.po (Velmora)  #-#-#-#-#\nКонец\n#-#-#-#-#  b.po (Velmora)  #-#-#-#-#\nФинал"}},
         {},
         Form::AsWritten,
         3,
         {"t.po:{dialogue.ovl:6}: error: dialogue.ovl, phrase 6: an unresolved conflict of msgcat: keep one of its "
          "translations"},
         {"dialogue.ovl: 0 phrases replaced, 1 refused"},
         {{"dialogue.ovl:6", "End"}}},
        {"an empty PO file", ExchangeFormat::Po, {}, {}, Form::Empty, 2, {"velmora: no entries in t.po"}},
        {"a PO header only", ExchangeFormat::Po, {}, {}, Form::HeaderOnly, 2, {"velmora: no entries in t.po"}},
        {"an empty CSV file", ExchangeFormat::Csv, {}, {}, Form::Empty, 2, {"velmora: no entries in t.csv"}},
        {"a CSV header only", ExchangeFormat::Csv, {}, {}, Form::HeaderOnly, 2, {"velmora: no entries in t.csv"}},
        {"a fuzzy row of our CSV",
         ExchangeFormat::Csv,
         {{"dialogue.ovl:3", "Пока?", {}, true}, {"dialogue.ovl:6", "Конец"}},
         {},
         Form::AsWritten,
         0,
         {"t.csv:{dialogue.ovl:3}: warning: dialogue.ovl, phrase 3: fuzzy, not imported until the translator "
          "confirms it"},
         {"dialogue.ovl: 1 phrase replaced", "1 fuzzy entry not imported"},
         {{"dialogue.ovl:3", "Bye"}, {"dialogue.ovl:6", "Конец"}}},
        {"a PO in the KOI8-R its header names",
         ExchangeFormat::Po,
         {{"dialogue.ovl:3", "Пока, ёж"}},
         {},
         Form::Koi8r,
         0,
         {},
         {"dialogue.ovl: 1 phrase replaced"},
         {{"dialogue.ovl:3", "Пока, ёж"}}},
        {"a CSV a spreadsheet saved in Windows-1251",
         ExchangeFormat::Csv,
         {{"dialogue.ovl:3", "Пока, ёж"}, {"awkward.ovl:1", "\\x0AБ\\\\x41\\\\\\x98"}},
         {},
         Form::Windows1251,
         0,
         {"t.csv: warning: not UTF-8 text: read as Windows-1251, as a spreadsheet in a Russian locale saves it",
          NoOriginalOfAwkward},
         {"dialogue.ovl: 1 phrase replaced", "awkward.ovl: 1 phrase replaced"},
         {{"dialogue.ovl:3", "Пока, ёж"}, {"awkward.ovl:1", "\nБ\\x41\\\uFFFD"}}},
        {"po2csv's CSV, each backslash twice",
         ExchangeFormat::Csv,
         {{"notes.ovl:1", "Вторая \\\\ заметка"}, {"awkward.ovl:1", "\\x0AБ\\\\x41\\\\\\x98"}},
         {},
         Form::Po2csv,
         0,
         {"t.csv: warning: the columns of translate-toolkit's po2csv: each \\\\ read as one backslash, as po2csv "
          "wrote it; po2csv keeps no fuzzy mark, so every translation here counts as confirmed",
          NoOriginalOfAwkward},
         {"notes.ovl: 1 phrase replaced", "awkward.ovl: 1 phrase replaced"},
         {{"notes.ovl:1", "Вторая \\ заметка"}, {"awkward.ovl:1", "\nБ\\x41\\\uFFFD"}}},
    };
    for (const ReaderCase& c : cases) {
        // gtest calls SetUp once for the test, not once for each case. Without this call a case
        // would meet the phrases that the previous one imported, and its counts would turn into
        // "already applied".
        SetUp();
        // SetUp does not touch orig, so it is removed here, or its contents would carry over from
        // the case before.
        QDir("orig").removeRecursively();
        // The name also begins the expected messages, such as "t.po:" or "velmora: no entries in
        // t.csv", so it has to match those in the table.
        const QString path = c.format == ExchangeFormat::Csv ? "t.csv" : "t.po";
        // Taken after the reset and kept unchanged, because the mended import below builds its
        // file from the same entries.
        const std::vector<ExchangeEntry> exported = exportOld();
        const QByteArray file = fileOf(c, exported, c.translations);
        writeFile(path.toStdString(), std::vector<uint8_t>(file.begin(), file.end()));
        const ToolRun run = runVelmora({"import", path});
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out.toStdString() << run.err.toStdString();
        std::string err;
        for (const std::string& line : c.err)
            err += withLines(line, file, path) + "\n";
        // Compared whole, so an extra, missing or misplaced diagnostic fails the case, and a case
        // without err lines demands silence.
        EXPECT_EQ(run.err.toStdString(), err) << c.what;
        // The newline added to each line pins its end: "dialogue.ovl: 1 phrase replaced" does not
        // match when the output goes on with ", 1 refused".
        for (const std::string& line : c.out)
            EXPECT_TRUE(run.out.contains(QByteArray::fromStdString(line + "\n"))) << c.what << ": " << line << "\n"
                                                                                  << run.out.toStdString();
        for (const auto& [context, text] : c.after)
            EXPECT_EQ(phrase(context).toStdString(), text.toStdString()) << c.what << ": " << context;
        if (c.mended.empty())
            continue;

        // The same file, the refused translations mended.
        std::vector<Translation> mended = c.mended;
        // Adds every earlier translation that has no mended version. In the first case phrase 3 is
        // mended, so phrase 6 and the note join it again, and import has to recognise both as
        // already applied.
        for (const Translation& t : c.translations) {
            if (std::none_of(c.mended.begin(), c.mended.end(),
                             [&](const Translation& m) { return m.context == t.context; }))
                mended.push_back(t);
        }
        // Built on the entries from before the first import, as a translator's file would be:
        // phrase 6 still carries its old source although the script now holds "Конец". fileOf adds
        // the case's repeated entries again too, so mending cannot resolve a conflict between
        // repeats.
        const QByteArray again = fileOf(c, exported, mended);
        writeFile(path.toStdString(), std::vector<uint8_t>(again.begin(), again.end()));
        const ToolRun second = runVelmora({"import", path});
        EXPECT_EQ(second.status, 0) << c.what << "\n" << second.err.toStdString();
        for (const std::string& line : c.mendedOut)
            EXPECT_TRUE(second.out.contains(QByteArray::fromStdString(line + "\n"))) << c.what << ": " << line << "\n"
                                                                                     << second.out.toStdString();
        // The phrases that were refused before are now in the scripts.
        for (const Translation& t : c.mended)
            EXPECT_EQ(phrase(t.context).toStdString(), t.text.toStdString()) << c.what << ": " << t.context;
    }
}

// A raw text file's lines are numbered as a text editor numbers the file's records,
// whichever of CR, LF or CR LF ends them; the PO comment and the CSV column say so.
TEST_F(ExchangeReaders, ExportNumbersTextLinesAsTheFilesRecords)
{
    // One expected number for each exported phrase, in order: lines[i] belongs to the phrase with
    // index i.
    struct LinesCase {
        const char* what;
        std::string file;
        std::vector<int> lines;
    };
    const LinesCase cases[] = {
        {"CR LF", "One\r\nTwo\r\nThree\r\n", {1, 2, 3}},
        {"CR", "One\rTwo\rThree\r", {1, 2, 3}},
        {"a line break inside a line", "One\rTwo\nstill two\rThree\r\n", {1, 2, 4}},
        {"empty records between", "One\r\n\r\n\r\nTwo\r", {1, 4}},
    };
    for (const LinesCase& c : cases) {
        // The fixture's scripts have to go, or the export would hold their phrases as well and the
        // searches below could match one of those.
        QDir("old").removeRecursively();
        ASSERT_TRUE(QDir().mkpath("old"));
        writeFile("old/lines.ovl", bytesOf(c.file));
        const ToolRun po = runVelmora({"export"});
        const ToolRun csv = runVelmora({"export", "--format", "csv"});
        ASSERT_EQ(po.status, 0) << c.what << ": " << po.err.toStdString();
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const QByteArray number = QByteArray::number(c.lines[i]);
            // The number is followed by a line break and the next comment, so 1 cannot match the
            // start of a longer number.
            EXPECT_TRUE(po.out.contains("\n#. text line " + number +
                                        "\n#. at most 3 lines of at most 65 characters\n"
                                        "#. phrase at export: "))
                << c.what << ": " << i << "\n"
                << po.out.toStdString();
            // The row has to begin with the phrase's index, which counts phrases from 0, while the
            // text line column below counts the file's lines from 1.
            EXPECT_TRUE(csv.out.contains("\r\nlines.ovl:" + QByteArray::number(qsizetype(i)) + ",")) << c.what;
            EXPECT_TRUE(csv.out.contains(",text line,at most 3 lines of at most 65 characters," + number + ","))
                << c.what << ": " << i << "\n"
                << csv.out.toStdString();
        }
    }
}

// polib wraps a comment of more than 79 columns as it saves a PO file: every comment
// of an export stays within them, so polib, pomerge and msgcat keep each as export
// wrote it, and msgcat finds a file one of them saved the same as a fresh export.
TEST_F(ExchangeReaders, CommentsKeepTheirLinesThroughToolsThatRewrap)
{
    ASSERT_EQ(runVelmora({"export", "-o", "team.po"}).status, 0);
    const QString exported = QString::fromUtf8(QByteArray::fromStdString(text("team.po")));
    // Takes the extracted comments (#.) and the flags (#,).
    const QStringList comments = exported.split('\n').filter(QRegularExpression("^#[.,]"));
    // Without a comment to look at, the loop below would pass without checking anything.
    ASSERT_FALSE(comments.isEmpty());
    for (const QString& comment : comments)
        EXPECT_LE(comment.size(), 79) << comment.toStdString();

    // Debian's python3-polib belongs to Debian's python3, which need not come first.
    std::optional<ToolRun> polib;
    for (const QString& python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        // Probes for the module first, since a Python that starts but lacks polib is no use; the
        // next one is then tried. polib stays empty if neither has it.
        const std::optional<ToolRun> found = runTool(python, {"-c", "import polib"});
        if (found && found->status == 0) {
            polib = runTool(python, {"-c", "import polib; polib.pofile('team.po').save('polib.po')"});
            break;
        }
    }
    // Each tool saves the same export under its own name. An empty result means that the tool
    // could not be run, which is a failure here and not a skip, though the other tools are still
    // checked.
    const std::pair<const char*, std::optional<ToolRun>> saved[] = {
        {"polib.po", polib},
        {"pomerge.po", runTool("pomerge", {"-t", "team.po", "-i", "team.po", "-o", "pomerge.po"})},
        {"msgcat.po", runTool("msgcat", {"-o", "msgcat.po", "team.po"})},
    };
    for (const auto& [file, run] : saved) {
        if (!run) {
            ADD_FAILURE() << file << ": the tool is not installed; scripts/install-dependencies installs it";
            continue;
        }
        ASSERT_EQ(run->status, 0) << file << ": " << run->err.toStdString();
        const QString resaved = QString::fromUtf8(QByteArray::fromStdString(text(file)));
        // Compares the comments line by line and in order, so one that a tool has split in two
        // shows up as a difference.
        EXPECT_EQ(resaved.split('\n').filter(QRegularExpression("^#\\.")),
                  exported.split('\n').filter(QRegularExpression("^#\\.")))
            << file;
        // msgcat merges entries that agree. Where two files differ it keeps both versions between
        // #-#-#-#-# lines, and it marks an entry fuzzy when the translations differ; the two
        // searches below look for these traces.
        const std::optional<ToolRun> joined = runTool("msgcat", {"-o", "joined.po", file, "team.po"});
        ASSERT_TRUE(joined && joined->status == 0) << file;
        const std::string both = text("joined.po");
        EXPECT_EQ(both.find("\n#. #-#-#-#-#"), std::string::npos) << file << ": a conflict of comments\n" << both;
        EXPECT_EQ(both.find("\n#, fuzzy"), std::string::npos) << file << ": a conflict of translations\n" << both;
    }
}

// translate-toolkit's converters between our files: po2csv writes each backslash
// twice and its csv2po keeps both. Import reads po2csv's CSV as po2csv meant it, our
// CSV comes back through csv2po, and the PO of both in turn is stale wherever a
// source holds a backslash, with a hint that names them. Translations equal to their
// sources change no byte; every other translation applies.
TEST_F(ExchangeReaders, TranslateToolkitRoundTrips)
{
    // A way through the converters: the format that we write, the tools in the order they run, the
    // file that import gets at the end, and whether sources with a backslash arrive changed.
    struct Road {
        const char* what;
        ExchangeFormat exported;
        std::vector<std::pair<const char*, QStringList>> tools; // each tool with its arguments
        const char* imported;
        bool stale;
    };
    const Road roads[] = {
        {"po2csv", ExchangeFormat::Po, {{"po2csv", {"t.po", "t.csv"}}}, "t.csv", false},
        {"csv2po", ExchangeFormat::Csv, {{"csv2po", {"t.csv", "t.po"}}}, "t.po", false},
        {"po2csv, csv2po",
         ExchangeFormat::Po,
         {{"po2csv", {"t.po", "t.csv"}}, {"csv2po", {"t.csv", "back.po"}}},
         "back.po",
         true},
    };
    for (const Road& road : roads) {
        SetUp();
        QDir("orig").removeRecursively();
        std::vector<ExchangeEntry> entries = exportOld();
        // With translation equal to source, import has nothing to do for an entry unless a tool
        // altered it, so a lost or doubled backslash shows in the counts or in the bytes.
        for (ExchangeEntry& entry : entries)
            entry.translation = entry.source;
        // Two backslashes in the file are one in the game's text, which is what the check of this
        // phrase expects below.
        entryOf(entries, "notes.ovl", 1).translation = "Вторая \\\\ заметка";
        entryOf(entries, "dialogue.ovl", 6).translation = "Конец";
        const QByteArray file = writeExchangeFile(entries, road.exported);
        const std::string written = road.exported == ExchangeFormat::Csv ? "t.csv" : "t.po";
        writeFile(written, std::vector<uint8_t>(file.begin(), file.end()));
        // The order matters on the longest road, where the second tool reads the t.csv that the
        // first one wrote.
        for (const auto& [tool, arguments] : road.tools) {
            const std::optional<ToolRun> converted = runTool(tool, arguments);
            // Ends the whole test and not just this road, so a missing tool skips the remaining
            // roads too.
            if (!converted)
                GTEST_SKIP() << tool << " is not installed (Debian package translate-toolkit)";
            ASSERT_EQ(converted->status, 0) << road.what << ": " << converted->err.toStdString();
        }

        const ToolRun run = runVelmora({"import", road.imported});
        EXPECT_EQ(run.status, road.stale ? 3 : 0) << road.what << "\n" << run.err.toStdString();
        // The same on each road: no source in dialogue.ovl holds a backslash, so its one real
        // translation applies and the other six phrases are already in place.
        EXPECT_TRUE(run.out.contains("dialogue.ovl: 1 phrase replaced, 6 already applied\n")) << road.what << "\n"
                                                                                              << run.out.toStdString();
        EXPECT_EQ(phrase("dialogue.ovl:6").toStdString(), "Конец") << road.what;
        if (!road.stale) {
            EXPECT_TRUE(run.out.contains("notes.ovl: 1 phrase replaced, 1 already applied\n")) << road.what;
            EXPECT_TRUE(run.out.contains("awkward.ovl: 0 phrases replaced, 4 already applied\n")) << road.what;
            // Byte for byte, which is stricter than the count: a script rewritten with other bytes
            // for the same text would fail here.
            EXPECT_EQ(readBack("old/awkward.ovl"), awkwardScript()) << road.what;
            EXPECT_EQ(phrase("notes.ovl:1").toStdString(), "Вторая \\ заметка") << road.what;
            continue;
        }
        // The sources with a backslash, escapes included: notes.ovl's second line and
        // awkward.ovl's menu item and first phrase.
        EXPECT_TRUE(run.out.contains("notes.ovl: 0 phrases replaced, 1 already applied, 1 refused\n"))
            << run.out.toStdString();
        // Of the four phrases that the other roads find already applied, the two with a backslash
        // in their source are now refused.
        EXPECT_TRUE(run.out.contains("awkward.ovl: 0 phrases replaced, 2 already applied, 2 refused\n"))
            << run.out.toStdString();
        // One refusal in notes.ovl and two in awkward.ovl, each of which has to carry the hint as
        // well.
        EXPECT_EQ(run.err.count("stale: "), 3) << run.err.toStdString();
        EXPECT_EQ(run.err.count("each backslash of the file is doubled, as translate-toolkit's po2csv and then "
                                "csv2po leave it: import the CSV that po2csv wrote"),
                  3)
            << run.err.toStdString();
        EXPECT_EQ(readBack("old/awkward.ovl"), awkwardScript());
    }
}

// What gettext's own tools write: msgconv a file in another charset, which its header
// names; msgcat two files whose translations differ, the fuzzy mark taken off after.
TEST_F(ExchangeReaders, GettextsConvertedAndJoinedFiles)
{
    std::vector<ExchangeEntry> entries = exportOld();
    entryOf(entries, "dialogue.ovl", 3).translation = "Пока, ёж";
    QByteArray file = writeExchangeFile(entries, ExchangeFormat::Po);
    // Written once, before the loop: SetUp rewrites only the scripts, so both conversions start
    // from this same UTF-8 file.
    writeFile("t.po", std::vector<uint8_t>(file.begin(), file.end()));
    for (const QString charset : {"KOI8-R", "CP1251"}) {
        SetUp();
        QDir("orig").removeRecursively();
        const std::optional<ToolRun> converted = runTool("msgconv", {"--to-code=" + charset, "-o", "c.po", "t.po"});
        ASSERT_TRUE(converted) << "msgconv is not installed: scripts/install-dependencies installs gettext";
        ASSERT_EQ(converted->status, 0) << converted->err.toStdString();
        // Makes sure that the converted file really names the charset; otherwise the import below
        // would not show that the header is followed.
        ASSERT_NE(text("c.po").find("charset=" + charset.toStdString()), std::string::npos);
        const ToolRun run = runVelmora({"import", "c.po"});
        EXPECT_EQ(run.status, 0) << charset.toStdString() << "\n" << run.err.toStdString();
        EXPECT_EQ(phrase("dialogue.ovl:3").toStdString(), "Пока, ёж") << charset.toStdString();
    }

    SetUp();
    QDir("orig").removeRecursively();
    // Leaves phrase 6 as the only translated entry, so the counts at the end, 0 replaced and 1
    // refused, speak of the conflict alone.
    entryOf(entries, "dialogue.ovl", 3).translation.clear();
    entryOf(entries, "dialogue.ovl", 6).translation = "Конец";
    file = writeExchangeFile(entries, ExchangeFormat::Po);
    writeFile("a.po", std::vector<uint8_t>(file.begin(), file.end()));
    // The two files now differ in this one translation, "Конец" in a.po and "Финал" in b.po, so
    // msgcat can settle on neither.
    entryOf(entries, "dialogue.ovl", 6).translation = "Финал";
    file = writeExchangeFile(entries, ExchangeFormat::Po);
    writeFile("b.po", std::vector<uint8_t>(file.begin(), file.end()));
    const std::optional<ToolRun> joined = runTool("msgcat", {"-o", "joined.po", "a.po", "b.po"});
    ASSERT_TRUE(joined && joined->status == 0);
    // msgcat marks the entry fuzzy, and import leaves fuzzy entries out with no more than a
    // warning. Once the mark is gone, only the marker lines inside the text still tell of the
    // conflict.
    const std::optional<ToolRun> cleared = runTool("msgattrib", {"--clear-fuzzy", "-o", "joined.po", "joined.po"});
    ASSERT_TRUE(cleared && cleared->status == 0);
    const ToolRun run = runVelmora({"import", "joined.po"});
    EXPECT_EQ(run.status, 3);
    // Starts after the line number, which depends on how msgcat lays out the joined file.
    EXPECT_TRUE(run.err.contains(": error: dialogue.ovl, phrase 6: an unresolved conflict of msgcat: keep one of "
                                 "its translations\n"))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("dialogue.ovl: 0 phrases replaced, 1 refused\n")) << run.out.toStdString();
    // The script keeps its own text: neither of the two translations, nor the marker lines, got
    // into it.
    EXPECT_EQ(phrase("dialogue.ovl:6").toStdString(), "End");
}

} // namespace
} // namespace velmora::testing
