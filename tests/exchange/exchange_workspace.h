#pragma once

// A working directory of the test's own with old/ in it, for the tests of export,
// import and the check. The fixture scripts say what each test needs of a script in
// words rather than bytes.

#include <gtest/gtest.h>

#include <QDir>

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/exchange_entry.h"
#include "exchange/exchange_formats.h"
#include "exchange/translation_import.h"
#include "support/scratch_folder.h"

namespace velmora::testing {

class ExchangeWorkspace : public ::testing::Test {
protected:
    // old/dialogue.ovl, old/awkward.ovl and old/notes.ovl.
    void writeAllScripts() const;
    // Every phrase of old/, as `velmora export` writes them.
    [[nodiscard]] std::vector<ExchangeEntry> exportOld(bool rus = false) const;
    // Imports the entries through a file of the given form (Po or Csv), as a
    // translator's tool hands it back.
    [[nodiscard]] ImportReport importThrough(const std::vector<ExchangeEntry>& entries, ExchangeFormat format,
                                             bool rus = false) const;
    // The file's bytes as they are; empty when it cannot be read.
    [[nodiscard]] static std::string text(const std::string& path);
    // The report on `script`; fails the test when there is none.
    [[nodiscard]] static const ScriptImport& reportOf(const ImportReport& report, const QString& script);

private:
    ScratchFolder scratch_;
};

// A menu of two items; a run of two phrases, the first of two lines; the phrase after
// wait_nocleen; the first phrase's very text again in another place; a last phrase
// behind a jump.
[[nodiscard]] std::vector<uint8_t> dialogueScript();

// Bytes that ask for care: a run whose first byte is 0x0A, a backslash that looks
// like an escape, 0x98, "#" and "@"; a я that the script holds right after a phrase
// break; a menu item with control bytes and 0x7F.
[[nodiscard]] std::vector<uint8_t> awkwardScript();

// A raw text file of lines closed by CR LF.
[[nodiscard]] std::vector<uint8_t> notesFile();

// The entry of `script` with phrase `index`; fails the test when there is none.
[[nodiscard]] ExchangeEntry& entryOf(std::vector<ExchangeEntry>& entries, const QString& script, int index);

} // namespace velmora::testing
