#pragma once

// Translation memories in TMX 1.4b, the form in which translators' tools (OmegaT,
// Trados, translate-toolkit, Weblate) exchange them: one unit (tu) per pair, each side
// a tuv in its language, the header's srclang naming the source side. The texts are
// in the exchange form (exchange_text.h), escapes and all, as the PO file holds them;
// the control bytes are escaped there, so that nothing XML 1.0 cannot hold is written.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

#include "exchange/exchange_entry.h"
#include "exchange/translation_memory.h"
#include "workspace/result.h"

namespace velmora {

// A tool that picks a unit's sides by their language must tell them apart, so the
// originals are Russian of the game's own ("ru-x-game": a private-use subtag), and the
// translations Russian.
struct MemoryLanguages {
    QString source = QStringLiteral("ru-x-game");
    QString target = QStringLiteral("ru");
};

// Whether `tag` can name a language in xml:lang: subtags of one to eight letters or
// digits joined by "-", the first of letters ("ru", "ru-RU", "ru-x-game").
[[nodiscard]] bool isLanguageTag(const QString& tag);

// One unit per distinct pair of source and translation among the translated entries,
// in the order the pairs first occur, the source first. The header names `created`.
[[nodiscard]] QByteArray writeTmx(const std::vector<ExchangeEntry>& entries, const MemoryLanguages& languages,
                                  const QDateTime& created);

// The pairs of a TMX file, named `name` in them; refused, at the line where reading
// stopped where there is one, when the file is no well-formed XML, no TMX, has no
// header or no srclang there, or holds a unit without a side in its source language.
// `path` names the file in the refusal. A unit's inline codes (bpt, ept, it, ph, ut)
// are no part of its text; a unit with its source side alone is skipped.
[[nodiscard]] Result<std::vector<MemoryPair>> readTmx(const QByteArray& file, const QString& name,
                                                      const std::string& path);

} // namespace velmora
