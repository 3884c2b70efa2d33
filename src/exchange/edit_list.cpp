#include "exchange/edit_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

EditList refused(std::string why)
{
    return EditList{{}, std::move(why)};
}

} // namespace

EditList readEditList(const QByteArray& json, const std::string& name)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isArray())
        return refused(name + " is not a JSON array of edits: " + parseError.errorString().toStdString());
    EditList list;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        const bool revert = object.value("original") == QJsonValue(true);
        if (!object.value("index").isDouble() || (!revert && !object.value("lines").isArray()))
            return refused("an edit needs an \"index\" number and a \"lines\" array, or \"original\": true");
        const qint64 index = object.value("index").toInteger(-1);
        if (index < 0)
            return refused("an edit's \"index\" is not a phrase's index: " + std::to_string(index));
        PhraseEdit edit{size_t(index), {}, revert ? EditText::Original : EditText::Typed};
        if (!revert) {
            for (const QJsonValue& line : object.value("lines").toArray()) {
                std::string bytes;
                if (!line.isString() || !textFromJson(line.toString(), bytes))
                    return refused("a line of edit " + std::to_string(edit.index) + " is not 8-bit text");
                edit.lines.push_back(std::move(bytes));
            }
        }
        list.edits.push_back(std::move(edit));
    }
    return list;
}

} // namespace velmora
