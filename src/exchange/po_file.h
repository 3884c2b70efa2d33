#pragma once

// The PO form of an exchange file (GNU gettext conventions, UTF-8), which Poedit,
// OmegaT, Weblate and msgfmt read. Each phrase is one entry: its context is the
// script's name, ":" and the phrase's index, so that equal lines in different places
// stay apart, and its reference names it the same way for tools that drop contexts;
// comments say what kind of phrase it is, its limit and where it stands, and a flag
// gives the limit to the translation platforms that check one, and a comment of its
// own records the phrase as it was at export.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

#include "exchange/exchange_entry.h"
#include "exchange/exchange_formats.h"
#include "workspace/result.h"

namespace velmora {

// The comment that records an entry's phrase at export (ExportedPhrase).
inline constexpr const char* ExportedPhraseComment = "#. phrase at export: ";

// A team's file: the header names `created` as its POT-Creation-Date.
[[nodiscard]] QByteArray writePo(const std::vector<ExchangeEntry>& entries, const QDateTime& created);

// A template for msgmerge and msginit: every msgstr empty, no entry fuzzy, and a
// template's header, itself marked fuzzy, as gettext's own tools write one.
[[nodiscard]] QByteArray writePot(const std::vector<ExchangeEntry>& entries, const QDateTime& created);

// The text the entries add after the header of a team's file or a template.
[[nodiscard]] std::string writePoEntries(const std::vector<ExchangeEntry>& entries);
[[nodiscard]] std::string writePotEntries(const std::vector<ExchangeEntry>& entries);

// The entries of a PO file, the header and obsolete entries left out, read in the
// charset that the header names (UTF-8, CP1251, KOI8-R ...: what msgconv writes;
// UTF-8 where it names none). A file that does not read in it or breaks the PO syntax
// is refused with the line where reading stopped.
[[nodiscard]] Result<ExchangeContent> readPo(const QByteArray& file, const std::string& path);

// "script:index" and back; index -1 when the context names no phrase.
[[nodiscard]] QString phraseContext(const QString& script, int index);
void parsePhraseContext(const QString& context, ExchangeEntry& entry);

} // namespace velmora
