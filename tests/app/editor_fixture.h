#pragma once

// The editor's main window over a scratch workspace, with its message boxes and
// questions recorded instead of shown, and the clicks a translator makes.

#include <QTableView>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

#include "app/edit_phrase_form.h"
#include "app/form_style.h"
#include "app/main_form.h"
#include "app/phrase_grid_model.h"
#include "app/phrase_memo.h"
#include "app/recording_presenter.h"
#include "support/scratch_folder.h"

namespace velmora::testing {

// A hue as a label or a column shows its text: made readable on its background.
inline QColor shownOn(const QWidget* widget, const QColor& hue)
{
    return readableAgainst(hue, widget->palette().color(QPalette::Window));
}

class EditorFixture {
public:
    // The scripts must be in old/ before the window lists them.
    void start(const std::vector<std::string>& arguments = {})
    {
        // The windows' settings (sizes, recent folders) go to the scratch folder, never
        // to the user's own, and each test begins without any.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path() + "/settings");
        form = std::make_unique<TForm1>(arguments);
        form->setPresenter(
            std::make_unique<RecordingPresenter>(messages, questions, answer, saveChoice, folderToChoose));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void clickScript(int row)
    {
        QListWidget* list = form->FileList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCoreApplication::processEvents(); // a refused selection is put back once the click is done
    }

    void clickPhrase(int row)
    {
        QAbstractItemView* list = form->List;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
    }

    // What the grid shows of a phrase's text now.
    [[nodiscard]] QString shownText(int row) const
    {
        return form->List->model()->index(row, PhraseGridModel::Translation).data().toString();
    }

    // Selects the phrase and double-clicks it.
    void openPhrase(int row)
    {
        clickPhrase(row);
        QAbstractItemView* list = form->List;
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(list->model()->index(row, 0)).center());
    }

    // Replaces the memo's text by typing `text` (each '\n' an Enter).
    void typeIntoMemo(const QString& text)
    {
        PhraseMemo* memo = form->Form2->Memo1;
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        for (QChar c : text) {
            if (c == u'\n')
                QTest::keyClick(memo, Qt::Key_Return);
            else if (c.unicode() < 0x80)
                QTest::keyClicks(memo, QString(c));
            else // a key of a Cyrillic (or any other) keyboard layout
                QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // The dialog hands the activation back to the main window through the window
    // system's event queue: its shortcuts take keys only once that has come through.
    void waitUntilTheWindowIsActive() { QTRY_VERIFY(form->isActiveWindow()); }

    [[nodiscard]] bool saveAndDiscardEnabled() const
    {
        return form->Button1->isEnabled() && form->Button2->isEnabled();
    }
    [[nodiscard]] bool saveAndDiscardDisabled() const
    {
        return !form->Button1->isEnabled() && !form->Button2->isEnabled();
    }

    ScratchFolder folder{ScratchFolder::NewFolder::Made};
    QStringList messages;
    QStringList questions;
    bool answer = true;                         // to every Yes/No question
    SaveChoice saveChoice = SaveChoice::Cancel; // to every question on unsaved changes
    QString folderToChoose;                     // none: the choice of a folder is cancelled
    std::unique_ptr<TForm1> form;
};

} // namespace velmora::testing
