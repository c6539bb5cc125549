// The SZV-6 export of one quarter of the large base (one form a person) and its floors; a
// step "_first" is its first run on a cold base (coldStart), the step without it its runs after:
//   Szv6Forming(_first)         "Сформировать пачки": the forms read and grouped into packets
//                               in the work tables;
//   Szv6Forming_exportWindow(_first) the same click in the SZV-6 export window, offscreen; its
//                               runs after the first are each one more click in the same
//                               window, which holds the last forming's forms meanwhile;
//   Szv6Forming_readOnly(_first) the forms, periods and preferential rows read alone;
//   Szv6Forming_floor_nativeSql the same three statements over the native SQLite copy, every
//                               column of every row read;
//   Szv6Writing_silentView(_first) "Запись пачек в файлы" with a view that shows nothing,
//                               after a forming (untimed);
//   Szv6Writing_exportWindow(_first) the same click in the SZV-6 export window, offscreen, its
//                               writing panel stepping as the user sees it;
//   Szv6Writing_floor_ofstream  the same files, byte for byte, with std::ofstream and a flush
//                               to the disk per file, each file's bytes read untimed.
#include "bench/LargeSteps.h"
#include "bench/Szv6Steps.h"
#include "export2010/V_szv6.h"
#include "platform/ui/Edits.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

constexpr int kYear = LargeBase::kYear;
constexpr int kQuarter = 1;

QString nativeFormsOfTheQuarter()
{
    return u"SELECT szv6.num_doc FROM szv6 szv6 WHERE szv6.period=%1 and szv6.kvartal=%2"_s.arg(kYear).arg(kQuarter);
}

// The statements forming reads with, as the native database takes them.
QStringList nativeFormingStatements()
{
    const QString address = u"%1index, %1region, %1rayon, %1gorod, %1punkt, %1street, %1dom, %1korp, %1flat"_s;
    return {
        u"SELECT szv6.num, szv6.num_doc, spis.family, spis.name, spis.father, spis.snils, szv6.period, szv6.kvartal, "
        u"szv6.periodk, szv6.kvartalk, szv6.kateg, szv6.tip_sved, szv6.tip_szv, szv6.tip_stag, szv6.ter_us, szv6.koef, "
        u"szv6.strah, szv6.nakop, szv6.str_don, szv6.nak_don, szv6.str_upl, szv6.nak_upl, %1, ank.f_country, %2, NULL "
        u"FROM spisok spis, anket ank, szv6 szv6 WHERE spis.num=ank.num and szv6.num=spis.num and szv6.period=%3 "
        u"and szv6.kvartal=%4 ORDER BY spis.family, spis.name, spis.father, szv6.num_doc"_s
            .arg(address.arg(u"ank.f_"_s), address.arg(u"ank.r_"_s))
            .arg(kYear)
            .arg(kQuarter),
        u"SELECT szv6s.num_doc, szv6s.num_doc2, szv6s.n_zap, szv6s.d_beg, szv6s.d_end FROM szv6s szv6s "
        u"WHERE szv6s.num_doc IN (%1) ORDER BY szv6s.n_zap"_s.arg(nativeFormsOfTheQuarter()),
        u"SELECT szv6l.num_doc2, szv6l.n_zap, szv6l.ter_us, szv6l.koef, szv6l.us_tr, szv6l.kps, szv6l.its_osn, "
        u"szv6l.par1, szv6l.par2, szv6l.its_ds, szv6l.v_let, szv6l.vpar1, szv6l.vpar2, szv6l.vpar3 FROM szv6l szv6l "
        u"WHERE szv6l.num_doc IN (%1) ORDER BY szv6l.n_zap"_s.arg(nativeFormsOfTheQuarter())};
}

void checkForms(benchmark::State& state, const Szv6FormSet& forms, const LargeBase& base)
{
    if (qsizetype(forms.forms().size()) != base.formsOfQuarter())
        state.SkipWithError("the quarter's forms were not all read");
}

[[maybe_unused]] const bool forming = addClickStep("Szv6Forming", 5, [](benchmark::State& state, LargeBase& base, bool first) {
    if (!first)
        formSzv6Quarter(base, kYear, kQuarter); // untimed: what the first run alone pays
    for (auto _ : state) {
        const Szv6FormSet forms = formSzv6Quarter(base, kYear, kQuarter);
        checkForms(state, forms, base);
    }
    state.SetItemsProcessed(state.iterations() * base.formsOfQuarter());
});

[[maybe_unused]] const bool reading = addClickStep("Szv6Forming_readOnly", 5, [](benchmark::State& state, LargeBase& base, bool first) {
    if (!first)
        Szv6FormSet::read(base.base, szv6Quarter(kYear, kQuarter)); // untimed: what the first run alone pays
    for (auto _ : state) {
        const Szv6FormSet forms = Szv6FormSet::read(base.base, szv6Quarter(kYear, kQuarter));
        checkForms(state, forms, base);
    }
    state.SetItemsProcessed(state.iterations() * base.formsOfQuarter());
});

[[maybe_unused]] const bool formingFloor = addLargeStep("Szv6Forming_floor_nativeSql", 5, [](benchmark::State& state, LargeBase& base) {
    const QStringList statements = nativeFormingStatements();
    const auto native = base.openNative();
    for (const QString& statement : statements) // into SQLite's cache, untimed
        native->readAll(statement);
    for (auto _ : state) {
        if (native->readAll(statements[0]) != base.formsOfQuarter())
            state.SkipWithError("the native join missed forms");
        native->readAll(statements[1]);
        native->readAll(statements[2]);
    }
    state.SetItemsProcessed(state.iterations() * base.formsOfQuarter());
});

[[maybe_unused]] const bool silentWriting = addClickStep("Szv6Writing_silentView", 5, [](benchmark::State& state, LargeBase& base, bool first) {
    const Szv6FormSet forms = formSzv6Quarter(base, kYear, kQuarter);
    SilentPacketRunView view;
    int packets = 0;
    if (!first)
        packets = writeSzv6Packets(base, forms, kYear, base.freshFolder(u"out"_s), view); // untimed, as above
    for (auto _ : state)
        packets = writeSzv6Packets(base, forms, kYear, base.freshFolder(state, u"out"_s), view);
    state.counters["packets"] = packets;
    state.SetItemsProcessed(state.iterations() * base.formsOfQuarter());
});

void choose(const TfV_szv6* window, const QString& combo, const QString& text)
{
    auto* box = window->findChild<QComboBox*>(combo);
    box->setCurrentIndex(box->findText(text));
}

// The export window shown, on the year and quarter, every kind of form.
TfV_szv6* openExportWindow()
{
    TfV_szv6* window = childWindow<TfV_szv6>(nullptr);
    window->show();
    QApplication::processEvents();
    choose(window, u"RzComboBox3"_s, QString::number(kYear));
    window->RzComboBox3Change();
    choose(window, u"Period"_s, QString::number(kQuarter));
    window->findChild<CodeComboBox*>(u"RzComboBox6"_s)->selectCode(u"ВСЕ"_s);
    return window;
}

void closeExportWindow(TfV_szv6* window)
{
    window->leave();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

[[maybe_unused]] const bool windowForming = addClickStep("Szv6Forming_exportWindow", 5, [](benchmark::State& state, LargeBase& base, bool first) {
    OffscreenProgram answers(base);
    TfV_szv6* window = openExportWindow();
    if (!first)
        window->RzBitBtn2Click(); // untimed: each timed click is another in the same window
    for (auto _ : state)
        window->RzBitBtn2Click();
    closeExportWindow(window);
    state.SetItemsProcessed(state.iterations() * base.formsOfQuarter());
});

[[maybe_unused]] const bool windowWriting = addClickStep("Szv6Writing_exportWindow", 5, [](benchmark::State& state, LargeBase& base, bool first) {
    OffscreenProgram answers(base);
    TfV_szv6* window = openExportWindow();
    window->RzBitBtn2Click();
    if (!first) {
        answers.folder = base.freshFolder(u"out"_s);
        window->RzBitBtn7Click(); // untimed, as above
    }
    for (auto _ : state) {
        answers.folder = base.freshFolder(state, u"out"_s);
        window->RzBitBtn7Click();
    }
    state.counters["files"] = double(QDir(answers.folder).entryList(QDir::Files).size());
    if (QDir(answers.folder).isEmpty())
        state.SkipWithError("the window wrote no packet");
    closeExportWindow(window);
    state.SetItemsProcessed(state.iterations() * base.formsOfQuarter());
});

[[maybe_unused]] const bool writingFloor = addLargeStep("Szv6Writing_floor_ofstream", 5, [](benchmark::State& state, LargeBase& base) {
    const QDir written(base.freshFolder(u"written"_s));
    {
        SilentPacketRunView view;
        writeSzv6Packets(base, formSzv6Quarter(base, kYear, kQuarter), kYear, written.path(), view);
    }
    const QStringList names = written.entryList(QDir::Files, QDir::Name);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QDir folder(base.freshFolder(state, u"floor"_s));
        bytes = 0;
        for (const QString& name : names) {
            state.PauseTiming();
            QFile file(written.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                qFatal("a packet file is not read");
            const QByteArray content = file.readAll();
            state.ResumeTiming();
            writeWithOfstream(QFile::encodeName(folder.filePath(name)).toStdString(), content, true);
            bytes += content.size();
        }
    }
    state.counters["files"] = double(names.size());
    state.counters["MB"] = double(bytes) / 1e6;
    state.SetItemsProcessed(state.iterations() * base.formsOfQuarter());
});

[[maybe_unused]] const bool ratios = addRatio("Szv6Forming_first", "Szv6Forming_floor_nativeSql", 2)
    && addRatio("Szv6Forming", "Szv6Forming_floor_nativeSql", 2)
    && addRatio("Szv6Forming_exportWindow_first", "Szv6Forming_floor_nativeSql", 2)
    && addRatio("Szv6Forming_exportWindow", "Szv6Forming_floor_nativeSql", 2)
    && addRatio("Szv6Forming_readOnly_first", "Szv6Forming_floor_nativeSql", 2)
    && addRatio("Szv6Forming_readOnly", "Szv6Forming_floor_nativeSql", 2)
    && addRatio("Szv6Writing_silentView_first", "Szv6Writing_floor_ofstream", 2)
    && addRatio("Szv6Writing_silentView", "Szv6Writing_floor_ofstream", 2)
    && addRatio("Szv6Writing_exportWindow_first", "Szv6Writing_floor_ofstream", 2)
    && addRatio("Szv6Writing_exportWindow", "Szv6Writing_floor_ofstream", 2);

} // namespace
