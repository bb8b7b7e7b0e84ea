// The settings dialog TfrmSettings: the live settings store, the settings file and the language files.
#pragma once
#include "platform/controls/Panel.h"
#include "platform/graphics/Font.h"
#include "platform/system/Form.h"
#include "platform/system/IniFile.h"

#include <QString>

namespace plat {
class TCheckBox;
class TColorBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TImageList;
class TLabel;
class TOpenDialog;
class TSpeedButton;
class TTabControl;
class TTrackBar;
}

// A panel with a lowered inner bevel that shows its caption centred in its own font.
class TPreviewPanel : public plat::TPanel {
    Q_OBJECT
public:
    using plat::TPanel::TPanel;
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

// The settings dialog; also the loader of the settings file at start-up, the writer at
// the end of the run, and the store the other forms read the settings from.
class TfrmSettings : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget* parent = nullptr);

    plat::TTabControl* TabControl1 = nullptr;
    plat::TPanel* Panel1 = nullptr;
    plat::TPanel* Panel2 = nullptr;
    plat::TPanel* Panel3 = nullptr;
    plat::TSpeedButton* btnOK = nullptr;

    // Page "Main"
    plat::TGroupBox* GroupBox1 = nullptr;
    plat::TSpeedButton* SpeedButton2 = nullptr;
    TPreviewPanel* lblCurFont = nullptr;
    plat::TLabel* Label4 = nullptr;
    plat::TTrackBar* TranspBar = nullptr;
    plat::TCheckBox* chkAutoCom = nullptr;
    plat::TCheckBox* chkAudio = nullptr;
    plat::TGroupBox* GroupBox2 = nullptr;
    plat::TLabel* Label2 = nullptr;
    plat::TColorBox* ColorBoxPrev = nullptr;
    plat::TLabel* Label3 = nullptr;
    plat::TColorBox* ColorBoxMain = nullptr;
    plat::TGroupBox* GroupBox5 = nullptr;
    plat::TLabel* Label5 = nullptr;
    plat::TComboBox* ComboLng = nullptr;
    plat::TLabel* Label8 = nullptr;
    plat::TEdit* ExterText = nullptr;
    plat::TSpeedButton* SpeedButton1 = nullptr;
    plat::TCheckBox* chkSaveImg = nullptr;

    // Page "Slide Show"
    plat::TGroupBox* GroupBox3 = nullptr;
    plat::TLabel* Label1 = nullptr;
    plat::TEdit* edDelay = nullptr;
    plat::TCheckBox* chkAuto = nullptr;
    plat::TCheckBox* chkBckgr = nullptr;
    plat::TEdit* wavName = nullptr;
    plat::TSpeedButton* btnBrowse = nullptr;

    // Page "Print"
    plat::TGroupBox* GroupBox4 = nullptr;
    plat::TLabel* Label6 = nullptr;
    plat::TEdit* Edit1 = nullptr;
    plat::TLabel* Label7 = nullptr;
    plat::TCheckBox* chkFrames = nullptr;

    // Non-visual parts
    plat::TFontDialog FontDialog;
    plat::TOpenDialog* OpenDialog = nullptr;
    plat::TOpenDialog* OpenLng = nullptr;
    plat::TOpenDialog* OpenExt = nullptr;
    plat::TImageList* ImageList1 = nullptr;

    void FormCreate() override;
    void FormDestroy() override;
    void btnOKClick();
    // key: the virtual-key code.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void TabControl1Change();
    void SpeedButton2Click();
    void chkBckgrClick();
    void btnBrowseClick();
    void SpeedButton1Click();
    void ComboLngChange();
    void edDelayKeyPress(QChar& key);
    void Edit1KeyPress(QChar& key);

protected:
    // Closed by the window manager's close button: leaving the dialog applies the
    // choices, as OK does.
    void closeEvent(QCloseEvent* event) override;

private:
    void createLayout();
    bool m_leaving = false; // OK is closing the dialog
    // The translation of the forms and the message texts by the language file
    // LanguageFile, unless it is "English" (start-up only; the frame dialog translates
    // itself).
    void TranslateForms();
};

extern TfrmSettings* frmSettings;

// The texts of a language file: its "Translation" section, read once when the object is
// made; each key read with its default. A file that is not valid UTF-8 is read as
// Windows-1252. A name without a folder is taken from the program's folder.
class TLanguageFile {
public:
    explicit TLanguageFile(const QString& fileName);
    QString Text(int key, const QString& def) const;
    // The default as UTF-8 text.
    QString Text(int key, const char* def) const { return Text(key, QString::fromUtf8(def)); }

private:
    QHash<QString, QString> m_texts;
    bool m_windows1252 = false;
};

// Print scale in percent, from Edit1 at start and at every OK.
extern int PrintScalePercent;
// "English" or the path of a language file.
extern QString LanguageFile;
// The language choice of the built-in texts, "English".
extern const QString English;

// The settings file: beside the program, its name without extension plus ".ini".
QString SettingsFileName();
// Puts the settings file elsewhere (tests); an empty path goes back beside the program.
void setSettingsFileName(const QString& path);

void resetSettingsDialog();
