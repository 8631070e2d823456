#include "benchbook.h"
#include "benchmarks.h"

#include "books/datasource.h"
#include "feast/feastcalendar.h"
#include "feast/feastdocument.h"
#include "feast/feastselection.h"
#include "output/textfileencoding.h"
#include "output/wholefilewriter.h"
#include "settings/appsettings.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <numeric>

// The Feast wizard on the whole book: the theme query of step 4 with the
// selection list filled, and the document of the most writings a Feast asks for.
namespace {

bool runTheme(DataSource *source, const QString &theme, benchmark::State &state)
{
    source->setRecordSource(themeCriterion(theme, nullptr));
    if (source->refresh() && source->recordCount() > 0)
        return true;
    state.SkipWithError("the theme query failed or found nothing");
    return false;
}

} // namespace

void feastThemeQueryWithList(benchmark::State &state)
{
    ensureApplication();
    DataSource datFeast;
    if (!bindWholeBook(&datFeast, state))
        return;
    QListWidget lstFeast; // as the selection window sets up its list
    lstFeast.setSelectionMode(QAbstractItemView::MultiSelection);
    lstFeast.setUniformItemSizes(true);
    qint64 found = 0;
    for (auto _ : state) {
        if (!runTheme(&datFeast, QStringLiteral("love"), state))
            break;
        datFeast.moveLast();
        found = datFeast.recordCount();
        const WritingsList list = FillWritingsList(datFeast);
        lstFeast.clear();
        lstFeast.addItems(list.lines);
        benchmark::DoNotOptimize(lstFeast.count());
    }
    state.counters["found"] = double(found);
    state.counters["listed"] = double(lstFeast.count());
}

void feastDocumentOfNineteen(benchmark::State &state)
{
    DataSource datFeast;
    if (!bindWholeBook(&datFeast, state) || !runTheme(&datFeast, QStringLiteral("love"), state))
        return;
    const WritingsList list = FillWritingsList(datFeast);
    // Nineteen lines spread over the list, the last ones furthest to find.
    QList<int> chosen;
    for (int i = 0; i < FeastCount; ++i)
        chosen.append(i * (int(list.lines.size()) - 1) / (FeastCount - 1));
    const FeastHeading heading { defaultCommunityName(), feastListEntry(1) };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("feast.txt"));
    for (auto _ : state) {
        const QStringList writings = buildFeastWritings(datFeast, list, chosen, heading);
        if (!writeWholeFile(path, encodeTextFile(feastDocumentText(writings)))) {
            state.SkipWithError("cannot write the document");
            break;
        }
    }
}
