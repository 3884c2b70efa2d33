#include "workspace/canonical_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velmora {
namespace {

// One resolver asked about every path in turn, so that each answer after the first
// comes through a folder it has already resolved: it must be what Qt resolves afresh.
TEST(CanonicalPaths, AnswersAsQtDoesThroughLinkedFoldersAndLinkedScripts)
{
    const QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath("old") && dir.mkpath("elsewhere"));
    for (const char* name : {"old/a.ovl", "old/b.ovl", "elsewhere/c.ovl"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(dir.filePath("old"), dir.filePath("linked")));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere/c.ovl"), dir.filePath("old/c.ovl")));

    CanonicalPaths canonical;
    for (const char* path : {"old/a.ovl", "linked/a.ovl", "old/../old/b.ovl", "linked/b.ovl", "old/c.ovl",
                             "linked/c.ovl", "old", "linked", "old/"}) {
        SCOPED_TRACE(path);
        const QFileInfo file(dir.filePath(path));
        EXPECT_EQ(canonical.ofFile(file), file.canonicalFilePath());
        EXPECT_EQ(canonical.folderOf(file), file.canonicalPath());
    }
    EXPECT_EQ(canonical.ofFile(QFileInfo(dir.filePath("linked/c.ovl"))),
              QFileInfo(dir.filePath("elsewhere/c.ovl")).canonicalFilePath());
    const QFileInfo missing(dir.filePath("old/missing.ovl"));
    EXPECT_TRUE(canonical.ofFile(missing).isEmpty());
    EXPECT_TRUE(canonical.folderOf(missing).isEmpty());
}

} // namespace
} // namespace velmora
