/*
 * Writes translation memories as TMX and reads them back into pairs of texts. Writing makes one
 * pass over the entries into a byte array. Reading drives one forward-only XML reader through the
 * prologue, the header and the units, so each helper has to leave it at the end of the element it
 * was given, or the caller's loop loses its place. A unit is first gathered as sides with their
 * languages, then matched against the source language in force. The first fault ends the reading
 * and no pairs are returned.
 */
#include "exchange/tmx_file.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "exchange/exchange_file.h"

namespace velmora {

namespace {

// The prefix xml stands for this namespace without being declared, and the reader is asked for the
// attribute by namespace, not by prefix.
const QString XmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// A header's srclang that lets every language of a unit be its source: it names none.
const QString AnyLanguage = QStringLiteral("*all*");

const char* const NoHeader = "no header naming the source language before the units";

void writeSide(QXmlStreamWriter& xml, const QString& language, const QString& text)
{
    xml.writeStartElement(QStringLiteral("tuv"));
    xml.writeAttribute(QStringLiteral("xml:lang"), language);
    xml.writeTextElement(QStringLiteral("seg"), text);
    xml.writeEndElement();
}

struct Side {
    QString language;
    QString text;
};

// xml:lang, or lang as TMX 1.1 to 1.3 named it.
QString languageOf(const QXmlStreamAttributes& attributes)
{
    if (attributes.hasAttribute(XmlNamespace, QStringLiteral("lang")))
        return attributes.value(XmlNamespace, QStringLiteral("lang")).toString();
    return attributes.value(QStringLiteral("lang")).toString();
}

// The native codes of the document the memory was made from (a tag, a placeholder):
// no part of the text.
bool isInlineCode(QStringView element)
{
    return element == u"bpt" || element == u"ept" || element == u"it" || element == u"ph" || element == u"ut";
}

// The text of the seg the reader stands at, which it leaves at the seg's end: its
// characters and those of its highlights (hi), not of its inline codes.
QString segText(QXmlStreamReader& xml)
{
    QString text;
    int codeDepth = 0;
    // depth counts the open elements, the seg itself being the first, so the loop ends at the
    // seg's own end tag. atEnd() is also true after an XML error, which stops it in a damaged
    // file.
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // Inside a code every element counts, so that text nested in it stays out: for a, a ph
            // holding x and a sub holding y, then b, codeDepth goes 1, 2, 1, 0 and the text is
            // "ab".
            if (codeDepth > 0 || isInlineCode(xml.name()))
                ++codeDepth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (codeDepth > 0)
                --codeDepth;
            break;
        case QXmlStreamReader::Characters:
            if (codeDepth == 0)
                text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

// The sides of the tu the reader stands at; its notes and properties are skipped.
std::vector<Side> unitSides(QXmlStreamReader& xml)
{
    std::vector<Side> sides;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"tuv") {
            xml.skipCurrentElement();
            continue;
        }
        Side side{languageOf(xml.attributes()), {}};
        while (xml.readNextStartElement()) {
            if (xml.name() == u"seg")
                side.text = segText(xml);
            else
                xml.skipCurrentElement();
        }
        // A tuv without a seg is kept with an empty text, so that takeUnit() still finds the
        // source side by its language.
        sides.push_back(std::move(side));
    }
    return sides;
}

class TmxReading {
public:
    TmxReading(const QByteArray& file, const QString& name, const std::string& path)
        : xml_(file), name_(name), path_(path)
    {}

    Result<std::vector<MemoryPair>> read()
    {
        // Entity declarations can be seen only while the DTD is the current token, so they are
        // looked at on each step before the root element. The DOCTYPE that writeTmx() writes names
        // a DTD but declares no entity, and passes.
        while (!xml_.atEnd() && xml_.readNext() != QXmlStreamReader::StartElement) {
            // The reader fetches no external entity and leaves it out of the text that
            // names it: such a text would lack a part.
            for (const QXmlStreamEntityDeclaration& entity : xml_.entityDeclarations()) {
                if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
                    return fault("the entity &" + entity.name().toString().toStdString() +
                                 "; stands for another file, which is not read");
                }
            }
        }
        if (!xml_.isStartElement())
            return xmlFault();
        if (xml_.name() != u"tmx")
            return fault("not a TMX file: its root element is <" + xml_.name().toString().toStdString() + ">");
        std::optional<QString> sourceLanguage;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"header") {
                sourceLanguage = xml_.attributes().value(QStringLiteral("srclang")).toString();
                if (sourceLanguage->isEmpty())
                    return fault("its header names no srclang, the language of the units' source side");
                xml_.skipCurrentElement();
            } else if (xml_.name() == u"body") {
                if (!sourceLanguage)
                    return fault(NoHeader);
                if (std::optional<FileError> error = readBody(*sourceLanguage))
                    return *error;
            } else {
                xml_.skipCurrentElement();
            }
        }
        // What follows the root must be well-formed too: a file cut short or joined
        // with another is damaged.
        while (!xml_.atEnd())
            xml_.readNext();
        // The loops above end at an XML error just as they do at an end tag, so damage met in them
        // is told here. This comes before the check for a header, which a file cut short may lack
        // for that very reason.
        if (xml_.hasError())
            return xmlFault();
        if (!sourceLanguage)
            return FileError{path_, NoHeader};
        return std::move(pairs_);
    }

private:
    std::optional<FileError> readBody(const QString& headerLanguage)
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"tu") {
                xml_.skipCurrentElement();
                continue;
            }
            // Taken before unitSides() moves the reader to the unit's end, so that a refusal
            // points to where the unit starts.
            const int line = int(xml_.lineNumber());
            // A unit may name its own source language.
            const QString unitLanguage = xml_.attributes().value(QStringLiteral("srclang")).toString();
            const QString language = unitLanguage.isEmpty() ? headerLanguage : unitLanguage;
            const std::vector<Side> sides = unitSides(xml_);
            // A damaged unit may have lost sides; judged now, it could be refused for a missing
            // source side, which would hide the real fault.
            if (xml_.hasError())
                return std::nullopt; // read() names it
            if (std::optional<FileError> error = takeUnit(sides, language, line))
                return error;
        }
        return std::nullopt;
    }

    std::optional<FileError> takeUnit(const std::vector<Side>& sides, const QString& language, int line)
    {
        if (language == AnyLanguage) {
            return lineError(path_, line,
                             "a unit that names no source language, where the header's srclang *all* leaves it to "
                             "each unit");
        }
        // Whole tags are compared, without regard to case: "RU-ru" is "ru-RU", but "ru" is not.
        auto inLanguage = [&](const Side& side) { return side.language.compare(language, Qt::CaseInsensitive) == 0; };
        const auto source = std::find_if(sides.begin(), sides.end(), inLanguage);
        if (source == sides.end()) {
            return lineError(path_, line,
                             "a unit without its source side: no tuv in " + language.toStdString() +
                                 ", the language its srclang names");
        }
        // One pair for each side in another language: source A with B in ru and C in en gives A
        // with B and A with C. A side without a language or a text is passed over and does not
        // refuse the file.
        for (const Side& side : sides) {
            if (!inLanguage(side) && !side.language.isEmpty() && !side.text.isEmpty() && !source->text.isEmpty())
                pairs_.push_back({source->text, side.text, side.language, name_});
        }
        return std::nullopt;
    }

    FileError fault(const std::string& why) const { return lineError(path_, int(xml_.lineNumber()), why); }

    FileError xmlFault() const
    {
        // Reached without a reader error only when the document ended before any root element.
        if (!xml_.hasError())
            return FileError{path_, "no XML element at all"};
        return fault("not well-formed XML: " + xml_.errorString().toStdString());
    }

    QXmlStreamReader xml_;
    QString name_;
    std::string path_;
    std::vector<MemoryPair> pairs_;
};

} // namespace

// The whole tag must match, so an empty tag, "ru_RU" and "ru-" are refused.
bool isLanguageTag(const QString& tag)
{
    static const QRegularExpression subtags(QStringLiteral("^[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*$"));
    return subtags.match(tag).hasMatch();
}

QByteArray writeTmx(const std::vector<ExchangeEntry>& entries, const MemoryLanguages& languages,
                    const QDateTime& created)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">"));
    xml.writeStartElement(QStringLiteral("tmx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.4"));
    // The header stays open for the attributes below and is closed by the start of the body, so
    // they must all be written before it.
    xml.writeEmptyElement(QStringLiteral("header"));
    xml.writeAttribute(QStringLiteral("creationtool"), QStringLiteral("velmora"));
    xml.writeAttribute(QStringLiteral("creationtoolversion"), QStringLiteral(VELMORA_VERSION));
    // A phrase is up to three lines of a dialogue box, often more than one sentence.
    xml.writeAttribute(QStringLiteral("segtype"), QStringLiteral("block"));
    xml.writeAttribute(QStringLiteral("o-tmf"), QStringLiteral("velmora"));
    xml.writeAttribute(QStringLiteral("adminlang"), QStringLiteral("en"));
    xml.writeAttribute(QStringLiteral("srclang"), languages.source);
    xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    // The Z says UTC, hence the conversion first: 12:30 at +03:00 is written as T093000Z.
    xml.writeAttribute(QStringLiteral("creationdate"),
                       created.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    xml.writeStartElement(QStringLiteral("body"));
    // Holds the pairs written so far; a source with two translations still gives two units. The
    // condition below adds a pair last, after the tests for empty and fuzzy, so a skipped fuzzy
    // entry does not keep a later confirmed one with the same texts from being written.
    std::set<std::pair<QString, QString>> written;
    for (const ExchangeEntry& entry : entries) {
        // An outdated translation (fuzzy) translates another source than this one.
        if (entry.translation.isEmpty() || entry.fuzzy || !written.emplace(entry.source, entry.translation).second)
            continue;
        xml.writeStartElement(QStringLiteral("tu"));
        writeSide(xml, languages.source, entry.source);
        writeSide(xml, languages.target, entry.translation);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return out;
}

Result<std::vector<MemoryPair>> readTmx(const QByteArray& file, const QString& name, const std::string& path)
{
    if (file.trimmed().isEmpty())
        return FileError{path, "an empty file"};
    return TmxReading(file, name, path).read();
}

} // namespace velmora
