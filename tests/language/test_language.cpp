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

#include <QTemporaryDir>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

class TestLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // A settings file that names the language file.
    QString settingsFor(const QString& language)
    {
        const QString ini = path(QStringLiteral("lumerama.ini"));
        plat::writeFileReplacing(ini, "[Settings]\r\nLanguage=" + plat::encodeName(language) + "\r\n");
        return ini;
    }

    QString languageFile(const QByteArray& translation)
    {
        const QString file = path(QStringLiteral("test.gln"));
        plat::writeFileReplacing(file, "[Translation]\r\n" + translation);
        return file;
    }

private slots:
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
        QTest::newRow("english") << QStringLiteral("english");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/de.gln");
    }

    void missingFileGivesTheDefaults()
    {
        QFETCH(QString, language);
        SettingsRun run(settingsFor(language));
        QCOMPARE(frmMain->mnuMain->Caption(), QStringLiteral("File"));
        QCOMPARE(frmMain->Proportional2->Caption(), QStringLiteral("Proportional"));
        QCOMPARE(frmMain->Proportional1->Hint(), QStringLiteral("Proportional"));
        QCOMPARE(frmMain->mnuAdd->Caption(), QStringLiteral("Add / Delete Image..."));
        QCOMPARE(frmMain->AddDeleteimage1->Hint(), QStringLiteral("Add / Delete Image..."));
        QCOMPARE(plat::hint(frmMain->btnAdd), QStringLiteral("Add / Delete Image..."));
        QCOMPARE(frmMain->mnuNew->Hint(), QStringLiteral("New Collection..."));
        QCOMPARE(plat::hint(frmMain->ToolButton2), QStringLiteral("New Collection..."));
        QCOMPARE(plat::hint(frmMain->btnRight), QStringLiteral("Rotate Right"));
        QCOMPARE(frmMain->RotateLeft2->Hint(), QStringLiteral("Rotate Image Left"));
        QCOMPARE(frmMain->mnuCopy->Hint(), QStringLiteral("Copy"));
        QCOMPARE(frmMain->mnuAbout->Caption(), QStringLiteral("About"));
        QCOMPARE(frmSettings->Label5->Caption(), QStringLiteral("Language"));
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

    void someKeysFromTheFileTheRestDefaults()
    {
        SettingsRun run(settingsFor(languageFile("1=\r\n3 = \"Sammlung &\xc3\xb6""ffnen...\" \r\n70=Bild \r\n")));
        QCOMPARE(frmMain->mnuMain->Caption(), QString());        // present but empty: not the default
        QCOMPARE(frmMain->mnuOpen->Caption(), QStringLiteral("Sammlung &\u00f6ffnen..."));
        QCOMPARE(plat::hint(frmMain->ToolButton1), QStringLiteral("Sammlung &\u00f6ffnen..."));
        QCOMPARE(MsgImage, QStringLiteral("Bild"));
        QCOMPARE(frmMain->Exit1->Caption(), QStringLiteral("Exit"));
    }

    void keysWithSeveralTargetsAndVerbatimCopies()
    {
        SettingsRun run(settingsFor(languageFile("2=Neu\r\n26=&Optionen && mehr\r\n91=Dru&cken\r\n78=&Rahmen\r\n72=&Suche\r\n35=Filter\r\n")));
        QCOMPARE(frmEffects->ListEffects->item(2)->text(), QStringLiteral("Filter"));
        QCOMPARE(frmEffects->TabControl1->tabText(0), QStringLiteral("Filter"));
        // The list is still addressed by position.
        frmEffects->ListEffects->setItemIndex(2);
        frmEffects->ListEffectsClick();
        QVERIFY(frmEffects->Panel2->isVisibleTo(frmEffects));
        QCOMPARE(frmNewCollection->btnGo->text(), QStringLiteral("&Suche"));
        QCOMPARE(frmNewCollection->GroupBox1->title(), QStringLiteral("&Suche"));
        QCOMPARE(frmMain->mnuNew->Caption(), QStringLiteral("Neu"));
        QCOMPARE(frmMain->mnuNew->Hint(), QStringLiteral("Neu"));
        QCOMPARE(plat::hint(frmMain->ToolButton2), QStringLiteral("Neu"));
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
        QCOMPARE(frmMain->Exit1->Caption(), QString(2047, QLatin1Char('x')));
    }

    void windows1252File()
    {
        SettingsRun run(settingsFor(languageFile("1=&Fichier\r\n5=Quitter l'\xe9\x63ran \x80\r\n")));
        QCOMPARE(frmMain->mnuMain->Caption(), QStringLiteral("&Fichier"));
        QCOMPARE(frmMain->Exit1->Caption(), QStringLiteral("Quitter l'\u00e9" "cran \u20ac"));
    }

    // Each translation step (the main one and the frame dialog's) opens the language file
    // once, however many keys it reads: the opens are counted by the system (inotify; the
    // closes between them keep it from merging them into one).
    void eachStepReadsTheFileOnce()
    {
        const QString file = languageFile("1=Datei\r\n80=Bild laden...\r\n");
        const QString ini = settingsFor(file);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, plat::encodeName(file).constData(), IN_OPEN | IN_CLOSE) >= 0);
        int opens = 0;
        {
            SettingsRun run(ini);
            QCOMPARE(frmMain->mnuMain->Caption(), QStringLiteral("Datei"));
            QCOMPARE(frmLayer->btnExtern->text(), QStringLiteral("Bild laden..."));
            alignas(inotify_event) char buffer[4096];
            for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
                for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                    opens += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ? 1 : 0;
        }
        ::close(watch);
        QCOMPARE(opens, 2);
    }

    void nameWithoutAFolderIsTakenBesideTheProgram()
    {
        const QString file = plat::programDir() + QStringLiteral("/lumerama-test-language.gln");
        plat::writeFileReplacing(file, "[Translation]\r\n5=Ende\r\n");
        {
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
        QTest::newRow("defaults") << QByteArray() << "Add a frame..." << "Wooden 1" << "Others";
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
        QCOMPARE(frmLayer->TreeView1->nodeText(6), QStringLiteral("Stone"));
        // A translated node still loads the file of its position.
        frmLayer->TreeView1->setSelectedIndex(1);
        frmLayer->TreeView1Click();
        QVERIFY(run.dialogs->errors.isEmpty());
        plat::Picture expected;
        expected.loadFromFile(plat::programDir() + QStringLiteral("/Frames/f1.bmp"));
        QCOMPARE(frmLayer->imgLayer->picture().width(), expected.width());
        QVERIFY(frmLayer->imgLayer->picture().bitmap() == expected.bitmap());
    }

    void frameDialogInEnglish()
    {
        SettingsRun run(settingsFor(QStringLiteral("English")));
        QCOMPARE(frmLayer->Caption(), QStringLiteral("Add a frame"));
        QCOMPARE(frmLayer->TreeView1->nodeText(7), QStringLiteral("Other"));
    }

    // Our German file translates every key of the table.
    void germanFileTranslatesEveryKey()
    {
        SettingsRun run(settingsFor(QStringLiteral(DEMO_DIR "/Deutsch.gln")));
        QCOMPARE(frmMain->mnuMain->Caption(), QStringLiteral("&Datei"));
        QCOMPARE(frmMain->mnuSaveImg->Caption(), QStringLiteral("Ausgew\u00e4hltes Bild speichern als..."));
        QCOMPARE(frmSettings->TabControl1->tabText(1), QStringLiteral("Diaschau"));
        QCOMPARE(frmSettings->chkSaveImg->text(), QStringLiteral("Bilder mit Rahmen speichern"));
        QCOMPARE(MsgImage, QStringLiteral("Bild:"));
        QCOMPARE(MsgPressOK, QStringLiteral("OK dr\u00fccken, wenn das externe Programm beendet ist"));
        QCOMPARE(frmLayer->Caption(), QStringLiteral("Rahmen hinzuf\u00fcgen..."));
        QCOMPARE(frmEffects->btnClose->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(frmEffects->ListEffects->item(0)->text(), QStringLiteral("Helligkeit & Kontrast"));
        QCOMPARE(frmLayer->TreeView1->nodeText(12), QStringLiteral("Wasser"));
        QCOMPARE(frmNewCollection->ValueListEditor1->horizontalHeaderItem(1)->text(), QStringLiteral("Kommentar"));
    }
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
