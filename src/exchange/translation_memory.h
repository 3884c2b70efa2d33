#pragma once

// A translation memory: pairs of a text and its translation made elsewhere (a team's
// memory, an earlier game's), which suggestions offer beside the game's own
// translations. They are read from every TMX file in tm/ beside old/; a file that
// cannot be read is named once with its reason, and the others are read without it.

#include <QString>

#include <string_view>
#include <vector>

#include "workspace/result.h"
#include "workspace/workspace_folder.h"

namespace velmora {

// Beside old/, relative to the workspace folder.
inline constexpr std::string_view MemoryFolder = "tm/";

// Texts are in the exchange form that the PO and CSV files hold (exchange_text.h):
// readable letters, a line break as a newline, the escapes \xHH and \\. A memory that
// velmora wrote carries every byte of a phrase so; another tool's is plain text,
// which reads the same way. sourceText() (translation_check.h) gives the bytes a
// phrase of a kind would hold, readTranslation() the Edit Phrase dialog's lines.
struct MemoryPair {
    QString source;         // the side in the source language
    QString target;         // never empty
    QString targetLanguage; // its xml:lang as the file writes it
    QString file;           // the TMX file's name in tm/, which a suggestion names
};

struct TranslationMemory {
    // File by file in the order of their names (without regard to case), each in the
    // order of its units; a unit with more than one other side gives a pair for each.
    std::vector<MemoryPair> pairs;
    // Each file that could not be read, once: "tm/NAME" or "tm/NAME:LINE", and why.
    std::vector<FileError> problems;
};

// The pairs of every *.tmx (in any case) in the workspace's tm/. No tm/ folder is
// no memory, and no problem.
[[nodiscard]] TranslationMemory readMemories(const WorkspaceFolder& workspace);

} // namespace velmora
