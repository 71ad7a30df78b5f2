/*
 * Builds and fills a dialog that shows a po catalogue's header fields and entry counts. Execute
 * loads the file, shows the dialog modally and returns whether the catalogue was incomplete.
 * loadFile clears every field first, so a failed load leaves only the file name on show.
 * LoadFromIni and SaveToIni keep the window's position and size in one ini section; saving happens
 * only after LoadFromIni has given both file and section. When a finding counter is set, it fills
 * an extra "Check:" row from the file path.
 */
#include "stats/PoStatDlg.h"

#include "catalog/PoEntryList.h"
#include "frame/MessageDialogs.h"
#include "frame/Mnemonics.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "stats/PoStatistics.h"
#include "uitranslate/UiText.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lexmint {

namespace {

// Returns the same pointer, so a widget can be created and named in one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Values are selectable so the user can copy them.
QLabel *valueField(QWidget *parent, const char *name)
{
    auto *label = named(new QLabel(parent), name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// "T (P%)"; a catalogue without counted entries has no percentage to show.
QString countWithPercent(int count, int total)
{
    // With no entries only the count is shown, for example "0". Otherwise the result reads like "3
    // (75%)", taking the percentage from RoundedPercent.
    if (total <= 0)
        return QString::number(count);
    return fmt(u"%d (%d%%)", {count, RoundedPercent(count, total)});
}

} // namespace

TPoStatDialog::TPoStatDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PoStatDialog"));
    setWindowTitle(_("Show statistics of po file"));
    setSizeGripEnabled(true);

    laFileName = named(new QLabel(this), "laFileName");
    QFont bold = laFileName->font();
    bold.setBold(true);
    laFileName->setFont(bold);
    // Navy on the window's own background, as the name of the file stands out there.
    QPalette navy = laFileName->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    laFileName->setPalette(navy);
    laFileName->setWordWrap(true);
    laFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *laHeader = new QLabel(_("Header:"), this);
    lvHeader = named(new QTreeWidget(this), "lvHeader");
    laHeader->setBuddy(lvHeader);
    lvHeader->setColumnCount(2);
    lvHeader->setHeaderLabels({_("ID"), _("Value")});
    lvHeader->setRootIsDecorated(false);
    lvHeader->setUniformRowHeights(true);
    lvHeader->setAllColumnsShowFocus(true);
    lvHeader->header()->setStretchLastSection(true);
    // The first column's width is scaled to the screen's density.
    lvHeader->header()->resizeSection(0, scaledPixels(180, this));

    gbStatistics = named(new QGroupBox(_("Statistics"), this), "gbStatistics");
    laEntries = valueField(gbStatistics, "laEntries");
    laTranslated = valueField(gbStatistics, "laTranslated");
    laNotTranslated = valueField(gbStatistics, "laNotTranslated");
    laFuzzy = valueField(gbStatistics, "laFuzzy");
    laChars = valueField(gbStatistics, "laChars");
    laPartly = valueField(gbStatistics, "laPartly");
    // Stays hidden until showStatistics finds partly translated plural entries.
    laPartly->hide();
    laFindings = valueField(gbStatistics, "laFindings");
    auto *form = new QFormLayout(gbStatistics);
    form->addRow(_("Number of entries:"), laEntries);
    form->addRow(_("Translated:"), laTranslated);
    form->addRow(_("Not translated:"), laNotTranslated);
    form->addRow(_("Needs revision:"), laFuzzy);
    form->addRow(_("Number of characters:"), laChars);
    form->addRow(laPartly);
    m_findingsLabel = new QLabel(_("Check:"), gbStatistics);
    form->addRow(m_findingsLabel, laFindings);
    // The findings row stays hidden until loadFile knows whether a counter is set.
    m_findingsLabel->hide();
    laFindings->hide();

    buttons = named(new QDialogButtonBox(QDialogButtonBox::Close, this), "buttons");
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btClose"));
    close->setText(_("Close"));
    close->setDefault(true);
    // The Close button reports as rejected, so it closes through reject. Execute ignores what exec
    // returns.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(laFileName);
    layout->addWidget(laHeader);
    layout->addWidget(lvHeader, 1);
    layout->addWidget(gbStatistics);
    layout->addWidget(buttons);

    resize(scaledPixels(540, this), scaledPixels(480, this));
    // Starts with empty fields and with InComplete and m_loaded false.
    clearFields();
    AssignMnemonics(this);
}

TPoStatDialog::~TPoStatDialog() = default;

void TPoStatDialog::LoadFromIni(const QString &iniName, const QString &section)
{
    FIniName = iniName;
    FIniSection = section;
    const IniFile ini(iniName);
    const auto value = [&](const char *key, int designed) {
        return ini.readInteger(section, QLatin1String(key), designed);
    };
    // The window moves only when Top or Left is stored. A missing one keeps the current
    // coordinate, so with only Left=100 stored the call is move(100, y()).
    const bool placed = ini.hasKey(section, QStringLiteral("Top")) || ini.hasKey(section, QStringLiteral("Left"));
    if (placed)
        move(value("Left", x()), value("Top", y()));
    const int w = value("Width", width());
    const int h = value("Height", height());
    // A stored size that is not positive is ignored, and the designed size stays.
    if (w > 0 && h > 0)
        resize(w, h);
}

void TPoStatDialog::SaveToIni() const
{
    // Without a file and section from LoadFromIni, nothing is written.
    if (FIniName.isEmpty() || FIniSection.isEmpty())
        return;
    IniFile ini(FIniName);
    ini.writeInteger(FIniSection, QStringLiteral("Top"), y());
    ini.writeInteger(FIniSection, QStringLiteral("Left"), x());
    ini.writeInteger(FIniSection, QStringLiteral("Width"), width());
    ini.writeInteger(FIniSection, QStringLiteral("Height"), height());
    ini.save();
}

void TPoStatDialog::clearFields()
{
    for (QLabel *field : {laEntries, laTranslated, laNotTranslated, laFuzzy, laChars, laPartly, laFindings})
        field->clear();
    laPartly->hide();
    lvHeader->clear();
    InComplete = false;
    m_loaded = false;
}

bool TPoStatDialog::loadFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    laFileName->setText(shown);
    // Whatever happens below, nothing of an earlier file stays on show.
    clearFields();
    // Dropping the old catalogue means a failed load leaves none from an earlier file.
    PoList.reset();

    // All error dialogs open at one point taken from the statistics box.
    const QPoint errorPos = BottomLeftPos(gbStatistics);
    // A missing path, or a folder, is reported before any parsing.
    if (!QFileInfo(path).isFile()) {
        ErrorDialog(errorPos, DialogMessage::fromPattern(_("File not found: %s"), {shown}));
        return false;
    }
    auto catalogue = std::make_unique<TPoEntryList>();
    try {
        // A nonzero result is shown as the line of the error.
        if (const int line = catalogue->LoadFromFile(path); line != 0) {
            ErrorDialog(errorPos, DialogMessage::fromPattern(_("Error in line %u of po file!"), {line}));
            return false;
        }
    } catch (const EDuplicateMsgId &e) {
        ErrorDialog(errorPos, DialogMessage(fmt(_("Error in line %u of po file!"), {e.lineNumber()}) + QLatin1Char('\n')
                                            + e.message()));
        return false;
    } catch (const Exception &e) {
        ErrorDialog(errorPos, DialogMessage(_("Error reading po file!") + QLatin1Char('\n') + e.message()));
        return false;
    }
    // The catalogue is kept only after a successful load.
    PoList = std::move(catalogue);
    const PoStatistics s = PoStatistics::of(*PoList);
    showStatistics(s);
    for (const auto &[name, value] : HeaderRows(*PoList)) {
        auto *row = new QTreeWidgetItem({name, value});
        // A long value is cut at the column's edge; the whole of it stays at hand.
        row->setToolTip(1, value);
        lvHeader->addTopLevelItem(row);
    }
    // The counter gets the file's path, and its text fills the findings row.
    if (m_findingCounter)
        laFindings->setText(m_findingCounter(path));
    m_findingsLabel->setVisible(bool(m_findingCounter));
    laFindings->setVisible(bool(m_findingCounter));
    // This is what Execute returns.
    InComplete = s.InComplete;
    m_loaded = true;
    return true;
}

void TPoStatDialog::showStatistics(const PoStatistics &s)
{
    laEntries->setText(QString::number(s.Entries));
    // Both percentages are taken of all entries.
    laTranslated->setText(countWithPercent(s.Translated, s.Entries));
    laNotTranslated->setText(countWithPercent(s.NotTranslated, s.Entries));
    laFuzzy->setText(QString::number(s.Fuzzy));
    laChars->setText(_("Template = ") + QString::number(s.MsgIdChars) + QLatin1Char('\n') + _("Translation = ")
                     + QString::number(s.MsgStrChars));
    // Such an entry counts as translated, yet makes the translation incomplete.
    if (s.PartlyTranslated > 0) {
        laPartly->setText(fmt(_("%d plural entries have untranslated forms"), {s.PartlyTranslated}));
        laPartly->show();
    }
}

bool TPoStatDialog::Execute(const QString &path)
{
    // The result is ignored: after a failed load the dialog still opens with cleared fields.
    // Execute then returns false, since clearFields reset InComplete.
    loadFile(path);
    exec();
    return InComplete;
}

} // namespace lexmint
