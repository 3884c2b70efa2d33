#pragma once

// The input of the session fuzzer: a few bytes that say what the translator does,
// then the script itself, so that the script's bytes keep their places while the
// fuzzer mutates them.
//
//   byte 0          bit 0: press "RUS" first; bits 1 to 3: the number of commits
//   per commit      the entry's index (modulo the phrase list), the text's length n,
//                   n bytes of text, its lines split at 0x0A as the dialog's lines
//   the rest        the script

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora::fuzz {

struct SessionCommit {
    uint8_t index = 0;
    std::string text; // lines separated by '\n'
};

struct SessionPlan {
    bool rus = false;
    std::vector<SessionCommit> commits;
};

struct SessionInput {
    SessionPlan plan;
    std::span<const uint8_t> script;
};

inline std::vector<uint8_t> encodeSession(const SessionPlan& plan, std::span<const uint8_t> script)
{
    std::vector<uint8_t> out{uint8_t((plan.rus ? 1 : 0) | (plan.commits.size() << 1))};
    for (const SessionCommit& commit : plan.commits) {
        out.push_back(commit.index);
        out.push_back(uint8_t(commit.text.size()));
        out.insert(out.end(), commit.text.begin(), commit.text.end());
    }
    out.insert(out.end(), script.begin(), script.end());
    return out;
}

inline SessionInput decodeSession(std::span<const uint8_t> data)
{
    SessionInput input;
    if (data.empty())
        return input;
    size_t at = 1;
    input.plan.rus = data[0] & 1;
    const int commits = (data[0] >> 1) & 7;
    for (int i = 0; i < commits && at + 2 <= data.size(); ++i) {
        const size_t length = std::min<size_t>(data[at + 1], data.size() - at - 2);
        SessionCommit commit{data[at], std::string(data.begin() + long(at) + 2, data.begin() + long(at + 2 + length))};
        input.plan.commits.push_back(std::move(commit));
        at += 2 + length;
    }
    input.script = data.subspan(at);
    return input;
}

} // namespace velmora::fuzz
