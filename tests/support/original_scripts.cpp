/*
 * Builds small one-run scripts without a menu: the byte 0x01 parts the phrases and 0x00 closes the
 * run, while gameFontText, windows1251Text or neither decides which letter codes the phrases hold.
 */
#include "support/original_scripts.h"

#include "support/script_builder.h"

namespace velmora::testing {

std::vector<uint8_t> gameScript()
{
    return ScriptBuilder()
        .text(gameFontText("яблоко упало") + "\x01" + gameFontText("Кай: здравствуй") +
              "\x01"
              "...")
        .bytes({0x00})
        .build();
}

std::vector<uint8_t> translatedElsewhere()
{
    // The first phrase is byte for byte that of gameScript, so only it still holds Cyrillic.
    return ScriptBuilder()
        .text(gameFontText("яблоко упало") + "\x01"
                                             "Kai: hello\x01"
                                             "...")
        .bytes({0x00})
        .build();
}

std::vector<uint8_t> typedScript()
{
    return ScriptBuilder().text(windows1251Text("уже переведено")).bytes({0x00}).build();
}

std::vector<uint8_t> plainScript()
{
    return ScriptBuilder().text("Hello").bytes({0x00}).build();
}

} // namespace velmora::testing
