#pragma once

// The edits of `velmora apply --edits EDITS.json`: a JSON array of
// {"index": N, "lines": ["...", ...]}, the dialog's lines as 8-bit text (byte b is
// the code point U+00bb, as every JSON text of velmora), {"index": N, "text": "..."},
// UTF-8 text with a newline between lines, or {"index": N, "original": true}, which
// gives phrase N its original back. The lines are typed text, as the dialog's memo
// takes it.

#include <QByteArray>

#include <string>
#include <vector>

#include "session/script_change.h"

namespace velmora {

struct EditList {
    std::vector<PhraseEdit> edits;
    std::string refusal; // why the file is no list of edits; empty when it is one

    [[nodiscard]] bool ok() const { return refusal.empty(); }
};

// "edit K (phrase N)": an edit's place in the file, counted from 1, and the phrase it
// names, so that a translator finds the one a message is about.
[[nodiscard]] std::string editName(size_t edit, size_t index);

// The edits of a file's bytes; `name` names the file in a refusal.
[[nodiscard]] EditList readEditList(const QByteArray& json, const std::string& name);

} // namespace velmora
