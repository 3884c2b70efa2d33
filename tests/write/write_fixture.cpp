/*
 * Helpers that load a script image under a path, commit a phrase to a workspace entry and describe
 * where two images part.
 */
#include "write/write_fixture.h"

#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"

namespace velmora::testing {

LoadedScript loadForWrite(std::vector<uint8_t> image, const std::string& path)
{
    return loadImage(std::move(image), path);
}

void commitEntry(Workspace& ws, size_t index, const std::string& text)
{
    (void)CommitPhrase(ws, index, text);
}

// The scan stops at the end of the shorter image, whose byte then reads "end": {1, 2} against {1,
// 2, 3} gives "sizes 2 and 3, first difference at 2: end for 3".
std::string firstDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected)
{
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    if (at == actual.size() && at == expected.size())
        return {};
    auto byteAt = [at](const std::vector<uint8_t>& bytes) {
        return at < bytes.size() ? std::to_string(bytes[at]) : std::string("end");
    };
    return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at " + std::to_string(at) + ": " + byteAt(actual) + " for " + byteAt(expected);
}

} // namespace velmora::testing
