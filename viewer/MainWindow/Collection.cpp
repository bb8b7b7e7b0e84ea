// Opening a collection: the Open command, dropped files.
#include "viewer/MainWindow.h"

#include "platform/controls/FileDialogs.h"
#include "platform/controls/Hint.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ValueListEditor.h"
#include "platform/system/Application.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"
#include "viewer/CollectionEditor.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

// Collection

namespace {

// Splits one line into its path and comment fields, each ending in its "^". A field
// that the line ends before its "^" gets one, so every user can cut the last character.
void readLine(QByteArrayView line, QString& path, QString& comment)
{
    const qsizetype first = line.indexOf('^');
    if (first < 0) {
        path = plat::decodeText(line) + QLatin1Char('^');
        comment = QStringLiteral("^");
        return;
    }
    path = plat::decodeText(line.first(first + 1));
    const QByteArrayView rest = line.sliced(first + 1);
    const qsizetype second = rest.indexOf('^');
    comment = second < 0 ? plat::decodeText(rest) + QLatin1Char('^') : plat::decodeText(rest.first(second + 1));
}

} // namespace

void TfrmMain::setCollectionCommands(bool enabled)
{
    for (plat::TMenuItem* i : {mnuImage, mnuImgView, mnuSlideShow, mnuRotateRight, mnuRotateLeft,
                               mnuComments, mnuZoomIn, mnuZoomOut, mnuOriginalSize, mnuLayer,
                               mnuPrint, mnuExt, mnuEdit, mnuAdd, mnuComment, mnuRec, mnuSaveImg,
                               mnuZoomIn1, mnuZoomOut1, mnuOriginalSize1, mnuLayer1, RotateLeft2,
                               RotateRight1, mnuEffects1, mnuImgView1, AddDeleteimage1})
        i->setEnabled(enabled);
    for (plat::TToolButton* b : {btnEffect, btnAdd, btnImgView, btnSlideShow, btnRight, btnLeft,
                                 btnLayer, btnPrint})
        b->setEnabled(enabled);
    btnRec->setEnabled(enabled);
}

// The window without an entry: nothing shown, nothing that needs an entry enabled.
void TfrmMain::showNoEntry(bool keepTitle)
{
    FileList = QStringList{QString()};
    CommentList = QStringList{QString()};
    ImageCount = 0;
    TopIndex = 0;
    for (int k = 1; k <= SlotCount; ++k) {
        Img[size_t(k)]->picture().clear();
        plat::setHint(Img[size_t(k)], QString());
        Img[size_t(k)]->setEnabled(false);
    }
    selectSlot(1);
    ShapeCur->hide();
    ShapeCur1->hide();
    BtnUp->setEnabled(false);
    BtnDown->setEnabled(false);
    Image1->picture().clear();
    AsIs1Click();
    LabelComent->setCaption(QString());
    setCommentWindowText(QString());
    StatusBar->setPanelText(1, QString());
    StatusBar->setPanelText(2, QString());
    for (QWidget* w : {static_cast<QWidget*>(btnPlay), static_cast<QWidget*>(btnRecDel)})
        w->setEnabled(false);
    mnuPlay->setEnabled(false);
    mnurecdel->setEnabled(false);
    setCollectionCommands(false);
    butUndo->setEnabled(false);
    mnuUndo->setEnabled(false);
    mnuUndo1->setEnabled(false);
    ZoomStepX = 0;
    ZoomStepY = 0;
    setCaption(keepTitle ? MsgTitle + QStringLiteral(" - ") + CollectionFile : MsgTitle);
}

void TfrmMain::mnuOpenClick()
{
    // Back to the top of the strip.
    ZoomStepX = 0;
    ZoomStepY = 0;
    TopIndex = 0;
    selectSlot(1);
    BtnUp->setEnabled(false);
    BtnDown->setEnabled(false);
    if (frmNewCollection)
        frmNewCollection->ValueListEditor1->Clear();
    // The collection to read: asked for, unless it is given already.
    if (!OpenDropped && !SkipOpenDialog) {
        if (OpenDialog1->Execute(this))
            CollectionFile = OpenDialog1->FileName;
    }
    OpenDropped = false;
    SkipOpenDialog = false;
    if (CollectionFile.isEmpty())
        return;
    // The whole file is read at once; it is closed before the lines are looked at.
    QByteArray text;
    try {
        text = plat::readFile(CollectionFile);
    } catch (...) {
        // The strip is at its top already; it must not go on showing the old entries.
        if (ImageCount > 0)
            showNoEntry(false);
        throw;
    }
    FileList = QStringList{QString()};
    CommentList = QStringList{QString()};
    ImageCount = 0;
    for (int k = 1; k <= SlotCount; ++k) {
        Img[size_t(k)]->picture().clear();
        plat::setHint(Img[size_t(k)], QString());
        Img[size_t(k)]->setEnabled(false);
    }
    // Line by line; Ctrl+Z ends the file. A UTF-8 byte-order mark that an editor put
    // before the first line belongs to no path.
    const qsizetype end = text.indexOf('\x1a') >= 0 ? text.indexOf('\x1a') : text.size();
    const QByteArrayView all(text.constData(), end);
    // A picture of the first entries that cannot be loaded leaves its slot empty; the rest
    // of the file is still read, and the errors are reported once the collection is in place.
    plat::ErrorList failures;
    // The entries' rows for the editor's list, appended once the file is read.
    QStringList rowKeys, rowValues;
    const auto appendRows = [&] {
        if (frmNewCollection)
            frmNewCollection->ValueListEditor1->AppendRows(rowKeys, rowValues);
    };
    try {
        qsizetype pos = all.startsWith("\xef\xbb\xbf") ? 3 : 0;
        // A stretch of lines at a time: their fields, then whether their pictures exist.
        // The first stretch is short, so that the first pictures are loaded (and decoded
        // meanwhile) before the rest is read.
        qsizetype stretch = 64;
        while (pos < all.size()) {
            QStringList pathFields, commentFields, pictures;
            while (pos < all.size() && pictures.size() < stretch) {
                const qsizetype lf = all.indexOf('\n', pos);
                const qsizetype lineEnd = lf < 0 ? all.size() : lf;
                qsizetype contentEnd = lineEnd;
                if (lf >= 0 && contentEnd > pos && all[contentEnd - 1] == '\r')
                    --contentEnd;
                readLine(all.sliced(pos, contentEnd - pos), pathFields.emplace_back(), commentFields.emplace_back());
                pictures << pathFields.back().chopped(1);
                pos = lineEnd + 1;
            }
            stretch = all.size();
            const std::vector<bool> exists = plat::filesExist(pictures);
            for (qsizetype line = 0; line < pictures.size(); ++line) {
                // The line's fields go to the next free index.
                const int index = ImageCount + 1;
                while (FileList.size() <= index) {
                    FileList.append(QString());
                    CommentList.append(QString());
                }
                FileList[index] = std::move(pathFields[line]);
                CommentList[index] = std::move(commentFields[line]);
                // An entry whose picture is missing is skipped.
                if (!exists[size_t(line)])
                    continue;
                // The first entries fill the slots.
                if (index <= SlotCount) {
                    // The strip is at its top: slot k holds entry k.
                    enterSlot(index, failures);
                    // Entry 1 goes to the main view, whose decoding then runs while the rest is read.
                    if (index == 1) {
                        Image1->picture() = Img[1]->picture();
                        AsIs1Click();
                        Image1->prepareDrawing();
                    }
                }
                ImageCount = index;
                rowKeys << pictures[line];
                rowValues << EntryComment(index);
            }
        }
    } catch (...) {
        // The model is another one now: the kept picture no longer belongs to it.
        butUndo->setEnabled(false);
        mnuUndo->setEnabled(false);
        mnuUndo1->setEnabled(false);
        appendRows();
        showAudioState(1);
        if (ImageCount == 0)
            showNoEntry(false);
        else
            showFirstEntry();
        throw;
    }
    appendRows();
    // The audio state of entry 1 (of the last line read while no entry was taken in).
    showAudioState(1);
    if (ImageCount == 0) {
        showNoEntry(true);
        failures.raise();
        return;
    }
    showFirstEntry();
    // The collection is in place.
    ShapeCur->show();
    ShapeCur1->show();
    setCollectionCommands(true);
    butUndo->setEnabled(false);
    mnuUndo->setEnabled(false);
    mnuUndo1->setEnabled(false);
    setZoomSteps();
    failures.raise();
}

// The window at entry 1 once the collection is read: its comment and picture, the step
// down, the title, its path and number, and the As Is mode.
void TfrmMain::showFirstEntry()
{
    LabelComent->setCaption(plat::hint(Img[1]));
    Image1->picture() = Img[1]->picture();
    if (ImageCount >= 2)
        BtnDown->setEnabled(true);
    setCaption(MsgTitle + QStringLiteral(" - ") + CollectionFile);
    showEntryNumber(1);
    AsIs1Click();
    Image1->prepareDrawing();
}

bool TfrmMain::WMDropFiles(const QStringList& files)
{
    if (files.isEmpty())
        return false;
    const QString name = files.first();
    if (name.isEmpty() || plat::lowerExt(name) != QLatin1String(".glr"))
        return false;
    CollectionFile = name;
    OpenDropped = true;
    mnuOpenClick();
    return true;
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) {
            files << QString();
            continue;
        }
        // The path's bytes as they came, not as UTF-8 would read them.
        files << plat::decodeName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    }
    event->acceptProposedAction();
    plat::guard([this, files] { WMDropFiles(files); });
}

// ---------------------------------------------------------------------------------------
// Collection editor commands

void TfrmMain::bindEditorCommands()
{
    mnuNew->OnClick = [this] { mnuNewClick(); };
    mnuAdd->OnClick = [this] { mnuAddClick(); };
    AddDeleteimage1->OnClick = [this] { AddDeleteimage1Click(); };
}

void TfrmMain::mnuNewClick()
{
    // The open collection is not written back: the list may hold rows never confirmed.
    frmNewCollection->setCaption(MsgNewCollection);
    NewCollectionMode = true;
    frmNewCollection->ImgPreview->picture().clear();
    frmNewCollection->ValueListEditor1->Clear();
    frmNewCollection->ShowModal();
}

void TfrmMain::mnuAddClick()
{
    plat::TValueListEditor* list = frmNewCollection->ValueListEditor1;
    list->Clear();
    frmNewCollection->setCaption(MsgAddDelete);
    for (int i = 1; i <= ImageCount; ++i)
        list->InsertRow(EntryPath(i), EntryComment(i), true);
    NewCollectionMode = false;
    if (!list->Keys(1).isEmpty()) {
        frmNewCollection->btnDel->setEnabled(true);
        frmNewCollection->previewRow(1);
        // Read again, so the list holds the collection as its file holds it now, and the
        // window is back at the first entry.
        SkipOpenDialog = true;
        mnuOpenClick();
    }
    frmNewCollection->ShowModal();
}

void TfrmMain::AddDeleteimage1Click() { mnuAddClick(); }
