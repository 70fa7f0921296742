// The JSON, YAML and CSV previews of files holding very long texts, under the 2 MB a preview reads: a key,
// a value or a cell of nearly two million characters, shown in a row that shows a few dozen. Each is handed
// to its view, shown, as selecting the file does, and timed until the view shows it and has painted it once.
// Tables are also timed widening a column to a long cell, and first showing two hundred long titles.
// The goal for every input: previewed within 1 s and 200 MB, no frame of the main thread waiting more than
// 50 ms. How each is measured: PreviewMeasurement.h.
#include "PreviewMeasurement.h"
#include "ReportingErrors.h"
#include "support/HostilePreviewInputs.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DiffViewer/StructuredKeyValueDiffView.h"
#include "UI/DiffViewer/TabularCSVDiffView.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace {

using namespace HostilePreviewInputs;
using PreviewMeasurement::measure;

// Nearly two million characters: a long text that a version of a file still within the budget can hold.
constexpr qsizetype longText = 1900000;

// The two versions handed to `view`, a structured or table preview that is busy while `isBusy`.
template <typename View, typename IsBusy>
void previewTexts(benchmark::State& state, View& view, const QString& before, const QString& after, IsBusy isBusy) {
    state.counters["input_kb"] = (before.size() + after.size()) / 1024.0;
    view.resize(1000, 600);
    measure(
        state, view, [&] { view.setTexts(QString(), QString()); }, [&] { view.setTexts(before, after); },
        [&] { return !isBusy(); });
}

// `view` shown with the two versions, once it is done with them: the state a keystroke or a click starts from.
template <typename View, typename IsBusy>
void showTexts(View& view, const QString& before, const QString& after, IsBusy isBusy) {
    view.resize(1000, 600);
    view.show();
    view.setTexts(before, after);
    while (isBusy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// `refused` is 1 when the view said a version is too large.
void previewStructured(benchmark::State& state, bool isYAML, const QString& before, const QString& after) {
    StructuredKeyValueDiffView view(isYAML);
    previewTexts(state, view, before, after, [&] { return view.isReading(); });
    state.counters["refused"] =
        view.findChild<ContentUnavailableView*>("structuredEmpty")->title() == QStringLiteral("Too Large to Preview");
    state.counters["entries"] = double(view.entries().size());
}

void previewTable(benchmark::State& state, QChar delimiter, const QString& before, const QString& after) {
    TabularCSVDiffView view(delimiter);
    previewTexts(state, view, before, after, [&] { return view.isBuilding(); });
    state.counters["refused"] = view.findChild<ContentUnavailableView*>("csvTooLarge")->isVisibleTo(&view);
    state.counters["rows"] = double(view.table().rows.size());
    state.counters["columns"] = double(view.table().columnCount());
}

void BM_PreviewJSONLongKey(benchmark::State& state) {
    // A new JSON file of one member whose key is 1.9 million characters long.
    static const QString json = jsonWithLongKey(longText);
    previewStructured(state, false, QString(), json);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewJSONLongKey)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewJSONLongValue(benchmark::State& state) {
    // A new JSON file of one member whose string value is 1.9 million characters long.
    static const QString json = jsonWithLongValue(longText);
    previewStructured(state, false, QString(), json);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewJSONLongValue)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewJSONLongValueModified(benchmark::State& state) {
    // Both versions hold a value of 0.9 million characters, changed at its end: the row shows old against new.
    static const QString before = jsonWithLongValue(longText / 2);
    static const QString after = QString(before).replace(before.size() - 3, 1, u'w');
    previewStructured(state, false, before, after);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewJSONLongValueModified)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewJSONValueOfAccents(benchmark::State& state) {
    // A value of one letter carrying 1.9 million combining accents: as narrow as a letter, however long.
    static const QString json = "{\"k\": \"" + accentedLetter(int(longText)) + "\"}";
    previewStructured(state, false, QString(), json);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewJSONValueOfAccents)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewYAMLLongValue(benchmark::State& state) {
    // A new YAML file "a: " followed by 1.9 million characters.
    static const QString yaml = "a: " + QString(longText, u'v');
    previewStructured(state, true, QString(), yaml);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewYAMLLongValue)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewStructuredFilterKeystroke(benchmark::State& state) {
    // With the long JSON value shown, one keystroke in the filter: the entries are filtered and painted again.
    static const QString json = jsonWithLongValue(longText);
    StructuredKeyValueDiffView view(false);
    showTexts(view, QString(), json, [&] { return view.isReading(); });
    auto& filter = *view.findChild<QLineEdit*>("structuredFilter");
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        filter.setText(filter.text().isEmpty() ? QStringLiteral("v") : QString());
        while (view.isReading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        view.repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewStructuredFilterKeystroke)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_PreviewJSONManyKeysFilterKeystroke(benchmark::State& state) {
    // With 100,000 keys changed on both sides shown, one keystroke in the filter, timed until the filtered
    // entries are shown and painted.
    static const QString before = jsonOfKeys(100000, 1), after = jsonOfKeys(100000, 2);
    StructuredKeyValueDiffView view(false);
    showTexts(view, before, after, [&] { return view.isReading(); });
    auto& filter = *view.findChild<QLineEdit*>("structuredFilter");
    measure(
        state, view, [&] { filter.setText(QString()); }, [&] { filter.setText(QStringLiteral("k9")); },
        [&] { return !view.isReading(); });
    state.counters["entries"] = double(view.entries().size());
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewJSONManyKeysFilterKeystroke)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A CSV file of three columns and 349,000 rows (about 2 MB), every cell `cell`.
QString csvOfManyRows(const QString& cell) {
    return "a,b,c\n" + repeatedLines(QStringList{cell, cell, cell}.join(u','), 1, 349000);
}

void BM_PreviewCSVManyRowsChangedOnBothSides(benchmark::State& state) {
    static const QString before = csvOfManyRows("1"), after = csvOfManyRows("2");
    previewTable(state, u',', before, after);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewCSVManyRowsChangedOnBothSides)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewCSVManyRowsChangedRowsOnly(benchmark::State& state) {
    // The table above shown, "Changed Rows Only" switched on.
    static const QString before = csvOfManyRows("1"), after = csvOfManyRows("2");
    TabularCSVDiffView view(u',');
    showTexts(view, before, after, [&] { return view.isBuilding(); });
    auto& changedRowsOnly = *view.findChild<QCheckBox*>("csvChangedRowsOnly");
    measure(
        state, view, [&] { changedRowsOnly.setChecked(false); }, [&] { changedRowsOnly.setChecked(true); },
        [&] { return !view.isBuilding(); });
    state.counters["rows"] = double(view.table().rows.size());
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewCSVManyRowsChangedRowsOnly)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewCSVOfQuotes(benchmark::State& state) {
    // A new CSV file of two million '"': one header cell of a million quotes.
    static const QString csv(2000000, u'"');
    previewTable(state, u',', QString(), csv);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewCSVOfQuotes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewCSVOfCommas(benchmark::State& state) {
    // A new CSV file of one line of two million commas: a header of two million empty columns.
    static const QString csv(2000000, u',');
    previewTable(state, u',', QString(), csv);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewCSVOfCommas)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewCSVLongCellChanged(benchmark::State& state) {
    // A row whose cell of 0.9 million characters changed at its end, shown struck through against the new.
    static const QString before = "name,value\nrow," + QString(longText / 2, u'c') + u'\n';
    static const QString after = QString(before).replace(before.size() - 2, 1, u'd');
    previewTable(state, u',', before, after);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewCSVLongCellChanged)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewTSVManyLongCells(benchmark::State& state) {
    // A new TSV file of 200 rows of 9 cells of 1,000 characters each, the screen full of long cells.
    static const QString tsv = repeatedLines(QString(1000, u'c') + u'\t', 9, 200);
    previewTable(state, u'\t', QString(), tsv);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewTSVManyLongCells)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewCSVColumnWidenedToALongCell(benchmark::State& state) {
    // A shown table whose first column holds a cell of 1.9 million characters, widened to its contents as a
    // double-click on the right edge of its title does, and painted.
    static const QString csv = "h,g\n" + QString(longText, u'a') + ",b\n";
    TabularCSVDiffView view(u',');
    showTexts(view, QString(), csv, [&] { return view.isBuilding(); });
    QCoreApplication::processEvents();
    QHeaderView& header = *view.findChild<QTableView*>("csvTable")->horizontalHeader();
    for (auto _ : state) {
        header.resizeSection(1, header.defaultSectionSize());
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        emit header.sectionHandleDoubleClicked(1);
        view.repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["column_px"] = header.sectionSize(1);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewCSVColumnWidenedToALongCell)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A new CSV file whose first line holds 200 titles of 3,000 characters each, and one row: the header sizes
// itself from its first and last hundred titles when the table is first shown.
void previewLongTitles(benchmark::State& state, const QString& letters) {
    const QString title = letters.repeated(3000 / letters.size());
    const QString csv = QStringList(200, title).join(u',') + "\n" + QStringList(200, QStringLiteral("1")).join(u',') + "\n";
    previewTable(state, u',', QString(), csv);
}

void BM_PreviewCSVManyLongTitles(benchmark::State& state) { previewLongTitles(state, QStringLiteral("a")); }
BENCHMARK_REPORTING_ERRORS(BM_PreviewCSVManyLongTitles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewCSVManyLongTitlesInDevanagari(benchmark::State& state) {
    // Devanagari syllables, each a consonant, a virama and a consonant with a vowel sign: shaped, not looked up.
    previewLongTitles(state, QString::fromUtf8("\u0915\u094D\u0937\u093F"));
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewCSVManyLongTitlesInDevanagari)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
