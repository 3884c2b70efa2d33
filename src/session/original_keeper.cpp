/*
 * Puts a script's bytes into orig/ by two ways that end in the same write: keep stops at whatever
 * stands at the path, takeFromGame only at equal bytes. The write first judges the letters, then
 * makes the folder and the file. What fails after the name check is told through tellOnce.
 */
#include "session/original_keeper.h"

#include <QFileInfo>

#include <algorithm>

#include "load/load_script.h"
#include "workspace/file_names.h"
#include "workspace/script_file.h"
#include "workspace/script_letters.h"
#include "workspace/silent_port.h"

namespace velmora {

namespace {

QString qPath(const std::string& path)
{
    return QString::fromLocal8Bit(path.data(), qsizetype(path.size()));
}

// The game's scripts hold font codes, or no Cyrillic at all; a script whose letters are
// Windows-1251, even in part, has been through RUS or the translator already.
bool lettersAreTheGames(std::span<const uint8_t> image)
{
    Workspace ws;
    SilentPort port;
    (void)LoadImage(ws, port, std::vector<uint8_t>(image.begin(), image.end()));
    const LetterForm form = scriptLetterForm(ws);
    return form == LetterForm::Font || form == LetterForm::None;
}

} // namespace

std::string originalPath(std::string_view name)
{
    return std::string(OrigFolder) + std::string(name);
}

KeepOutcome OriginalKeeper::keep(const std::string& name, std::span<const uint8_t> image)
{
    if (!isPlainFileName(name))
        return KeepOutcome::Failed;
    // QFileInfo follows links: a link to a file counts as kept, while exists() is false for a
    // broken link, so isSymLink() is asked as well.
    const QFileInfo target(qPath(folder_.path(originalPath(name))));
    if (target.isFile())
        return KeepOutcome::AlreadyKept;
    // A folder, or a link that leads nowhere: writing would put the original elsewhere.
    if (target.exists() || target.isSymLink()) {
        tellOnce(name, originalPath(name) + ": is not a file, so no original can be kept there");
        return KeepOutcome::Failed;
    }
    return write(name, image);
}

KeepOutcome OriginalKeeper::takeFromGame(const std::string& name, std::span<const uint8_t> image)
{
    if (!isPlainFileName(name))
        return KeepOutcome::Failed;
    Result<std::vector<uint8_t>> kept = readScriptFile(originalPath(name), folder_);
    // A missing or unreadable original falls through to the write, just as a differing one does.
    if (kept.ok() && std::ranges::equal(image, kept.value()))
        return KeepOutcome::AlreadyKept;
    return write(name, image);
}

KeepOutcome OriginalKeeper::write(const std::string& name, std::span<const uint8_t> image)
{
    // Judged before the folder is made, so a refused script leaves no empty orig/ behind.
    if (!lettersAreTheGames(image)) {
        tellOnce(name, std::string(LettersAlreadyWindows1251));
        return KeepOutcome::NotTheGames;
    }
    std::optional<FileError> error = ensureFolder(std::string(OrigFolder), folder_);
    if (!error)
        error = writeFileAtomically(originalPath(name), image, folder_);
    if (error) {
        tellOnce(name, error->message());
        return KeepOutcome::Failed;
    }
    return KeepOutcome::Kept;
}

void OriginalKeeper::tellOnce(const std::string& name, const std::string& why)
{
    // Held while tell_ runs, so tell_ must not keep a script through this same keeper: the lock is
    // not recursive.
    const std::lock_guard lock(told_->lock);
    // The name alone decides: a second trouble with the same script stays untold even when its
    // reason differs.
    if (told_->names.insert(name).second && tell_)
        tell_(name, std::string(NoOriginalKept) + name + ": " + why);
}

} // namespace velmora
