/*
 * Turns phrases written in UTF-8 into 8-bit scripts and sets file times by hand, so that a test
 * can show a file as changed without waiting. Conversion comes first and runScript last, since it
 * joins bytes and knows nothing of letters. The paths are relative, so a ScratchFolder with its
 * old/ should be current before anything is written.
 */
#include "support/project_scripts.h"

#include <chrono>
#include <filesystem>

#include "support/scratch_folder.h"
#include "support/script_builder.h"

namespace velmora::testing {

std::vector<std::string> inGameFont(const std::vector<std::string_view>& utf8)
{
    std::vector<std::string> phrases;
    for (std::string_view phrase : utf8)
        phrases.push_back(gameFontText(phrase));
    return phrases;
}

std::vector<std::string> inWindows1251(const std::vector<std::string_view>& utf8)
{
    std::vector<std::string> phrases;
    for (std::string_view phrase : utf8)
        phrases.push_back(windows1251Text(phrase));
    return phrases;
}

std::vector<uint8_t> runScript(const std::vector<std::string>& phrases)
{
    std::string run;
    // The break goes between phrases, not after the last: "A" and "B" give 41 01 42, then the
    // closing 00.
    for (const std::string& phrase : phrases)
        run += (run.empty() ? "" : "\x01") + phrase;
    return ScriptBuilder().text(run).bytes({0x00}).build();
}

void writeGameScript(const std::string& name, const std::vector<GamePhrase>& phrases)
{
    std::vector<std::string> originals, texts;
    for (const GamePhrase& phrase : phrases) {
        originals.push_back(gameFontText(phrase.original));
        texts.push_back(windows1251Text(phrase.text.empty() ? phrase.original : phrase.text));
    }
    // writeFile makes no folders, and the scratch folder starts with old/ but not orig/.
    std::filesystem::create_directories("orig");
    writeFile("orig/" + name, runScript(originals));
    writeFile("old/" + name, runScript(texts));
}

void touchLater(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
}

void writeLater(const std::string& path, const std::vector<uint8_t>& bytes)
{
    namespace fs = std::filesystem;
    // The old time has to be read before the write replaces it; a file not there yet counts from
    // the present moment.
    const fs::file_time_type before = fs::exists(path) ? fs::last_write_time(path) : fs::file_time_type::clock::now();
    writeFile(path, bytes);
    fs::last_write_time(path, before + std::chrono::seconds(1));
}

} // namespace velmora::testing
