// The help page beside the program: every menu command, every shortcut and every key of
// the settings file is explained in it, read from the running program's own menus and file.
#include "settings/SettingsRun.h"

#include "platform/controls/Menus.h"
#include "platform/system/Files.h"
#include "viewer/MainWindow.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

QString pageHtml() { return QString::fromUtf8(plat::readFile(QStringLiteral(HELP_PAGE))); }

// The page's text as a browser shows it: tags gone, entities decoded, blanks collapsed.
QString pageText()
{
    QTextDocument doc;
    doc.setHtml(pageHtml());
    return doc.toPlainText().simplified();
}

// True when the text holds the phrase as a whole: not as part of a longer word or key
// ("F1" is not found in "F11" or "Ctrl+F1", "View" not in "Preview").
bool holdsPhrase(const QString& text, const QString& phrase)
{
    const QRegularExpression whole(QStringLiteral("(?<![\\w+])") + QRegularExpression::escape(phrase)
                                   + QStringLiteral("(?![\\w+])"));
    return whole.match(text).hasMatch();
}

// The maker's name: what stands before the program's name in the title text.
QString makerName()
{
    const int at = MsgTitle.indexOf(QStringLiteral("Lumerama"));
    return at > 0 ? MsgTitle.left(at).trimmed() : QString();
}

// The caption as the help names it: without the access-key "&", the "..." and the
// blanks at its ends, and without the maker's name in front.
QString helpCaption(const plat::TMenuItem* item, const QString& maker)
{
    QString caption = item->Caption();
    caption.remove(QLatin1Char('&'));
    caption.remove(QStringLiteral("..."));
    caption = caption.trimmed();
    if (!maker.isEmpty() && caption.startsWith(maker + QLatin1Char(' ')))
        caption = caption.mid(maker.size() + 1);
    return caption;
}

// What the help must name of one menu item.
struct MenuEntry {
    QString name;     // the item's object name, for the failure message
    QString caption;  // as helpCaption gives it
    QString shortCut; // as the menu shows it beside the item, or empty
};

// Every command and submenu under the menu, depth first; separators left out.
void collectItems(const plat::TMenuItem* menu, const QString& maker, QList<MenuEntry>& out)
{
    for (const plat::TMenuItem* item : menu->items()) {
        if (item->kind() == plat::TMenuItem::Separator)
            continue;
        const QString shortCut = item->ShortCut() == QKeyCombination()
            ? QString()
            : QKeySequence(item->ShortCut()).toString(QKeySequence::NativeText);
        out << MenuEntry{item->objectName(), helpCaption(item, maker), shortCut};
        collectItems(item, maker, out);
    }
}

QString describe(const MenuEntry& entry, const QString& what)
{
    return QStringLiteral("%1: \"%2\"").arg(entry.name, what);
}

// The section headers and key names of an INI file, in their order.
QStringList iniNames(const QString& path)
{
    QStringList names;
    const QString file = QString::fromUtf8(plat::readFile(path));
    const QRegularExpression line(QStringLiteral("^\\s*(\\[[^\\]]+\\]|[^=;\\s][^=]*?)\\s*(=|$)"),
                                  QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(file); m.hasNext();) {
        const QString name = m.next().captured(1);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_maker;
    QList<MenuEntry> m_items;
    QStringList m_settingsNames;

private slots:
    // One run of the program: its menus as they are once the main window is shown, and
    // the settings file it writes when it ends.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString ini = m_dir.filePath(QStringLiteral("lumerama.ini"));
        SettingsRun run(ini);
        frmMain->show();
        QCoreApplication::processEvents();
        m_maker = makerName();
        collectItems(frmMain->MainMenu1->Items(), m_maker, m_items);
        // Every pop-up menu of the main window: the view's right-click menu and the
        // drop-down of the View button.
        const QList<plat::TPopupMenu*> popups = frmMain->findChildren<plat::TPopupMenu*>();
        QVERIFY(popups.contains(frmMain->PopupMenu1));
        QVERIFY(popups.contains(frmMain->ImgStyle));
        for (const plat::TPopupMenu* popup : popups)
            collectItems(popup->Items(), m_maker, m_items);
        run.finish();
        m_settingsNames = iniNames(ini);
        QVERIFY(m_settingsNames.contains(QStringLiteral("[SlideShow]")));
        QVERIFY(m_settingsNames.contains(QStringLiteral("SaveFrame")));
    }

    // Each menu item, of the main menu and of every pop-up menu, is named in the page.
    void everyMenuCommandIsExplained()
    {
        const QString text = pageText();
        QStringList missing;
        for (const MenuEntry& item : m_items)
            if (!item.caption.isEmpty() && !holdsPhrase(text, item.caption))
                missing << describe(item, item.caption);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the help page:\n")
                                               + missing.join(QLatin1Char('\n'))));
    }

    // Each shortcut, as the menu shows it beside its item, is listed in the page.
    void everyShortcutIsListed()
    {
        const QString text = pageText();
        QStringList missing;
        int shortcuts = 0;
        for (const MenuEntry& item : m_items) {
            if (item.shortCut.isEmpty())
                continue;
            ++shortcuts;
            if (!holdsPhrase(text, item.shortCut))
                missing << describe(item, item.shortCut);
        }
        QVERIFY(shortcuts > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the help page:\n")
                                               + missing.join(QLatin1Char('\n'))));
    }

    // Each section and key that the program writes into its settings file is named in
    // the page as the file shows it: "[Section]" and the key's name in code type.
    void everySettingsKeyIsExplained()
    {
        QSet<QString> code;
        const QRegularExpression codeText(QStringLiteral("<code>([^<]*)</code>"));
        for (auto m = codeText.globalMatch(pageHtml()); m.hasNext();)
            code.insert(m.next().captured(1).trimmed());
        QStringList missing;
        for (const QString& name : m_settingsNames)
            if (!code.contains(name))
                missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("settings not in the help page:\n")
                                               + missing.join(QLatin1Char('\n'))));
    }

    // The page stands alone: no scripts, and the maker's name is left out.
    void pageStandsAlone()
    {
        const QString html = pageHtml();
        QVERIFY(!html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        QVERIFY(!m_maker.isEmpty());
        QVERIFY2(!html.contains(m_maker), "the page names the maker");
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
