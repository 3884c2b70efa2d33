#pragma once

// The Edit Phrase dialog: one phrase as up to three lines, the length of each, and a
// status line; OK commits it, Cancel or Esc leaves it as it was. The main window is
// disabled while the dialog is shown, so the dialog is a window of its own rather
// than a child that would be disabled with it.

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace velmora {

class EditorSession;
class PhraseMemo;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    TForm2(EditorSession& session, QWidget& mainWindow);

    // Shows the lines of the phrase just opened, centred over the main window, with
    // the verdict on them.
    void showPhrase(const std::vector<std::string>& lines);

    PhraseMemo* Memo1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QLabel* Shape1;       // the red circle: the memo has a fourth line

public slots:
    void Memo1Change();
    void FormKeyPress(QChar key);
    void Button1Click();
    void Button2Click();

signals:
    void phraseCommitted();
    // Hidden again, by OK, Cancel, Esc or the window manager.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What the last text typed or pasted replaced or kept out, or the "#"/"@" warning:
    // the status line when the lines themselves are in order.
    void showTypedNotice();

    EditorSession& session_;
    QWidget& mainWindow_;
    QString openedText_; // the memo's text as the phrase was opened
};

} // namespace velmora
