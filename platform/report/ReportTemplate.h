#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vorn {

// The model of a report template: what the template files describe, in the banded layout of
// the .fr3 format. Positions and sizes of bands and objects are in template units (pixels at
// 96 dpi, so 96 units make an inch); paper size and margins are in millimetres.

constexpr double kUnitsPerMm = 96.0 / 25.4;

// Sides of a frame, the bits of the template's Frame.Typ.
enum FrameSide : int { FrameLeft = 1, FrameRight = 2, FrameTop = 4, FrameBottom = 8 };

enum class HAlign { Left, Right, Center, Block };
enum class VAlign { Top, Bottom, Center };

struct FontDef {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// How a number or date is turned into text when a memo shows a single value.
struct DisplayFormat {
    enum class Kind { Text, Numeric, Date };
    Kind kind = Kind::Text;
    QString format; // "%2.2n", "%2.2f", "%g" for numbers; "dd.mm.yyyy" for dates
};

struct ReportObject {
    enum class Kind { Memo, Line, Rectangle };
    Kind kind = Kind::Memo;
    QString name;
    QRectF rect;            // within its band
    bool visible = true;    // a hidden memo prints nothing; expressions still read its text
    // Memo
    QString text;           // with [..] expressions
    FontDef font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool stretch = false;   // grows downwards to hold its text, and its band with it
    DisplayFormat displayFormat;
    // Frame of a memo; the pen of a line or rectangle
    int frameSides = 0;
    double frameWidth = 1.0;
};

struct Band {
    enum class Kind {
        ReportTitle,
        ReportSummary,
        PageHeader,
        PageFooter,
        Header,        // printed above the rows of the data band that follows it
        Footer,        // printed below the rows of the data band above it
        MasterData,
        DetailData,
        SubdetailData,
        Data4Level, // the level below a subdetail band
    };
    Kind kind = Kind::MasterData;
    QString name;
    double top = 0;          // design position; orders the bands
    double height = 0;
    QString datasetName;     // data bands
    int rowCount = 0;        // a data band without a dataset prints this many rows
    bool startNewPage = false;
    QList<ReportObject> objects;

    bool isData() const
    {
        return level() > 0;
    }
    int level() const; // 1 master, 2 detail, 3 subdetail, 4 below it, 0 for other bands
};

struct ReportPage {
    enum class Orientation { Portrait, Landscape };
    QString name;
    double paperWidthMm = 210;   // as the page is laid out, orientation applied
    double paperHeightMm = 297;
    Orientation orientation = Orientation::Portrait;
    double leftMarginMm = 10;
    double rightMarginMm = 10;
    double topMarginMm = 10;
    double bottomMarginMm = 10;
    std::vector<Band> bands;     // in design order (by top)

    QSizeF sizeUnits() const { return {paperWidthMm * kUnitsPerMm, paperHeightMm * kUnitsPerMm}; }
};

struct ReportTemplate {
    std::vector<ReportPage> pages;
    // The datasets the template says it reads; none listed means every bound dataset.
    std::optional<QStringList> datasetNames;

    bool isEmpty() const { return pages.empty(); }
    // A memo by name, without regard to case: the first report page first, then the others.
    ReportObject* findMemo(const QString& name);
    const ReportObject* findMemo(const QString& name) const;
};

} // namespace vorn
