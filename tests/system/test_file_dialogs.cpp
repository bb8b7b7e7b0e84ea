// The file dialogs as the user sees them: the filter names the program wrote, and the files
// each filter lets through.
#include "platform/system/Dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// What the open dialog showed: the names in its filter list and, for each filter, the
// files it listed.
struct Shown {
    // The two lists run in step: filesPerFilter[i] holds the files seen under filterNames[i].
    QStringList filterNames;
    QList<QStringList> filesPerFilter;
};

// Reads the names from the dialog's own list widget, so the result is what a user would see. An
// empty list also stands for a widget that was not found.
QStringList listedFiles(QFileDialog* dialog)
{
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!view || !view->model())
        return {};
    QStringList names;
    // The rows are counted below the view's root index, the folder on display, and not from the
    // top of the model.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    // This sort goes by character code, so capitals come before small letters: "B.BMP" precedes
    // "a.bmp". The expected lists in the tests are written in that order.
    names.sort();
    return names;
}

// Runs `open` and looks at the file dialog it shows, then cancels it.
Shown look(const std::function<void()>& open)
{
    Shown shown;
    // The open call blocks until its dialog closes, so the inspection is queued beforehand and
    // runs inside the dialog's own event loop. Capturing by reference works because shown and open
    // outlive that loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; combo && i < combo->count(); ++i) {
            shown.filterNames << combo->itemText(i);
            // Chosen as the user does.
            combo->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, which Qt keeps for choices made by the
            // user, so the signal is sent by hand.
            emit combo->activated(i);
            // The folder is read in the background; wait until it has settled.
            QStringList files, before;
            // Waits at most 50 times 40 ms, about two seconds for each filter. A list counts as
            // settled when two looks in a row find the same files and at least one; an empty list
            // therefore uses the full time.
            for (int tries = 0; tries < 50; ++tries) {
                QTest::qWait(40);
                files = listedFiles(dialog);
                if (!files.isEmpty() && files == before)
                    break;
                before = files;
            }
            shown.filesPerFilter << files;
        }
        // Cancelling lets the blocked open call return, and the callers check that it then gives
        // no answer.
        dialog->reject();
    });
    open();
    return shown;
}

} // namespace

// Both tests only read the one folder filled in initTestCase, so they do not depend on each
// other's order.
class TestFileDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // The extensions come in both cases to test the matching, and notes.txt fits none of the
        // filters used below, so it must never be listed.
        for (const char* name : {"a.bmp", "B.BMP", "c.jpg", "C2.JPG", "d.jpeg", "notes.txt", "de.gln", "FR.GLN"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void pictureDialogShowsEachFilterOnceAndMatchesEitherCase()
    {
        plat::DialogService service;
        plat::FileDialogRequest request;
        // The filter string alternates a shown name with its patterns, separated by "|"; several
        // patterns for one name are separated by ";". These eight parts must give four entries.
        request.filter = QStringLiteral("All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image File (*.jpg)|*.jpg|"
                                        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
        request.initialDir = dir.path();
        request.multiSelect = true;
        // A failing QVERIFY leaves only the lambda, so look still returns and the comparisons
        // below run as well.
        const Shown shown = look([&] { QVERIFY(!service.openPictures(nullptr, request)); });
        QCOMPARE(shown.filterNames, QStringList({"All (*.jpg;*.jpeg;*.bmp)", "JPEG Image File (*.jpg)",
                                                 "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)"}));
        // "*.jpg" must find C2.JPG but not d.jpeg, which has a filter of its own.
        QCOMPARE(shown.filesPerFilter,
                 QList<QStringList>({{"B.BMP", "C2.JPG", "a.bmp", "c.jpg", "d.jpeg"},
                                     {"C2.JPG", "c.jpg"},
                                     {"d.jpeg"},
                                     {"B.BMP", "a.bmp"}}));
    }

    void openDialogShowsTheNameAsWritten_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("files");
        // The capital pattern must find de.gln too, and the name must keep its capitals.
        QTest::newRow("capital pattern") << "Gavrel Lumerama Language files (*.GLN)|*.GLN"
                                         << "Gavrel Lumerama Language files (*.GLN)" << QStringList{"FR.GLN", "de.gln"};
        // Nothing may be added to a name that does not mention its patterns: the list shows plain
        // "BMP".
        QTest::newRow("name without patterns") << "BMP|*.BMP" << "BMP" << QStringList{"B.BMP", "a.bmp"};
    }

    void openDialogShowsTheNameAsWritten()
    {
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        plat::DialogService service;
        plat::FileDialogRequest request;
        request.filter = filter;
        request.initialDir = dir.path();
        const Shown shown = look([&] { QVERIFY(!service.openFile(nullptr, request)); });
        QCOMPARE(shown.filterNames, QStringList{name});
        QCOMPARE(shown.filesPerFilter, QList<QStringList>{files});
    }
};

QTEST_MAIN(TestFileDialogs)
#include "test_file_dialogs.moc"
