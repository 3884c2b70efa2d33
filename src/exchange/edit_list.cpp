/*
 * Reads a JSON array of edits into an EditList, all or nothing: the first bad edit ends the
 * reading, and refused gives back a list with a reason and no edits. readEditList checks an edit's
 * shape and index first, then hands its content to linesOfText or linesOfJson, whose refusal it
 * prefixes with the edit's name.
 */
#include "exchange/edit_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

#include "format/windows1251.h"

namespace velmora {

namespace {

// The 8-bit string back from its JSON form; false when a character is above U+00FF.
bool textFromJson(const QString& text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(size_t(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
        bytes += char(c.unicode());
    }
    return true;
}

// Why an edit is refused, or nothing when all is well.
using Refusal = std::optional<std::string>;

// The lines of an edit's "text": UTF-8 as JSON holds it, split at each newline; a
// character Windows-1251 cannot hold is refused by its code point.
Refusal linesOfText(const QString& text, std::vector<std::string>& lines)
{
    // Starting with one empty line makes an empty text one empty line, and "a\n" two lines, "a"
    // and an empty one.
    lines.emplace_back();
    // Whole code points, not UTF-16 units, so that a character above U+FFFF is refused by its own
    // number and not by half of a surrogate pair.
    for (const char32_t character : text.toUcs4()) {
        if (character == U'\n') {
            lines.emplace_back();
        } else if (const std::optional<uint8_t> byte = unicodeToWindows1251(character)) {
            lines.back() += char(*byte);
        } else {
            return "character outside Windows-1251 (U+" +
                   QString::number(uint(character), 16).toUpper().rightJustified(4, QChar('0')).toStdString() + " " +
                   QString::fromUcs4(&character, 1).toStdString() + ")";
        }
    }
    return std::nullopt;
}

// The lines of an edit's "lines": the 8-bit JSON form, byte b as U+00bb.
Refusal linesOfJson(const QJsonArray& json, std::vector<std::string>& lines)
{
    for (const QJsonValue& line : json) {
        std::string bytes;
        if (!line.isString() || !textFromJson(line.toString(), bytes))
            return "a line is not 8-bit text (byte b as U+00bb); give UTF-8 text as \"text\" instead";
        lines.push_back(std::move(bytes));
    }
    return std::nullopt;
}

EditList refused(std::string why)
{
    return EditList{{}, std::move(why)};
}

} // namespace

std::string editName(size_t edit, size_t index)
{
    return "edit " + std::to_string(edit + 1) + " (phrase " + std::to_string(index) + ")";
}

EditList readEditList(const QByteArray& json, const std::string& name)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Text that does not parse gives a null document, which is no array either, so one test covers
    // both.
    if (!document.isArray())
        return refused(name + " is not a JSON array of edits: " + parseError.errorString().toStdString());
    EditList list;
    for (const QJsonValue& value : document.array()) {
        const size_t place = list.edits.size();
        // An element that is no object becomes an empty one here and is refused below for its
        // missing index.
        const QJsonObject object = value.toObject();
        const bool revert = object.value("original") == QJsonValue(true);
        const bool lines = object.value("lines").isArray();
        const bool text = object.value("text").isString();
        // lines == text holds when both are given or neither is. A revert needs the index alone:
        // its "lines" and "text" are ignored.
        if (!object.value("index").isDouble() || (!revert && lines == text)) {
            return refused("edit " + std::to_string(place + 1) +
                           ": an edit needs an \"index\" number and either a \"lines\" array or a \"text\" string, "
                           "or \"original\": true");
        }
        // A number with a fraction, such as 1.5, gives the default -1 and is refused with the
        // negative ones.
        const qint64 index = object.value("index").toInteger(-1);
        if (index < 0)
            return refused("edit " + std::to_string(place + 1) +
                           ": \"index\" is not a phrase's index: " + std::to_string(index));
        PhraseEdit edit{size_t(index), {}, revert ? EditText::Original : EditText::Typed};
        if (!revert) {
            const Refusal refusal = text ? linesOfText(object.value("text").toString(), edit.lines)
                                         : linesOfJson(object.value("lines").toArray(), edit.lines);
            if (refusal)
                return refused(editName(place, edit.index) + ": " + *refusal);
        }
        list.edits.push_back(std::move(edit));
    }
    return list;
}

} // namespace velmora
