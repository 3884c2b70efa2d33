#pragma once

// A phrase as the exchange files carry it out and import holds it again: its text in
// readable letters, and a fingerprint of that text that each entry records, so that
// import can tell whether the phrase changed after the export, in the editor or by
// another import.

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_entry.h"
#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {

// The original that a script's phrases are held against: nothing when there is none or
// its phrase count differs, as for the phrase states.
[[nodiscard]] const ScriptOriginal* heldOriginal(const Workspace& workspace,
                                                 const std::optional<ScriptOriginal>& original);

// A text in readable letters as it stands, but a body phrase's leading 0xA4: the я
// that Save writes there, shown as the letter я.
[[nodiscard]] std::string exchangedText(std::string_view text, bool bodyPhrase);

// The phrases in readable letters: font codes turned as RUS turns them, and a phrase
// that is still its original (untouched or decoded) as the original decoded, whatever
// bytes Save left it in.
[[nodiscard]] std::vector<std::string> exchangedPhrases(const Workspace& workspace, const ScriptOriginal* original);

// The original's phrase `index` in readable letters.
[[nodiscard]] std::string readableOriginal(const Workspace& workspace, const ScriptOriginal& original, size_t index);

// Sixteen lower-case hexadecimal digits of the SHA-256 of the readable text's bytes.
[[nodiscard]] QString phraseFingerprint(std::string_view readable);

// "1a2b3c4d5e6f7a8b, source: original" or "..., source: phrase": never a number, so a
// spreadsheet keeps it as it is.
[[nodiscard]] QString exportedPhraseText(const ExportedPhrase& exported);
// The same text appended to a writer's buffer in UTF-8.
void appendExportedPhrase(std::string& out, const ExportedPhrase& exported);
[[nodiscard]] std::optional<ExportedPhrase> parseExportedPhrase(QStringView text);

} // namespace velmora
