/*
 * Checks how the application runs its forms and deals with errors, first with small forms that
 * write to a journal and then with the program's real windows. Before each test a fresh scripted
 * dialog service is installed, so an error that would open a box lands in a list the test can
 * compare. The real-window tests go through resetUnits, startUp and shutDown in that order,
 * because the form pointers and the application instance are global and outlive a single test. One
 * of them runs the real event loop and drives it with timers.
 */
#include "platform/system/Application.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Error.h"
#include "viewer/Program.h"
#include "support/ScriptedDialogs.h"

#include "effects/EffectsDialog.h"
#include "settings/SettingsDialog.h"
#include "viewer/AboutBox.h"
#include "viewer/CommentWindow.h"
#include "viewer/FrameDialog.h"
#include "viewer/CollectionEditor.h"
#include "viewer/PrintComposer.h"
#include "viewer/MainWindow.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Shared by all NotingForm objects, so the order of events across several forms can be read from
// one list; init empties it before each test.
QStringList journal;

// A form that notes its creation and destruction handlers; it may be told to fail.
class NotingForm : public plat::TForm {
public:
    QString name;
    bool failCreate = false;
    // CreateForm is given only a pointer to fill, with no place for constructor arguments. The
    // name and the failure flag therefore travel through these statics, which the constructor
    // copies; a test must set them before each CreateForm call.
    static inline QString nextName;
    static inline bool nextFails = false;
    NotingForm() : name(nextName), failCreate(nextFails) { journal << "construct " + name; }
    ~NotingForm() override { journal << "delete " + name; }
    void FormCreate() override
    {
        journal << "create " + name;
        if (failCreate)
            throw plat::Error(QStringLiteral("creation of %1 failed").arg(name));
        // Reached only when the handler did not throw, so a "create" entry without a "created" one
        // marks a failed creation.
        journal << "created " + name;
    }
    void FormDestroy() override { journal << "destroy " + name; }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program's settings go to a file of the test's own, not beside the binary.
        setSettingsFileName(m_dir.path() + "/lumerama.ini");
    }

    void init()
    {
        journal.clear();
        auto dialogs = std::make_unique<plat::ScriptedDialogs>();
        // The plain pointer has to be taken before the move empties the unique_ptr; the tests read
        // the collected errors through it.
        m_dialogs = dialogs.get();
        plat::setDialogs(std::move(dialogs));
    }
    void cleanup() { plat::setDialogs(nullptr); }

    void guardShowsTheMessageAndGoesOn()
    {
        bool after = false;
        plat::guard([&] {
            throw plat::Error(plat::formatMessage(plat::msg::UnknownExtension, QStringLiteral("png")));
            // Must never run: if it did, the exception would not have left the guarded code at the
            // throw.
            after = true;
        });
        // An exception that is not a plat::Error must be caught and shown with its own text as
        // well.
        plat::guard([] { throw std::runtime_error("plain failure"); });
        QVERIFY(!after);
        QCOMPARE(m_dialogs->errors,
                 QStringList({"Unknown picture file extension (.png)", "plain failure"}));
    }

    void guardedSlotCatchesToo()
    {
        QAction action;
        int runs = 0;
        QObject::connect(&action, &QAction::triggered, plat::guarded([&] {
            ++runs;
            throw plat::Error(QStringLiteral("tick failed"));
        }));
        // Triggered twice to show that an exception in the slot neither breaks the connection nor
        // escapes into the code that emitted the signal.
        action.trigger();
        action.trigger();
        QCOMPARE(runs, 2);
        QCOMPARE(m_dialogs->errors, QStringList({"tick failed", "tick failed"}));
    }

    void formsAreCreatedInOrderAndDestroyedLastFirst()
    {
        plat::Application app;
        NotingForm* a = nullptr;
        NotingForm* b = nullptr;
        NotingForm* c = nullptr;
        NotingForm::nextName = "a";
        NotingForm::nextFails = false;
        app.CreateForm(a);
        NotingForm::nextName = "b";
        NotingForm::nextFails = true;
        app.CreateForm(b);
        NotingForm::nextName = "c";
        NotingForm::nextFails = false;
        app.CreateForm(c);
        // The first form created is the main form, and the later ones do not take its place.
        QCOMPARE(app.MainForm(), a);
        // Each creation handler runs before the next form exists; a failing one is shown
        // and start-up goes on.
        QCOMPARE(journal, QStringList({"construct a", "create a", "created a", "construct b",
                                       "create b", "construct c", "create c", "created c"}));
        QCOMPARE(m_dialogs->errors, QStringList({"creation of b failed"}));
        journal.clear();
        app.DestroyForms();
        // Form b is destroyed like the others although its creation handler failed: a failed
        // handler does not remove the form from the list. For each form the destruction handler
        // runs before the destructor.
        QCOMPARE(journal, QStringList({"destroy c", "delete c", "destroy b", "delete b",
                                       "destroy a", "delete a"}));
        QVERIFY(app.Forms().empty());
    }

    void programStartsItsEightFormsInOrder()
    {
        Project1::resetUnits();
        Project1::startUp({});
        // The vector copies the values of the global pointers, so it can be built only after
        // startUp has set them.
        const std::vector<plat::TForm*> expected = {frmMain, frmEffects, frmNewCollection, frmAbout,
                                                    frmSettings, frmComments, frmLayer, frmPrintImage};
        QCOMPARE(plat::Application::instance().Forms(), expected);
        for (plat::TForm* form : expected)
            QVERIFY(form != nullptr);
        QCOMPARE(plat::Application::instance().MainForm(), static_cast<plat::TForm*>(frmMain));
        QCOMPARE(plat::Application::instance().Title, QStringLiteral("Gavrel Lumerama 2007"));
        // Start-up creates the forms but leaves every one hidden, the main window included;
        // showing that one is the loop's work.
        for (plat::TForm* form : expected)
            QVERIFY(!form->isVisible());
        Project1::shutDown();
        QVERIFY(plat::Application::instance().Forms().empty());
        QVERIFY(frmMain == nullptr && frmPrintImage == nullptr);
    }

    void mainWindowIsShownByTheLoopAndClosingItEndsTheLoop()
    {
        Project1::resetUnits();
        Project1::startUp({});
        QVERIFY(!frmMain->isVisible());
        bool shownInLoop = false;
        bool survivedHide = false;
        // A zero timer fires only once an event loop runs, so this looks at the window from inside
        // Run.
        QTimer::singleShot(0, [&] {
            shownInLoop = frmMain->isVisible();
            // Changing the window flags hides the window for a moment: the loop goes on.
            frmMain->setWindowFlags(frmMain->windowFlags() | Qt::FramelessWindowHint);
            frmMain->show();
            // If the brief hide had ended the loop, Run would return before these 50 ms are over
            // and survivedHide would stay false.
            QTimer::singleShot(50, [&] {
                survivedHide = true;
                frmMain->close();
            });
        });
        // Should the loop never end by itself, exit code 99 makes the comparison with 0 fail.
        QTimer::singleShot(20000, [] { QCoreApplication::exit(99); }); // never hang
        QCOMPARE(plat::Application::instance().Run(), 0);
        QVERIFY(shownInLoop);
        QVERIFY(survivedHide);
        Project1::shutDown();
    }

    void startUpCanRunAgainFromFresh()
    {
        for (int run = 0; run < 2; ++run) {
            Project1::resetUnits();
            Project1::startUp({});
            QCOMPARE(plat::Application::instance().Forms().size(), size_t(8));
            Project1::shutDown();
        }
    }

    void paramsAreTheCommandLine()
    {
        plat::Application::instance().Params = {"one", "two words"};
        QCOMPARE(plat::ParamCount(), 2);
        QCOMPARE(plat::ParamStr(1), QStringLiteral("one"));
        QCOMPARE(plat::ParamStr(2), QStringLiteral("two words"));
        // An index past the last parameter gives an empty string instead of an error, and so does
        // index 0.
        QCOMPARE(plat::ParamStr(3), QString());
        QCOMPARE(plat::ParamStr(0), QString());
        // The instance is shared by all tests, so the parameters are taken out again.
        plat::Application::instance().Params.clear();
    }

private:
    QTemporaryDir m_dir;
    // Not owned: the object was handed to plat::setDialogs. Each init points it at a new one.
    plat::ScriptedDialogs* m_dialogs = nullptr;
};

QTEST_MAIN(TestApplication)
#include "test_application.moc"
