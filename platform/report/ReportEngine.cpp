#include "platform/report/ReportEngine.h"

#include "platform/data/MemDataset.h"
#include "platform/report/Expression.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/UserDataset.h"
#include "platform/text/Dates.h"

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
        BandNode* open[4] = {};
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
            case Band::Kind::SubdetailData: {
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
                for (int deeper = level + 1; deeper < 4; ++deeper)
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
        for (const ReportPage& page : m_report.pages)
            layoutPage(page);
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
        if (const auto* user = qobject_cast<const UserDataset*>(ds))
            return user->lookup(fieldName);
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

    Dataset* dataset(const QString& name) const
    {
        if (m_report.datasetNames && !m_report.datasetNames->contains(name, Qt::CaseInsensitive))
            return nullptr;
        return m_bindings.datasets.value(name.toLower());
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
            for (ds->first(); !ds->eof(); ds->next()) {
                if (link && !matches(*ds, link->detailFields, masterKey))
                    continue;
                printRow();
            }
        }
        if (printed > 0 && node.footer)
            printBand(*node.footer);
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
    std::vector<Total> m_totals;
    double m_y = 0;
    bool m_bodyOnPage = false;
};

} // namespace

LaidOut layoutTemplate(const ReportTemplate& report, const ReportBindings& bindings)
{
    return Layouter(report, bindings).run();
}

} // namespace vorn
