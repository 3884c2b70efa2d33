// Selecting a 64 KiB script with hundreds of phrases in the editor's main window, on
// the offscreen platform: the load, its log and its whole phrase list shown, and the
// window painted. The goal is under 100 ms a selection. With a phrase selected, the
// editor pane under the grid shows it again for each script selected (its checks, its
// suggestions and its last changes): against the window without the pane, it may add
// at most 10 %. And opening a whole game's
// folder (bench/whole_game.h) whose velmora.db is up to date: what the window's own
// thread pays for the list with every script's count and the game's progress.

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSettings>
#include <QThread>

#include <benchmark/benchmark.h>

#include "app/main_form.h"
#include "app/phrase_editor.h"
#include "app/phrase_grid_model.h"
#include "app/message_presenter.h"
#include "largest_script.h"
#include "project/script_index.h"
#include "support/scratch_folder.h"
#include "whole_game.h"

namespace velmora {
namespace {

using testing::ScriptBuilder;

// A "ret" box would wait for the translator; a bench answers none.
class SilentPresenter : public MessagePresenter {
public:
    void showMessage(const QString&) override {}
    bool confirm(const QString&) override { return true; }
    SaveChoice askToSave(const QString&) override { return SaveChoice::Cancel; }
    QString chooseFolder(const QString&) override { return {}; }
};

// A scene: a picture, a text run of three phrases with line breaks, and a jump.
void addScene(ScriptBuilder& builder, int scene)
{
    const std::string here = "scene" + std::to_string(scene);
    builder.label(here)
        .bytes({0x06, uint8_t(scene)})
        .text("A phrase of the scene,\nits second line\x01"
              "Another phrase\x01"
              "And a third one")
        .bytes({0x00, 0x0B, 0x36})
        .address(here);
}

void SelectLargeScript(benchmark::State& state, bool pane)
{
    const testing::ScratchFolder folder;
    const std::vector<uint8_t> image = largestScript(ScriptBuilder(), addScene);
    // The window's settings (the pane shown or not, the folders opened) stay in the scratch folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path() + "/settings");
    // Two copies, so that every selection is of a script not loaded yet.
    for (const char* name : {"old/a.ovl", "old/b.ovl"})
        testing::writeFile(name, image);

    {
        TForm1 form({});
        form.setPresenter(std::make_unique<SilentPresenter>());
        form.show();
        form.PaneAction->setChecked(pane);
        QCoreApplication::processEvents();
        // A phrase selected stays the grid's row from one script to the next.
        form.FileList->setCurrentRow(1);
        QCoreApplication::processEvents();
        form.List->setCurrentIndex(form.List->model()->index(1, PhraseGridModel::Translation));
        QCoreApplication::processEvents();
        int row = 0;
        for (auto _ : state) {
            form.FileList->setCurrentRow(row); // raises FileListClick
            QCoreApplication::processEvents(); // and the window paints what it shows
            row = 1 - row;
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
        state.counters["phrases"] = double(form.List->model()->rowCount());
        state.counters["log_lines"] = double(form.info->blockCount());
        if (form.info->toPlainText().contains("ERROR") || form.List->model()->rowCount() < 300)
            state.SkipWithError("the script did not load as planned");
        const std::string shown = QString("the pane shows phrase %1, not 1 (row %2)")
                                      .arg(form.EditorPane->phraseIndex())
                                      .arg(form.List->currentIndex().row())
                                      .toStdString();
        if (pane && form.EditorPane->phraseIndex() != 1)
            state.SkipWithError(shown.c_str());
    }
}
BENCHMARK_CAPTURE(SelectLargeScript, pane_filled, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(SelectLargeScript, no_pane, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void OpenWholeGame(benchmark::State& state)
{
    const WholeGame game;
    if (!refreshWholeIndex().outcome.done())
        state.SkipWithError("the index could not be built");
    TForm1 form({});
    form.setPresenter(std::make_unique<SilentPresenter>());
    form.show();
    // The background refresh is over when the game's progress no longer says it counts.
    const auto settle = [&form] {
        while (form.GameLabel->text().isEmpty() || form.GameLabel->text().contains(QString::fromUtf8("counting"))) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    };
    settle();
    for (auto _ : state) {
        form.openFolder(game.path());
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    state.counters["scripts"] = form.FileList->count();
    if (!form.GameLabel->text().endsWith(QString(" in %1 scripts").arg(game.scripts())))
        state.SkipWithError(qPrintable("not every script was counted: " + form.GameLabel->text()));
}
BENCHMARK(OpenWholeGame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
} // namespace velmora

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
