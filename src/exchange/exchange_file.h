#pragma once

// An exchange file as a whole: which of the two forms it has, and its text.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "exchange/exchange_entry.h"
#include "exchange/exchange_formats.h"
#include "workspace/result.h"
#include "workspace/workspace_folder.h"

namespace velmora {

// Told by the extension (.po, .pot, .csv, .tsv, any case), else by the content: a CSV
// file begins with its column names.
[[nodiscard]] ExchangeFormat exchangeFormatOf(const QString& path, const QByteArray& file);

// `created` is the time a PO file's header names.
[[nodiscard]] QByteArray writeExchangeFile(const std::vector<ExchangeEntry>& entries, ExchangeFormat format,
                                           const QDateTime& created = QDateTime::currentDateTimeUtc());

// Reads and parses the file at `path`.
// `path` named in the workspace `folder`, as the file's messages name it.
[[nodiscard]] Result<ExchangeContent> readExchangeFile(const QString& path, const WorkspaceFolder& folder = {});

// The files a team translates in a folder, as `folder` + "/" + name: its *.po and
// *.csv files (the ending in any case), in the order of their names. A translation
// platform keeps one file per script there (export --split); templates and other
// files are left out.
[[nodiscard]] QStringList exchangeFilesOfFolder(const QString& folder, const WorkspaceFolder& workspace = {});

// Parses the bytes of a file; `path` is its name for the form and the messages. A
// translation memory (*.tmx) is refused: it names no phrases.
// Each entry's file is `path`.
[[nodiscard]] Result<ExchangeContent> readExchangeBytes(const QByteArray& file, const QString& path);

// A refusal that points at a line of the file, as compilers and msgfmt write one:
// "team.po:12: why".
[[nodiscard]] FileError lineError(const std::string& path, int line, const std::string& why);

// The file's bytes as text in `charset` (a name gettext or ICU knows: UTF-8, CP1251,
// KOI8-R ...), a UTF-8 byte order mark dropped; refused with the line of the first
// byte that does not read in it, or when the charset is none that velmora can read.
[[nodiscard]] Result<QString> textIn(const QByteArray& file, const QByteArray& charset, const std::string& path);

// Windows-1251 bytes as text; a byte with no character there (0x98) as its escape
// \xHH, which reads back as the same byte.
[[nodiscard]] QString fromWindows1251(const QByteArray& file);

} // namespace velmora
