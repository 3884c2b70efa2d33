#pragma once

// Where the translator goes from the phrase open in the Edit Phrase dialog, once it
// is committed: the phrase below it, the one above it, or the next phrase that still
// needs a translation.

namespace velmora {

enum class PhraseStep {
    Next,
    Previous,
    NextUntranslated,
};

} // namespace velmora
