#pragma once

// One phrase as an exchange file carries it: where it comes from, what it says and,
// once a translator has filled it in, what it should say.

#include <QString>

#include "session/phrase_kind.h"

namespace velmora {

struct ExchangeEntry {
    QString script; // the script's file name, looked up in old/ on import
    int index = -1; // in the script's phrase list; -1 when the file gave none that reads as one
    // The phrase's offset in the script, or for a raw text file its line number.
    int position = 0;
    PhraseKind kind = PhraseKind::Dialogue;
    QString source;      // the phrase's text in exchange form
    QString translation; // empty: not translated
    bool fuzzy = false;  // a PO entry marked fuzzy: a guess the translator has not confirmed
    // Where the report points: a PO entry's msgstr, the first line of a CSV row.
    int fileLine = 0;
};

} // namespace velmora
