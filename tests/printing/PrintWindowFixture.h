#pragma once

#include "printing/PacketReader.h"
#include "printing/Print_XML.h"
#include "tests/printing/PacketFiles.h"

#include "foundation/boxes/Boxes.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Codepage.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Panels.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/SignedFormPages.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <utility>

namespace vorn::test {

// A document of a packet: its body and, when it is not the packet's type, its element name.
struct PacketDocument {
    PacketDocument(QString body_, QString name_ = {})
        : body(std::move(body_))
        , name(std::move(name_))
    {
    }
    QString body;
    QString name;
};

// A packet loaded for a reader alone; the messages the reading shows are kept.
class PacketReading {
public:
    PacketReading(const QByteArray& bytes, const QString& type, const QString& count)
    {
        const XmlStatus status = doc.loadBytes(bytes, QStringLiteral("test.xml"));
        EXPECT_TRUE(status) << status.error.toStdString();
        header.DocType = type;
        header.DocCount = count;
    }

    PacketReader reader()
    {
        return PacketReader(doc, header, [this](const QString& text, PrintBox box) {
            shown << text;
            boxes << box;
        });
    }

    // The stop `read` ended with; none when it ran to the end.
    template <class Read>
    static std::optional<ReadingStopped> stopOf(Read&& read)
    {
        try {
            read();
        } catch (const ReadingStopped& stop) {
            return stop;
        }
        return std::nullopt;
    }

    XmlDocument doc;
    TPacketHeader header;
    QStringList shown;
    QList<PrintBox> boxes;
};

// The lines of the page at `at`; none when there is no such page.
inline QStringList pageLinesAt(const QStringList& pages, qsizetype at)
{
    return at < 0 || at >= pages.size() ? QStringList() : pages.at(at).split(u'\n');
}

// Names the form a page shows; empty when it shows none.
using FormOfPage = std::function<QString(const QString& page)>;

// The form whose title the page holds first, named so.
inline FormOfPage formsTitled(QList<std::pair<QString, QString>> titles)
{
    return [titles = std::move(titles)](const QString& page) {
        for (const auto& [title, name] : titles) {
            if (page.contains(title))
                return name;
        }
        return QString();
    };
}

// What each page of a preview is: the form `form` names, the list, the inventory, the label,
// a blank page or another.
inline QStringList pageParts(const QStringList& pages, const FormOfPage& form)
{
    const std::pair<QString, QString> common[] = {{QStringLiteral("СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ"), QStringLiteral("list")},
                                                  {QStringLiteral("ОПИСЬ ДОКУМЕНТОВ"), QStringLiteral("inventory")},
                                                  {QStringLiteral("ЭТИКЕТКА ПАЧКИ"), QStringLiteral("label")}};
    QStringList described;
    for (const QString& page : pages) {
        QString part = form(page);
        for (const auto& [title, name] : common) {
            if (part.isEmpty() && page.contains(title))
                part = name;
        }
        if (part.isEmpty())
            part = page.trimmed().isEmpty() ? QStringLiteral("blank") : QStringLiteral("other");
        described << part;
    }
    return described;
}

// The signer edits of the print window, in the order of their INI keys.
inline QList<QLineEdit*> signerEdits(const TfPrint_XML* window)
{
    return {window->RzEdit10, window->RzEdit11, window->RzEdit5, window->RzEdit6,
            window->RzEdit1,  window->RzEdit2,  window->RzEdit3, window->RzEdit4};
}

inline void typeSigners(const TfPrint_XML* window, const QStringList& texts)
{
    const QList<QLineEdit*> edits = signerEdits(window);
    for (qsizetype i = 0; i < edits.size() && i < texts.size(); ++i) {
        edits[i]->clear();
        testing::UiHarness::type(edits[i], texts[i]);
    }
}

// Signers as a user types them, in the order of signerEdits.
inline const QStringList kTypedSigners = {
    QStringLiteral("директор"),  QStringLiteral("иванов и.и."),  QStringLiteral("заместитель"),
    QStringLiteral("петров п.п."), QStringLiteral("бухгалтер"), QStringLiteral("сидоров с.с."),
    QStringLiteral("инспектор"), QStringLiteral("кузнецова к.к.")};

// Records where the open-file dialogs start and what they filter, answering them by the harness.
class OpenFolders final : public FileDialogs {
public:
    explicit OpenFolders(FileDialogs& answers)
        : m_answers(answers)
    {
        setFileDialogs(this);
    }
    ~OpenFolders() override { setFileDialogs(&m_answers); }
    OpenFolders(const OpenFolders&) = delete;
    OpenFolders& operator=(const OpenFolders&) = delete;

    QString chooseFolder(QWidget* parent, const QString& title, const QString& start) override
    {
        return m_answers.chooseFolder(parent, title, start);
    }
    QString openFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override
    {
        folders << QDir::cleanPath(folder);
        filters << filter;
        return m_answers.openFile(parent, title, folder, filter);
    }
    QString saveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                     const QString& suffix) override
    {
        return m_answers.saveFile(parent, title, folder, filter, suffix);
    }

    QStringList folders;
    QStringList filters;

private:
    FileDialogs& m_answers;
};

// The print and check windows over packet files of the program's PFR folder, driven as a user,
// over the fixture `Base` (a testing::BaseFixture).
template <class Base>
class PrintWindowFixture : public Base {
protected:
    void TearDown() override
    {
        setPreviewInterceptor({});
        setTodayForTests({});
        Base::TearDown();
    }

    // Keeps every preview shown from now on as its page texts in `printed`, printed with the
    // program's templates; a name a template uses that nothing answers fails the test.
    void keepPrintPreviews()
    {
        ASSERT_TRUE(copyFolder(QDir(programDir()).filePath(QStringLiteral("report")), this->base.reportPath()));
        setPreviewInterceptor([this](const Report& report) {
            EXPECT_EQ(report.unknownNames(), QStringList());
            printed.append(report.pageTexts());
            cutPrinted.append(cutTexts(report.document()));
            previewShown();
        });
    }
    // Called as each preview is kept, the preview still open.
    virtual void previewShown() {}

    TfPrint_XML* openWindow() { return this->ui.template open<TfPrint_XML>(); }

    // Writes the file into the PFR folder; its path.
    QString writePacket(const QString& name, const QByteArray& bytes)
    {
        const QString folder = QDir(this->ui.programDir()).filePath(QStringLiteral("PFR"));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(writeFile(path, bytes)) << path.toStdString();
        return path;
    }

    // Chooses the file by the folder button, answering the message it shows, if any.
    void choose(const QWidget* window, const QString& path, bool message = false)
    {
        this->ui.boxes().forgetShown();
        if (message)
            this->ui.boxes().push(box::accept);
        this->ui.dialogs().push(path);
        testing::UiHarness::click(window, QStringLiteral("RzButtonEdit1Button"));
    }

    // Expects the one open-file dialog shown, `dialog` recording it, to be the packet's: in the
    // PFR folder, listing names that end in either case.
    void expectPacketDialog(const OpenFolders& dialog)
    {
        EXPECT_EQ(this->ui.dialogs().titles(), QStringList{QStringLiteral("Выберите XML-файл ПФР")});
        const QString pfr = QDir(this->ui.programDir()).filePath(QStringLiteral("PFR"));
        EXPECT_EQ(dialog.folders, QStringList{QDir::cleanPath(pfr)});
        ASSERT_EQ(dialog.filters.size(), 1);
        const QStringList patterns = dialog.filters[0].section(u'|', 1, 1).split(u';');
        EXPECT_TRUE(patterns.contains(QStringLiteral("*.xml")) && patterns.contains(QStringLiteral("*.XML")))
            << dialog.filters[0].toStdString();
    }

    // "Печать пачки" with `signers` typed, answering `boxes` boxes; the previews it showed. The
    // window is usable afterwards.
    QList<QStringList> print(const TfPrint_XML* window, int boxes = 0)
    {
        if (!signers.isEmpty())
            typeSigners(window, signers);
        printed.clear();
        cutPrinted.clear();
        this->ui.boxes().forgetShown();
        for (int i = 0; i < boxes; ++i)
            this->ui.boxes().push(box::accept);
        testing::UiHarness::click(window, QStringLiteral("RzBitBtn2"));
        EXPECT_TRUE(usable(window));
        return printed;
    }

    // Chooses the file and prints it.
    QList<QStringList> print(const TfPrint_XML* window, const QString& path, int boxes = 0)
    {
        choose(window, path);
        return print(window, boxes);
    }

    // The boxes shown, each as "kind: text".
    QStringList boxesShown()
    {
        QStringList described;
        for (const testing::BoxAnswers::Shown& s : this->ui.boxes().shown())
            described << s.kind + QStringLiteral(": ") + s.text;
        return described;
    }

    // The one box that lists a reading's warnings, as boxesShown gives it.
    static QString warningList(const QStringList& lines)
    {
        return QStringLiteral("TfWarning: Предупреждения при чтении пачки (%1):\r").arg(lines.size())
               + lines.join(u'\r');
    }

    // The busy panel hidden and the three buttons enabled.
    static bool usable(const TfPrint_XML* window)
    {
        return !window->RzPanel2->isVisible() && window->RzBitBtn1->isEnabled() && window->RzBitBtn2->isEnabled()
               && window->RzBitBtn11->isEnabled();
    }

    QStringList signers; // typed before each print when any
    QList<QStringList> printed; // the previews kept
    QStringList cutPrinted;     // the texts those previews lay out cut, as cutTexts names them
};

} // namespace vorn::test
