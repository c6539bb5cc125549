#include "platform/report/ReportEngine.h"

#include "platform/data/MemDataset.h"
#include "platform/report/Expression.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/UserDataset.h"
#include "platform/text/Codepage.h"
#include "platform/text/Dates.h"

#include <QPointer>
#include <map>
#include <memory>

namespace vorn {
namespace {

// A data band with the bands that belong to it: its header and footer and the detail bands
// that run for each of its rows.
struct BandNode {
    const Band* band = nullptr;
    const Band* header = nullptr;
    const Band* footer = nullptr;
    BandNode* parent = nullptr;
    std::vector<BandNode*> children;
};

// The bands of a page, arranged: a header belongs to the data band below it, a footer to the
// nearest data band above it that has none yet, a detail band to the data band of the level
// above it.
constexpr int kDeepestLevel = 4;

struct PageStructure {
    const Band* title = nullptr;
    const Band* summary = nullptr;
    const Band* pageHeader = nullptr;
    const Band* pageFooter = nullptr;
    std::vector<std::unique_ptr<BandNode>> nodes;
    std::vector<BandNode*> roots;

    explicit PageStructure(const ReportPage& page)
    {
        const Band* pendingHeader = nullptr;
        BandNode* open[kDeepestLevel + 1] = {};
        BandNode* lastData = nullptr;
        for (const Band& band : page.bands) {
            switch (band.kind) {
            case Band::Kind::ReportTitle:
                title = title ? title : &band;
                break;
            case Band::Kind::ReportSummary:
                summary = summary ? summary : &band;
                break;
            case Band::Kind::PageHeader:
                pageHeader = pageHeader ? pageHeader : &band;
                break;
            case Band::Kind::PageFooter:
                pageFooter = pageFooter ? pageFooter : &band;
                break;
            case Band::Kind::Header:
                pendingHeader = &band;
                break;
            case Band::Kind::Footer:
                for (BandNode* n = lastData; n; n = n->parent) {
                    if (!n->footer) {
                        n->footer = &band;
                        break;
                    }
                }
                break;
            case Band::Kind::MasterData:
            case Band::Kind::DetailData:
            case Band::Kind::SubdetailData:
            case Band::Kind::Data4Level: {
                auto node = std::make_unique<BandNode>();
                node->band = &band;
                node->header = std::exchange(pendingHeader, nullptr);
                const int level = band.level();
                for (int up = level - 1; up >= 1 && !node->parent; --up)
                    node->parent = open[up];
                if (node->parent)
                    node->parent->children.push_back(node.get());
                else
                    roots.push_back(node.get());
                open[level] = node.get();
                for (int deeper = level + 1; deeper <= kDeepestLevel; ++deeper)
                    open[deeper] = nullptr;
                lastData = node.get();
                nodes.push_back(std::move(node));
                break;
            }
            }
        }
    }
};

// Finds the SUM(..) of a memo text.
class TotalsCollector : public ExpressionScope {
public:
    struct Found {
        QString expression;
        QString band;
    };

    std::optional<QVariant> field(const QString&, const QString&) const override { return std::nullopt; }
    std::optional<QVariant> variable(const QString&) const override { return std::nullopt; }
    std::optional<QVariant> sum(const QString& expression, const QString& band) const override
    {
        m_found.push_back({expression, band});
        return std::nullopt;
    }
    const std::vector<Found>& found() const { return m_found; }

private:
    mutable std::vector<Found> m_found;
};

// The cursors of the bound datasets as the user left them: their views are held while the
// report walks them, and each is put back afterwards, masters before their details (moving a
// master may range its details through the caller's links).
class KeptCursors {
public:
    explicit KeptCursors(const std::vector<Dataset*>& datasets)
    {
        for (Dataset* ds : datasets) {
            const bool open = ds->isOpen();
            m_kept.push_back({ds, open && !(ds->eof() && ds->bof()), open && ds->eof(), open ? ds->bookmark() : 0});
            ds->holdViews();
        }
    }
    ~KeptCursors()
    {
        for (const Kept& kept : m_kept)
            restore(kept);
        for (const Kept& kept : m_kept) {
            if (kept.dataset)
                kept.dataset->releaseViews();
        }
    }
    KeptCursors(const KeptCursors&) = delete;
    KeptCursors& operator=(const KeptCursors&) = delete;

private:
    struct Kept {
        QPointer<Dataset> dataset;
        bool onRow = false;
        bool atEnd = false;
        Dataset::Bookmark mark = 0;
    };

    static void restore(const Kept& kept) noexcept
    {
        Dataset* ds = kept.dataset;
        if (!ds || !kept.onRow || !ds->isOpen() || (!ds->eof() && ds->bookmark() == kept.mark && !kept.atEnd))
            return;
        try {
            if (ds->gotoBookmark(kept.mark) && kept.atEnd)
                ds->next(); // past the last row, where the user had walked it
        } catch (const std::exception&) {
            // The row is gone or unreadable: the cursor stays where the report left it.
        }
    }

    std::vector<Kept> m_kept;
};

// The rows of a linked detail dataset by the values of its link fields, gathered in one walk,
// so that each master row finds its details at once. A bucket holds every row whose values
// equal a key under compareValues (and perhaps a few more: the caller checks each); a key of
// another kind than a field's values (a text against numbers) or a field of mixed kinds
// cannot be looked up, and its rows are then found by walking.
class DetailIndex {
public:
    DetailIndex(Dataset& detail, const QStringList& fields)
        : m_detail(&detail)
    {
        for (const QString& name : fields)
            m_fields.push_back(detail.fieldIndex(name));
        m_kinds.assign(m_fields.size(), Kind::Null);
        m_stale = QObject::connect(&detail, &Dataset::rowsChanged, &detail, [this] { m_isStale = true; });
        for (detail.first(); !detail.eof(); detail.next()) {
            QVariantList values;
            for (std::size_t i = 0; i < m_fields.size(); ++i) {
                const QVariant value = m_fields[i] < 0 ? QVariant() : detail.value(m_fields[i]);
                const Kind kind = kindOf(value);
                if (kind != Kind::Null)
                    m_kinds[i] = m_kinds[i] == Kind::Null || m_kinds[i] == kind ? kind : Kind::Mixed;
                values << value;
            }
            m_rows[bucketOf(values)].push_back(detail.bookmark());
        }
    }
    ~DetailIndex() { QObject::disconnect(m_stale); }
    DetailIndex(const DetailIndex&) = delete;
    DetailIndex& operator=(const DetailIndex&) = delete;

    // The detail rows changed since the walk.
    bool isStale() const { return m_isStale || !m_detail; }

    // The rows that may hold the key, in the dataset's order; nothing when the index cannot tell.
    std::optional<std::vector<Dataset::Bookmark>> rowsOf(const QVariantList& key) const
    {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            const Kind kind = kindOf(key.value(qsizetype(i)));
            if (m_kinds[i] == Kind::Mixed || kind == Kind::Other
                || (kind != Kind::Null && m_kinds[i] != Kind::Null && kind != m_kinds[i]))
                return std::nullopt;
        }
        return m_rows.value(bucketOf(key));
    }

private:
    // The kinds compareValues compares alike: a text with a text, a date with a date, a
    // number (or a logical) with a number.
    enum class Kind { Null, Text, Date, Number, Other, Mixed };

    static Kind kindOf(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return Kind::Null;
        switch (v.typeId()) {
        case QMetaType::QString:
            return Kind::Text;
        case QMetaType::QDate:
            return Kind::Date;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return Kind::Number;
        default:
            return Kind::Other;
        }
    }

    // Equal under compareValues gives equal bytes, for values of one kind.
    static QByteArray bucketOf(const QVariantList& values)
    {
        QByteArray bucket;
        for (const QVariant& v : values) {
            QByteArray part;
            switch (kindOf(v)) {
            case Kind::Text:
                part = 't' + encode(v.toString(), Codepage::Cp1251);
                break;
            case Kind::Date:
                part = 'd' + QByteArray::number(v.toDate().toJulianDay());
                break;
            case Kind::Number: {
                const double x = v.toDouble() + 0.0; // -0 equals 0
                part = 'n' + QByteArray(reinterpret_cast<const char*>(&x), sizeof x);
                break;
            }
            default:
                part = "-";
                break;
            }
            bucket += QByteArray::number(part.size()) + ':' + part;
        }
        return bucket;
    }

    QPointer<Dataset> m_detail;
    std::vector<int> m_fields;
    std::vector<Kind> m_kinds;
    QHash<QByteArray, std::vector<Dataset::Bookmark>> m_rows;
    QMetaObject::Connection m_stale;
    bool m_isStale = false;
};

// A running total of a data band: the sum of an expression over the rows the band printed
// since it last started.
struct Total {
    const BandNode* node = nullptr;
    QString expression;
    double value = 0;
};

class Layouter : public ExpressionScope {
public:
    Layouter(const ReportTemplate& report, const ReportBindings& bindings)
        : m_report(report), m_bindings(bindings)
    {
    }

    LaidOut run()
    {
        {
            const KeptCursors kept(boundDatasets());
            for (const ReportPage& page : m_report.pages)
                layoutPage(page);
        }
        numberPages();
        return {std::move(m_pages), std::move(m_unknown)};
    }

    std::optional<QVariant> field(const QString& datasetName, const QString& fieldName) const override
    {
        std::optional<QVariant> value = lookupField(datasetName, fieldName);
        if (!value)
            noteUnknown(datasetName + u'.' + fieldName);
        return value;
    }

    std::optional<QVariant> variable(const QString& name) const override
    {
        std::optional<QVariant> value = lookupVariable(name);
        if (!value)
            noteUnknown(name);
        return value;
    }

private:
    std::optional<QVariant> lookupField(const QString& datasetName, const QString& fieldName) const
    {
        const Dataset* ds = dataset(datasetName);
        if (!ds)
            return std::nullopt;
        if (const auto* user = qobject_cast<const UserDataset*>(ds)) {
            // A field the dataset declares but does not answer prints empty: it is no misspelling.
            std::optional<QVariant> value = user->lookup(fieldName);
            if (!value && user->fieldIndex(fieldName) >= 0)
                value = QVariant();
            return value;
        }
        const int index = ds->fieldIndex(fieldName);
        if (index < 0)
            return std::nullopt;
        return ds->value(index);
    }

    std::optional<QVariant> lookupVariable(const QString& name) const
    {
        const auto found = m_bindings.variables.constFind(name.toLower());
        if (found != m_bindings.variables.cend())
            return *found;
        if (m_bindings.variableHandler) {
            if (auto value = m_bindings.variableHandler(name))
                return value;
        }
        // A memo's name reads its text as filled, so a template can print parts by it.
        if (const ReportObject* memo = m_report.findMemo(name))
            return memo->text;
        if (name.compare(u"Date", Qt::CaseInsensitive) == 0)
            return today();
        return std::nullopt;
    }

    void noteUnknown(const QString& name) const
    {
        if (!m_unknown.contains(name, Qt::CaseInsensitive))
            m_unknown << name;
    }

    // The names of a memo as the layouter knows them, with totals taken as the memo's band sees them.
    class BandScope : public ExpressionScope {
    public:
        BandScope(const Layouter& layouter, const Band& band) : m_layouter(layouter), m_band(band) {}
        std::optional<QVariant> field(const QString& dataset, const QString& field) const override
        {
            return m_layouter.field(dataset, field);
        }
        std::optional<QVariant> variable(const QString& name) const override { return m_layouter.variable(name); }
        std::optional<QVariant> sum(const QString& expression, const QString& band) const override
        {
            return m_layouter.total(m_band, expression, band);
        }

    private:
        const Layouter& m_layouter;
        const Band& m_band;
    };

    // The data band a SUM sums over: the band it names, else the band whose footer holds it,
    // else the first data band of the page.
    const BandNode* totalsNode(const Band& memoBand, const QString& bandName) const
    {
        for (const auto& node : m_structure->nodes) {
            if (bandName.isEmpty() ? node->footer == &memoBand
                                   : node->band->name.compare(bandName, Qt::CaseInsensitive) == 0)
                return node.get();
        }
        if (bandName.isEmpty() && !m_structure->roots.empty())
            return m_structure->roots.front();
        return nullptr;
    }

    void collectTotals(const ReportPage& page)
    {
        m_totals.clear();
        for (const Band& band : page.bands) {
            for (const ReportObject& object : band.objects) {
                if (object.kind != ReportObject::Kind::Memo || !object.text.contains(u'['))
                    continue;
                TotalsCollector collector;
                expandText(object.text, collector);
                for (const TotalsCollector::Found& found : collector.found()) {
                    const BandNode* node = totalsNode(band, found.band);
                    if (node && !findTotal(node, found.expression))
                        m_totals.push_back({node, found.expression, 0});
                }
            }
        }
    }

    const Total* findTotal(const BandNode* node, const QString& expression) const
    {
        for (const Total& t : m_totals) {
            if (t.node == node && t.expression == expression)
                return &t;
        }
        return nullptr;
    }

    std::optional<QVariant> total(const Band& memoBand, const QString& expression, const QString& bandName) const
    {
        const Total* t = findTotal(totalsNode(memoBand, bandName), expression);
        return t ? std::optional<QVariant>(t->value) : std::nullopt;
    }

    void resetTotals(const BandNode& node)
    {
        for (Total& t : m_totals) {
            if (t.node == &node)
                t.value = 0;
        }
    }

    void addRowToTotals(const BandNode& node)
    {
        const BandScope scope(*this, *node.band);
        for (Total& t : m_totals) {
            if (t.node == &node)
                t.value += evaluateExpression(t.expression, scope).value_or(0.0).toDouble();
        }
    }

    // Every bound dataset, those of the bands first, in the order of their levels.
    std::vector<Dataset*> boundDatasets() const
    {
        std::vector<std::pair<int, Dataset*>> walked;
        for (const ReportPage& page : m_report.pages) {
            for (const Band& band : page.bands) {
                if (Dataset* ds = dataset(band.datasetName); ds && band.level() > 0)
                    walked.emplace_back(band.level(), ds);
            }
        }
        std::stable_sort(walked.begin(), walked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Dataset*> all;
        const auto add = [&all](Dataset* ds) {
            if (ds && std::find(all.begin(), all.end(), ds) == all.end())
                all.push_back(ds);
        };
        for (const auto& [level, ds] : walked)
            add(ds);
        for (const QPointer<Dataset>& ds : m_bindings.datasets)
            add(ds);
        return all;
    }

    // Memos name their datasets on every row: each name is resolved once per layout.
    Dataset* dataset(const QString& name) const
    {
        auto found = m_datasetsByName.constFind(name);
        if (found == m_datasetsByName.cend()) {
            const bool declared = !m_report.datasetNames || m_report.datasetNames->contains(name, Qt::CaseInsensitive);
            found = m_datasetsByName.insert(name, declared ? m_bindings.datasets.value(name.toLower()) : nullptr);
        }
        return found->data();
    }

    void layoutPage(const ReportPage& page)
    {
        const PageStructure structure(page);
        m_page = &page;
        m_structure = &structure;
        collectTotals(page);
        // The report title opens the first page, above the page header.
        startPage(false);
        if (structure.title)
            printBand(*structure.title);
        printPageHeader();
        for (const BandNode* root : structure.roots)
            runData(*root);
        if (structure.summary)
            printBand(*structure.summary);
        finishPage();
        m_structure = nullptr;
        m_totals.clear();
    }

    void runData(const BandNode& node)
    {
        const Band& band = *node.band;
        Dataset* ds = dataset(band.datasetName);
        if (ds && !ds->isOpen())
            return; // a closed dataset has no rows
        int printed = 0;
        resetTotals(node);
        const auto printRow = [&] {
            if (printed == 0 && node.header)
                printBand(*node.header);
            if (band.startNewPage && printed > 0 && m_bodyOnPage)
                newPage();
            printBand(band);
            addRowToTotals(node);
            for (const BandNode* child : node.children)
                runData(*child);
            ++printed;
        };
        if (!ds) {
            for (int row = 0; row < band.rowCount; ++row)
                printRow();
        } else {
            const QVariantList masterKey = linkKey(node);
            const MasterLink* link = masterKey.isEmpty() ? nullptr : masterLink(band.datasetName);
            // The caller's own datasets are walked: they need not go back to a row.
            const bool indexable = link && !qobject_cast<UserDataset*>(ds);
            const auto indexed = indexable ? detailIndex(band.datasetName, *ds, link->detailFields).rowsOf(masterKey)
                                           : std::nullopt;
            if (indexed) {
                for (const Dataset::Bookmark mark : *indexed) {
                    if (ds->gotoBookmark(mark) && matches(*ds, link->detailFields, masterKey))
                        printRow();
                }
            } else {
                for (ds->first(); !ds->eof(); ds->next()) {
                    if (link && !matches(*ds, link->detailFields, masterKey))
                        continue;
                    printRow();
                }
            }
        }
        if (printed > 0 && node.footer)
            printBand(*node.footer);
    }

    // The index of a linked detail, walked once and again only when its rows changed.
    DetailIndex& detailIndex(const QString& name, Dataset& detail, const QStringList& fields)
    {
        std::unique_ptr<DetailIndex>& index = m_indexes[name.toLower()];
        if (!index || index->isStale())
            index = std::make_unique<DetailIndex>(detail, fields);
        return *index;
    }

    const MasterLink* masterLink(const QString& detailName) const
    {
        const auto found = m_bindings.masterLinks.constFind(detailName.toLower());
        return found == m_bindings.masterLinks.cend() ? nullptr : &*found;
    }

    // The master values a linked detail band must match; empty when the band is not linked.
    QVariantList linkKey(const BandNode& node) const
    {
        const MasterLink* link = masterLink(node.band->datasetName);
        const Dataset* master = node.parent ? dataset(node.parent->band->datasetName) : nullptr;
        if (!link || !master || link->masterFields.size() != link->detailFields.size())
            return {};
        QVariantList key;
        for (const QString& name : link->masterFields) {
            const int index = master->fieldIndex(name);
            key << (index < 0 ? QVariant() : master->value(index));
        }
        return key;
    }

    static bool matches(const Dataset& detail, const QStringList& fields, const QVariantList& key)
    {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int index = detail.fieldIndex(fields.at(i));
            if (index < 0 || compareValues(detail.value(index), key.at(i)) != 0)
                return false;
        }
        return true;
    }

    // The band's objects with their texts evaluated, relative to the band; `height` grows with
    // stretching memos.
    std::vector<PreparedItem> evaluate(const Band& band, double& height) const
    {
        height = band.height;
        std::vector<PreparedItem> items;
        for (const ReportObject& object : band.objects) {
            if (!object.visible)
                continue;
            PreparedItem item;
            item.rect = object.rect;
            item.frameWidth = object.frameWidth;
            switch (object.kind) {
            case ReportObject::Kind::Memo:
                item.kind = PreparedItem::Kind::Text;
                item.text = expandText(object.text, BandScope(*this, band), object.displayFormat);
                item.font = object.font;
                item.hAlign = object.hAlign;
                item.vAlign = object.vAlign;
                item.wordWrap = object.wordWrap;
                item.frameSides = object.frameSides;
                if (object.stretch) {
                    item.rect.setHeight(std::max(object.rect.height(),
                                                 memoTextHeight(object.font, object.rect.width(),
                                                                object.wordWrap, item.text)));
                    height = std::max(height, item.rect.bottom());
                }
                break;
            case ReportObject::Kind::Line:
                item.kind = PreparedItem::Kind::Line;
                break;
            case ReportObject::Kind::Rectangle:
                item.kind = PreparedItem::Kind::Rectangle;
                break;
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    void place(std::vector<PreparedItem> items, double top)
    {
        const double left = m_page->leftMarginMm * kUnitsPerMm;
        for (PreparedItem& item : items) {
            item.rect.translate(left, top);
            m_pages.back().items.push_back(std::move(item));
        }
    }

    double bodyLimit() const
    {
        double limit = (m_page->paperHeightMm - m_page->bottomMarginMm) * kUnitsPerMm;
        if (m_structure->pageFooter)
            limit -= m_structure->pageFooter->height;
        return limit;
    }

    void printBand(const Band& band)
    {
        double height = 0;
        std::vector<PreparedItem> items = evaluate(band, height);
        if (m_y + height > bodyLimit() && m_bodyOnPage)
            newPage();
        place(std::move(items), m_y);
        m_y += height;
        m_bodyOnPage = true;
    }

    void startPage(bool withHeader = true)
    {
        PreparedPage page;
        // A page takes about as many items as the one before it.
        if (!m_pages.empty())
            page.items.reserve(m_pages.back().items.size());
        page.size = m_page->sizeUnits();
        page.orientation = m_page->orientation;
        m_pages.push_back(std::move(page));
        m_y = m_page->topMarginMm * kUnitsPerMm;
        m_bodyOnPage = false;
        if (withHeader)
            printPageHeader();
    }

    void printPageHeader()
    {
        if (m_structure->pageHeader) {
            double height = 0;
            place(evaluate(*m_structure->pageHeader, height), m_y);
            m_y += height;
        }
    }

    void finishPage()
    {
        if (const Band* footer = m_structure->pageFooter) {
            double height = 0;
            std::vector<PreparedItem> items = evaluate(*footer, height);
            place(std::move(items), (m_page->paperHeightMm - m_page->bottomMarginMm) * kUnitsPerMm - footer->height);
        }
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    void numberPages()
    {
        const QString total = QString::number(m_pages.size());
        for (std::size_t i = 0; i < m_pages.size(); ++i) {
            const QString number = QString::number(i + 1);
            for (PreparedItem& item : m_pages[i].items) {
                item.text.replace(kPageNumberTag, number);
                item.text.replace(kTotalPagesTag, total);
            }
        }
    }

    const ReportTemplate& m_report;
    const ReportBindings& m_bindings;
    const ReportPage* m_page = nullptr;
    const PageStructure* m_structure = nullptr;
    std::vector<PreparedPage> m_pages;
    mutable QStringList m_unknown;
    mutable QHash<QString, QPointer<Dataset>> m_datasetsByName;
    std::vector<Total> m_totals;
    std::map<QString, std::unique_ptr<DetailIndex>> m_indexes;
    double m_y = 0;
    bool m_bodyOnPage = false;
};

} // namespace

LaidOut layoutTemplate(const ReportTemplate& report, const ReportBindings& bindings)
{
    return Layouter(report, bindings).run();
}

} // namespace vorn
