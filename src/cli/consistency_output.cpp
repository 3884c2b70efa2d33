/*
 * Finds translations that conflict across the game and writes them as text or JSON.
 * checkedConsistency groups the phrases of all translations read and only then narrows the groups
 * to the given scripts, so uses in other scripts take part in the grouping. Both output forms then
 * go through the same two lists, giving each group's shared text followed by its differing
 * counterparts and their places.
 */
#include "cli/consistency_output.h"

#include <QJsonArray>

#include <cstdio>
#include <set>

#include "cli/json_text.h"
#include "cli/phrase_argument.h"
#include "cli/project_arguments.h"
#include "project/game_translations.h"

namespace velmora {

namespace {

// A string_view need not end in a NUL, so its length is passed along.
QString kindJson(PhraseKind kind)
{
    const std::string_view name = kindName(kind);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QJsonArray usesJson(const std::vector<TextUse>& uses)
{
    QJsonArray array;
    for (const TextUse& use : uses) {
        QJsonArray phrases;
        for (const PhrasePlace& place : use.places)
            phrases.append(
                QJsonObject{{"script", QString::fromLocal8Bit(place.script.c_str())}, {"index", qint64(place.index)}});
        array.append(
            QJsonObject{{"text", jsonText(use.text)}, {"count", int(use.places.size())}, {"phrases", phrases}});
    }
    return array;
}

void printUses(const std::vector<TextUse>& uses)
{
    for (const TextUse& use : uses) {
        std::string places;
        // The separator goes before each place except the first, as in "a.ovl:3, b.ovl:7".
        for (const PhrasePlace& place : use.places)
            places += (places.empty() ? "" : ", ") + place.script + ":" + std::to_string(place.index);
        std::printf("    \"%s\" %zu phrase%s: %s\n", terminalText(use.text).c_str(), use.places.size(),
                    use.places.size() == 1 ? "" : "s", places.c_str());
    }
}

} // namespace

ConsistencyGroups checkedConsistency(const WorkspaceFolder& workspace, const std::vector<std::string>& names)
{
    // Without names there is nothing to narrow to, so the project is not read and no message about
    // reading it appears.
    if (names.empty())
        return {};
    const GameTranslationsRead read = readGameTranslations(ProjectOptions{.folder = workspace});
    // The outcome of the read is reported but does not stop the run; grouping goes on with the
    // phrases that read holds.
    tellTranslationsRead(read.outcome);
    return groupsOfScripts(consistencyGroups(read.translations.phrases()),
                           std::set<std::string>(names.begin(), names.end()));
}

QJsonObject consistencyJson(const ConsistencyGroups& groups)
{
    QJsonArray inconsistent, reused;
    for (const InconsistentGroup& group : groups.inconsistent)
        inconsistent.append(QJsonObject{{"kind", kindJson(group.kind)},
                                        {"original", jsonText(group.original)},
                                        {"translations", usesJson(group.translations)}});
    for (const ReusedGroup& group : groups.reused)
        reused.append(QJsonObject{{"kind", kindJson(group.kind)},
                                  {"translation", jsonText(group.translation)},
                                  {"originals", usesJson(group.originals)}});
    // The warning names serve as keys, and both are present even when their arrays are empty.
    return QJsonObject{
        {QString::fromLatin1(InconsistentWarning.data(), qsizetype(InconsistentWarning.size())), inconsistent},
        {QString::fromLatin1(ReusedWarning.data(), qsizetype(ReusedWarning.size())), reused}};
}

void printConsistency(const ConsistencyGroups& groups)
{
    // Without groups even the heading is left out, unlike the JSON form, which keeps its two empty
    // arrays.
    if (groups.empty())
        return;
    const size_t count = groups.inconsistent.size() + groups.reused.size();
    std::printf("\nconsistency: %zu warning%s\n", count, count == 1 ? "" : "s");
    for (const InconsistentGroup& group : groups.inconsistent) {
        // %s reads up to a NUL, so the constant must view a whole string literal, not a part of
        // one.
        std::printf("  warning: %s: \"%s\" (%s) is translated in %zu ways:\n", InconsistentWarning.data(),
                    terminalText(group.original).c_str(), std::string(kindName(group.kind)).c_str(),
                    group.translations.size());
        printUses(group.translations);
    }
    for (const ReusedGroup& group : groups.reused) {
        std::printf("  warning: %s: \"%s\" (%s) translates %zu originals:\n", ReusedWarning.data(),
                    terminalText(group.translation).c_str(), std::string(kindName(group.kind)).c_str(),
                    group.originals.size());
        printUses(group.originals);
    }
}

} // namespace velmora
