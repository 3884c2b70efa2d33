/*
 * Turns the source and the translation of an exchange entry into what a phrase would hold, and
 * words the reasons for refusing an entry. Both texts go through readExchangeText(); a character
 * it reports as foreign leaves a source without bytes to compare, and a translation with a refusal
 * that names the character.
 */
#include "exchange/translation_check.h"

#include <QRegularExpression>

#include "edit/phrase_commit.h"
#include "exchange/exchange_text.h"

namespace velmora {

std::string_view refusalReason(Refusal refusal)
{
    switch (refusal) {
    case Refusal::UnknownPhrase:
        return "unknown script or index";
    case Refusal::Duplicate:
        return "more than one translation of the phrase";
    case Refusal::MergeConflict:
        return "an unresolved conflict of msgcat: keep one of its translations";
    case Refusal::Stale:
        return "stale: the source is no longer the phrase's original or text";
    case Refusal::ChangedSinceExport:
        return "changed since the export";
    case Refusal::OutsideWindows1251:
        return "character outside Windows-1251";
    case Refusal::NotInTheFont:
        return "a character the game would not show as it is";
    case Refusal::NotTaken:
        return "the phrase cannot take it";
    case Refusal::SpreadsheetError:
        return "a spreadsheet's error value";
    case Refusal::SpreadsheetForm:
        return "changed by a spreadsheet?";
    }
    return {};
}

std::string refusalText(Refusal refusal, const std::string& detail)
{
    std::string text(refusalReason(refusal));
    if (detail.empty())
        return text;
    // The question reads on into what it asks about.
    if (refusal == Refusal::SpreadsheetForm)
        return text + ' ' + detail;
    return text + " (" + detail + ')';
}

bool sourceMatches(const QString& source, std::string_view current, PhraseKind kind)
{
    // A source that cannot be read as this kind of phrase matches nothing; otherwise the bytes
    // must be equal.
    const std::optional<std::string> text = sourceText(source, kind);
    return text && *text == current;
}

std::optional<std::string> sourceText(const QString& source, PhraseKind kind)
{
    const ExchangeLines read = readExchangeText(source);
    if (read.foreign || (!holdsLines(kind) && read.lines.size() > 1))
        return std::nullopt;
    return joinPhraseLines(read.lines);
}

ReadTranslation readTranslation(const QString& translation)
{
    ExchangeLines read = readExchangeText(translation);
    if (read.foreign) {
        // The code point is padded to four hex digits and never cut: 0x301 gives "U+0301", 0x1F600
        // gives "U+1F600". The character itself follows.
        return ReadTranslation{
            {},
            Refusal::OutsideWindows1251,
            "U+" + QString::number(uint(*read.foreign), 16).toUpper().rightJustified(4, QChar('0')).toStdString() +
                " " + QString::fromUcs4(&*read.foreign, 1).toStdString()};
    }
    return ReadTranslation{std::move(read.lines), std::nullopt, {}};
}

bool isMergeConflict(const QString& translation)
{
    // With MultilineOption the mark is found on any line, since msgcat puts one above each
    // translation. It must fill its line, so a sentence that merely contains such signs is no
    // conflict.
    static const QRegularExpression mark(QStringLiteral("^#-#-#-#-#  .*  #-#-#-#-#$"),
                                         QRegularExpression::MultilineOption);
    return mark.match(translation).hasMatch();
}

} // namespace velmora
