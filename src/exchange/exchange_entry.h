#pragma once

// One phrase as an exchange file carries it: where it comes from, what it says and,
// once a translator has filled it in, what it should say.

#include <QString>

#include <vector>

#include "session/phrase_kind.h"

namespace velmora {

// What an entry records of its phrase at export, so that import can tell whether the
// phrase changed since.
struct ExportedPhrase {
    QString fingerprint; // of the phrase's text in readable letters then
    // The entry's source is the original's text; otherwise it is the phrase's own text
    // then, as export wrote it for a script without an original.
    bool sourceIsOriginal = false;
};

struct ExchangeEntry {
    QString script; // the script's file name, looked up in old/ on import
    int index = -1; // in the script's phrase list; -1 when the file gave none that reads as one
    // The phrase's offset in the script, or for a raw text file its line number.
    int position = 0;
    PhraseKind kind = PhraseKind::Dialogue;
    // In exchange form, the original's text where the script has an original, else the
    // phrase's.
    QString source;
    QString translation; // empty: not translated
    bool fuzzy = false;  // a PO entry marked fuzzy: a guess the translator has not confirmed
    // The source the translation was made from, where a newer game changed it since: a
    // PO file's "#| msgid", as msgmerge --previous writes it. Empty otherwise.
    QString previousSource;
    // One record as export writes it; several where msgcat joined copies of the entry
    // exported at different times; none in a file written before entries recorded it,
    // or by a tool that drops it.
    std::vector<ExportedPhrase> atExport;
    // Where the report points: the file the entry was read from (an import may read
    // several), and in it a PO entry's msgstr or the first line of a CSV row.
    QString file;
    int fileLine = 0;
};

} // namespace velmora
