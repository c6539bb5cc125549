/*
 * Lets an address be typed or picked level by level from the address classifier. AddressBlock
 * holds the fields of one address and the classifier codes picked for its levels; a button or F2
 * in a level's field sends pickRequested. AddressPicker, one panel serving several blocks, answers
 * with a list narrowed by that block's codes and writes the chosen name, index and code back.
 * openRegions has to run before a region can be picked, because the region list is opened only
 * there. Free functions carry the texts to and from a dataset row.
 */
#include "persons/AddressPanel.h"

#include "platform/data/Dataset.h"
#include "platform/sql/SqlQuery.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "refbooks/KladrCodes.h"
#include "refbooks/KladrLocate.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using kladr::AddressLevel;

// The order must follow the values of AddressLevel: the fields are appended in this order and
// later found by int(level).
constexpr AddressLevel kLevels[] = {AddressLevel::Region, AddressLevel::District, AddressLevel::City,
                                    AddressLevel::Locality, AddressLevel::Street};

// What differs from level to level. The name becomes part of the names of the field and its
// button, and codeLength is how much of a picked code belongs to the level.
struct LevelText {
    const char16_t* name;    // component name after the prefix
    const char16_t* caption;
    const char16_t* heading; // of the selection panel
    int codeLength;
};

// The table is indexed by the value of the level, so its rows must keep the order of AddressLevel.
const LevelText& textOf(AddressLevel level)
{
    static const LevelText texts[] = {
        {u"region", u"Регион:", u"Выберите регион", kladr::kRegionPrefix},
        {u"rayon", u"Район:", u"Выберите район", kladr::kDistrictPrefix},
        {u"gorod", u"Город:", u"Выберите город", kladr::kCityPrefix},
        {u"punkt", u"Населенный пункт:", u"Выберите населенный пункт", kladr::kLocalityPrefix},
        {u"street", u"Улица:", u"Выберите улицу", kladr::kStreetPrefix}};
    return texts[int(level)];
}

} // namespace

// Works on a copy: house "5" becomes "Д.5", while "Д.5" and an empty text stay as they are. The
// comparison respects case, which suits fields that are kept in upper case.
AddressTexts withAbbreviations(AddressTexts texts)
{
    const auto abbreviate = [](QString& text, const QString& prefix) {
        if (!text.isEmpty() && !text.trimmed().startsWith(prefix))
            text.prepend(prefix);
    };
    abbreviate(texts.house, u"Д."_s);
    abbreviate(texts.building, u"КОРП."_s);
    abbreviate(texts.flat, u"КВ."_s);
    return texts;
}

// The values fill AddressTexts by position, so their order must match its members. With the prefix
// "r_" the country is read from r_country.
AddressTexts addressOf(const Dataset& row, const QString& prefix)
{
    const auto v = [&](const char* field) { return row.asString(prefix + QLatin1StringView(field)); };
    return {v("index"), v("country"), v("region"), v("rayon"), v("gorod"),
            v("punkt"), v("street"),  v("dom"),    v("korp"),  v("flat")};
}

// Writes all ten fields, empty ones too, so old values do not linger. It neither starts editing
// nor posts; both are left to the caller.
void storeAddress(Dataset& row, const QString& prefix, const AddressTexts& t)
{
    const std::pair<const char*, const QString*> fields[] = {
        {"index", &t.index}, {"country", &t.country}, {"region", &t.region}, {"rayon", &t.district},
        {"gorod", &t.city},  {"punkt", &t.locality},  {"street", &t.street}, {"dom", &t.house},
        {"korp", &t.building}, {"flat", &t.flat}};
    for (const auto& [field, value] : fields)
        row.setValue(prefix + QLatin1StringView(field), *value);
}

// ---- the block -----------------------------------------------------------------------------

namespace {

// The block's own placement, so that its controls have their places before it is first
// shown (a page behind a tab is laid out only then) and whatever layout holds the block.
constexpr int kLeft = 10;
constexpr int kFieldLeft = 130;
constexpr int kTop = 10;
constexpr int kRowHeight = 22;
constexpr int kIndexWidth = 80;
constexpr int kCountryWidth = 300;
// The list shows the longest name of the shipped book of countries whole, its buttons still
// beside it within the block.
constexpr int kCountryListWidth = 450;
constexpr int kLevelWidth = 500;
constexpr int kNumberWidth = 160;
constexpr int kPickWidth = 22;
constexpr int kGap = 4;
// From the left edge of the captions to the right edge of the level fields: 130 - 10 + 500 = 620.
constexpr int kSwitchWidth = kFieldLeft - kLeft + kLevelWidth;
constexpr int kCountryLength = 40; // r_country and f_country of anket.dbf
constexpr int kRows = 11; // index, country, five levels, house, building, flat, the switch
// With a row step of 26 the block is 130 + 500 + 4 + 22 + 10 = 666 wide and 10 + 11 * 26 + 10 =
// 306 high. The row of the switch is counted even when the options leave it out.
constexpr QSize blockSize(int rowStep)
{
    return {kFieldLeft + kLevelWidth + kGap + kPickWidth + kLeft, kTop + kRows * rowStep + kLeft};
}

} // namespace

AddressBlock::AddressBlock(const QString& prefix, const Options& options, QWidget* parent)
    : QWidget(parent), m_prefix(prefix), m_options(options)
{
    setObjectName(prefix + u"address"_s);
    resize(blockSize(m_options.rowStep));
    setMinimumSize(blockSize(m_options.rowStep));
    // Moved down one step by each captioned field, so the order of the calls below is the order of
    // the rows on screen.
    int top = kTop;
    const auto captioned = [&](QWidget* field, const QString& caption, int width) {
        (new QLabel(caption, this))->setGeometry(kLeft, top, kFieldLeft - kLeft, kRowHeight);
        field->setGeometry(kFieldLeft, top, width, kRowHeight);
        top += m_options.rowStep;
    };
    const auto edit = [&](const QString& name, const QString& caption, int maxLength, int width) {
        auto* field = new LineEdit(m_prefix + name, this);
        field->setUpperCase(true);
        // A length of 0 or less leaves the field without a limit.
        if (maxLength > 0)
            field->setMaxLength(maxLength);
        captioned(field, caption, width);
        return field;
    };

    auto* index = edit(u"index"_s, u"Индекс:"_s, 6, kIndexWidth);
    if (m_options.digitsOnlyIndex)
        index->setAllowedCharacters(u"0123456789"_s);
    m_index = index;
    // The country is either an editable list or a plain field; countryText and setCountryText hide
    // the difference from the rest of the block.
    if (m_options.countryList) {
        auto* list = new QComboBox(this);
        list->setObjectName(m_prefix + m_options.countryName);
        list->setEditable(true);
        list->lineEdit()->setMaxLength(kCountryLength);
        captioned(list, u"Страна:"_s, kCountryListWidth);
        m_country = list;
    } else {
        m_country = edit(m_options.countryName, u"Страна:"_s, kCountryLength, kCountryWidth);
    }
    for (const AddressLevel level : kLevels) {
        const LevelText& text = textOf(level);
        QLineEdit* field =
            edit(QString::fromUtf16(text.name), QString::fromUtf16(text.caption), m_options.levelLength, kLevelWidth);
        auto* pick = new QToolButton(this);
        pick->setObjectName(field->objectName() + u"Button"_s);
        pick->setText(u"..."_s);
        // Without focus of its own the button is skipped by Tab, and a click leaves the focus
        // where it was, so it does not set off the FocusOut handling of the field.
        pick->setFocusPolicy(Qt::NoFocus);
        // right() is the last pixel inside the field, 130 + 500 - 1 = 629, so the button starts at
        // 633.
        pick->setGeometry(field->geometry().right() + kGap, field->y(), kPickWidth, kRowHeight);
        connect(pick, &QToolButton::clicked, this, [this, level] { emit pickRequested(level); });
        // Brings the field's F2 and loss of focus to eventFilter.
        field->installEventFilter(this);
        m_levels.append(field);
    }
    m_house = edit(u"dom"_s, u"Дом:"_s, 20, kNumberWidth);
    m_building = edit(u"korp"_s, u"Корпус:"_s, 20, kNumberWidth);
    m_flat = edit(u"flat"_s, u"Квартира:"_s, 20, kNumberWidth);
    if (!m_options.abbreviationSwitch.isEmpty()) {
        m_switch = new QCheckBox(u"При сохранении вносить аббревиатуру Д., КОРП., КВ."_s, this);
        m_switch->setObjectName(m_options.abbreviationSwitch);
        m_switch->setGeometry(kLeft, top, kSwitchWidth, kRowHeight);
    }
}

// Lines the buttons up from the right edge of the country field, 2 pixels apart, in the order
// given. Their widths must be final, since each place is computed from the width before it.
void AddressBlock::placeBesideCountry(const QList<QWidget*>& buttons)
{
    int left = m_country->geometry().right() + kGap;
    for (QWidget* button : buttons) {
        button->setParent(this);
        button->move(left, m_country->y());
        // Changing the parent hides a widget, so it has to be shown again.
        button->show();
        left += button->width() + kGap / 2;
    }
}

QLineEdit* AddressBlock::levelField(AddressLevel level) const
{
    return m_levels.at(int(level));
}

// Gives -1 for an object that is not one of the level fields, which eventFilter relies on to leave
// other events alone.
int AddressBlock::levelOf(const QObject* field) const
{
    for (qsizetype i = 0; i < m_levels.size(); ++i)
        if (m_levels[i] == field)
            return int(i);
    return -1;
}

bool AddressBlock::eventFilter(QObject* watched, QEvent* event)
{
    const int level = levelOf(watched);
    // F2 does the same as the button beside the field; returning true keeps the key from the field
    // itself.
    if (level >= 0 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        emit pickRequested(AddressLevel(level));
        return true;
    }
    // A level left empty no longer narrows the lists below it; a name typed by hand keeps
    // the code picked before.
    if (level >= 0 && event->type() == QEvent::FocusOut && m_levels[level]->text().isEmpty())
        codes.of(AddressLevel(level)).clear();
    return QWidget::eventFilter(watched, event);
}

QString AddressBlock::countryText() const
{
    if (const auto* list = qobject_cast<const QComboBox*>(m_country))
        return list->currentText();
    return static_cast<const QLineEdit*>(m_country)->text();
}

void AddressBlock::setCountryText(const QString& text)
{
    // The list is editable, so a country that is not among its items is still shown as text.
    if (auto* list = qobject_cast<QComboBox*>(m_country))
        list->setCurrentText(text);
    else
        static_cast<QLineEdit*>(m_country)->setText(text);
}

AddressTexts AddressBlock::texts() const
{
    return {m_index->text(),
            countryText(),
            levelField(AddressLevel::Region)->text(),
            levelField(AddressLevel::District)->text(),
            levelField(AddressLevel::City)->text(),
            levelField(AddressLevel::Locality)->text(),
            levelField(AddressLevel::Street)->text(),
            m_house->text(),
            m_building->text(),
            m_flat->text()};
}

// The abbreviations go only into the returned copy; the fields on screen keep what was typed.
// Without the switch, or with it off, the texts come back as they are.
AddressTexts AddressBlock::storedTexts() const
{
    return m_switch != nullptr && m_switch->isChecked() ? withAbbreviations(texts()) : texts();
}

// Changes the texts only. The codes picked earlier stay and would go on narrowing the lists, so
// whoever shows another address has to replace them too, as copyFrom and clear do.
void AddressBlock::setTexts(const AddressTexts& texts)
{
    m_index->setText(texts.index);
    setCountryText(texts.country);
    levelField(AddressLevel::Region)->setText(texts.region);
    levelField(AddressLevel::District)->setText(texts.district);
    levelField(AddressLevel::City)->setText(texts.city);
    levelField(AddressLevel::Locality)->setText(texts.locality);
    levelField(AddressLevel::Street)->setText(texts.street);
    m_house->setText(texts.house);
    m_building->setText(texts.building);
    m_flat->setText(texts.flat);
}

void AddressBlock::copyFrom(const AddressBlock& other)
{
    setTexts(other.texts());
    // The codes go with the texts, so that picking in the copy is narrowed in the same way as in
    // the source.
    codes = other.codes;
}

void AddressBlock::clear()
{
    setTexts({});
    codes = {};
}

// Puts the two buttons under the block, on the page that holds it. The page must be an ancestor of
// the block, and the block must already have its place, because the position is computed once and
// does not follow later moves.
void AddressBlock::placeCopyAndClear(QWidget* page, const QString& copyName, const QString& copyCaption,
                                     const QString& clearName, const AddressBlock& source)
{
    const int top = mapTo(page, QPoint(0, height() - 1)).y() + 8;
    const int left = mapTo(page, QPoint(0, 0)).x() + 10;
    auto* copy = new Button(copyName, copyCaption, page);
    copy->setGeometry(left, top, 220, 28);
    auto* clearing = new Button(clearName, u"Очистить адрес"_s, page);
    // The first button is 220 wide, so this leaves a gap of 10.
    clearing->setGeometry(left + 230, top, 160, 28);
    // The source is held by reference and read at each click, so it must live as long as the
    // button can be pressed.
    connectHandler(copy, &QPushButton::clicked, this, [this, &source] { copyFrom(source); });
    connectHandler(clearing, &QPushButton::clicked, this, &AddressBlock::clear);
}

// ---- the selection panel -----------------------------------------------------------------

AddressPicker::AddressPicker(QWidget* host, const Options& options) : QFrame(host), m_options(options)
{
    setObjectName(u"RzPanel4"_s);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    Label_Sel = new QLabel(this);
    Label_Sel->setObjectName(u"Label_Sel"_s);
    QFont bold = font();
    bold.setBold(true);
    Label_Sel->setFont(bold);
    Label_Sel->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label_Sel);
    auto* searchRow = new QHBoxLayout;
    auto* search = new QLabel(u"Поиск по наименованию:"_s, this);
    search->setObjectName(u"Label_poisk"_s);
    Edit_sel = new LineEdit(u"Edit_sel"_s, this);
    Edit_sel->setUpperCase(true);
    search->setBuddy(Edit_sel);
    searchRow->addWidget(search);
    searchRow->addWidget(Edit_sel, 1);
    layout->addLayout(searchRow);
    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, this);
    if (m_options.showCode)
        DBGridEh1->setColumns({GridColumn(u"name"_s, u"name"_s, 300), GridColumn(u"code"_s, u"code"_s, 120),
                               GridColumn(u"ind"_s, u"ind"_s, 60)});
    else
        DBGridEh1->setColumns({GridColumn(u"NAME"_s, u"Наименование"_s, 360), GridColumn(u"IND"_s, u"Индекс"_s, 60)});
    layout->addWidget(DBGridEh1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    RzBitBtn5 = new Button(u"RzBitBtn5"_s, u"Выбрать"_s, this);
    RzBitBtn6 = new Button(u"RzBitBtn6"_s, u"Отмена"_s, this);
    buttons->addWidget(RzBitBtn5);
    buttons->addWidget(RzBitBtn6);
    layout->addLayout(buttons);
    // Belongs to the host and not to this panel, which is still hidden while open() runs its
    // query.
    RzPanel2 = new BusyPanel(u"RzPanel2"_s, host, m_options.waitText.isEmpty() ? BusyPanel::defaultText : m_options.waitText);

    // The region list has a query of its own and stays open between picks; the four lower levels
    // share AdsQ, which is given a new statement each time.
    AdsQ_region = new SqlQuery(this);
    AdsQ_region->setObjectName(u"AdsQ_region"_s);
    AdsQ = new SqlQuery(this);
    AdsQ->setObjectName(u"AdsQ"_s);

    connectHandler(RzBitBtn5, &QPushButton::clicked, this, &AddressPicker::RzBitBtn5Click);
    connectHandler(RzBitBtn6, &QPushButton::clicked, this, &AddressPicker::RzBitBtn6Click);
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &AddressPicker::RzBitBtn5Click);
    connectHandler(Edit_sel, &QLineEdit::textChanged, this, &AddressPicker::Edit_selChange);
    // Enter in the search field picks the row the search has moved to, just as the button and an
    // activated row do.
    connectHandler(Edit_sel, &QLineEdit::returnPressed, this, &AddressPicker::RzBitBtn5Click);
    hide();
}

// Adds to the controls named before. They are held by QPointer, so one destroyed in the meantime
// is simply passed over.
void AddressPicker::lockWhileOpen(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls)
        m_locked.append(control);
}

// A block takes five consecutive modes, one for each level: firstMode 10 covers 10 to 14. The
// ranges of different blocks must not overlap, since attachedOf returns the first that matches.
void AddressPicker::attach(AddressBlock& block, int firstMode)
{
    m_blocks.append({&block, firstMode});
    connect(&block, &AddressBlock::pickRequested, this,
            [this, &block](AddressLevel level) { runGuarded(this, [&] { open(block, level); }); });
}

// Opens the region list for all blocks. After a failure the user is warned and the list stays
// closed; the other levels do not depend on it.
void AddressPicker::openRegions()
{
    const KladrStatement s =
        m_options.regionOrder == RegionOrder::Stored ? kladr::regionsStored() : kladr::regionsByName();
    try {
        AdsQ_region->setFolder(programContext().kladrPath());
        AdsQ_region->setSql(s.sql, s.params);
        AdsQ_region->open();
    } catch (const DatasetError& e) {
        warn(u"Классификатор адресов не читается:\r"_s + e.message());
    }
}

const AddressPicker::Attached* AddressPicker::attachedOf(int mode) const
{
    for (const Attached& a : m_blocks)
        if (a.block && mode >= a.firstMode && mode < a.firstMode + 5)
            return &a;
    return nullptr;
}

// With firstMode 10, mode 12 gives level 2, the city. A mode that belongs to no block falls back
// to the region.
AddressLevel AddressPicker::levelOf(int mode) const
{
    const Attached* a = attachedOf(mode);
    return AddressLevel(a ? mode - a->firstMode : 0);
}

SqlQuery* AddressPicker::listOf(AddressLevel level) const
{
    return level == AddressLevel::Region ? AdsQ_region : AdsQ;
}

// Unlocking enables every control in the list, whatever its state was before the panel opened.
void AddressPicker::setLocked(bool locked)
{
    for (const QPointer<QWidget>& control : std::as_const(m_locked))
        if (control)
            control->setEnabled(!locked);
}

// At most 520 by 400 and centred in the host: in a host of 800 by 600 it stands at 140, 100. A
// smaller host limits it to its own size.
void AddressPicker::showOver()
{
    const QWidget* host = parentWidget();
    resize(qMin(host->width(), 520), qMin(host->height(), 400));
    move((host->width() - width()) / 2, (host->height() - height()) / 2);
    // Clearing old text sets off Edit_selChange, which searches the list of Sel_mode, so open()
    // has to set the mode and the dataset before this.
    Edit_sel->clear();
    show();
    raise();
    Edit_sel->setFocus();
}

void AddressPicker::open(AddressBlock& block, AddressLevel level)
{
    // A block that was never attached has no modes, and the request is ignored.
    const auto attached = std::find_if(m_blocks.cbegin(), m_blocks.cend(), [&](const Attached& a) { return a.block == &block; });
    if (attached == m_blocks.cend())
        return;
    DBGridEh1->setDataset(listOf(level));
    Label_Sel->setText(QString::fromUtf16(textOf(level).heading));
    // One number remembers both the block and the level until the user picks or cancels.
    Sel_mode = attached->firstMode + int(level);
    setLocked(true);
    if (level != AddressLevel::Region) {
        // The codes already picked in the block narrow the list to what lies below them.
        const KladrStatement s = kladr::addressList(level, block.codes, block.streetFilter());
        try {
            // The busy panel lasts until the end of the try block, also when the query fails.
            const BusyScope busy(*RzPanel2);
            AdsQ->setFolder(programContext().kladrPath());
            AdsQ->setSql(s.sql, s.params);
            AdsQ->open();
        } catch (const DatasetError& e) {
            // The selection panel will not be shown, so nothing else would unlock the controls.
            setLocked(false);
            warn(u"Классификатор адресов не читается:\r"_s + e.message());
            return;
        }
    }
    showOver();
}

// Takes the current row into the block that asked for it. The button, an activated row and Enter
// in the search field all lead here.
void AddressPicker::RzBitBtn5Click()
{
    if (!isVisible())
        return;
    // Unlocked before the field gets the focus below, as a disabled widget cannot take it.
    setLocked(false);
    const Attached* attached = attachedOf(Sel_mode);
    if (!attached) {
        hide();
        return;
    }
    AddressBlock& block = *attached->block;
    const AddressLevel level = levelOf(Sel_mode);
    const SqlQuery& list = *listOf(level);
    // With no current row, for instance in an empty list, the name and code are empty and picking
    // clears the level.
    const bool onRow = list.isOpen() && !list.isEmpty() && !list.eof();
    const QString name = onRow ? list.asString(u"name"_s) : QString();
    const QString index = onRow ? list.asString(u"ind"_s).trimmed() : QString();
    const QString code = onRow ? list.asString(u"code"_s) : QString();
    block.levelField(level)->setText(name);
    // An entry without an index leaves the one in the block alone, unless the options say that an
    // empty one replaces it.
    if (!index.isEmpty() || m_options.emptyIndexReplaces)
        block.indexField()->setText(index);
    // Only the part of the code up to this level is kept, since the rest would narrow the lists
    // below too far.
    block.codes.of(level) = code.left(textOf(level).codeLength);
    block.levelField(level)->setFocus();
    hide();
}

// Leaves the texts and codes of the block as they were and returns the focus to the field the pick
// began from.
void AddressPicker::RzBitBtn6Click()
{
    setLocked(false);
    if (const Attached* attached = attachedOf(Sel_mode))
        attached->block->levelField(levelOf(Sel_mode))->setFocus();
    hide();
}

// Moves the current row as the user types, and that row is the one RzBitBtn5Click takes.
void AddressPicker::Edit_selChange()
{
    locateByName(*listOf(levelOf(Sel_mode)), Edit_sel->text());
}

} // namespace vorn
