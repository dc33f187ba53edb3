#include "widgets/fontchooser.h"

#include "runtime/fonts.h"
#include "widgets/accessiblerole.h"
#include "widgets/standardcolors.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

const QList<NamedColor> &standardTextColors()
{
    static const QList<NamedColor> colors = [] {
        QList<NamedColor> list;
        for (const StandardColor &c : standardColors)
            list.append({QString::fromUtf8(c.listName), QColor(c.rgb)});
        return list;
    }();
    return colors;
}

int pointsToPixels(double points)
{
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
}

QString pointsText(int pixels)
{
    const double points = pixels * 72.0 / 96.0;
    const double halves = points * 2.0;
    if (halves == std::floor(halves))
        return QString::number(points);
    return QString::number(std::lround(points));
}

std::optional<double> parseFontSize(const QString &text)
{
    QString normal = text.trimmed();
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double points = normal.toDouble(&ok);
    if (!ok || std::isnan(points))
        return std::nullopt;
    return std::clamp(points, minFontPoints, maxFontPoints);
}

namespace {

enum StyleRow
{
    Regular,
    Bold,
    Italic,
    BoldItalic
};

int pixelsOf(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return pointsToPixels(font.pointSizeF() > 0 ? font.pointSizeF() : 8.0);
}

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(24, 14);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

const QList<int> standardPointSizes = {8,  9,  10, 11, 12, 14, 16, 18,
                                       20, 22, 24, 26, 28, 36, 48, 72};

} // namespace

FontChooser::FontChooser(QWidget *parent)
    : QDialog(parent), m_font(Platform::designFont()),
      m_color(QApplication::palette().color(QPalette::WindowText))
{
    setWindowTitle(QStringLiteral("Шрифт"));

    m_faceList = new QListWidget(this);
    m_faceList->setObjectName(QStringLiteral("FaceList"));
    QStringList families = QFontDatabase::families();
    families.erase(std::remove_if(families.begin(), families.end(), QFontDatabase::isPrivateFamily),
                   families.end());
    m_faceList->addItems(families);
    m_faceList->setSortingEnabled(true);

    m_styleList = new QListWidget(this);
    m_styleList->setObjectName(QStringLiteral("StyleList"));
    m_styleList->addItems({QStringLiteral("Обычный"), QStringLiteral("Полужирный"),
                           QStringLiteral("Курсив"), QStringLiteral("Полужирный курсив")});

    m_sizeEdit = new QLineEdit(this);
    m_sizeEdit->setObjectName(QStringLiteral("SizeEdit"));
    m_sizeList = new QListWidget(this);
    m_sizeList->setObjectName(QStringLiteral("SizeList"));
    for (int points : standardPointSizes)
        m_sizeList->addItem(QString::number(points));

    m_strikeOut = new QCheckBox(QStringLiteral("Зачёркнутый"), this);
    m_strikeOut->setObjectName(QStringLiteral("StrikeOut"));
    m_underline = new QCheckBox(QStringLiteral("Подчёркнутый"), this);
    m_underline->setObjectName(QStringLiteral("Underline"));
    m_colorList = new QComboBox(this);
    m_colorList->setObjectName(QStringLiteral("ColorList"));
    for (const NamedColor &named : standardTextColors())
        m_colorList->addItem(swatch(named.color), named.name, named.color);

    m_sample = new QLabel(QStringLiteral("AaBbБбФф"), this);
    m_sample->setObjectName(QStringLiteral("Sample"));
    m_sample->setAlignment(Qt::AlignCenter);
    // A huge size must not blow the dialog up: the sample is clipped instead.
    m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_sample->setMinimumSize(180, 50);

    auto *okButton = new QPushButton(QStringLiteral("ОК"), this);
    okButton->setObjectName(QStringLiteral("OkButton"));
    okButton->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto *effects = new QGroupBox(QStringLiteral("Видоизменение"), this);
    auto *effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addWidget(m_underline);
    // A label's text goes in after its buddy: only a label with a buddy names
    // itself without the letter's ampersand, and Qt 6.8 tells screen readers
    // the name as soon as the text is set (Orca keeps it, and said "&Размер:").
    auto *colorLabel = new QLabel(effects);
    colorLabel->setBuddy(m_colorList);
    colorLabel->setText(QStringLiteral("&Цвет:"));
    effectsLayout->addWidget(colorLabel);
    effectsLayout->addWidget(m_colorList);

    auto *sampleBox = new QGroupBox(QStringLiteral("Образец"), this);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto *layout = new QGridLayout(this);
    // Each list and field is named by its label: the label's letter (Alt+letter)
    // goes to it, and a screen reader says the label's text before its items.
    // A list reads only its own accessible name, so it gets that as well.
    const struct
    {
        const char *label;
        QWidget *buddy;
        int column;
    } labelled[] = {
        {"&Шрифт:", m_faceList, 0}, {"&Начертание:", m_styleList, 1}, {"&Размер:", m_sizeEdit, 2}};
    for (const auto &l : labelled) {
        auto *label = new QLabel(this); // text after buddy, as above
        label->setBuddy(l.buddy);
        label->setText(QString::fromUtf8(l.label));
        layout->addWidget(label, 0, l.column);
    }
    // Entering a list, a screen reader hears its current item: Qt tells it
    // only when the current item changes.
    installAccessibleFactory();
    for (QListWidget *list : {m_faceList, m_styleList, m_sizeList})
        list->installEventFilter(this);
    m_faceList->setAccessibleName(QStringLiteral("Шрифт"));
    m_styleList->setAccessibleName(QStringLiteral("Начертание"));
    m_sizeEdit->setAccessibleName(QStringLiteral("Размер"));
    m_sizeList->setAccessibleName(QStringLiteral("Размер"));
    m_colorList->setAccessibleName(QStringLiteral("Цвет"));
    layout->addWidget(m_faceList, 1, 0, 2, 1);
    layout->addWidget(m_styleList, 1, 1, 2, 1);
    layout->addWidget(m_sizeEdit, 1, 2);
    layout->addWidget(m_sizeList, 2, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 3, 3, 1);
    layout->addWidget(effects, 3, 0);
    layout->addWidget(sampleBox, 3, 1, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 1);
    m_styleList->setMaximumHeight(120);
    m_sizeList->setMaximumHeight(96);
    m_faceList->setMaximumHeight(120);

    connect(okButton, &QPushButton::clicked, this, &FontChooser::accept);
    connect(cancelButton, &QPushButton::clicked, this, &FontChooser::reject);

    connect(m_faceList, &QListWidget::currentTextChanged, this, [this](const QString &family) {
        if (family.isEmpty())
            return;
        m_workingFont.setFamily(family);
        updateSample();
    });
    connect(m_styleList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        m_workingFont.setWeight(row == Bold || row == BoldItalic ? QFont::Bold : QFont::Normal);
        m_workingFont.setItalic(row == Italic || row == BoldItalic);
        updateSample();
    });
    connect(m_sizeList, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            return;
        const QSignalBlocker blocker(m_sizeEdit);
        m_sizeEdit->setText(text);
        m_sizeTyped = true;
        applySizeText(false);
    });
    connect(m_sizeEdit, &QLineEdit::textEdited, this, [this] {
        m_sizeTyped = true;
        applySizeText(false);
    });
    connect(m_sizeEdit, &QLineEdit::editingFinished, this, [this] { applySizeText(true); });
    connect(m_underline, &QCheckBox::toggled, this, [this](bool on) {
        m_workingFont.setUnderline(on);
        updateSample();
    });
    connect(m_strikeOut, &QCheckBox::toggled, this, [this](bool on) {
        m_workingFont.setStrikeOut(on);
        updateSample();
    });
    connect(m_colorList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        selectColorInPopup();
        m_workingColor = m_colorList->itemData(index).value<QColor>();
        updateSample();
    });

    m_workingFont = m_font;
    m_workingColor = m_color;
    loadControls();
}

bool FontChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        QPointer<QListWidget> list = qobject_cast<QListWidget *>(watched);
        QTimer::singleShot(0, this, [list] {
            if (!list || !list->hasFocus() || list->currentRow() < 0)
                return;
            QAccessibleEvent focus(list.data(), QAccessible::Focus);
            focus.setChild(list->currentRow());
            QAccessible::updateAccessibility(&focus);
        });
    }
    return QDialog::eventFilter(watched, event);
}

void FontChooser::setChosenFont(const QFont &font)
{
    m_font = font;
    // One representation throughout: pixels, the design's unit.
    m_font.setPixelSize(pixelsOf(font));
}

void FontChooser::setChosenColor(const QColor &color)
{
    m_color = color;
}

bool FontChooser::execute()
{
    m_workingFont = m_font;
    m_workingColor = m_color;
    loadControls();
    const bool accepted = exec() == QDialog::Accepted;
    if (accepted) {
        m_font = m_workingFont;
        m_color = m_workingColor;
    }
    return accepted;
}

void FontChooser::accept()
{
    // Enter in the size field accepts before the field has reported its text.
    applySizeText(true);
    QDialog::accept();
}

void FontChooser::loadControls()
{
    const QSignalBlocker faceBlocker(m_faceList);
    const QSignalBlocker styleBlocker(m_styleList);
    const QSignalBlocker sizeEditBlocker(m_sizeEdit);
    const QSignalBlocker sizeListBlocker(m_sizeList);
    const QSignalBlocker underlineBlocker(m_underline);
    const QSignalBlocker strikeOutBlocker(m_strikeOut);
    const QSignalBlocker colorBlocker(m_colorList);

    selectFace(m_workingFont.family());

    const bool bold = m_workingFont.weight() >= QFont::DemiBold;
    const bool italic = m_workingFont.italic();
    m_styleList->setCurrentRow(bold ? (italic ? BoldItalic : Bold) : (italic ? Italic : Regular));

    const int pixels = pixelsOf(m_workingFont);
    m_sizeEdit->setText(pointsText(pixels));
    m_sizeTyped = false;
    m_sizeList->setCurrentRow(-1);
    for (int row = 0; row < m_sizeList->count(); ++row) {
        if (pointsToPixels(m_sizeList->item(row)->text().toDouble()) == pixels) {
            m_sizeList->setCurrentRow(row);
            break;
        }
    }

    m_underline->setChecked(m_workingFont.underline());
    m_strikeOut->setChecked(m_workingFont.strikeOut());
    selectColor(m_workingColor);
    selectColorInPopup();
    updateSample();
}

void FontChooser::selectFace(const QString &family)
{
    // The design name is a substitute, not an installed family: list it anyway
    // so that it stays the chosen face.
    QList<QListWidgetItem *> found = m_faceList->findItems(family, Qt::MatchFixedString);
    if (found.isEmpty()) {
        m_faceList->addItem(family);
        found = m_faceList->findItems(family, Qt::MatchFixedString);
    }
    m_faceList->setCurrentItem(found.constFirst());
    m_faceList->scrollToItem(found.constFirst());
}

void FontChooser::selectColor(const QColor &color)
{
    const int standardCount = int(standardTextColors().size());
    while (m_colorList->count() > standardCount)
        m_colorList->removeItem(m_colorList->count() - 1);
    for (int index = 0; index < standardCount; ++index) {
        if (m_colorList->itemData(index).value<QColor>().rgb() == color.rgb()) {
            m_colorList->setCurrentIndex(index);
            return;
        }
    }
    // A desktop scheme's window-text colour need not be a standard one; keep it
    // choosable so that accepting unchanged gives it back.
    m_colorList->addItem(swatch(color), QStringLiteral("Другой"), color);
    m_colorList->setCurrentIndex(m_colorList->count() - 1);
}

void FontChooser::selectColorInPopup()
{
    // A screen reader reads a closed list's value as the item selected in its
    // popup, which Qt selects only while the popup is open.
    m_colorList->view()->selectionModel()->setCurrentIndex(
        m_colorList->model()->index(m_colorList->currentIndex(), m_colorList->modelColumn()),
        QItemSelectionModel::ClearAndSelect);
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Qt 6.4 gives screen readers no selection to read there, and nothing they
    // hear of a combo box's change; its description they read on reaching it
    // and whenever it changes.
    m_colorList->setAccessibleDescription(m_colorList->currentText());
#endif
}

void FontChooser::applySizeText(bool normalise)
{
    if (!m_sizeTyped) {
        if (normalise)
            m_sizeEdit->setText(pointsText(pixelsOf(m_workingFont)));
        return;
    }
    if (const auto points = parseFontSize(m_sizeEdit->text()))
        setWorkingPixels(pointsToPixels(*points));
    if (normalise) {
        // Show what was taken: the clamped size, or the last good one.
        const QSignalBlocker blocker(m_sizeEdit);
        m_sizeEdit->setText(pointsText(pixelsOf(m_workingFont)));
        m_sizeTyped = false;
    }
}

void FontChooser::setWorkingPixels(int pixels)
{
    m_workingFont.setPixelSize(pixels);
    updateSample();
}

void FontChooser::updateSample()
{
    m_sample->setFont(m_workingFont);
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, m_workingColor);
    m_sample->setPalette(palette);
}
