// The phrase list model follows the entries through loads, commits, "RUS" and clears,
// with Qt's model checker watching every signal.

#include <QAbstractItemModelTester>
#include <QTest>

#include "app/display_text.h"
#include "app/phrase_list_model.h"

namespace velmora {

class PhraseListModelTest : public QObject {
    Q_OBJECT

private slots:
    void followsTheEntries()
    {
        std::vector<std::string> entries = {"[001]a"};
        PhraseListModel model(entries);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 1);

        // A load: cleared and filled again, told only now and then.
        entries = {"[002]bb", "[001]c", "[003]\xC0\x98z"};
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0)), QVariant(displayEntry("[002]bb")));
        model.refresh();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.data(model.index(2)).toString(), displayEntry("[003]\xC0\x98z"));

        entries[1] = "[002]cc";
        model.refresh();
        QCOMPARE(model.data(model.index(1)).toString(), QString("[002]cc"));

        entries.clear();
        QCOMPARE(model.data(model.index(2)), QVariant()); // a row already gone reads as nothing
        model.refresh();
        QCOMPARE(model.rowCount(), 0);
    }
};

} // namespace velmora

QTEST_GUILESS_MAIN(velmora::PhraseListModelTest)
#include "phrase_list_model_test.moc"
