// Takes the pictures of the editor for the README: the main window with a demo script
// after "RUS" and a phrase in the editor pane, a search across the game, the Edit Phrase dialog with a line too long
// and a suggestion from a team's memory, and the main window again under a dark desktop's palette. Works on a scratch
// copy of the demo scripts.
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bin/velmora_editor_screenshots demo docs

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <cstdio>

#include "app/dark_palette.h"
#include "app/edit_phrase_form.h"
#include "app/main_form.h"
#include "app/memory_loader.h"
#include "app/message_presenter.h"
#include "app/phrase_memo.h"
#include "project/script_index.h"
#include "support/scratch_folder.h"

namespace {

class SilentPresenter : public velmora::MessagePresenter {
public:
    void showMessage(const QString&) override {}
    bool confirm(const QString&) override { return true; }
    velmora::SaveChoice askToSave(const QString&) override { return velmora::SaveChoice::Save; }
    QString chooseFolder(const QString&) override { return {}; }
};

bool save(QWidget& window, const QString& path)
{
    QCoreApplication::processEvents();
    if (window.grab().save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

// The main window over the demo's intro.ovl: RUS, one phrase translated and saved, the
// next one selected.
bool showIntro(velmora::TForm1& form)
{
    form.setPresenter(std::make_unique<SilentPresenter>());
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    const QList<QListWidgetItem*> intro = form.FileList->findItems("intro.ovl", Qt::MatchExactly);
    if (intro.isEmpty()) {
        std::fputs("demo/old/intro.ovl is missing\n", stderr);
        return false;
    }
    form.FileList->setCurrentItem(intro.front());
    form.btChgCPClick->click();
    form.List->setCurrentIndex(form.List->model()->index(0, 0));
    form.ListDblClick();
    form.Form2->Memo1->selectAll();
    for (QChar c : QString::fromUtf8("Мира: Наконец-то! Я ждала тебя с утра."))
        QTest::sendKeyEvent(QTest::Click, form.Form2->Memo1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    form.Form2->Button1->click();
    form.Button1->click();
    form.List->setCurrentIndex(form.List->model()->index(1, 0));
    return true;
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: velmora_editor_screenshots DEMO_FOLDER OUTPUT_FOLDER\n", stderr);
        return 1;
    }
    const QDir demo(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])));
    const QDir output(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2])));
    const velmora::testing::ScratchFolder scratch(velmora::testing::ScratchFolder::NewFolder::Made);
    const QStringList scripts = QDir(demo.filePath("old")).entryList({"*.ovl"}, QDir::Files);
    for (const QString& name : scripts)
        QFile::copy(demo.filePath("old/" + name), "old/" + name);
    // A team's memory, whose pair is near a phrase of the dialog's picture.
    QDir().mkdir("tm");
    QFile teamMemory("tm/team.tmx");
    if (!teamMemory.open(QIODevice::WriteOnly) ||
        teamMemory.write(
            QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tmx version=\"1.4\"><header "
                              "srclang=\"ru-x-game\"/><body><tu><tuv xml:lang=\"ru-x-game\"><seg>Кай: "
                              "Постой! Что это за огонь над рекой?</seg></tuv><tuv xml:lang=\"ru\"><seg>Кай: "
                              "Стой! Что за огонь над рекой?</seg></tuv></tu></body></tmx>")
                .toUtf8()) < 0)
        return 1;
    teamMemory.close();
    // The pictures show the windows at the size they open with, whatever size the user gave them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path() + "/settings");

    velmora::TForm1 form({});
    // One phrase translated and saved: the grid shows each state, and the counts move;
    // the pane under the grid shows the phrase selected, with what the game suggests.
    if (!showIntro(form))
        return 1;
    const velmora::MemoryLoader* memory = form.findChild<velmora::MemoryLoader*>();
    if (!QTest::qWaitFor([memory] { return memory->read() != nullptr; }, 60000)) {
        std::fputs("the game's memory was not read within a minute\n", stderr);
        return 1;
    }
    QTest::qWait(500); // the pane's suggestions come once the selection rests
    if (!save(form, output.filePath("main-window.png")))
        return 1;

    // A search across the game, and the log marking the selected phrase.
    if (!velmora::refreshWholeIndex().outcome.done())
        return 1;
    for (QChar c : QString::fromUtf8("кай"))
        QTest::sendKeyEvent(QTest::Click, form.FindText, Qt::Key_unknown, QString(c), Qt::NoModifier);
    form.FindScope->setCurrentIndex(1);
    form.List->setCurrentIndex(form.List->model()->index(3, 0));
    QTest::qWait(500);
    if (!save(form, output.filePath("find.png")))
        return 1;
    form.FindScope->setCurrentIndex(0);
    form.FindText->clear();

    // The dialog with what the game's translations and a team's memory suggest.
    form.ListDblClick();
    velmora::TForm2& dialog = *form.Form2;
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        std::fputs("the Edit Phrase dialog did not show\n", stderr);
        return 1;
    }
    QTextCursor end = dialog.Memo1->textCursor();
    end.movePosition(QTextCursor::Start);
    end.movePosition(QTextCursor::EndOfLine);
    dialog.Memo1->setTextCursor(end);
    QTest::keyClicks(dialog.Memo1, " And a few more words than it holds");
    end.movePosition(QTextCursor::Start);
    dialog.Memo1->setTextCursor(end);
    if (!save(dialog, output.filePath("edit-phrase.png")))
        return 1;
    dialog.hide();
    form.hide();

    // The editor started on a dark desktop, over the scripts as the demo has them.
    for (const QString& name : scripts) {
        QFile::remove("old/" + name);
        QFile::copy(demo.filePath("old/" + name), "old/" + name);
    }
    QDir("orig").removeRecursively();
    QApplication::setPalette(velmora::testing::darkPalette());
    velmora::TForm1 dark({});
    if (!showIntro(dark))
        return 1;
    const velmora::MemoryLoader* darkMemory = dark.findChild<velmora::MemoryLoader*>();
    if (!QTest::qWaitFor([darkMemory] { return darkMemory->read() != nullptr; }, 60000)) {
        std::fputs("the game's memory was not read within a minute\n", stderr);
        return 1;
    }
    QTest::qWait(500); // the pane's suggestions come once the selection rests
    return save(dark, output.filePath("main-window-dark.png")) ? 0 : 1;
}
