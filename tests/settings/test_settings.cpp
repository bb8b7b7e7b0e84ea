// The settings file read at start, the settings dialog, and the file written at exit.
#include "SettingsRun.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/ColorBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Label.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TrackBar.h"
#include "platform/graphics/Font.h"
#include "platform/system/Colors.h"
#include "viewer/CommentWindow.h"
#include "viewer/MainWindow.h"

#include <QClipboard>
#include <QDir>
#include <QFontDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Runs the program from start to exit on settings files and checks the three places a setting
// lives: the file, the controls of frmSettings, and the forms that use it. Start fills the
// controls and applies them, OK applies them again, and exit writes the controls back whether or
// not OK was pressed. A test therefore changes controls, then ends the run by finish() or by
// leaving a block, and reads the file afterwards. The text below is the complete file that a run
// without one leaves behind, in the order of writing.
const QByteArray kDefaultsFile =
    "[Settings]\n"
    "Font=MS Sans Serif\n"
    "FontSize=10\n"
    "FontColor=-16777208\n"
    "FontStyle=0\n"
    "PreviewsColor=-16777211\n"
    "MainColor=-16777211\n"
    "Alpha=255\n"
    "Audio=1\n"
    "Language=English\n"
    "Ext=\n"
    "Autoplay=0\n"
    "SaveFrame=0\n"
    "[SlideShow]\n"
    "Delay=5\n"
    "FullScreen=1\n"
    "Sound=\n"
    "[Print]\n"
    "Scale=100\n"
    "Frames=1\n";

int pointSize(const QWidget* w) { return w->font().pointSize(); }

} // namespace

// The forms are globals that belong to the current run, so two runs must not overlap: the first
// has to end before the next one starts.
class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_ini;

    // A run on a settings file holding `content` (no file when null).
    std::unique_ptr<SettingsRun> run(const QByteArray& content = QByteArray())
    {
        // A null argument leaves the disk alone. A second run in the same test uses this to read
        // what the first one wrote; an empty but non-null text would overwrite it.
        if (!content.isNull())
            writeBytes(m_ini, content);
        return std::make_unique<SettingsRun>(m_ini);
    }

private slots:
    // Runs before each test and each data row, so none inherits the file written at the exit of
    // the one before.
    void init()
    {
        m_ini = m_dir.filePath(QStringLiteral("lumerama.ini"));
        QFile::remove(m_ini);
    }
    // By now the test's own run has been destroyed, and its shutdown could still report errors to
    // the scripted dialogs.
    void cleanup() { plat::setDialogs(nullptr); }

    void settingsFileBesideTheProgram()
    {
        // An empty name selects the default path: the program's folder and the program's own name,
        // which is test_settings here.
        setSettingsFileName(QString());
        QCOMPARE(SettingsFileName(), QCoreApplication::applicationDirPath() + "/test_settings.ini");
    }

    void noFileGivesDefaultsAndAFullFileAtExit()
    {
        auto r = run();
        QCOMPARE(frmMain->LabelComent->font().family(), QString("MS Sans Serif"));
        QCOMPARE(pointSize(frmMain->LabelComent), 10);
        QCOMPARE(plat::fontOf(frmMain->LabelComent).Color, plat::clWindowText);
        QCOMPARE(frmMain->Panel1->Color(), plat::clWindow);
        QCOMPARE(frmMain->BordShape->Color(), plat::clWindow);
        QCOMPARE(frmSettings->ColorBoxPrev->Selected(), plat::clWindow);
        QCOMPARE(frmComments->AlphaBlend(), false);
        QVERIFY(!frmMain->pnButtons->isHidden());
        QCOMPARE(frmSettings->chkAutoCom->Checked(), false);
        QCOMPARE(frmSettings->ComboLng->ItemIndex(), 0);
        QCOMPARE(LanguageFile, QString("English"));
        QCOMPARE(frmSettings->edDelay->Text(), QString("5"));
        QCOMPARE(frmSettings->chkAuto->Checked(), true);
        // The sound box has no key of its own in the file. It is ticked when Sound holds a name,
        // and the name field and Browse button follow it.
        QCOMPARE(frmSettings->chkBckgr->Checked(), false);
        QVERIFY(!frmSettings->wavName->isEnabled());
        QVERIFY(!frmSettings->btnBrowse->isEnabled());
        QCOMPARE(PrintScalePercent, 100);
        QCOMPARE(frmSettings->chkFrames->Checked(), true);
        QCOMPARE(frmSettings->chkSaveImg->Checked(), false);
        QCOMPARE(frmSettings->ExterText->Text(), QString());
        QVERIFY(r->dialogs->errors.isEmpty());
        // readBytes answers <missing> when there is no such file, so a premature write of any
        // content would show here.
        QCOMPARE(readBytes(m_ini), QByteArray("<missing>")); // nothing written before the end
        // The run would otherwise last until the end of the function, and the file is written when
        // it ends.
        r->finish();
        QCOMPARE(readBytes(m_ini), kDefaultsFile);
    }

    void aWrittenFileReadsBackTheSame()
    {
        {
            // The inner block bounds the first run: leaving it shuts the program down and writes
            // the file that the second run reads. OK is never pressed, so the values must come
            // from the controls.
            auto r = run();
            frmSettings->FontDialog.Font = plat::TFont{"DejaVu Serif", 14, plat::clMaroon, plat::fsItalic | plat::fsStrikeOut};
            frmSettings->ColorBoxPrev->setSelected(plat::clAqua);
            // This colour is not in the box's list, so the next run must show it through the
            // custom entry at index 0.
            frmSettings->ColorBoxMain->setSelected(plat::rgbColor(1, 2, 3));
            frmSettings->TranspBar->setPosition(100);
            frmSettings->chkAudio->setChecked(false);
            frmSettings->chkAutoCom->setChecked(true);
            frmSettings->edDelay->setText("9");
            frmSettings->chkAuto->setChecked(false);
            frmSettings->chkBckgr->setChecked(true);
            frmSettings->wavName->setText("/sounds/bg.wav");
            frmSettings->Edit1->setText("75");
            frmSettings->chkFrames->setChecked(false);
            frmSettings->chkSaveImg->setChecked(true);
            frmSettings->ExterText->setText("/usr/bin/gimp");
        }
        auto r = run();
        QCOMPARE(frmSettings->FontDialog.Font,
                 (plat::TFont{"DejaVu Serif", 14, plat::clMaroon, plat::fsItalic | plat::fsStrikeOut}));
        QVERIFY(frmMain->LabelComent->font().italic() && frmMain->LabelComent->font().strikeOut());
        QCOMPARE(frmMain->Panel1->Color(), plat::clAqua);
        QCOMPARE(frmMain->BordShape->Color(), plat::rgbColor(1, 2, 3));
        QCOMPARE(frmSettings->ColorBoxMain->currentIndex(), 0); // the custom entry
        // Position 100 gives blend value 101, one more than the position.
        QCOMPARE(frmComments->AlphaBlendValue(), 101);
        QVERIFY(frmMain->pnButtons->isHidden());
        QCOMPARE(frmSettings->chkAutoCom->Checked(), true);
        QCOMPARE(frmSettings->edDelay->Text(), QString("9"));
        QCOMPARE(frmSettings->chkAuto->Checked(), false);
        QCOMPARE(frmSettings->chkBckgr->Checked(), true);
        QVERIFY(frmSettings->wavName->isEnabled() && frmSettings->btnBrowse->isEnabled());
        QCOMPARE(frmSettings->wavName->Text(), QString("/sounds/bg.wav"));
        QCOMPARE(PrintScalePercent, 75);
        QCOMPARE(frmSettings->chkFrames->Checked(), false);
        QCOMPARE(frmSettings->chkSaveImg->Checked(), true);
        QCOMPARE(frmSettings->ExterText->Text(), QString("/usr/bin/gimp"));
    }

    void fontSize30OnlyTheCommentLineIsCapped()
    {
        // Style 257 is 256 + 1, and its low 8 bits leave 1, bold. Colour 255 has only the low byte
        // set, which is red. Size 30 is taken as it is, since the limit of 20 belongs to the font
        // choice and not to the file.
        auto r = run("[Settings]\nFontSize=30\nFontStyle=257\nFontColor=255\n");
        QCOMPARE(pointSize(frmComments->LabelComments), 30);
        QCOMPARE(pointSize(frmSettings->lblCurFont), 30);
        QCOMPARE(pointSize(frmMain->LabelComent), 12);
        QVERIFY(frmMain->LabelComent->font().bold()); // low 8 bits of 257
        QCOMPARE(plat::fontOf(frmMain->LabelComent).Color, plat::clRed);
        QCOMPARE(frmMain->LabelComent->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // OK without a new font choice must not shrink the size: the comment window keeps 30 and
        // the main line keeps its cap of 12.
        frmSettings->btnOKClick();
        QCOMPARE(pointSize(frmComments->LabelComments), 30);
        QCOMPARE(pointSize(frmMain->LabelComent), 12);
        r->finish();
        // The style is written back as 1, without the bit that had no effect.
        QVERIFY(readBytes(m_ini).contains("\nFontSize=30\nFontStyle=1\nFontColor=255\n"));
    }

    void fontChoiceCappedAt20AndAppliedOnlyAtOK()
    {
        auto r = run();
        QFont chosen("DejaVu Sans", 36);
        chosen.setUnderline(true);
        // Two answers are queued for two clicks: a 36-point font, then a cancel.
        r->dialogs->fontAnswers = {chosen, std::nullopt};
        frmSettings->SpeedButton2->click();
        // 36 is cut to 20 as soon as the font is chosen, so the preview already shows the size
        // that OK will apply.
        QCOMPARE(frmSettings->FontDialog.Font.Size, 20);
        QCOMPARE(frmSettings->FontDialog.Font.Style, int(plat::fsUnderline));
        QCOMPARE(frmSettings->FontDialog.Font.Color, plat::clWindowText); // colour left alone
        QCOMPARE(pointSize(frmSettings->lblCurFont), 20);
        QCOMPARE(pointSize(frmMain->LabelComent), 10);  // not yet
        QCOMPARE(pointSize(frmComments->LabelComments), 10);
        frmSettings->SpeedButton2->click();             // cancelled: nothing changes
        QCOMPARE(frmSettings->FontDialog.Font.Size, 20);
        frmSettings->btnOKClick();
        // Two limits meet here: the choice was cut to 20, and the main window's line stops at 12.
        QCOMPARE(pointSize(frmMain->LabelComent), 12);
        QCOMPARE(pointSize(frmComments->LabelComments), 20);
        QCOMPARE(frmComments->LabelComments->font().family(), QString("DejaVu Sans"));
        QVERIFY(frmComments->LabelComments->font().underline());
        // A colour picked in the font dialog.
        r->dialogs->fontAnswers = {QFont("DejaVu Sans", 8)};
        // Blue sits in the high byte of the stored number: 255 * 65536 = 16711680, the FontColor
        // expected in the file below.
        r->dialogs->fontColorAnswers = {QColor(0, 0, 255)};
        frmSettings->SpeedButton2->click();
        QCOMPARE(frmSettings->FontDialog.Font.Color, plat::clBlue);
        QCOMPARE(frmSettings->lblCurFont->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(pointSize(frmSettings->lblCurFont), 8);
        // OK was not pressed after this last choice, yet the file holds the new font, since exit
        // saves what the dialog holds.
        r->finish();
        QVERIFY(readBytes(m_ini).startsWith("[Settings]\nFont=DejaVu Sans\nFontSize=8\nFontColor=16711680\nFontStyle=0\n"));
    }

    void realFontDialogOffersAColour()
    {
        // Without scripted dialogs the real ones are used, so this test sees Qt's own font dialog.
        plat::setDialogs(nullptr);
        bool sawColourButton = false;
        // The call below blocks until the dialog closes. The timer fires inside the dialog's event
        // loop, where the callback can look for the button and then dismiss it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (auto* button : dialog->findChildren<QPushButton*>())
                sawColourButton |= button->text() == "Color...";
            dialog->reject();
        });
        const auto choice = plat::dialogs().chooseFontAndColor(nullptr, QFont("DejaVu Sans", 9), Qt::red);
        // A rejected dialog gives no value at all, which callers must tell apart from a chosen
        // font.
        QVERIFY(!choice);
        QVERIFY(sawColourButton);
    }

    void alphaBroughtIntoRange_data()
    {
        QTest::addColumn<QByteArray>("alpha");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("blend");
        QTest::addColumn<int>("value");
        // 300 is brought down to 255, where blending is off; the last column is then not compared.
        QTest::newRow("300") << QByteArray("300") << 255 << false << 255;
        QTest::newRow("-4") << QByteArray("-4") << 0 << true << 1;
        QTest::newRow("254") << QByteArray("254") << 254 << true << 255;
        // $80 is 128, which gives blend value 129.
        QTest::newRow("hex $80") << QByteArray("$80") << 128 << true << 129;
        // Text that is no number falls back to the default of 255, so the window stays opaque.
        QTest::newRow("not a number") << QByteArray("half") << 255 << false << 255;
    }
    void alphaBroughtIntoRange()
    {
        QFETCH(QByteArray, alpha);
        QFETCH(int, position);
        QFETCH(bool, blend);
        QFETCH(int, value);
        auto r = run("[Settings]\nAlpha=" + alpha + "\n");
        QCOMPARE(frmSettings->TranspBar->Position(), position);
        QCOMPARE(frmComments->AlphaBlend(), blend);
        if (blend)
            QCOMPARE(frmComments->AlphaBlendValue(), value);
        r->finish();
        // The file receives the position after the limits, so 300 is replaced by 255 and $80 by
        // the decimal 128.
        QVERIFY(readBytes(m_ini).contains("\nAlpha=" + QByteArray::number(position) + "\n"));
    }

    void okAppliesColoursTranslucencyAndAudioButtons()
    {
        // No settings file exists here, so the run starts with window colours, no blending and
        // visible audio buttons, and each expected change can be told from its starting value.
        auto r = run();
        frmSettings->ColorBoxMain->setSelected(plat::clNavy);
        frmSettings->ColorBoxPrev->setSelected(plat::clBtnFace);
        frmSettings->TranspBar->setPosition(0);
        frmSettings->chkAudio->setChecked(false);
        QCOMPARE(frmMain->BordShape->Color(), plat::clWindow); // only at OK
        QVERIFY(!frmMain->pnButtons->isHidden());
        frmSettings->btnOKClick();
        QCOMPARE(frmMain->BordShape->Color(), plat::clNavy);
        QCOMPARE(frmMain->Panel1->Color(), plat::clBtnFace);
        QCOMPARE(frmComments->AlphaBlend(), true);
        QCOMPARE(frmComments->AlphaBlendValue(), 1);
        QVERIFY(frmMain->pnButtons->isHidden());
        frmSettings->TranspBar->setPosition(255);
        frmSettings->btnOKClick();
        // Position 255 must also undo an earlier translucency, not just leave a fresh window
        // opaque.
        QCOMPARE(frmComments->AlphaBlend(), false);
    }

    void customColourEntry()
    {
        // Both numbers are hex, with red in the low byte. 0x123456 matches no list entry and goes
        // to the custom one; $0000FF is the list's Red.
        auto r = run("[Settings]\nMainColor=0x00123456\nPreviewsColor=$0000FF\n");
        QCOMPARE(frmMain->BordShape->Color(), plat::TColor(0x123456));
        QCOMPARE(frmSettings->ColorBoxMain->currentIndex(), 0);
        QCOMPARE(frmSettings->ColorBoxMain->Selected(), plat::TColor(0x123456));
        QCOMPARE(frmSettings->ColorBoxPrev->currentText(), QString("Red"));
        // The user picks the custom entry and a colour in its dialog.
        r->dialogs->colorAnswers = {QColor(10, 20, 30)};
        frmSettings->ColorBoxPrev->setCurrentIndex(0);
        // Setting the index from code does not emit activated, so the test emits it as a user's
        // pick would, and the colour dialog takes the queued answer.
        emit frmSettings->ColorBoxPrev->activated(0);
        QCOMPARE(frmSettings->ColorBoxPrev->Selected(), plat::rgbColor(10, 20, 30));
        frmSettings->btnOKClick();
        QCOMPARE(frmMain->Panel1->Color(), plat::rgbColor(10, 20, 30));
        r->finish();
        const QByteArray text = readBytes(m_ini);
        // The bytes combine as 10 + 20 * 256 + 30 * 65536, so the file holds 1971210.
        QVERIFY(text.contains("\nPreviewsColor=" + QByteArray::number(plat::rgbColor(10, 20, 30)) + "\n"));
        // Colours are written in decimal whatever form they were read in: 0x123456 is 1193046.
        QVERIFY(text.contains("\nMainColor=1193046\n"));
    }

    void languageValue_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("languageFile");
        QTest::newRow("English") << QByteArray("Language=English") << 0 << "English";
        // The comparison respects case: anything but the exact text English counts as a language
        // file and selects item 1.
        QTest::newRow("english, lower case") << QByteArray("Language=english") << 1 << "english";
        QTest::newRow("a file") << QByteArray("Language=\"/lang/Deutsch.GLN\"") << 1 << "/lang/Deutsch.GLN";
        // A key that is present but empty does not fall back to English; the empty name is kept
        // and written again.
        QTest::newRow("empty") << QByteArray("Language=") << 1 << "";
    }
    void languageValue()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, item);
        QFETCH(QString, languageFile);
        auto r = run("[Settings]\n" + line + "\n");
        QCOMPARE(frmSettings->ComboLng->ItemIndex(), item);
        QCOMPARE(LanguageFile, languageFile);
        QVERIFY(r->dialogs->messages.isEmpty()); // setting the item runs no language choice
        r->finish();
        QVERIFY(readBytes(m_ini).contains("\nLanguage=" + languageFile.toUtf8() + "\n"));
    }

    void languageChoice()
    {
        {
            // Another language chosen: its path is written at exit.
            auto r = run();
            // Set after SettingsRun is built, because its constructor begins with resetUnits().
            MsgRestart = QStringLiteral("You need to restart program to apply language change");
            r->dialogs->fileAnswers = {QStringLiteral("/lang/Français.GLN")};
            // A key press is needed, since the combo box runs its change handler for the user and
            // not for setItemIndex.
            QTest::keyClick(frmSettings->ComboLng, Qt::Key_Down);
            QCOMPARE(frmSettings->ComboLng->ItemIndex(), 1);
            QCOMPARE(LanguageFile, QString("/lang/Français.GLN"));
            QCOMPARE(r->dialogs->messages, QStringList{MsgRestart});
            QCOMPARE(r->dialogs->requests.front().filter,
                     QString("Gavrel Lumerama Language files (*.GLN)|*.GLN"));
        }
        // The block has ended, so the first run has written its file, and the next run starts from
        // this path.
        QVERIFY(readBytes(m_ini).contains(QString("\nLanguage=/lang/Français.GLN\n").toUtf8()));
        {
            // A cancelled file dialog goes back to English; the message still comes.
            auto r = run();
            QCOMPARE(LanguageFile, QString("/lang/Français.GLN"));
            MsgRestart = QStringLiteral("restart!");
            // The saved path put the box on item 1, so Up is a real change to English.
            QTest::keyClick(frmSettings->ComboLng, Qt::Key_Up); // to item 0: English
            QCOMPARE(r->dialogs->messages, QStringList{"restart!"});
            QCOMPARE(LanguageFile, QString("/lang/Français.GLN")); // kept for the rest of the run
            // No file answer is queued in this run, so the file dialog counts as cancelled and the
            // box returns to item 0.
            QTest::keyClick(frmSettings->ComboLng, Qt::Key_Down); // Select Other..., cancelled
            QCOMPARE(frmSettings->ComboLng->ItemIndex(), 0);
            QCOMPARE(r->dialogs->messages, QStringList({"restart!", "restart!"}));
        }
        // The saved value follows the box and not LanguageFile, which was still holding the old
        // path after the change to English.
        QVERIFY(readBytes(m_ini).contains("\nLanguage=English\n"));
    }

    void delayAndScaleAsText()
    {
        // The quotes keep the blank in front of 150, and the strict conversion refuses it. Delay
        // takes three characters from the file, although typing stops at two.
        auto r = run("[SlideShow]\nDelay=120\n[Print]\nScale=\" 150\"\n");
        QCOMPARE(frmSettings->edDelay->Text(), QString("120"));
        QCOMPARE(r->dialogs->errors, QStringList{"' 150' is not a valid integer value"});
        // Cleared so that the later check speaks of OK alone and not of the error at start.
        r->dialogs->errors.clear();
        frmSettings->Edit1->setText("150");
        frmSettings->btnOKClick();
        QCOMPARE(PrintScalePercent, 150);
        QVERIFY(r->dialogs->errors.isEmpty());
        r->finish();
        QVERIFY(readBytes(m_ini).contains("\nDelay=120\n"));
    }

    void soundKeptOnlyWhileTicked()
    {
        {
            auto r = run("[SlideShow]\nSound=/music/intro.wav\n");
            // A name in Sound is enough to tick the box at start.
            QCOMPARE(frmSettings->chkBckgr->Checked(), true);
            QVERIFY(frmSettings->wavName->isEnabled() && frmSettings->btnBrowse->isEnabled());
            r->dialogs->fileAnswers = {QStringLiteral("/music/other.wav")};
            frmSettings->btnBrowse->click();
            QCOMPARE(frmSettings->wavName->Text(), QString("/music/other.wav"));
            QCOMPARE(r->dialogs->requests.front().filter, QString("WAV Files|*.wav"));
            // Unticking disables the field and the button but leaves the name in view, so the user
            // can tick the box again without a new search.
            frmSettings->chkBckgr->click();
            QVERIFY(!frmSettings->wavName->isEnabled() && !frmSettings->btnBrowse->isEnabled());
            QCOMPARE(frmSettings->wavName->Text(), QString("/music/other.wav")); // still shown
        }
        // The name was still in the field at exit; the unticked box is what makes the written
        // value empty.
        QVERIFY(readBytes(m_ini).contains("\nSound=\n"));
        auto r = run();
        QCOMPARE(frmSettings->chkBckgr->Checked(), false);
        QCOMPARE(frmSettings->wavName->Text(), QString());
        frmSettings->chkBckgr->setChecked(true); // code too runs the click handler
        QVERIFY(frmSettings->wavName->isEnabled() && frmSettings->btnBrowse->isEnabled());
    }

    void externalProgramBrowse()
    {
        auto r = run();
        // The second answer is a cancel, which must leave the path of the first one in place.
        r->dialogs->fileAnswers = {QStringLiteral("/opt/editor/bin/edit"), std::nullopt};
        frmSettings->SpeedButton1->click();
        QCOMPARE(frmSettings->ExterText->Text(), QString("/opt/editor/bin/edit"));
        frmSettings->SpeedButton1->click(); // cancelled
        QCOMPARE(frmSettings->ExterText->Text(), QString("/opt/editor/bin/edit"));
        QCOMPARE(r->dialogs->requests.front().filter, QString("Programs|*"));
        r->finish();
        QVERIFY(readBytes(m_ini).contains("\nExt=/opt/editor/bin/edit\n"));
    }

    void namesInOtherCasesAndQuotedValues()
    {
        // Names are matched without regard to case. 0x0E is 14, the single quotes keep the blanks
        // at both ends of the path, the bare blanks around 7 are dropped, and $0 reads as false.
        auto r = run("[SETTINGS]\nfont=\"Courier New\"\nFONTSIZE=0x0E\next=' /usr/bin/my viewer '\n"
                     "[slideshow]\nDELAY=  7  \nfullscreen=0\n[print]\nframes=$0\n");
        QCOMPARE(frmSettings->FontDialog.Font.Name, QString("Courier New"));
        QCOMPARE(frmSettings->FontDialog.Font.Size, 14);
        QCOMPARE(frmSettings->ExterText->Text(), QString(" /usr/bin/my viewer "));
        QCOMPARE(frmSettings->edDelay->Text(), QString("7"));
        QCOMPARE(frmSettings->chkAuto->Checked(), false);
        QCOMPARE(frmSettings->chkFrames->Checked(), false);
        r->finish();
        const QByteArray text = readBytes(m_ini);
        // The file's own sections and keys are rewritten, none added twice.
        QCOMPARE(text.count("[SETTINGS]\n"), 1);
        // Counted in lower case, so a second section in another spelling would be caught too.
        QCOMPARE(text.toLower().count("[settings]"), 1);
        QCOMPARE(text.toLower().count("\ndelay="), 1);
        // The keys keep the file's spelling, while the values are written anew: 14 in decimal, and
        // the path without its quotes but with its blanks.
        QVERIFY(text.startsWith("[SETTINGS]\nfont=Courier New\nFONTSIZE=14\next= /usr/bin/my viewer \n"));
        QVERIFY(text.contains("[slideshow]\nDELAY=7\nfullscreen=0\n"));
        QVERIFY(text.contains("[print]\nframes=0\n"));
    }

    void longValueTakenUpTo2047Characters()
    {
        auto r = run("[Settings]\nExt=/" + QByteArray(2999, 'p') + "\n");
        // The value has 3000 characters, the slash and 2999 letters. The first 2047 are taken, the
        // slash and 2046 letters.
        QCOMPARE(frmSettings->ExterText->Text(), "/" + QString(2046, 'p'));
        r->finish();
        // The shortened text is what the control holds, so exit writes that in place of the longer
        // value.
        QVERIFY(readBytes(m_ini).contains("\nExt=/" + QByteArray(2046, 'p') + "\n"));
    }

    void unknownKeysAndSectionsKept()
    {
        // QFile::copy refuses to overwrite, so the target must not exist.
        QFile::remove(m_ini);
        QVERIFY(QFile::copy(FIXTURES_DIR "/settings/kept.ini", m_ini));
        // The copy takes over the fixture's permissions, which may be read-only, and the write at
        // exit needs a writable file.
        QFile(m_ini).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        auto r = run();
        QCOMPARE(frmSettings->FontDialog.Font.Color, plat::clBlue);
        r->finish();
        // A comparison of the whole file shows that foreign lines, their order and their spelling
        // all survive the rewrite.
        QCOMPARE(readBytes(m_ini), readBytes(FIXTURES_DIR "/settings/kept-after-exit.ini"));
    }

    void unconvertibleScaleAtStart()
    {
        auto r = run("[Print]\nScale=abc\nFrames=0\n[Settings]\nSaveFrame=1\nExt=/bin/viewer\n");
        // The error is shown and start goes on, so one bad value does not keep the program from
        // opening.
        QCOMPARE(r->dialogs->errors, QStringList{"'abc' is not a valid integer value"});
        QCOMPARE(frmSettings->Edit1->Text(), QString("abc"));
        // The variable keeps its default of 100 while the field shows abc.
        QCOMPARE(PrintScalePercent, 100);
        // The settings after Scale are still taken.
        QCOMPARE(frmSettings->chkFrames->Checked(), false);
        QCOMPARE(frmSettings->chkSaveImg->Checked(), true);
        QCOMPARE(frmSettings->ExterText->Text(), QString("/bin/viewer"));
        r->finish();
        const QByteArray text = readBytes(m_ini);
        // Scale is saved as the field's text and not from PrintScalePercent, so the bad value goes
        // back as it came.
        QVERIFY(text.contains("\nScale=abc\n"));
        QVERIFY(text.contains("\nFrames=0\n"));
        QVERIFY(text.contains("\nExt=/bin/viewer\n"));
    }

    void emptiedScaleAtOK()
    {
        auto r = run("[Print]\nScale=80\n");
        QCOMPARE(PrintScalePercent, 80);
        frmSettings->Edit1->clear();
        frmSettings->btnOKClick();
        // An emptied field is a case of its own: it is filled with 100, whereas other text that
        // cannot be converted is reported.
        QCOMPARE(frmSettings->Edit1->Text(), QString("100"));
        QCOMPARE(PrintScalePercent, 100);
    }

    void unconvertibleScaleAtOKLeavesTheDialogOpen()
    {
        auto r = run("[Settings]\nFontSize=16\n");
        frmSettings->show();
        // setText goes round the key filter, which would have refused the x.
        frmSettings->Edit1->setText("12x"); // as pasted
        frmSettings->ColorBoxMain->setSelected(plat::clTeal);
        frmSettings->TranspBar->setPosition(9);
        frmSettings->chkAudio->setChecked(false);
        // The button itself is clicked, so the step that closes the dialog is tested as well as
        // the handler.
        frmSettings->btnOK->click();
        // The conversion fails partway through OK. What OK applied before it stays applied, what
        // comes after is skipped, and the dialog does not close; the checks below mark where that
        // point lies.
        QCOMPARE(r->dialogs->errors, QStringList{"'12x' is not a valid integer value"});
        QVERIFY(frmSettings->isVisible());
        // The font, colours and translucency took effect ...
        QCOMPARE(pointSize(frmMain->LabelComent), 12);
        QCOMPARE(pointSize(frmComments->LabelComments), 16);
        QCOMPARE(frmMain->BordShape->Color(), plat::clTeal);
        // Position 9 gives blend value 10.
        QCOMPARE(frmComments->AlphaBlendValue(), 10);
        // ... the rest did not.
        QCOMPARE(PrintScalePercent, 100);
        // The audio box was unticked, yet the buttons are still there, because they are handled
        // after the scale.
        QVERIFY(!frmMain->pnButtons->isHidden());
    }

    void escAndEnterApplyLikeOK_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void escAndEnterApplyLikeOK()
    {
        QFETCH(int, key);
        auto r = run();
        frmSettings->ColorBoxPrev->setSelected(plat::clYellow);
        int result = -1;
        // ShowModal blocks, so the key must be sent from a timer that fires in the dialog's own
        // event loop.
        QTimer::singleShot(0, [&] {
            frmSettings->edDelay->setFocus();
            QTest::keyClick(frmSettings->edDelay, Qt::Key(key));
        });
        QTimer::singleShot(5000, [&] { frmSettings->Close(); }); // safety net
        result = frmSettings->ShowModal();
        // Esc gives the same result as Enter: this dialog has no way to cancel, and its colours
        // take effect either way.
        QCOMPARE(result, int(plat::mrOk));
        QVERIFY(!frmSettings->isVisible());
        QCOMPARE(frmMain->Panel1->Color(), plat::clYellow);
        // The key went to the delay field, which had the focus, and must not change its text.
        QCOMPARE(frmSettings->edDelay->Text(), QString("5"));
    }

    void settingsCommandShowsThePreviewAndEscApplies()
    {
        auto r = run();
        // With no comment in the main window the preview needs a text of its own, which is checked
        // below.
        frmMain->LabelComent->setCaption(QString());
        QString preview;
        QTimer::singleShot(0, [&] {
            // Copied while the dialog is open, because the checks run after the blocking call has
            // returned.
            preview = frmSettings->lblCurFont->Caption();
            frmSettings->ColorBoxMain->setSelected(plat::clOlive);
            // Esc goes to a colour box, so it must reach the dialog even when a combo box has the
            // focus.
            QTest::keyClick(frmSettings->ColorBoxMain, Qt::Key_Escape);
        });
        QTimer::singleShot(5000, [&] { frmSettings->Close(); }); // safety net
        frmMain->mnuSettingsClick();
        QCOMPARE(preview, QString("Font Preview"));
        QCOMPARE(frmMain->BordShape->Color(), plat::clOlive);
        QVERIFY(!frmSettings->isVisible());
    }

    void tabsShowTheirPage()
    {
        auto r = run();
        // isHidden is used because the dialog is not on screen: isVisible would be false for every
        // panel.
        QVERIFY(!frmSettings->Panel1->isHidden());
        QVERIFY(frmSettings->Panel2->isHidden() && frmSettings->Panel3->isHidden());
        // Called in Qt's terms, this runs the change handler that turns the page; setTabIndex
        // would stay silent.
        frmSettings->TabControl1->setCurrentIndex(2);
        QVERIFY(frmSettings->Panel1->isHidden() && frmSettings->Panel2->isHidden());
        QVERIFY(!frmSettings->Panel3->isHidden());
        frmSettings->TabControl1->setCurrentIndex(1);
        QVERIFY(!frmSettings->Panel2->isHidden() && frmSettings->Panel3->isHidden());
    }

    void unwritableSettingsFileAtExit()
    {
        const QString inMissingFolder = m_dir.filePath("gone/lumerama.ini");
        {
            auto r = std::make_unique<SettingsRun>(inMissingFolder);
            auto* dialogs = r->dialogs;
            r->finish();
            // The failure comes up as a message during shutdown, and no exception leaves finish().
            QCOMPARE(dialogs->errors, QStringList{"Unable to write to " + inMissingFolder});
        }
        // The failed write must not have created the folder.
        QVERIFY(!QDir(m_dir.filePath("gone")).exists());

        // A folder in the file's place stays as it was.
        QVERIFY(QDir(m_dir.path()).mkpath("lumerama.ini/inner"));
        // No content is passed, so run() does not try to write a file over the folder. It cannot
        // be read as a file, hence the default delay of 5.
        auto r = run();
        QCOMPARE(frmSettings->edDelay->Text(), QString("5"));
        auto* dialogs = r->dialogs;
        r->finish();
        QCOMPARE(dialogs->errors, QStringList{"Unable to write to " + m_ini});
        QVERIFY(QDir(m_ini + "/inner").exists());
        // Removed here because QFile::remove in init() cannot delete a folder, and the tests after
        // this one need the path.
        QDir(m_ini).removeRecursively();
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("edDelay") << "edDelay";
        QTest::newRow("Edit1") << "Edit1";
    }
    void keyFilter()
    {
        QFETCH(QString, field);
        auto r = run();
        auto* edit = frmSettings->findChild<plat::TEdit*>(field);
        QVERIFY(edit);
        edit->clear();
        // The clipboard holds digits, which the filter would accept if typed, so a paste that got
        // through would show as 77.
        QGuiApplication::clipboard()->setText("77");
        QTest::keyClick(edit, Qt::Key_1, Qt::KeypadModifier);
        QTest::keyClick(edit, Qt::Key_Down, Qt::KeypadModifier | Qt::ShiftModifier); // Shift+keypad 2
        QTest::keyClick(edit, '@', Qt::ShiftModifier);                             // Shift+2
        QTest::keyClick(edit, Qt::Key_A);
        QTest::keyClick(edit, Qt::Key_Space);
        QTest::keyClick(edit, Qt::Key_Minus);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_3, Qt::KeypadModifier);
        // Of the eight keys, the plain keypad 1 and 3 get through. Letters, blank, minus, shifted
        // keys and Ctrl+V leave no trace.
        QCOMPARE(edit->Text(), QString("13"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->Text(), QString("1"));
        QTest::keyClick(edit, Qt::Key_Home);
        // The event carries the character 0x7F, which is no digit, yet Delete has to work. After
        // Home it removes the remaining 1.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Delete, QString(QChar(0x7F)), Qt::NoModifier);
        QCOMPARE(edit->Text(), QString());
        // The event's text is the digit 5, but Ctrl is held, so the filter must look at the
        // modifiers as well as the character.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_5, QString("5"), Qt::ControlModifier);
        QCOMPARE(edit->Text(), QString());
        QTest::keyClicks(edit, "9");
        edit->paste(); // the context menu's Paste is not filtered
        // 9 was typed and 77 pasted. This holds for the delay field too, whose limit of two
        // characters applies to typing.
        QCOMPARE(edit->Text(), QString("977"));
    }

    void delayTypingLimitedToTwoCharacters()
    {
        auto r = run();
        frmSettings->edDelay->clear();
        QTest::keyClicks(frmSettings->edDelay, "123");
        QCOMPARE(frmSettings->edDelay->Text(), QString("12"));
        // With everything selected, the typed 4 replaces the text. The limit must count what
        // remains after that; otherwise a full field would refuse the key.
        frmSettings->edDelay->selectAll();
        QTest::keyClick(frmSettings->edDelay, Qt::Key_4);
        QCOMPARE(frmSettings->edDelay->Text(), QString("4"));
        QTest::keyClicks(frmSettings->Edit1, "2345");
        // The scale field has no such limit: the four digits are added to the 100 it starts with.
        QCOMPARE(frmSettings->Edit1->Text(), QString("1002345"));
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
