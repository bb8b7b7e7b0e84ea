// Language files: the texts of the forms and the messages read at start-up.
#include "../settings/SettingsRun.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Hint.h"
#include "platform/controls/Label.h"
#include "platform/controls/Menus.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolBar.h"
#include "platform/system/Files.h"
#include "effects/EffectsDialog.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Panel.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/ValueListEditor.h"
#include "platform/controls/Image.h"
#include "platform/controls/TreeView.h"
#include "platform/graphics/Picture.h"
#include "viewer/FrameDialog.h"
#include "viewer/CollectionEditor.h"
#include "viewer/MainWindow.h"

#include "platform/system/Application.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

// Runs the viewer's forms against small language files and compares the captions, hints, titles
// and message texts that result. A test writes a language file where it needs one, writes a
// settings file that names it, and constructs a SettingsRun on those settings; after that it reads
// the global forms and Msg texts. The language file must therefore be complete before the
// SettingsRun is constructed. The key table and the test's own parser of the German file serve the
// test that covers all keys, and the last test measures whether the texts fit on screen. The
// temporary folder is shared by the tests, so files of the same name replace one another.
class TestLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // A settings file that names the language file.
    QString settingsFor(const QString& language)
    {
        // The file name is fixed, so a second call replaces the settings of the first. Construct
        // the SettingsRun before asking for settings in another language.
        const QString ini = path(QStringLiteral("lumerama.ini"));
        plat::writeFileReplacing(ini, "[Settings]\r\nLanguage=" + plat::encodeName(language) + "\r\n");
        return ini;
    }

    // Supplies the section header itself, so callers pass just the key lines, each with its own
    // line end. The bytes are written as given, without any conversion, which lets a test pass
    // text that is not UTF-8.
    QString languageFile(const QByteArray& translation)
    {
        const QString file = path(QStringLiteral("test.gln"));
        plat::writeFileReplacing(file, "[Translation]\r\n" + translation);
        return file;
    }

    // The German file, key by key, as the program's translators wrote it.
    static QMap<int, QString> germanTexts()
    {
        // This parser is the test's own, so the expected texts do not come from the program code
        // that is being tested.
        QFile file(QStringLiteral(DEMO_DIR "/Deutsch.gln"));
        // The empty map makes the comparison of keys in germanFileTranslatesEveryKey fail, so an
        // unreadable file cannot pass unnoticed.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QMap<int, QString> texts;
        bool inSection = false;
        // Only CRLF ends a line. In a file with bare LF ends everything would stay one line, the
        // section header would not be recognised and the map would stay empty.
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
            // Each line that starts with a bracket decides anew whether the keys after it count,
            // so keys of another section are left out.
            if (line.startsWith(QLatin1Char('[')))
                inSection = line == QStringLiteral("[Translation]");
            // The first "=" separates key and text, so a text may contain more of them: "78=a=b"
            // gives key 78 and "a=b". Lines without "=" or with nothing before it are skipped.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // A key that is not a number becomes 0, which keyTargets() does not have, so the
            // comparison of keys reports it. A key given twice keeps its last text.
            if (inSection && eq > 0)
                texts.insert(line.left(eq).toInt(), line.mid(eq + 1).trimmed());
        }
        return texts;
    }

    // Where each key's text is shown: its controls, each read back as the user sees it.
    // A text marked as written shows an "&" as the character itself; in the others it
    // marks the access key.
    struct Shown {
        // The source text of the expression, used to name the control in a failure message. It
        // points to a string literal, so it needs no owner.
        const char* where;
        // Read when called, not when the table is built. The table can thus exist before the forms
        // do, and it yields the texts they have at the moment of the call.
        std::function<QString()> text;
        bool asWritten;
    };
// The lambda captures nothing, so the expression may use globals such as frmMain or MsgImage but
// no local variable. Through MENU(mnuNew) the recorded name is "frmMain->mnuNew->Caption()", as
// the item is put in before the text is made.
#define CAPTION(expr) Shown{#expr, [] { return QString(expr); }, false}
#define AS_WRITTEN(expr) Shown{#expr, [] { return QString(expr); }, true}
#define MENU(item) CAPTION(frmMain->item->Caption())
// Expands to two list entries, for keys whose one text is both caption and hint. Where the two
// have separate keys, such as 7 and 8 for undo, MENU and HINT are used apart.
#define MENU_AND_HINT(item) MENU(item), HINT(item)
#define HINT(item) AS_WRITTEN(frmMain->item->Hint())
#define TIP(control) AS_WRITTEN(plat::hint(frmMain->control))
    // Maps each key to the places that show its text. Keys 51 and 69 have no entry, and
    // germanFileTranslatesEveryKey demands exactly the same keys in the German file, so a key
    // added here needs a line there and the reverse.
    static QMap<int, QList<Shown>> keyTargets()
    {
        TfrmMain* m = frmMain;
        (void)m;
        // Positions in the frame tree do not follow the key order: keys 82 to 87 are nodes 0 to 5,
        // node 6 is key 100, and nodes 7 to 12 are keys 88, 89, 90, 96, 107 and 108.
        return {
            {1, {MENU(mnuMain)}},
            {2, {MENU_AND_HINT(mnuNew), TIP(ToolButton2)}},
            {3, {MENU_AND_HINT(mnuOpen), TIP(ToolButton1)}},
            {4, {MENU_AND_HINT(mnuAdd), MENU_AND_HINT(AddDeleteimage1), TIP(btnAdd)}},
            {5, {MENU_AND_HINT(Exit1)}},
            {6, {MENU(mnuImage)}},
            {7, {MENU(mnuUndo), MENU(mnuUndo1)}},
            {8, {HINT(mnuUndo), HINT(mnuUndo1), TIP(butUndo)}},
            {9, {MENU(mnuRotateLeft), MENU(RotateLeft2)}},
            {10, {HINT(mnuRotateLeft), HINT(RotateLeft2), TIP(btnLeft)}},
            {11, {MENU(mnuRotateRight), MENU(RotateRight1)}},
            {12, {HINT(mnuRotateRight), HINT(RotateRight1), TIP(btnRight)}},
            {13, {MENU(mnuEffects), MENU(mnuEffects1)}},
            {14, {HINT(mnuEffects), HINT(mnuEffects1), TIP(btnEffect)}},
            {15, {MENU(mnuImgView), MENU(mnuImgView1)}},
            {16, {HINT(mnuImgView), HINT(mnuImgView1), TIP(btnImgView)}},
            {17, {MENU_AND_HINT(AsIs1), MENU_AND_HINT(mnuAsIs), MENU_AND_HINT(AsIs2)}},
            {18, {MENU_AND_HINT(Proportional1), MENU_AND_HINT(Proportional2), MENU_AND_HINT(Proportional3)}},
            {19, {MENU_AND_HINT(Stretch1), MENU_AND_HINT(Stretch2), MENU_AND_HINT(Stretch3)}},
            {20, {MENU_AND_HINT(mnuFullScreen1), MENU_AND_HINT(mnuFullScreen2), MENU_AND_HINT(mnuFullScreen3)}},
            {21, {MENU(Options1)}},
            {22, {MENU(mnuFollows)}},
            {23, {HINT(mnuFollows), TIP(btnFollow)}},
            {24, {MENU_AND_HINT(mnuSlideShow), TIP(btnSlideShow)}},
            {25, {MENU_AND_HINT(mnuComments)}},
            {26, {MENU(mnuSettings), AS_WRITTEN(frmSettings->Caption())}},
            {27, {HINT(mnuSettings), TIP(btnSettings)}},
            {28, {MENU(mnuHelp)}},
            {29, {MENU(mnuHelp1)}},
            {30, {MENU(mnuAbout)}},
            {31, {AS_WRITTEN(frmEffects->Caption())}},
            {32, {CAPTION(frmEffects->CheckAll->text())}},
            {33, {AS_WRITTEN(frmEffects->ListEffects->item(0)->text())}},
            {34, {AS_WRITTEN(frmEffects->ListEffects->item(1)->text())}},
            {35, {AS_WRITTEN(frmEffects->ListEffects->item(2)->text()), CAPTION(frmEffects->TabControl1->tabText(0))}},
            {36, {CAPTION(frmEffects->TabControl1->tabText(1))}},
            {37, {CAPTION(frmEffects->chkEmboss->text())}},
            {38, {CAPTION(frmEffects->Label4->Caption())}},
            {39, {CAPTION(frmEffects->Label5->Caption())}},
            {40, {CAPTION(frmEffects->Label6->Caption())}},
            {41, {CAPTION(frmEffects->Label7->Caption())}},
            {42, {CAPTION(frmEffects->Label8->Caption())}},
            {43, {CAPTION(frmEffects->rPosterize->text())}},
            {44, {CAPTION(frmEffects->rSolorize->text())}},
            {45, {CAPTION(frmEffects->Label9->Caption())}},
            {46, {CAPTION(frmEffects->Label3->Caption())}},
            {47, {CAPTION(frmEffects->Label2->Caption())}},
            {48, {CAPTION(frmEffects->Label1->Caption())}},
            {49, {CAPTION(frmEffects->btnClose->text())}},
            {50, {AS_WRITTEN(MsgNewCollection)}},
            {52, {CAPTION(frmNewCollection->btnClose->text())}},
            {53, {CAPTION(frmNewCollection->btnDel->text())}},
            {54, {CAPTION(frmNewCollection->btnAdd->text())}},
            {55, {AS_WRITTEN(frmNewCollection->ValueListEditor1->horizontalHeaderItem(0)->text())}},
            {56, {AS_WRITTEN(frmNewCollection->ValueListEditor1->horizontalHeaderItem(1)->text())}},
            {57, {CAPTION(frmSettings->TabControl1->tabText(0))}},
            {58, {CAPTION(frmSettings->TabControl1->tabText(1))}},
            {59, {CAPTION(frmSettings->Label5->Caption())}},
            {60, {CAPTION(frmSettings->SpeedButton2->text())}},
            {61, {CAPTION(frmSettings->Label4->Caption())}},
            {62, {CAPTION(frmSettings->GroupBox1->title())}},
            {63, {CAPTION(frmSettings->GroupBox2->title())}},
            {64, {CAPTION(frmSettings->Label2->Caption())}},
            {65, {CAPTION(frmSettings->Label3->Caption())}},
            {66, {CAPTION(frmSettings->Label1->Caption())}},
            {67, {CAPTION(frmSettings->chkAuto->text())}},
            {68, {CAPTION(frmSettings->chkBckgr->text())}},
            {70, {AS_WRITTEN(MsgImage)}},
            {71, {AS_WRITTEN(MsgMinOneImage)}},
            {72, {CAPTION(frmNewCollection->btnGo->text()), CAPTION(frmNewCollection->GroupBox1->title())}},
            {73, {AS_WRITTEN(MsgRestart)}},
            {74, {AS_WRITTEN(MsgAddDelete)}},
            {75, {MENU(mnuZoomIn), MENU(mnuZoomIn1)}},
            {76, {MENU(mnuZoomOut), MENU(mnuZoomOut1)}},
            {77, {MENU(mnuOriginalSize), MENU(mnuOriginalSize1)}},
            {78, {MENU_AND_HINT(mnuLayer), MENU_AND_HINT(mnuLayer1), TIP(btnLayer), AS_WRITTEN(frmLayer->Caption())}},
            {79, {CAPTION(frmLayer->Label1->Caption())}},
            {80, {CAPTION(frmLayer->btnExtern->text())}},
            {81, {CAPTION(frmLayer->btnRemove->text())}},
            {82, {AS_WRITTEN(frmLayer->TreeView1->nodeText(0))}},
            {83, {AS_WRITTEN(frmLayer->TreeView1->nodeText(1))}},
            {84, {AS_WRITTEN(frmLayer->TreeView1->nodeText(2))}},
            {85, {AS_WRITTEN(frmLayer->TreeView1->nodeText(3))}},
            {86, {AS_WRITTEN(frmLayer->TreeView1->nodeText(4))}},
            {87, {AS_WRITTEN(frmLayer->TreeView1->nodeText(5))}},
            {88, {AS_WRITTEN(frmLayer->TreeView1->nodeText(7))}},
            {89, {AS_WRITTEN(frmLayer->TreeView1->nodeText(8))}},
            {90, {AS_WRITTEN(frmLayer->TreeView1->nodeText(9))}},
            {91, {MENU_AND_HINT(mnuPrint), TIP(btnPrint), CAPTION(frmSettings->TabControl1->tabText(2))}},
            {92, {CAPTION(frmSettings->Label6->Caption())}},
            {93, {MENU_AND_HINT(mnuExt)}},
            {94, {AS_WRITTEN(MsgPressOK)}},
            {95, {CAPTION(frmSettings->Label8->Caption())}},
            {96, {AS_WRITTEN(frmLayer->TreeView1->nodeText(10))}},
            {97, {MENU(mnuEdit)}},
            {98, {MENU_AND_HINT(mnuCopy)}},
            {99, {CAPTION(frmSettings->chkFrames->text())}},
            {100, {AS_WRITTEN(frmLayer->TreeView1->nodeText(6))}},
            {101, {CAPTION(frmSettings->chkAudio->text())}},
            {102, {MENU(mnuComment)}},
            {103, {MENU(mnuRec)}},
            {104, {MENU(mnuPlay)}},
            {105, {MENU(mnurecdel)}},
            {106, {CAPTION(frmSettings->chkAutoCom->text())}},
            {107, {AS_WRITTEN(frmLayer->TreeView1->nodeText(11))}},
            {108, {AS_WRITTEN(frmLayer->TreeView1->nodeText(12))}},
            {109, {CAPTION(frmSettings->GroupBox5->title())}},
            {110, {CAPTION(frmSettings->chkSaveImg->text())}},
            {111, {MENU(mnuSaveImg)}},
        };
    }
#undef CAPTION
#undef AS_WRITTEN
#undef MENU
#undef MENU_AND_HINT
#undef HINT
#undef TIP

private slots:
    // Each text checked here differs from the default of its key, so the test can tell "nothing
    // was read" from "the defaults were applied". The file menu, for example, is "&File" as built
    // in but "File" by default, and the image message is "Image: " with a blank against "Image:".
    void englishReadsNothing()
    {
        SettingsRun run(settingsFor(QStringLiteral("English")));
        QCOMPARE(frmMain->mnuMain->Caption(), QStringLiteral("&File"));
        QCOMPARE(frmMain->mnuAdd->Caption(), QStringLiteral("Add / Delete image..."));
        QCOMPARE(frmMain->mnuNew->Hint(), QStringLiteral("Create New Collection..."));
        QCOMPARE(frmMain->mnuAbout->Caption(), QStringLiteral("About..."));
        QCOMPARE(frmSettings->Label5->Caption(), QStringLiteral("Language:"));
        QCOMPARE(MsgImage, QStringLiteral("Image: "));
        QCOMPARE(MsgAddDelete, QStringLiteral("Add / Delete Image..."));
        QCOMPARE(frmNewCollection->btnGo->text(), QStringLiteral("&Find"));
        QCOMPARE(frmNewCollection->ValueListEditor1->horizontalHeaderItem(0)->text(), QStringLiteral("File Name"));
    }

    // Any other text names a file; a file that cannot be read gives every key its default.
    void missingFileGivesTheDefaults_data()
    {
        QTest::addColumn<QString>("language");
        // Lower case on purpose: the special name is "English" exactly, and "english" is treated
        // as the name of a file that does not exist.
        QTest::newRow("english") << QStringLiteral("english");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/de.gln");
    }

    // Covers the second set of English texts, those that stand in for a key without a value. They
    // replace the built-in ones, so a change to a built-in caption does not change what is
    // expected here.
    void missingFileGivesTheDefaults()
    {
        QFETCH(QString, language);
        SettingsRun run(settingsFor(language));
        QCOMPARE(frmMain->mnuMain->Caption(), QStringLiteral("File"));
        QCOMPARE(frmMain->Proportional2->Caption(), QStringLiteral("Proportional"));
        QCOMPARE(frmMain->Proportional1->Hint(), QStringLiteral("Proportional"));
        // Key 4 feeds this caption, the hint of the second menu item and the tool button. The
        // message further down has its own key, 74, whose default ends without the dots.
        QCOMPARE(frmMain->mnuAdd->Caption(), QStringLiteral("Add / Delete Image..."));
        QCOMPARE(frmMain->AddDeleteimage1->Hint(), QStringLiteral("Add / Delete Image..."));
        QCOMPARE(plat::hint(frmMain->btnAdd), QStringLiteral("Add / Delete Image..."));
        QCOMPARE(frmMain->mnuNew->Hint(), QStringLiteral("New Collection..."));
        QCOMPARE(plat::hint(frmMain->ToolButton2), QStringLiteral("New Collection..."));
        // The defaults of the two rotation hints are worded differently, "Rotate Right" for key 12
        // and "Rotate Image Left" for key 10. Both wordings are pinned as they are.
        QCOMPARE(plat::hint(frmMain->btnRight), QStringLiteral("Rotate Right"));
        QCOMPARE(frmMain->RotateLeft2->Hint(), QStringLiteral("Rotate Image Left"));
        QCOMPARE(frmMain->mnuCopy->Hint(), QStringLiteral("Copy"));
        QCOMPARE(frmMain->mnuAbout->Caption(), QStringLiteral("About"));
        QCOMPARE(frmSettings->Label5->Caption(), QStringLiteral("Language"));
        // The leading blanks and the "&" belong to the default, which reaches the button
        // unaltered; blanks around a value from a file are dropped instead.
        QCOMPARE(frmSettings->SpeedButton2->text(), QStringLiteral("   &Comment's label font"));
        QCOMPARE(frmSettings->chkAutoCom->text(), QStringLiteral("Automatically play audio comment"));
        QCOMPARE(frmSettings->Caption(), QStringLiteral("Settings..."));
        QCOMPARE(MsgImage, QStringLiteral("Image:"));
        QCOMPARE(MsgAddDelete, QStringLiteral("Add / Delete Image"));
        QCOMPARE(frmNewCollection->btnGo->text(), QStringLiteral("Find"));
        QCOMPARE(frmNewCollection->GroupBox1->title(), QStringLiteral("Find"));
        QCOMPARE(frmNewCollection->ValueListEditor1->horizontalHeaderItem(0)->text(), QStringLiteral("File name"));
        QCOMPARE(frmNewCollection->ValueListEditor1->horizontalHeaderItem(1)->text(), QStringLiteral("Comment"));
        QCOMPARE(frmEffects->Caption(), QStringLiteral("Image Effects..."));
        QCOMPARE(frmEffects->TabControl1->tabText(1), QStringLiteral("Other"));
        QCOMPARE(frmEffects->rSolorize->text(), QStringLiteral("Solorize:"));
        // Texts outside the table stay as built in.
        QCOMPARE(frmMain->BMP1->Caption(), QStringLiteral("BMP"));
        QCOMPARE(plat::hint(frmMain->BtnUp), QStringLiteral("Key Up or Backspace"));
        QCOMPARE(frmMain->mnuOnline->Caption(), QStringLiteral("Gavrel Lumerama On-Line"));
        QCOMPARE(frmMain->windowTitle(), QStringLiteral("Gavrel Lumerama 2007"));
    }

    // One file with three kinds of value: empty, in quotes with blanks around the "=", and with a
    // blank at the end. Keys it does not mention fall back one by one, not as a whole.
    void someKeysFromTheFileTheRestDefaults()
    {
        // The literal is split after \xb6 because a hex escape takes in every hex digit that
        // follows, and the "f" of the next letters would count as one.
        SettingsRun run(settingsFor(languageFile("1=\r\n3 = \"Sammlung &\xc3\xb6""ffnen...\" \r\n70=Bild \r\n")));
        QCOMPARE(frmMain->mnuMain->Caption(), QString());        // present but empty: not the default
        // Blanks around the key, around the value and the enclosing quotes are all gone in the
        // result, while the "&" inside stays.
        QCOMPARE(frmMain->mnuOpen->Caption(), QStringLiteral("Sammlung &\u00f6ffnen..."));
        QCOMPARE(plat::hint(frmMain->ToolButton1), QStringLiteral("Sammlung &\u00f6ffnen..."));
        // The blank after "Bild" is lost, so a file cannot give this message the closing blank
        // that its built-in English text has.
        QCOMPARE(MsgImage, QStringLiteral("Bild"));
        QCOMPARE(frmMain->Exit1->Caption(), QStringLiteral("Exit"));
    }

    // Each text goes unchanged to all targets of its key. That includes hints and window titles,
    // where "&" and "&&" are copied as they stand and not turned into an access key or a single
    // character.
    void keysWithSeveralTargetsAndVerbatimCopies()
    {
        SettingsRun run(settingsFor(languageFile("2=Neu\r\n26=&Optionen && mehr\r\n91=Dru&cken\r\n78=&Rahmen\r\n72=&Suche\r\n35=Filter\r\n")));
        QCOMPARE(frmEffects->ListEffects->item(2)->text(), QStringLiteral("Filter"));
        QCOMPARE(frmEffects->TabControl1->tabText(0), QStringLiteral("Filter"));
        // The list is still addressed by position.
        frmEffects->ListEffects->setItemIndex(2);
        // The handler is called directly after the item is set. Item 2 now reads "Filter", so
        // showing its panel proves that the choice goes by index and not by the English text.
        frmEffects->ListEffectsClick();
        // Asks whether the panel would be visible if its form were shown, so the dialog does not
        // have to be open.
        QVERIFY(frmEffects->Panel2->isVisibleTo(frmEffects));
        QCOMPARE(frmNewCollection->btnGo->text(), QStringLiteral("&Suche"));
        QCOMPARE(frmNewCollection->GroupBox1->title(), QStringLiteral("&Suche"));
        QCOMPARE(frmMain->mnuNew->Caption(), QStringLiteral("Neu"));
        QCOMPARE(frmMain->mnuNew->Hint(), QStringLiteral("Neu"));
        QCOMPARE(plat::hint(frmMain->ToolButton2), QStringLiteral("Neu"));
        // Key 26 serves the menu item and the title of the settings form; both hold the raw text
        // with its doubled "&".
        QCOMPARE(frmMain->mnuSettings->Caption(), QStringLiteral("&Optionen && mehr"));
        QCOMPARE(frmSettings->Caption(), QStringLiteral("&Optionen && mehr"));
        QCOMPARE(frmMain->mnuPrint->Caption(), QStringLiteral("Dru&cken"));
        QCOMPARE(frmMain->mnuPrint->Hint(), QStringLiteral("Dru&cken"));
        QCOMPARE(plat::hint(frmMain->btnPrint), QStringLiteral("Dru&cken"));
        QCOMPARE(frmSettings->TabControl1->tabText(2), QStringLiteral("Dru&cken"));
        for (plat::TMenuItem* item : {frmMain->mnuLayer, frmMain->mnuLayer1})
            QCOMPARE(item->Caption(), QStringLiteral("&Rahmen"));
        QCOMPARE(plat::hint(frmMain->btnLayer), QStringLiteral("&Rahmen"));
    }

    void longTextIsCut()
    {
        SettingsRun run(settingsFor(languageFile("5=" + QByteArray(3000, 'x') + "\r\n")));
        // Of 3000 characters the first 2047 remain. As the text is plain ASCII, the test does not
        // say whether the limit counts bytes or characters.
        QCOMPARE(frmMain->Exit1->Caption(), QString(2047, QLatin1Char('x')));
    }

    void windows1252File()
    {
        // Byte E9 followed by "c" is not valid UTF-8, so the text has to be read as Windows-1252.
        // Byte 80 is the euro sign there but a control character in Latin-1, which tells these two
        // apart. The "c" is written as \x63 because a plain one would be taken into the escape
        // before it.
        SettingsRun run(settingsFor(languageFile("1=&Fichier\r\n5=Quitter l'\xe9\x63ran \x80\r\n")));
        QCOMPARE(frmMain->mnuMain->Caption(), QStringLiteral("&Fichier"));
        QCOMPARE(frmMain->Exit1->Caption(), QStringLiteral("Quitter l'\u00e9" "cran \u20ac"));
    }

    void nameWithoutAFolderIsTakenBesideTheProgram()
    {
        // The settings file lies in the temporary folder and this file beside the program, so
        // finding the text shows that a bare name is not looked up next to the settings.
        const QString file = plat::programDir() + QStringLiteral("/lumerama-test-language.gln");
        plat::writeFileReplacing(file, "[Translation]\r\n5=Ende\r\n");
        {
            // The inner block ends the run before the language file is deleted.
            SettingsRun run(settingsFor(QStringLiteral("lumerama-test-language.gln")));
            QCOMPARE(frmMain->Exit1->Caption(), QStringLiteral("Ende"));
        }
        plat::deleteFile(file);
    }

    // The frame dialog translates itself, its title from the translated frame command.
    void frameDialog_data()
    {
        QTest::addColumn<QByteArray>("translation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("node1");
        QTest::addColumn<QString>("node7");
        // An empty translation still writes the section header, so this row tests a readable file
        // without keys: all three texts are defaults.
        QTest::newRow("defaults") << QByteArray() << "Add a frame..." << "Wooden 1" << "Others";
        // Key 88 is present but empty, so node 7 must end up without text instead of falling back
        // to "Others".
        QTest::newRow("file") << QByteArray("78=&Rahmen && mehr\r\n83=Holz\r\n88=\r\n79=Bild:\r\n")
                              << "&Rahmen && mehr" << "Holz" << "";
    }

    void frameDialog()
    {
        QFETCH(QByteArray, translation);
        QFETCH(QString, title);
        QFETCH(QString, node1);
        QFETCH(QString, node7);
        SettingsRun run(settingsFor(languageFile(translation)));
        QCOMPARE(frmLayer->Caption(), title);
        QCOMPARE(frmLayer->TreeView1->nodeText(1), node1);
        QCOMPARE(frmLayer->TreeView1->nodeText(7), node7);
        // Node 6 belongs to key 100, which neither row sets, so its default is expected in both.
        QCOMPARE(frmLayer->TreeView1->nodeText(6), QStringLiteral("Stone"));
        // A translated node still loads the file of its position.
        frmLayer->TreeView1->setSelectedIndex(1);
        // Goes through the click handler, as choosing a node would. In the "file" row node 1 reads
        // "Holz", yet f1.bmp must be loaded, so the file name cannot come from the node's text.
        frmLayer->TreeView1Click();
        QVERIFY(run.dialogs->errors.isEmpty());
        plat::Picture expected;
        expected.loadFromFile(plat::programDir() + QStringLiteral("/Frames/f1.bmp"));
        // Widths come first because a mismatch then reports two numbers; the comparison of the
        // bitmaps gives no more than true or false.
        QCOMPARE(frmLayer->imgLayer->picture().width(), expected.width());
        QVERIFY(frmLayer->imgLayer->picture().bitmap() == expected.bitmap());
    }

    // Built-in texts of the frame dialog, again ones that differ from the defaults: "Add a frame"
    // against "Add a frame...", and "Other" against "Others".
    void frameDialogInEnglish()
    {
        SettingsRun run(settingsFor(QStringLiteral("English")));
        QCOMPARE(frmLayer->Caption(), QStringLiteral("Add a frame"));
        QCOMPARE(frmLayer->TreeView1->nodeText(7), QStringLiteral("Other"));
    }


    // Our German file gives every key of the table a text, and each text lands in every
    // control of its key. Where a text is shown as written (hints, titles, list items,
    // nodes, column titles, messages), it carries no access-key "&".
    void germanFileTranslatesEveryKey()
    {
        const QMap<int, QString> german = germanTexts();
        const QMap<int, QList<Shown>> targets = keyTargets();
        // QMap returns its keys in ascending order, so the two lists are equal just when both
        // sides have the same keys. A key missing on either side stops the test before any text is
        // compared.
        QCOMPARE(german.keys(), targets.keys());
        SettingsRun run(settingsFor(QStringLiteral(DEMO_DIR "/Deutsch.gln")));
        // Mismatches are collected and reported together at the end, so one run lists every wrong
        // text.
        QStringList wrong;
        // An "&" directly before a visible character counts as an access key mark. "A & B" passes,
        // since a blank follows the sign, while "&Datei" and a doubled "&&" are reported.
        static const QRegularExpression accessKey(QStringLiteral("&\\S"));
        for (auto key = targets.cbegin(); key != targets.cend(); ++key) {
            const QString expected = german.value(key.key());
            for (const Shown& shown : key.value()) {
                const QString text = shown.text();
                if (text != expected)
                    wrong << QStringLiteral("key %1, %2: \"%3\" instead of \"%4\"")
                                 .arg(key.key()).arg(QLatin1String(shown.where), text, expected);
                else if (shown.asWritten && text.contains(accessKey))
                    wrong << QStringLiteral("key %1, %2: \"%3\" shows its \"&\"")
                                 .arg(key.key()).arg(QLatin1String(shown.where), text);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Every text of every form fits its control as laid out, without running under a
    // control beside it or past its parent's edge: the built-in texts and our German ones.
    // With a long text for every key, the labels still show their whole text (they size
    // themselves to it); fixed controls cannot hold any text, so only the labels count then.
    void textsFitTheirControls_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("labelsOnly");
        QTest::newRow("built in") << QStringLiteral("English") << false;
        QTest::newRow("German") << QStringLiteral(DEMO_DIR "/Deutsch.gln") << false;
        QByteArray longTexts;
        // Runs through all numbers up to the highest key of the table, including 51 and 69, which
        // the table does not have. A new key above 111 needs a higher limit to get a long text
        // here.
        for (int key = 1; key <= 111; ++key)
            longTexts += QByteArray::number(key) + "=Text " + QByteArray::number(key)
                       + " of a language whose words are all very much longer than English ones\r\n";
        // A name of its own, because languageFile() would overwrite test.gln.
        const QString longFile = path(QStringLiteral("long.gln"));
        plat::writeFileReplacing(longFile, "[Translation]\r\n" + longTexts);
        QTest::newRow("long texts") << longFile << true;
    }

    void textsFitTheirControls()
    {
        QFETCH(QString, language);
        QFETCH(bool, labelsOnly);
        SettingsRun run(settingsFor(language));
        QStringList cut;
        // The room to the right of a control's text start: its own width, or less where a
        // sibling starts beside it or the parent ends.
        auto roomBeside = [](QWidget* control, int textLeft) {
            // For a control at left 10 and 100 wide in a parent 90 wide, the parent leaves 80
            // pixels. A sibling at left 60 in the same rows reduces that to 50, and a text
            // starting at 2 then has 48.
            const QRect mine = control->geometry();
            int right = control->width();
            if (QWidget* parent = control->parentWidget()) {
                right = std::min(right, parent->width() - mine.left());
                for (QObject* o : parent->children()) {
                    auto* other = qobject_cast<QWidget*>(o);
                    // isHidden() is true for widgets that were hidden explicitly, or not yet shown
                    // when they are windows, so children of a form that is not open still count.
                    // Child windows are skipped because their geometry is not relative to this
                    // parent.
                    if (!other || other == control || other->isHidden() || other->isWindow())
                        continue;
                    const QRect g = other->geometry();
                    // Counts a sibling that starts further right and shares rows with the control.
                    // One that starts at the same left edge or before it, such as a panel lying
                    // behind, takes away no room.
                    if (g.left() > mine.left() && g.top() < mine.bottom() && g.bottom() > mine.top())
                        right = std::min(right, g.left() - mine.left());
                }
            }
            return right - textLeft;
        };
        auto check = [&](QWidget* control, const QString& caption, int textLeft, bool wrap) {
            QString text = caption;
            // Turns the caption into what is drawn. Doubled signs are set aside as character 1
            // first, or removing the access key marks would delete them too: "&Rahmen && mehr"
            // becomes "Rahmen & mehr".
            text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
            if (text.trimmed().isEmpty() || control->isHidden())
                return;
            // With the long texts a label may grow over its neighbours, so its own width is the
            // measure; otherwise neighbours and the parent's edge limit it.
            const int room = labelsOnly ? control->width() - textLeft : roomBeside(control, textLeft);
            const QFontMetrics metrics = control->fontMetrics();
            // A wrapped text fits when its lines fit the control's height.
            const int lines = qRound(double(metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text).height())
                                     / metrics.lineSpacing());
            // The height is divided as whole numbers, so a line that is partly cut off does not
            // count: 30 pixels at a spacing of 14 hold two lines. A text that does not wrap must
            // fit in one line.
            const bool fits = wrap ? lines <= control->height() / metrics.lineSpacing()
                                   : metrics.horizontalAdvance(text) <= room;
            if (!fits)
                cut << QStringLiteral("%1 %2 \"%3\": %4 pixels for %5")
                           .arg(control->window()->objectName(), control->objectName(), text)
                           .arg(room)
                           .arg(metrics.horizontalAdvance(text));
        };
        for (plat::TForm* form : plat::Application::instance().Forms()) {
            for (QLabel* label : form->findChildren<QLabel*>()) {
                // Labels that show a picture have no text to measure.
                if (!label->pixmap().isNull())
                    continue;
                check(label, label->text(), label->contentsRect().left(), label->wordWrap());
            }
            if (labelsOnly)
                continue;
            for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
                if (button->text().isEmpty())
                    continue;
                // Tool-bar buttons that show their picture only.
                if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                    continue;
                QStyleOptionButton option;
                option.initFrom(button);
                // A plain button is given a margin of 2 pixels; the branches below replace or
                // enlarge it where something is drawn to the left of the text.
                int textLeft = 2;
                bool wrap = false;
                if (auto* box = qobject_cast<QCheckBox*>(button)) {
                    // The text starts after the box and the gap beside it, and both widths come
                    // from the current style, so the result follows the platform the test runs on.
                    textLeft = button->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, button)
                             + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, button);
                    // Only the program's own check box class has WordWrap(); any other check box
                    // is measured as a single line.
                    if (auto* own = qobject_cast<plat::TCheckBox*>(box))
                        wrap = own->WordWrap();
                } else if (qobject_cast<QRadioButton*>(button)) {
                    textLeft = button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, button)
                             + button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, button);
                } else if (!button->icon().isNull()) {
                    // The picture stands before the text: an icon 16 wide moves the start of the
                    // text from 2 to 22.
                    textLeft += button->iconSize().width() + 4;
                }
                check(button, button->text(), textLeft, wrap);
            }
            // Group box titles run along the top edge, inside the frame.
            for (QGroupBox* box : form->findChildren<QGroupBox*>())
                check(box, box->title(), 8, false);
            // The items of a list within its visible width.
            for (QListWidget* list : form->findChildren<QListWidget*>())
                for (int i = 0; i < list->count(); ++i) {
                    // Items are measured with their "&" left in, since a list shows it as a
                    // character; check() would remove it.
                    const QString item = list->item(i)->text();
                    const int room = list->contentsRect().width() - 4;
                    if (list->fontMetrics().horizontalAdvance(item) > room)
                        cut << QStringLiteral("%1 %2 item \"%3\": %4 pixels for %5")
                                   .arg(form->objectName(), list->objectName(), item)
                                   .arg(room)
                                   .arg(list->fontMetrics().horizontalAdvance(item));
                }
        }
        // Reports all texts that are cut in one message, with the form, the control and both
        // widths.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
