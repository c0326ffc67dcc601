// Rebuilding the longest code line in the real window (ten enabled rows,
// internal layout: 53,807 characters) against the cheapest way to show the
// same text: setPlainText into a bare text area of the same size and font.
// Each iteration includes the repaint. Run with QT_QPA_PLATFORM=offscreen.
#include "ui/Main.h"
#include "ui/window_fonts.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace tovelka;

TfrmMain& TenRowInternalWindow() {
    static TfrmMain* form = [] {
        auto* created = new TfrmMain;
        for (int i = 0; i < RowCount; ++i) {
            created->chkEnabled[i]->SetChecked(true);
            created->chkToggle[i]->SetChecked(true);
            created->cbSystem[i]->SetText("21");
            created->cbCommand[i]->SetText("85");
            created->mskDelay[i]->SetEditText("0878");
        }
        created->grpFormat->SetItemIndex(cfInternal);
        created->Show();
        created->ParameterChange(nullptr);
        QApplication::processEvents();
        return created;
    }();
    return *form;
}

void BM_ParameterChange_TenInternalRows(benchmark::State& state) {
    TfrmMain& form = TenRowInternalWindow();
    QWidget* viewport = form.mmCode->Widget()->viewport();
    for (auto _ : state) {
        form.ParameterChange(nullptr);
        viewport->repaint();
    }
    if (form.mmCode->Text().size() != 53807 + 2) state.SkipWithError("unexpected code line");
}

void BM_Baseline_SetPlainText(benchmark::State& state) {
    const QString line = QString::fromStdString(TenRowInternalWindow().mmCode->Lines()[0]);
    QPlainTextEdit edit;
    edit.resize(401, 209);
    edit.setFont(CodeFont());
    edit.show();
    QApplication::processEvents();
    for (auto _ : state) {
        edit.setPlainText(line);
        edit.viewport()->repaint();
    }
}

double Max(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

// One change per repetition, so the median and the max are over single changes.
BENCHMARK(BM_ParameterChange_TenInternalRows)
    ->Iterations(1)
    ->Repetitions(60)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_SetPlainText)
    ->Iterations(1)
    ->Repetitions(60)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
